// An arc keeps the square round its circle within the largest coordinates, so that the label
// holding it always saves, prints and undoes. Points so nearly on one line that their circle
// lies beyond them are refused as points on one line are, and so is a circle given whole that
// reaches beyond them, through every way an arc comes in: the factory's creators, a host's point
// moves, the editor's drag and tool, the inspector, moves and offsets, and files of both forms.

#include "elements/lines/Zor.Vcl.Lines.h"
#include "kit/LabelStreams.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/ErrorOf.h"
#include "rtl/Zor.Act.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Line.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Props.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using F = TZORFactory;
using zor::test::ErrorOf;

constexpr int64_t Max = TZORBaseItem::MaxCoordinate;

using zor::test::ErrorText;

QString Mm(int64_t v)
{
    return zor::LengthText(v, TZORUnits::Millimetre);
}

// The refusal of a circle of centre (cx, cy) and radius r.
QString RangeText(int64_t cx, int64_t cy, int64_t r)
{
    return ErrorText("ArcRange").arg(Mm(cx), Mm(cy), Mm(r), Mm(Max));
}

QString FlatText()
{
    return ErrorText("ArcFlat").arg(Mm(Max));
}

// The label still saves, reads back as it saved, and undoes a step made after the refusal.
void ExpectSavesAndUndoes(TZORLabelVCL& label)
{
    const QByteArray bytes = zor::test::SaveBinary(label);
    TZORLabelVCL again;
    ASSERT_NO_THROW(zor::test::LoadBinary(again, bytes));
    EXPECT_EQ(zor::test::SaveBinary(again), bytes);
    {
        const TZORUpdate step(label);
        label.AddBaseLine(0, 0, 10000, 10000);
    }
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(zor::test::SaveBinary(label), bytes);
}

class ArcLimits : public ::testing::Test {
protected:
    void SetUp() override { zor::TAct::Reset(); }
    void TearDown() override { zor::TAct::Reset(); }

    // A gentle arc 3 m long, 10 cm high in the middle.
    TZORArc* Gentle() { return label.AddBaseArc(0, 0, 1'500'000, -100'000, 3'000'000, 0); }

    TZORLabelVCL label;
};

} // namespace

TEST_F(ArcLimits, TheCreatorsRefuseACircleBeyondTheLargestCoordinates)
{
    const struct {
        const char* name;
        std::function<TZORArc*(TZORLabelVCL&)> make;
        QString refusal; // empty: made
    } cases[] = {
        { "three points 3 m apart, 1 um off their line",
            [](auto& l) { return l.AddBaseArc(0, 0, 1'500'000, 1, 3'000'000, 0); }, FlatText() },
        { "the same in millimetres", [](auto& l) { return F::AddArc(l, 0, 0, 1500, 0.001f, 3000, 0); },
            FlatText() },
        { "three points on one line", [](auto& l) { return l.AddBaseArc(0, 0, 1'500'000, 0, 3'000'000, 0); },
            ErrorText("ArcPoints") },
        { "centre 900 km off, radius 500 km",
            [](auto& l) { return l.AddBaseArc(900'000'000'000, 0, 500'000'000'000, 0.0f, 1.0f); },
            RangeText(900'000'000'000, 0, 500'000'000'000) },
        { "the same in millimetres",
            [](auto& l) { return F::AddArc(l, 0, -900'000'000.0f, 500'000'000.0f, 0.0f, 1.0f); },
            RangeText(0, -900'000'000'000, 500'000'000'000) },
        { "radius past the largest coordinate",
            [](auto& l) { return l.AddBaseArc(0, 0, Max + 1, 0.0f, 1.0f); }, RangeText(0, 0, Max + 1) },
        { "square one past the edge",
            [](auto& l) { return l.AddBaseArc(Max / 2 + 1, 0, Max / 2, 0.0f, 1.0f); },
            RangeText(Max / 2 + 1, 0, Max / 2) },
        { "square on the edge", [](auto& l) { return l.AddBaseArc(Max / 2, -Max / 2, Max / 2, 0.0f, 1.0f); },
            {} },
        { "radius 900 km about the origin",
            [](auto& l) { return l.AddBaseArc(0, 0, 900'000'000'000, 0.0f, 1.0f); }, {} },
        { "a gentle arc", [](auto& l) { return l.AddBaseArc(0, 0, 1'500'000, 1000, 3'000'000, 0); }, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TZORLabelVCL l;
        l.SetModified(false);
        if (c.refusal.isEmpty()) {
            const TZORArc* arc = c.make(l);
            ASSERT_NE(arc, nullptr);
            for (int32_t i = 1; i <= arc->GetPointsCount(); ++i) {
                EXPECT_LE(std::abs(arc->GetPoint(i).X), Max);
                EXPECT_LE(std::abs(arc->GetPoint(i).Y), Max);
            }
        } else {
            EXPECT_EQ(ErrorOf([&] { c.make(l); }).toStdString(), c.refusal.toStdString());
            EXPECT_EQ(l.GetItemsCount(), 0);
            EXPECT_FALSE(l.GetModified());
        }
        ExpectSavesAndUndoes(l);
    }
}

// Circles and sectors through three points follow the arc's rule: points almost on one line are
// refused, where they gave another circle kept at the edge, not through the points at all.
TEST_F(ArcLimits, CirclesAndSectorsThroughThreePointsRefuseACircleBeyond)
{
    using TMake = std::function<TZORBaseItem*(TZORLabelVCL&, int64_t)>;
    const struct {
        const char* name;
        TMake make; // through (0, 0), (1.5 m, bulge) and (3 m, 0)
    } kinds[] = {
        { "circle",
            [](auto& l, int64_t b) { return F::AddBaseCircle3P(l, 0, 0, 1'500'000, b, 3'000'000, 0); } },
        { "circle in millimetres",
            [](auto& l, int64_t b) { return F::AddCircle3P(l, 0, 0, 1500, float(b) / 1000, 3000, 0); } },
        { "sector",
            [](auto& l, int64_t b) {
                return F::AddBaseSector3P(l, 0, 0, 1'500'000, b, 3'000'000, 0, 0.0f, 90.0f);
            } },
    };
    const QString flat = ErrorText("CircleFlat").arg(Mm(Max));
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        TZORLabelVCL l;
        l.SetModified(false);
        EXPECT_EQ(ErrorOf([&] { k.make(l, 1); }).toStdString(), flat.toStdString());
        EXPECT_EQ(ErrorOf([&] { k.make(l, 0); }).toStdString(), ErrorText("CirclePoints").toStdString());
        EXPECT_EQ(l.GetItemsCount(), 0);
        EXPECT_FALSE(l.GetModified());
        // 10 cm off the line: a circle of radius 11.3 m whose box runs through the three points.
        const TZORBaseItem* made = k.make(l, -100'000);
        ASSERT_NE(made, nullptr);
        const TZORRect box = made->GetBounds().Normalized();
        EXPECT_NEAR(double(box.GetWidth()), 2 * 11'300'000.0, 2.0);
        EXPECT_NEAR(double(box.Top), -100'000.0, 1.0);
        ExpectSavesAndUndoes(l);
    }
}

// A point of the arc moved so that the three lie almost on one line leaves the arc as it was,
// whether a host moves it or the editor drags it.
TEST_F(ArcLimits, APointMovedAlmostOntoTheChordLeavesTheArc)
{
    const struct {
        const char* name;
        std::function<void(TZORLabelVCL&, TZORArc&)> move;
    } cases[] = {
        { "SetBase of the middle point",
            [](TZORLabelVCL& l, TZORArc& a) {
                const TZORUpdate update(l);
                a.SetBase(4, 1'500'000, -1);
            } },
        { "SetBase and Update",
            [](TZORLabelVCL& l, TZORArc& a) {
                const TZORUpdate update(l);
                a.SetBase(4, 1'500'000, -1);
                a.Update();
            } },
        { "SetPY of the middle point",
            [](TZORLabelVCL& l, TZORArc& a) {
                const TZORUpdate update(l);
                a.SetPY(2, -0.001f);
            } },
        { "all points assigned",
            [](TZORLabelVCL& l, TZORArc& a) {
                const TZORUpdate update(l);
                const TZORPto points[] = { {}, {}, { 0, 0 }, { 1'500'000, -1 }, { 3'000'000, 0 } };
                a.AssignPoints(points);
            } },
        { "the editor's drag of the middle handle",
            [](TZORLabelVCL& l, TZORArc& a) {
                l.Select(&a);
                const TZORPto middle = a.GetPto(2);
                zor::TAct::SetMove(zor::mtArcPoint, 2); // the editor's press on the middle handle
                // Halfway first, which makes an arc; then almost onto the chord, which does not.
                l.MoveEditor(0, middle.Y / 2, -1, -1, false, false);
                ASSERT_EQ(a.GetPto(2), (TZORPto { 1'500'000, middle.Y / 2 }));
                const QByteArray halfway = zor::test::SaveBinary(l);
                l.MoveEditor(0, middle.Y / 2 - 1, -1, -1, false, false);
                EXPECT_EQ(zor::test::SaveBinary(l), halfway);
                l.UpEditor(1'500'000, -1);
                EXPECT_EQ(zor::test::SaveBinary(l), halfway);
                ASSERT_TRUE(l.Undo());
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zor::TAct::Reset();
        TZORLabelVCL l;
        TZORArc* arc = l.AddBaseArc(0, 0, 1'500'000, -100'000, 3'000'000, 0);
        const QByteArray before = zor::test::SaveBinary(l);
        c.move(l, *arc);
        EXPECT_EQ(zor::test::SaveBinary(l), before);
        ExpectSavesAndUndoes(l);
    }
}

// The editor's arc tool makes nothing of three clicks almost on one line, as of three on one.
TEST_F(ArcLimits, TheThreePointToolsMakeNothingOfPointsAlmostOnOneLine)
{
    for (const int32_t action : { zor::acArc3P, zor::acCircle3P, zor::acSector3P })
        for (const int64_t off : { int64_t(0), int64_t(1), int64_t(100'000) }) {
            SCOPED_TRACE(::testing::Message() << "tool " << action << ", " << off << " off the line");
            zor::TAct::Reset();
            TZORLabelVCL l;
            zor::TAct::SetCurAction(action);
            for (const TZORPto p : { TZORPto { 0, 0 }, TZORPto { 1'500'000, off }, TZORPto { 3'000'000, 0 } })
                l.PickEditor(p.X, p.Y, 500, 0, false);
            EXPECT_EQ(l.GetItemsCount(), off == 100'000 ? 1 : 0);
            ExpectSavesAndUndoes(l);
        }
    zor::TAct::Reset();
}

TEST_F(ArcLimits, SetArcRefusesACircleBeyondAndChangesNothing)
{
    TZORArc* arc = Gentle();
    const QByteArray before = zor::test::SaveBinary(label);
    EXPECT_EQ(
        ErrorOf([&] { arc->SetArc(Max, 0, 1, 0.0, 1.0); }).toStdString(), RangeText(Max, 0, 1).toStdString());
    EXPECT_EQ(zor::test::SaveBinary(label), before);
    // A negative radius still counts as 0.
    arc->SetArc(Max, -Max, -5, 0.0, 1.0);
    EXPECT_EQ(arc->GetBaseRadio(), 0);
    ExpectSavesAndUndoes(label);
}

// A move of any size stops the circle at the edge, keeping the arc's shape.
TEST_F(ArcLimits, AMoveStopsTheCircleAtTheEdge)
{
    TZORArc* arc = label.AddBaseArc(0, 0, 400'000'000'000, 0.0f, 1.0f);
    const double start = arc->GetAngleStart(), sweep = arc->GetAngleSweep();
    for (const auto& [dx, dy] : { std::pair { 1e30, -1e30 }, std::pair { -1e18, 1e18 } }) {
        arc->Move(dx, dy);
        EXPECT_EQ(arc->GetBaseRadio(), 400'000'000'000);
        EXPECT_EQ(std::abs(arc->GetBaseCenterX()), Max - 400'000'000'000);
        EXPECT_EQ(std::abs(arc->GetBaseCenterY()), Max - 400'000'000'000);
        EXPECT_EQ(arc->GetAngleStart(), start);
        EXPECT_EQ(arc->GetAngleSweep(), sweep);
    }
    label.Select(arc);
    label.MoveSelection(1e9f, 1e9f, false, false); // millimetres

    ExpectSavesAndUndoes(label);
}

// An offset copy whose circle would reach beyond the largest coordinates is not made.
TEST_F(ArcLimits, AnOffsetCopyBeyondIsNotMade)
{
    label.AddBaseArc(0, 0, 900'000'000'000, 0.0f, 1.0f);
    zor::TAct::SetCurAction(zor::acOffset);
    label.PickEditor(900'000'000'000, 0, 500, 0, false);
    label.PickEditor(200'000'000'000, 0, false); // the distance typed
    label.PickEditor(950'000'000'000, 0, 500, 0, false); // the side: outside
    EXPECT_EQ(label.GetItemsCount(), 1);
    // Inward it is made.
    label.PickEditor(900'000'000'000, 0, 500, 0, false);
    label.PickEditor(200'000'000'000, 0, false);
    label.PickEditor(0, 0, 500, 0, false); // the side: inside
    ASSERT_EQ(label.GetItemsCount(), 2);
    EXPECT_EQ(static_cast<TZORArc*>(label.GetItem(2))->GetBaseRadio(), 700'000'000'000);
    zor::TAct::Reset();
    ExpectSavesAndUndoes(label);
}

// The inspector's rows of the circle take back a value that reaches beyond (its whole numbers
// reach 2147 m: a circle just within the edge).
TEST_F(ArcLimits, TheInspectorTakesBackACircleBeyond)
{
    TZORArc* arc = label.AddBaseArc(0, 0, Max - 1000, 0.0f, 1.0f);
    label.Select(arc);
    const auto send = [&](const char* key, int64_t v) {
        zor::TJsonObject value;
        value.SetL("int", v); // base units
        label.UpdateProp(
            uint8_t(TZORInsProp::Integer), int32_t(TZORInsRow::Field), 0, zor::FieldIndex(*arc, key), value);
    };
    const QByteArray before = zor::test::SaveBinary(label);
    for (const auto& [key, v] : { std::pair { "CenterX", 2000 }, std::pair { "CenterY", -2000 } }) {
        send(key, v);
        EXPECT_EQ(zor::test::SaveBinary(label), before) << key;
    }
    // Values within are taken.
    send("CenterX", 1000);
    send("Radio", 1'000'000);
    EXPECT_EQ(arc->GetBaseCenterX(), 1000);
    EXPECT_EQ(arc->GetBaseRadio(), 1'000'000);
    ExpectSavesAndUndoes(label);
}

// A file whose arc reaches beyond is refused in both forms, naming the arc, and the label that
// read it stays as it was.
TEST_F(ArcLimits, AFileWithACircleBeyondIsRefusedInBothForms)
{
    const QString json = QStringLiteral(R"({"Items": [{"Type": 5, "CenterX": 900000000000, "CenterY": 0,
        "Radio": 500000000000, "StartAngle": 0, "SweepAngle": 1, "Points": []}]})");
    const QString refusal
        = QStringLiteral("Element 1 (Arc): ") + RangeText(900'000'000'000, 0, 500'000'000'000);
    TZORLabelVCL fresh;
    EXPECT_EQ(ErrorOf([&] { fresh.LoadFromJson(zor::TJsonObject::Parse(json)); }).toStdString(),
        refusal.toStdString());
    Gentle();
    label.SetModified(false);
    const QByteArray before = zor::test::SaveBinary(label);
    EXPECT_THROW(label.LoadFromJson(zor::TJsonObject::Parse(json)), EZORError);
    EXPECT_EQ(zor::test::SaveBinary(label), before);

    // The binary form: an arc's record whose circle was written as a file may give it.
    TZORLabelVCL writer;
    TZORArc* arc = writer.AddBaseArc(0, 0, 1000, 0.0f, 1.0f);
    for (const auto& f : arc->GetFields()) {
        if (std::strcmp(f.key, "CenterX") == 0)
            f.set(*arc, TZORFieldValue(int64_t(900'000'000'000)));
        if (std::strcmp(f.key, "Radio") == 0)
            f.set(*arc, TZORFieldValue(int64_t(500'000'000'000)));
    }
    QByteArray bytes;
    {
        zor::TBinaryWriter w(&bytes);
        writer.WriteLabel(w);
    }
    EXPECT_EQ(ErrorOf([&] { zor::test::LoadBinary(fresh, bytes); }).toStdString(), refusal.toStdString());
    EXPECT_THROW(zor::test::LoadBinary(label, bytes), EZORError);
    EXPECT_EQ(zor::test::SaveBinary(label), before);
    ExpectSavesAndUndoes(label);
}
