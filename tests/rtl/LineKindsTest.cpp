/*
 * Checks the element kinds of a label: that each kind survives a trip through its binary record
 * and its JSON form, and that damaged or out-of-range input is refused or clamped. It also checks
 * how captions and dimension texts are laid out along a line and how arcs, arrow lines and
 * dimensions keep their points and angles. Most tests build a TKindLabel and add stub elements
 * through Stub or TStub. Record serialises one element, SetPoints fills its points, and ErrorOf
 * returns the message of the error a call throws. Tests that drag points reset the shared TAct
 * state before and after, because the label's editor reads it.
 */
#include "ErrorOf.h"
#include "KindStubs.h"
#include "rtl/Zor.Act.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Utils.h"
#include "rtl/Zor.Version.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using zor::ItemTypeName;
using zor::mtPoint;
using zor::TAct;
using zor::TBinaryReader;
using zor::TJsonObject;

using namespace zor::test;

namespace {

using zor::Pi;

// Compares each coordinate as a double within tol, so computed placements such as rotated captions
// or arc ends can be off by rounding; a tol of 0 asks for an exact match.
void ExpectPto(const TZORPto& p, int64_t x, int64_t y, int64_t tol = 0)
{
    EXPECT_NEAR(double(p.X), double(x), double(tol)) << "x";
    EXPECT_NEAR(double(p.Y), double(y), double(tol)) << "y";
}

} // namespace

// --- Records of every kind ---

TEST(ElementKinds, EveryKindRoundTripsThroughBothForms)
{
    TKindLabel label;
    // KindSamples hands out one sample per element kind, built in label; each sample is checked on
    // its own and named in any failure.
    for (TKindSample& s : KindSamples(label)) {
        SCOPED_TRACE(s.name);
        // The sample's own binary record and compact JSON are the reference that both read-back
        // forms must reproduce byte for byte.
        const QByteArray record = Record(*s.item);
        const QString json = s.item->WriteJson().ToJSON(false);

        // A fresh label for each form, so the item read back cannot share state with the sample's
        // label.
        TKindLabel fromBinary;
        TBinaryReader r(record);
        TZORBaseItem* b = fromBinary.ReadItem(r, ZORFileVersion, TZORReadType::Load);
        ASSERT_NE(b, nullptr);
        // The reader must use up the whole record; leftover bytes would mean a field was written
        // but not read.
        EXPECT_EQ(r.BytesLeft(), 0);
        EXPECT_EQ(b->TypeCode(), s.item->TypeCode());
        EXPECT_EQ(Record(*b), record);
        EXPECT_EQ(b->WriteJson().ToJSON(false), json);

        TKindLabel fromJson;
        // The JSON path must rebuild the same element as the binary path: the same record and the
        // same JSON text.
        TZORBaseItem* j = fromJson.ReadJsonItem(TJsonObject::Parse(json), ZORFileVersion);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(Record(*j), record);
        EXPECT_EQ(j->WriteJson().ToJSON(false), json);
    }
}

TEST(ElementKinds, SamplesSetEveryStoredFieldAwayFromItsDefault)
{
    TKindLabel label;
    for (TKindSample& s : KindSamples(label)) {
        // A fresh item of the same type code carries every field at its default; if a sample left
        // a field at its default, the round-trip test above could not tell a dropped field from a
        // kept one.
        const auto fresh = label.NewItem(zor::Ord(s.item->TypeCode()), false);
        for (const auto& f : s.item->GetFields())
            EXPECT_TRUE(f.get(*s.item) != f.get(*fresh)) << s.name << ": " << f.key;
    }
}

TEST(ElementKinds, EveryTruncatedRecordIsRejected)
{
    TKindLabel label;
    for (TKindSample& s : KindSamples(label)) {
        const QByteArray record = Record(*s.item);
        TKindLabel target;
        // Every prefix of a record, from empty up to one byte short of the whole, must throw
        // EZORError.
        for (int cut = 0; cut < record.size(); ++cut) {
            TBinaryReader r(record.left(cut));
            EXPECT_THROW(target.ReadItem(r, ZORFileVersion, TZORReadType::Load), EZORError)
                << s.name << ", cut at " << cut;
        }
        // A throwing read must not leave a half-built item in the target label.
        EXPECT_EQ(target.GetItemsCount(), 0);
    }
}

TEST(ElementKinds, RecordsWithTooFewPointsAreRejected)
{
    struct TCase {
        TZORItemType type;
        int points;
    };
    // Each kind with the least number of points its JSON form needs; one fewer point must be
    // refused.
    const TCase cases[] = {
        { TZORItemType::Point, 1 },
        { TZORItemType::Line, 2 },
        { TZORItemType::ArrowLine, 2 },
        { TZORItemType::Dim, 8 },
        { TZORItemType::Rectangle, 2 },
        { TZORItemType::Circle, 2 },
        { TZORItemType::Ellipse, 2 },
        { TZORItemType::Level, 2 },
        { TZORItemType::Sector, 2 },
        { TZORItemType::Package, 2 },
    };
    // Builds a JSON item of the given type with n points [0,0], [1000,0], [2000,0] and so on; a
    // comma goes before every point but the first.
    const auto json = [](TZORItemType type, int n) {
        QString points;
        for (int i = 0; i < n; ++i)
            points += QStringLiteral("%1[%2,0]").arg(i ? QStringLiteral(",") : QString()).arg(i * 1000);
        return TJsonObject::Parse(
            QStringLiteral(R"({"Type":%1,"Points":[%2]})").arg(zor::Ord(type)).arg(points));
    };
    TKindLabel label;
    for (const TCase& c : cases) {
        SCOPED_TRACE(zor::ItemTypeName(c.type).data());
        const QString message
            = ErrorOf([&] { label.ReadJsonItem(json(c.type, c.points - 1), ZORFileVersion); });
        // The error text must name the count that was needed, so for Dim with 7 points the message
        // contains 8.
        EXPECT_TRUE(message.contains(QString::number(c.points))) << message.toStdString();
        // Exactly the needed count reads without error.
        EXPECT_NE(label.ReadJsonItem(json(c.type, c.points), ZORFileVersion), nullptr);
    }
    // Runs of points take any number, none included.
    for (TZORItemType type : { TZORItemType::PolyLine, TZORItemType::Polygon, TZORItemType::Bezier })
        EXPECT_NE(label.ReadJsonItem(json(type, 0), ZORFileVersion), nullptr);
}

TEST(ElementKinds, ReadValuesAreBroughtIntoTheSettersRanges)
{
    TKindLabel label;
    const auto read = [&](const char* json) {
        return label.ReadJsonItem(TJsonObject::Parse(QString::fromUtf8(json)), ZORFileVersion);
    };
    // Each out-of-range value is clamped into the setter's range rather than refused: TextPos 9
    // becomes the last position InLineEnd, SizeFrom -4 becomes 0, SizeTo 5000 becomes 100, and
    // FontHeight 0 becomes 0.1.
    auto* arrow = static_cast<TZORBaseArrowLine*>(
        read(R"({"Type":3,"TextPos":9,"SizeFrom":-4,"SizeTo":5000,"FontHeight":0,"Points":[[0,0],[10,0]]})"));
    EXPECT_EQ(arrow->GetTextPos(), TZORTextPos::InLineEnd);
    EXPECT_EQ(arrow->GetSizeFrom(), 0.0f);
    EXPECT_EQ(arrow->GetSizeTo(), 100.0f);
    EXPECT_EQ(arrow->GetFontHeight(), 0.1f);
    // The two points from the JSON plus the two gap points the arrow line makes for its caption
    // gives four.
    EXPECT_EQ(arrow->GetPointsCount(), 4); // the gap points are made anew

    auto* dim = static_cast<TZORBaseDim*>(read(R"({"Type":26,"DimType":12})"));
    // DimType 12 lies outside the known types and falls back to Horizontal; a dimension holds 10
    // points whatever the JSON gives.
    EXPECT_EQ(dim->GetDimType(), TZRDimType::Horizontal);
    EXPECT_EQ(dim->GetPointsCount(), 10);

    auto* arc
        = static_cast<TZORBaseArc*>(read(R"({"Type":5,"Radio":-7,"SweepAngle":100,"StartAngle":-1.5})"));
    // A negative radius is clamped to 0, a sweep of 100 to one full turn, and a start of -1.5 is
    // wrapped into one turn: 2π - 1.5.
    EXPECT_EQ(arc->GetBaseRadio(), 0);
    EXPECT_DOUBLE_EQ(arc->GetAngleSweep(), 2.0 * Pi);
    EXPECT_NEAR(arc->GetAngleStart(), 2.0 * Pi - 1.5, 1e-12);

    // Angles far outside a turn once made the bounds walk over quarter turns without end.
    auto* wild = static_cast<TZORBaseArc*>(
        read(R"({"Type":5,"Radio":5000,"StartAngle":1e300,"SweepAngle":-1e300})"));
    // Huge angles must still end with the start inside [0, 2π) and the sweep clamped to minus one
    // turn, keeping its sign.
    EXPECT_GE(wild->GetAngleStart(), 0.0);
    EXPECT_LT(wild->GetAngleStart(), 2.0 * Pi);
    EXPECT_DOUBLE_EQ(wild->GetAngleSweep(), -2.0 * Pi);
}

// --- Caption layout ---

TEST(PosBaseLinesText, PlacesTheCaptionForEveryPosition)
{
    // One caption placement: the drawing origin, the print origin, and the two ends of the gap cut
    // in the line.
    struct TCase {
        TZORTextPos pos;
        TZORPto draw, print, gapStart, gapEnd;
    };
    // A line of 10000 along X, a text 2000 wide with ascent 800 and descent 200.
    const TCase cases[] = {
        { TZORTextPos::Above, { 4000, -200 }, { 4000, -1000 }, { 5000, 0 }, { 5000, 0 } },
        { TZORTextPos::Below, { 4000, 800 }, { 4000, 0 }, { 5000, 0 }, { 5000, 0 } },
        { TZORTextPos::OnLine, { 4000, 300 }, { 4000, -500 }, { 5000, 0 }, { 5000, 0 } },
        { TZORTextPos::InLine, { 4000, 300 }, { 4000, -500 }, { 4000, 0 }, { 6000, 0 } },
        { TZORTextPos::InLineStart, { 1500, 300 }, { 1500, -500 }, { 1500, 0 }, { 3500, 0 } },
        { TZORTextPos::InLineEnd, { 6500, 300 }, { 6500, -500 }, { 6500, 0 }, { 8500, 0 } },
    };
    // With the line from x 0 to 10000 the caption centres on x 5000, so it starts at 5000 - 2000 /
    // 2 = 4000. Above puts the baseline at -200 (the descent) and its top at -200 - 800 = -1000.
    // Below puts the baseline at 800 and the top on the line. OnLine centres the text: baseline
    // (800 - 200) / 2 = 300, top 300 - 800 = -500. Gaps collapse to the midpoint unless the
    // caption sits in the line.
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.pos));
        // InLineStart and InLineEnd keep the 2000 gap 1500 from the start or the end: 1500..3500
        // and 6500..8500.
        const TZORLineText t = zor::PosBaseLinesText({ 0, 0 }, { 10000, 0 }, 2000, 800, 200, c.pos);
        EXPECT_EQ(t.DrawPos, c.draw);
        EXPECT_EQ(t.PrintPos, c.print);
        EXPECT_EQ(t.GapStart, c.gapStart);
        EXPECT_EQ(t.GapEnd, c.gapEnd);
        EXPECT_EQ(t.Angle, 0.0f);
    }
}

TEST(PosBaseLinesText, TextNeverReadsUpsideDown)
{
    // A line drawn leftwards carries the same caption as the one drawn rightwards.
    const TZORLineText back
        = zor::PosBaseLinesText({ 10000, 0 }, { 0, 0 }, 2000, 800, 200, TZORTextPos::Above);
    // A leftward line is turned round so the angle stays 0 and the caption lands where it would on
    // the rightward line.
    EXPECT_EQ(back.Angle, 0.0f);
    EXPECT_EQ(back.DrawPos, (TZORPto { 4000, -200 }));

    // Straight down reads upwards, its top facing left; the gap still lies on the line.
    const TZORLineText down
        = zor::PosBaseLinesText({ 0, 0 }, { 0, 10000 }, 2000, 800, 200, TZORTextPos::Above);
    // Going down the screen gives angle -π/2. The 2000-wide text runs from y 6000 to 4000 about
    // the midpoint 5000, and Above offsets it 200 and 1000 to the left (negative X).
    EXPECT_FLOAT_EQ(down.Angle, float(-Pi / 2.0));
    ExpectPto(down.DrawPos, -200, 6000);
    ExpectPto(down.PrintPos, -1000, 6000);

    // The line runs leftwards, so the text direction is reversed to (3000, -4000) and the angle is
    // atan2(-4000, 3000).
    const TZORLineText slope
        = zor::PosBaseLinesText({ 0, 0 }, { -3000, 4000 }, 1000, 0, 0, TZORTextPos::InLine);
    EXPECT_NEAR(slope.Angle, std::atan2(-4000.0, 3000.0), 1e-6);
    // The midpoint is (-1500, 2000); half the text width, 500, along the line's unit direction
    // (-0.6, 0.8) is (-300, 400), giving gap ends (-1200, 1600) and (-1800, 2400), start nearer
    // the line's start.
    ExpectPto(slope.GapStart, -1200, 1600);
    ExpectPto(slope.GapEnd, -1800, 2400);
}

TEST(PosBaseLinesText, DegenerateLinesGiveFinitePlaces)
{
    // A zero-length line has no direction; both gap ends stay on the point and the text centres on
    // it as if horizontal: 100 - 1000 = -900 across, 100 + 300 = 400 down.
    const TZORLineText none
        = zor::PosBaseLinesText({ 100, 100 }, { 100, 100 }, 2000, 800, 200, TZORTextPos::InLine);
    EXPECT_EQ(none.GapStart, (TZORPto { 100, 100 }));
    EXPECT_EQ(none.GapEnd, (TZORPto { 100, 100 }));
    EXPECT_EQ(none.DrawPos, (TZORPto { -900, 400 }));
    // A text wider than its line leaves no line at all, and no gap end beyond it.
    const TZORLineText wide
        = zor::PosBaseLinesText({ 0, 0 }, { 10000, 0 }, 30000, 800, 200, TZORTextPos::InLine);
    // A 30000-wide text on a 10000 line clamps the gap to the line's two ends.
    EXPECT_EQ(wide.GapStart, (TZORPto { 0, 0 }));
    EXPECT_EQ(wide.GapEnd, (TZORPto { 10000, 0 }));
}

// --- Arrow line ---

TEST(ArrowLine, CaptionLayoutScalesTheMetricsAndSplitsTheLine)
{
    TKindLabel label;
    // A draw scale of 2 doubles the caption metrics passed to LayoutCaption.
    label.Measure().SetDrawScale(2);
    auto* a = Stub<TZORBaseArrowLine>(label);
    SetPoints(*a, { { 0, 0 }, { 10000, 0 } });
    // Two user points plus two gap points; before any layout both gap points sit on the midpoint
    // (5000, 0).
    EXPECT_EQ(a->GetPointsCount(), 4);
    EXPECT_EQ(a->GetPoint(3), (TZORPto { 5000, 0 }));
    a->SetText(QStringLiteral("Caption"));
    a->SetTextPos(TZORTextPos::InLine);
    // The metric width 1000 doubled is 2000, so the InLine gap runs from 4000 to 6000 about the
    // midpoint.
    a->LayoutCaption({ 800, 200, 1000, 0.75 });

    // The gap opens only with a caption and an in-line position; both are set just above.
    EXPECT_TRUE(a->HasGap());
    EXPECT_EQ(a->GetCaptionWidth(), 2000);
    EXPECT_EQ(a->GetCaptionAscent(), 800);
    EXPECT_EQ(a->GetTextRatio(), 0.75);
    EXPECT_EQ(a->GetPoint(3), (TZORPto { 4000, 0 }));
    EXPECT_EQ(a->GetPoint(4), (TZORPto { 6000, 0 }));
    // The draw origin lies 1600 below the print origin, the caption's height at this scale.
    EXPECT_EQ(a->GetDrawCaption(), (TZORPto { 4000, 600 }));
    EXPECT_EQ(a->GetPrintCaption(), (TZORPto { 4000, -1000 }));
    // The user places two points; the gap points come with them.
    EXPECT_EQ(a->NumPoints(), 2);
    // InsertPoint changes nothing here: the count stays at the two user points plus the two gap
    // points.
    a->InsertPoint(1, 1, 2);
    EXPECT_EQ(a->GetPointsCount(), 4);
}

TEST(ArrowLine, CheckFitGrowsTheExtentByHalfThePen)
{
    TKindLabel label;
    auto* a = Stub<TZORBaseArrowLine>(label);
    SetPoints(*a, { { 100, 200 }, { 1000, -50 } });
    a->SetPenWidth(0.005f); // 5 base units: h = 2
    // Point 3, a gap end, is moved well left of the line so that only the case with a caption in
    // the line counts it.
    a->SetBase(3, -500, 0); // a gap end outside the line counts only with a caption in it

    struct TCase {
        const char* name;
        QString text;
        TZORTextPos pos;
        std::array<int64_t, 4> in, out; // least x, greatest x, least y, greatest y
    };
    // An extent of -1 on every side means not set yet, so the line's own extent of x 100..1000 and
    // y -50..200, grown by the half pen of 2, replaces it: 98..1002 and -52..202.
    const TCase cases[] = {
        { "not set yet", {}, TZORTextPos::InLine, { -1, -1, -1, -1 }, { 98, 1002, -52, 202 } },
        { "larger already", {}, TZORTextPos::InLine, { -9000, 9000, -9000, 9000 },
            { -9000, 9000, -9000, 9000 } },
        { "caption beside", QStringLiteral("x"), TZORTextPos::Above, { -1, -1, -1, -1 },
            { 98, 1002, -52, 202 } },
        { "caption in the line", QStringLiteral("x"), TZORTextPos::InLine, { -1, -1, -1, -1 },
            { -502, 1002, -52, 202 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        a->SetText(c.text);
        a->SetTextPos(c.pos);
        std::array<int64_t, 4> e = c.in;
        // CheckFit only grows the extent; the case already larger than the line stays as it was.
        a->CheckFit(e[0], e[1], e[2], e[3]);
        EXPECT_EQ(e, c.out);
    }
}

// An arrow line whose caption place was clamped still writes itself.
TEST(LineEnds, AClampedCaptionPlaceIsWritten)
{
    TKindLabel label;
    auto* a = Stub<TZORBaseArrowLine>(label);
    // A NaN font height and a text position of 200 are clamped by the setters, so writing JSON
    // must not throw.
    a->SetFontHeight(NAN);
    a->SetTextPos(TZORTextPos(200));
    EXPECT_NO_THROW(a->WriteJson());
}

TEST(LineEnds, EndSegmentsNeedTwoPoints)
{
    TKindLabel label;
    // A polyline built with no points, for checking EndSegment on zero, one and three points.
    auto* p = static_cast<TZORBasePolyLine*>(
        label.AddItem(std::make_unique<TStub<TZORBasePolyLine>>(&label, -3, false)));
    TZORPto tip, from;
    EXPECT_EQ(p->GetPointsCount(), 0);
    // With fewer than two points there is no segment at either end and EndSegment returns false.
    EXPECT_FALSE(p->EndSegment(false, tip, from));
    SetPoints(*p, { { 1, 1 } });
    EXPECT_FALSE(p->EndSegment(true, tip, from));
    SetPoints(*p, { { 1, 1 }, { 2, 2 }, { 3, 3 } });
    // The start's segment runs from the second point to the first; the end's from the
    // second-to-last to the last.
    ASSERT_TRUE(p->EndSegment(false, tip, from));
    EXPECT_EQ(tip, (TZORPto { 1, 1 }));
    EXPECT_EQ(from, (TZORPto { 2, 2 }));
    ASSERT_TRUE(p->EndSegment(true, tip, from));
    EXPECT_EQ(tip, (TZORPto { 3, 3 }));
    EXPECT_EQ(from, (TZORPto { 2, 2 }));
    // A run takes inserted points; a line does not.
    p->InsertPoint(9, 9, 2);
    EXPECT_EQ(p->GetPoint(2), (TZORPto { 9, 9 }));
    auto* l = Stub<TZORBaseLine>(label);
    // A line keeps exactly its two points and ignores the insert.
    l->InsertPoint(9, 9, 2);
    EXPECT_EQ(l->GetPointsCount(), 2);
}

TEST(Elements, LayerConstructorsRecordTheLayersPosition)
{
    TKindLabel label;
    // AddLayer appends after the label's existing layers, so the new layer reads back as index 3.
    TZORLayer* third = label.AddLayer(QStringLiteral("Third"));
    TStub<TZORBaseLine> line(&label, third, false);
    EXPECT_EQ(line.GetLayerIndex(), 3);
    TStub<TZORBaseDim> dim(&label, label.GetLayer(2), TZRDimType::Angle, false);
    EXPECT_EQ(dim.GetLayerIndex(), 2);
    EXPECT_EQ(TStub<TZORBaseLevel>(&label, third, false).GetLayerIndex(), 3);
    EXPECT_EQ(TStub<TZORBasePackage>(&label, third, false).GetLayerIndex(), 3);
    EXPECT_EQ(TStub<TZORBaseBezier>(&label, third, 4, false).GetPointsCount(), 4);
    // Built with no label, the polygon records layer index 0 even though it was given a layer.
    TStub<TZORBasePolygon> polygon(nullptr, third, 3, false);
    EXPECT_EQ(polygon.GetLayerIndex(), 0);
    // Without a layer the label gives the active one when the element enters it.
    label.SetActiveLayer(3);
    // An element made without a layer takes the active layer, 3, once it is added to the label.
    EXPECT_EQ(Stub<TZORBasePoint>(label)->GetLayerIndex(), 3);
}

// --- Arc ---

TEST(Arc, ThreePointsGiveTheCircleTheAnglesAndTheArcsOwnBox)
{
    TKindLabel label;
    // From the right through the lower right to the bottom: clockwise on screen.
    TStub<TZORBaseArc> cw(&label, 10000, 0, 7071, 7071, 0, 10000, false);
    // The three points (10000, 0), (7071, 7071), (0, 10000) lie on the circle of radius 10000
    // about the origin. With Y growing downwards, going from the right to the bottom is clockwise,
    // so the start is 0 and the sweep is +π/2.
    EXPECT_EQ(cw.GetBaseCenterX(), 0);
    EXPECT_EQ(cw.GetBaseCenterY(), 0);
    EXPECT_NEAR(double(cw.GetBaseRadio()), 10000.0, 1.0);
    EXPECT_NEAR(cw.GetAngleStart(), 0.0, 1e-4);
    EXPECT_NEAR(cw.GetAngleSweep(), Pi / 2.0, 1e-4);
    EXPECT_TRUE(cw.GetClock());
    ExpectPto(cw.GetPto(1), 10000, 0, 1);
    ExpectPto(cw.GetPto(3), 0, 10000, 1);
    // Points 1 and 2 are the square round the circle (print uses them as its box); the bounds
    // are the quadrant's.
    EXPECT_EQ(cw.GetPoint(1), (TZORPto { -cw.GetBaseRadio(), -cw.GetBaseRadio() }));
    // Points 1 and 2 are the corners of the circle's bounding square, while GetBounds gives only
    // the swept quarter.
    EXPECT_EQ(cw.GetPoint(2), (TZORPto { cw.GetBaseRadio(), cw.GetBaseRadio() }));
    // The arc covers the lower-right quadrant: 0..10000 on both axes.
    const TZORRect b = cw.GetBounds();
    EXPECT_NEAR(double(b.Left), 0.0, 1.0);
    EXPECT_NEAR(double(b.Top), 0.0, 1.0);
    EXPECT_NEAR(double(b.Right), 10000.0, 1.0);
    EXPECT_NEAR(double(b.Bottom), 10000.0, 1.0);
    EXPECT_EQ(cw.CenterPoint(), (TZORPto { 0, 0 }));

    // The same points in reverse order start at π/2 and sweep -π/2; the arc is counter-clockwise
    // and covers the same quadrant.
    TStub<TZORBaseArc> ccw(&label, 0, 10000, 7071, 7071, 10000, 0, false);
    EXPECT_NEAR(ccw.GetAngleStart(), Pi / 2.0, 1e-4);
    EXPECT_NEAR(ccw.GetAngleSweep(), -Pi / 2.0, 1e-4);
    EXPECT_FALSE(ccw.GetClock());
    EXPECT_EQ(ccw.GetBounds(), b);
}

TEST(Arc, LineEndsFollowTheTangentFromInsideTheArc)
{
    TKindLabel label;
    struct TCase {
        const char* name;
        double start, sweep, fromDir, toDir;
    };
    // Directions are angles in [0, 2π). Each line end points back along the tangent toward the
    // arc's end, from inside the arc.
    const TCase cases[] = {
        // Clockwise from the right to the bottom: the start's end is reached going up, the
        // end's going left.
        { "clockwise", 0.0, Pi / 2.0, 3.0 * Pi / 2.0, Pi },
        // The same quarter run the other way: reached going left, and going up.
        { "counter-clockwise", Pi / 2.0, -Pi / 2.0, Pi, 3.0 * Pi / 2.0 },
        { "no sweep", 1.0, 0.0, 1.0 - Pi / 2.0 + 2.0 * Pi, 1.0 + Pi / 2.0 },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A radius 10000 arc about the origin whose angles are set per case.
        TStub<TZORBaseArc> arc(&label, 0, 0, 10000, 0.0f, 0.0f, false);
        // With no sweep the start's direction 1 - π/2 is negative and wraps up by 2π; the end's is
        // 1 + π/2.
        arc.SetAngles(c.start, c.sweep);
        EXPECT_NEAR(arc.EndDirection(false), c.fromDir, 1e-12);
        EXPECT_NEAR(arc.EndDirection(true), c.toDir, 1e-12);
    }
}

TEST(Arc, PointsOnOneLineAreRefused)
{
    TKindLabel label;
    // Three points on one line and three copies of one point give no circle; both are refused with
    // the same message.
    for (const auto& p :
        { std::array<int64_t, 6> { 0, 0, 5, 5, 10, 10 }, std::array<int64_t, 6> { 3, 3, 3, 3, 3, 3 } }) {
        const QString message
            = ErrorOf([&] { (void)TStub<TZORBaseArc>(&label, p[0], p[1], p[2], p[3], p[4], p[5], false); });
        EXPECT_EQ(message, TZORMsg::GetErrorValue(QStringLiteral("ArcPoints")));
    }
    // Moving a defining point onto the line of the other two is refused and changes nothing.
    TStub<TZORBaseArc> arc(&label, 10000, 0, 7071, 7071, 0, 10000, false);
    const QByteArray before = Record(arc);
    // Point 2 is moved to x = 10 - y in millimetres, putting it on the line through points 1 (10,
    // 0) and 3 (0, 10); the arc must keep its old record.
    arc.SetPX(2, float(10000 - arc.GetPto(2).Y) / 1000.0f); // onto the line x + y = 10 mm
    EXPECT_EQ(Record(arc), before);
}

TEST(Arc, MovingADefiningPointMakesTheArcAnew)
{
    TKindLabel label;
    // In centimetres the radius 10000 reads as 1.0, so point 1 at (10000, 0) gives GetPX 1.
    label.SetUnits(TZORUnits::Centimetre);
    TStub<TZORBaseArc> arc(&label, 10000, 0, 7071, 7071, 0, 10000, false);
    EXPECT_NEAR(arc.GetPX(1), 1.0f, 1e-4);
    // Point 3 moves to (0, -10000), the top of the same circle; going clockwise from the right
    // through the bottom and left to the top sweeps 3π/2.
    arc.SetPY(3, -1.0f);
    arc.SetPX(3, 0.0f);
    // The end moved round the same circle, so the sweep grows to three quarters.
    ExpectPto(arc.GetPto(3), 0, -10000, 1);
    EXPECT_NEAR(double(arc.GetBaseRadio()), 10000.0, 1.0);
    EXPECT_NEAR(arc.GetAngleSweep(), 3.0 * Pi / 2.0, 1e-3);
    // Points moved by AssignPoints make the arc anew in the same way.
    const TZORPto points[] = { {}, {}, { 20000, 0 }, { 0, 20000 }, { -20000, 0 } };
    // The three defining points (20000, 0), (0, 20000) and (-20000, 0) give a half circle of
    // radius 20000, a sweep of π.
    arc.AssignPoints(points);
    EXPECT_EQ(arc.GetBaseRadio(), 20000);
    EXPECT_NEAR(arc.GetAngleSweep(), Pi, 1e-9);
}

TEST(Arc, MovesAndTurnsKeepTheArcExact)
{
    TKindLabel label;
    TStub<TZORBaseArc> arc(&label, 1000, 2000, 10000, 0.0f, float(Pi / 2.0), false);
    const double sweep = arc.GetAngleSweep();
    // The centre (1000, 2000) moved by (1000.4, -2000.6) rounds to (2000, -1); the angles are
    // untouched.
    arc.Move(1000.4, -2000.6);
    EXPECT_EQ(arc.CenterPoint(), (TZORPto { 2000, -1 }));
    EXPECT_EQ(arc.GetAngleSweep(), sweep);
    EXPECT_EQ(arc.GetAngleStart(), 0.0);
    // Update with unchanged points must not rebuild the angles from rounded integer points.
    arc.Update(); // unchanged points leave the angles alone
    EXPECT_EQ(arc.GetAngleSweep(), sweep);

    // A quarter turn to the left puts the lower-right quarter on the upper right.
    arc.RotateLeft();
    // Turned a quarter to the left, the quarter from 0 to π/2 becomes the quarter from 3π/2 to 2π,
    // the upper right: x 2000..12000 and y -10001..-1 about the centre (2000, -1).
    EXPECT_NEAR(arc.GetAngleStart(), 3.0 * Pi / 2.0, 1e-12);
    EXPECT_EQ(arc.GetBounds(), (TZORRect { 2000, -10001, 12000, -1 }));
    // Two right turns and one left after the earlier left leave no net turn, so the start returns
    // to 0.
    arc.RotateRight();
    arc.RotateRight();
    arc.RotateLeft();
    EXPECT_NEAR(arc.GetAngleStart(), 0.0, 1e-12);
}

TEST(Arc, DegenerateCirclesStayFinite)
{
    TKindLabel label;
    TStub<TZORBaseArc> dot(&label, 500, 600, -5, 1.0f, 2.0f, false);
    // A negative radius becomes 0; every point of the arc collapses to the centre and the bounds
    // become that one point.
    EXPECT_EQ(dot.GetBaseRadio(), 0);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(dot.GetPoint(i), (TZORPto { 500, 600 }));
    EXPECT_EQ(dot.GetBounds(), (TZORRect { 500, 600, 500, 600 }));

    TStub<TZORBaseArc> full(&label, 0, 0, 100, 0.0f, 0.0f, false);
    // A sweep of 1e300 clamps to one full turn, so the bounds become the whole circle.
    full.SetAngles(0.25, 1e300);
    EXPECT_EQ(full.GetAngleSweep(), 2.0 * Pi);
    EXPECT_EQ(full.GetBounds(), (TZORRect { -100, -100, 100, 100 }));
    // NaN and infinite angles are replaced by 0, and the element must still write its JSON.
    full.SetAngles(NAN, INFINITY);
    EXPECT_EQ(full.GetAngleStart(), 0.0);
    EXPECT_EQ(full.GetAngleSweep(), 0.0);
    EXPECT_NO_THROW(full.WriteJson());
    // The end angle property keeps the start and sets the sweep.
    full.SetAngles(1.0, 0.5);
    // With the start kept at 1.0, an end angle of 0.5 gives a sweep of 0.5 - 1.0 = -0.5.
    full.SetEndAngle(0.5f);
    EXPECT_NEAR(full.GetAngleSweep(), -0.5, 1e-7);
    // Index 4 lies outside the points GetPto serves and throws.
    EXPECT_THROW(full.GetPto(4), EZORError);
}

// --- Dimension ---

TEST(Dim, CalcDimPointsChoosesTheTypeAndLaysTheExtensionLinesOut)
{
    TKindLabel label;
    // The extension line gap and overshoot are paper millimetres: at draw scale 1 they are 1000
    // and 2000 base units.
    label.GetActiveDimStyle()->fExtGap = 1.0f; // millimetres on paper
    label.GetActiveDimStyle()->fExtSize = 2.0f;
    struct TCase {
        const char* name;
        std::array<int64_t, 6> in;
        TZRDimType type;
        std::array<TZORPto, 6> points;
    };
    // Each case measures from (0, 0) to the second point with the dimension line through the
    // third. Points 1 and 2 are the extension lines' starts, one gap beyond the measured points.
    // Points 3 and 4 lie on the dimension line, and points 5 and 6 overshoot it by the extension
    // size.
    const TCase cases[] = {
        { "beside the box's top or bottom", { 0, 0, 30000, 5000, 10000, 20000 }, TZRDimType::Horizontal,
            { { { 0, 1000 }, { 30000, 6000 }, { 0, 20000 }, { 30000, 20000 }, { 0, 22000 },
                { 30000, 22000 } } } },
        { "beside the box's side", { 0, 0, 30000, 5000, -10000, 2000 }, TZRDimType::Vertical,
            { { { -1000, 0 }, { 29000, 5000 }, { -10000, 0 }, { -10000, 5000 }, { -12000, 0 },
                { -12000, 5000 } } } },
        { "inside the box", { 0, 0, 30000, 40000, 10000, 10000 }, TZRDimType::Aligned,
            { { { 800, -600 }, { 30800, 39400 }, { 1600, -1200 }, { 31600, 38800 }, { 3200, -2400 },
                { 33200, 37600 } } } },
        { "on a measured point", { 0, 0, 0, 0, 0, 0 }, TZRDimType::Horizontal, {} },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<TZORPto, 6> points;
        const auto& v = c.in;
        // A place below or above the box gives Horizontal, one left or right of it Vertical, one
        // inside it Aligned. For Aligned along (30000, 40000), the unit normal is (0.8, -0.6); the
        // place (10000, 10000) lies 2000 along it. So the gap gives (800, -600), the line (1600,
        // -1200) and the overshoot (3200, -2400) from the origin.
        EXPECT_EQ(TZORBaseDim::CalcDimPoints(&label, v[0], v[1], v[2], v[3], v[4], v[5], points), c.type);
        // When the place falls on a measured point, Horizontal is chosen and every point stays at
        // zero.
        EXPECT_EQ(points, c.points);
    }
    // Paper lengths grow with the drawing scale.
    label.Measure().SetDrawScale(10);
    std::array<TZORPto, 6> points;
    // At draw scale 10 the gap is 10 mm on paper, 10000 base units, and the overshoot 20000: 50000
    // + 20000 = 70000.
    TZORBaseDim::CalcDimPoints(&label, 0, 0, 30000, 5000, 10000, 50000, points);
    EXPECT_EQ(points[0], (TZORPto { 0, 10000 }));
    EXPECT_EQ(points[4], (TZORPto { 0, 70000 }));
}

// A measured point dragged by its handle takes the extension lines and the dimension line along,
// whatever the type, and the text follows the new measure.
TEST(Dim, DraggingAMeasuredPointTakesItsLinesAlong)
{
    TKindLabel label;
    label.GetActiveDimStyle()->fExtGap = 1.0f;
    label.GetActiveDimStyle()->fExtSize = 2.0f;
    const struct {
        const char* name;
        std::array<int64_t, 6> in;
        TZORPto to;
    } cases[] = {
        { "horizontal", { 0, 0, 30000, 5000, 10000, 20000 }, { 50000, 9000 } },
        { "vertical", { 0, 0, 30000, 5000, -10000, 2000 }, { 26000, 15000 } },
        { "aligned", { 0, 0, 30000, 40000, 10000, 10000 }, { 36000, 48000 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The move state is shared, so it is reset and the label emptied before each case.
        TAct::Reset();
        label.Clear({ TZORClear::Items }, true);
        const auto& v = c.in;
        std::array<TZORPto, 6> p;
        // The dimension starts in the layout CalcDimPoints gives for its measured points and
        // place.
        const TZRDimType type = TZORBaseDim::CalcDimPoints(&label, v[0], v[1], v[2], v[3], v[4], v[5], p);
        auto* dim = static_cast<TZORBaseDim*>(
            label.AddItem(std::make_unique<TStub<TZORBaseDim>>(&label, type, false)));
        SetPoints(*dim, { { v[0], v[1] }, { v[2], v[3] }, p[0], p[1], p[2], p[3], p[4], p[5] });
        label.Select(dim);
        // Sets the editor to move point 2 of the selected element, the second measured point.
        TAct::SetMove(mtPoint, 2);
        // The drag runs as an editor move followed by a release at the target.
        label.MoveEditor(v[2] - c.to.X, v[3] - c.to.Y, -1, -1, false, false);
        label.UpEditor(c.to.X, c.to.Y);

        // The same as a dimension of its type made over the new point through the old line.
        const std::array<TZORPto, 6> expected
            = TZORBaseDim::LinearPoints(&label, label.GetActiveDimStyle(), type, { v[0], v[1] }, c.to, p[2]);
        // The drag keeps the type and rebuilds points 3 to 8 through the old dimension line point
        // p[2]. The text is remade from the new measured value.
        EXPECT_EQ(dim->GetDimType(), type);
        EXPECT_EQ(dim->GetPoint(2), c.to);
        for (int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(dim->GetPoint(i + 3), expected[size_t(i)]) << "point " << i + 3;
        EXPECT_EQ(dim->GetText(), TZORBaseDim::DimText(dim->GetStyle(), dim->MeasuredValue()));
    }
    // Leaves the shared move state cleared for the tests that follow.
    TAct::Reset();
}

TEST(Dim, LinearTextBreaksTheLineOnItsStylesInLinePositions)
{
    TKindLabel label;
    // With no overshoot, points 5 and 6 end on the dimension line.
    label.GetActiveDimStyle()->fExtSize = 0.0f; // the extension lines end on the dimension line
    auto* dim = static_cast<TZORBaseDim*>(
        label.AddItem(std::make_unique<TStub<TZORBaseDim>>(&label, TZRDimType::Horizontal, false)));
    std::array<TZORPto, 6> p;
    // A horizontal dimension from (0, 0) to (20000, 0) whose line runs at y -8000.
    TZORBaseDim::CalcDimPoints(&label, 0, 0, 20000, 0, 5000, -8000, p);
    SetPoints(*dim, { { 0, 0 }, { 20000, 0 }, p[0], p[1], p[2], p[3], p[4], p[5] });
    EXPECT_EQ(dim->GetPointsCount(), 10);
    // 20000 base units measure 20 in the label's default millimetres.
    EXPECT_DOUBLE_EQ(dim->MeasuredValue(), 20.0);
    dim->SetText(QStringLiteral("20"));
    label.GetActiveDimStyle()->fTextPos = zor::Ord(TZORTextPos::InLine);
    // The 3000-wide text centred on x 10000 opens a gap from 8500 to 11500 on the line, and the
    // text's top lies at -8500.
    dim->LayoutText({ 800, 200, 3000, 1.25 });
    EXPECT_TRUE(dim->HasGap());
    EXPECT_EQ(dim->GetTextWidth(), 3000);
    EXPECT_EQ(dim->GetPoint(9), (TZORPto { 8500, -8000 }));
    EXPECT_EQ(dim->GetPoint(10), (TZORPto { 11500, -8000 }));
    EXPECT_EQ(dim->GetPrintText(), (TZORPto { 8500, -8500 }));
    // The bounds take the text in.
    EXPECT_EQ(dim->GetBounds().Top, -8500);
    // The gap depends on the style's text position at the time it is asked, so turning the style
    // to Above removes it at once.
    label.GetActiveDimStyle()->fTextPos = zor::Ord(TZORTextPos::Above);
    EXPECT_FALSE(dim->HasGap());
    // With no text there is no gap even when the style puts the text in the line.
    dim->SetText({});
    label.GetActiveDimStyle()->fTextPos = zor::Ord(TZORTextPos::InLine);
    EXPECT_FALSE(dim->HasGap());
}

TEST(Dim, AngularTextStandsOffTheArcTowardPointSeven)
{
    TKindLabel label;
    struct TCase {
        const char* name;
        std::array<TZORPto, 4> p5to8;
        TZORPto text;
    };
    // The half circle's point 7 lies at (0, 10000), so the text stands 60 beyond it: (0, 10060).
    const TCase cases[] = {
        // A half circle about the origin: 60 beyond the arc (Round((80 + 20) × 0.6)) at its bottom.
        { "arc", { { { 10000, 0 }, { -10000, 0 }, { 0, 10000 }, { 0, 0 } } }, { 0, 10060 } },
        // On one line: point 8 stands in as the centre, |8 7| as the radius.
        { "collinear", { { { 0, 0 }, { 10000, 0 }, { 5000, 0 }, { 5000, -3000 } } }, { 5000, 60 } },
        { "all on one point", { { { 7, 7 }, { 7, 7 }, { 7, 7 }, { 7, 7 } } }, { 67, 7 } },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An angular dimension per case; points 5 to 8 are set directly and laid out with ascent
        // 80, descent 20 and width 500.
        TStub<TZORBaseDim> dim(&label, TZRDimType::Angle, false);
        for (int i = 0; i < 4; ++i)
            dim.SetBase(5 + i, c.p5to8[size_t(i)].X, c.p5to8[size_t(i)].Y);
        dim.SetText(QStringLiteral("90°"));
        dim.LayoutText({ 80, 20, 500, 1.0 });
        // With all four points on one spot there is no direction to point 7, and the text stands
        // off toward +X: 7 + 60 = 67.
        EXPECT_EQ(dim.GetDrawText(), c.text);
        EXPECT_EQ(dim.GetPrintText(), c.text);
        EXPECT_EQ(dim.GetPoint(9), c.text);
        EXPECT_EQ(dim.GetPoint(10), c.text);
        EXPECT_EQ(dim.GetTextAngle(), 0.0f);
    }
}

TEST(Dim, MeasuresInTheLabelsUnit)
{
    TKindLabel label;
    // In inches, 25400 base units make one inch, so point 2 lies 3 inches across and 4 down from
    // point 1 at the origin.
    label.SetUnits(TZORUnits::Inch);
    struct TCase {
        TZRDimType type;
        double value;
    };
    // Points 1 and 2 lie 3 inches across and 4 inches down from each other.
    const TCase cases[] = {
        { TZRDimType::Horizontal, 3.0 },
        { TZRDimType::Vertical, 4.0 },
        { TZRDimType::Aligned, 5.0 },
        { TZRDimType::Radius, 5.0 },
        { TZRDimType::Diameter, 5.0 },
        { TZRDimType::DiameterOut, 10.0 },
    };
    for (const TCase& c : cases) {
        TStub<TZORBaseDim> dim(&label, c.type, false);
        // Horizontal reads the 3 across, Vertical the 4 down, and the distance between the points
        // is 5; DiameterOut reads twice that, 10.
        dim.SetBase(2, 3 * 25400, 4 * 25400);
        EXPECT_NEAR(dim.MeasuredValue(), c.value, 1e-12) << int(c.type);
    }
    TStub<TZORBaseDim> angle(&label, TZRDimType::Angle, false);
    angle.SetBase(5, 10000, 0);
    angle.SetBase(6, -10000, 0);
    angle.SetBase(7, 0, 10000);
    // Points 5 and 6 lie on opposite sides of the origin, with point 7 between them on the arc,
    // giving 180 degrees.
    EXPECT_NEAR(angle.MeasuredValue(), 180.0, 1e-9);
    // With point 7 on the centre there is no arc to measure, and the value is 0.
    angle.SetBase(7, 0, 0);
    EXPECT_EQ(angle.MeasuredValue(), 0.0);
}

TEST(Dim, CalculationGuardRefusesNestingAndClearsOnAnyExit)
{
    TKindLabel label;
    TStub<TZORBaseDim> dim(&label, TZRDimType::Horizontal, false);
    {
        // The guard sets the dimension's calculating flag while it lives; a second guard on the
        // same dimension does not enter and leaves the flag to the first.
        TZORBaseDim::TCalcGuard outer(dim);
        EXPECT_TRUE(outer.Entered());
        EXPECT_TRUE(dim.GetCalculating());
        TZORBaseDim::TCalcGuard nested(dim);
        EXPECT_FALSE(nested.Entered());
    }
    EXPECT_FALSE(dim.GetCalculating());
    // A guard left by an exception must still clear the flag, or the dimension would refuse all
    // later calculations.
    try {
        TZORBaseDim::TCalcGuard guard(dim);
        throw EZORError(QStringLiteral("metrics failed"));
    } catch (const EZORError&) {
    }
    EXPECT_FALSE(dim.GetCalculating());
}

TEST(Dim, StyleIsFoundByItsIdWithTheFirstStyleAsFallback)
{
    TKindLabel label;
    auto style
        = std::make_unique<TZORDimStyle>(QStringLiteral("Fine"), zor::claBlack, zor::claGray, false, false);
    // The added style becomes the active one, so a dimension made after it takes its id.
    TZORDimStyle* fine = label.AddDimStyle(std::move(style));
    TStub<TZORBaseDim> dim(&label, TZRDimType::Radius, false);
    EXPECT_EQ(dim.GetDimStyle(), fine->GetID()); // the active style when it was made
    EXPECT_EQ(&dim.GetStyle(), fine);
    // An id with no style falls back to the label's first style.
    dim.SetDimStyle(99);
    EXPECT_EQ(&dim.GetStyle(), label.GetDimStyle(1));
    // Without a label the dimension uses a default style, whose head size is 2.5.
    TStub<TZORBaseDim> alone(nullptr, TZRDimType::Radius, false);
    EXPECT_EQ(alone.GetStyle().fHeadSize, 2.5f);
}

TEST(Dim, QuarterTurnsSwapHorizontalAndVertical)
{
    TKindLabel label;
    TStub<TZORBaseDim> dim(&label, TZRDimType::Horizontal, false);
    // A quarter turn either way swaps Horizontal and Vertical.
    dim.RotateLeft();
    EXPECT_EQ(dim.GetDimType(), TZRDimType::Vertical);
    dim.RotateRight();
    EXPECT_EQ(dim.GetDimType(), TZRDimType::Horizontal);
    dim.SetDimType(TZRDimType::Angle);
    // Types other than Horizontal and Vertical, such as Angle, keep their type through a turn.
    dim.RotateLeft();
    EXPECT_EQ(dim.GetDimType(), TZRDimType::Angle);
    // Type 8 is out of range and is set as Horizontal.
    dim.SetDimType(TZRDimType(8));
    EXPECT_EQ(dim.GetDimType(), TZRDimType::Horizontal);
}
