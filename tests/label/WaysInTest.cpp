// What a label holds it saves and reads back, whichever way a value came in (a setter, a point
// call, a set-up dialog, a host's move); a step that fails leaves the label, its selection and its
// history as they were, with its brackets closed, so that the next edit reaches the views and can
// be undone.

#include "common/FailingLabel.h"
#include "common/LargeDiagrams.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "kit/LabelStreams.h"
#include "kit/Lengths.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Dialogs.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/ErrorOf.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Layer.h"
#include "rtl/Zor.Props.h"
#include "rtl/Zor.Stream.h"

#include <QBuffer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;
using zor::TBinaryWriter;
using zor::TJsonObject;
using zor::test::ErrorOf;
using zor::test::TFailingLabel;

namespace {

using zor::test::MM;
constexpr float Nan = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr int64_t Largest = TZORBaseItem::MaxCoordinate;

// The points of a tool clicked one after the other, as the editor gives them.
void Pick(TZORLabelVCL& label, int32_t action, std::initializer_list<TZORPto> points)
{
    zor::TAct::Reset();
    zor::TAct::SetCurAction(action);
    for (const TZORPto& p : points)
        label.PickEditor(p.X, p.Y, 500, 0, false);
    zor::TAct::Reset();
}

using zor::test::OwnStream;

std::vector<int32_t> SelectedIDs(const TZORBaseLabel& label)
{
    std::vector<int32_t> ids;
    for (int32_t i = 1; i <= label.GetSelectionCount(); ++i)
        ids.push_back(label.GetSelection(i)->GetID());
    return ids;
}

// Everything a failed step must leave as it found.
struct TState {
    QByteArray stream;
    std::vector<int32_t> selection;
    int32_t steps, position;
    bool modified, updating;
    bool operator==(const TState&) const = default;
};

TState StateOf(const TZORBaseLabel& label)
{
    return { OwnStream(label), SelectedIDs(label), label.UndoHistory().GetStepsCount(),
        label.UndoHistory().GetPosition(), label.GetModified(), label.IsUpdating() };
}

// Counts the notices a view gets.
struct TNoticeCounter : IZRObserver {
    int notices = 0;
    void UpdateCtrl(TZRChange, const TZRChangeValue&) override { ++notices; }
    TZRObserverKind TypeDest() const override { return TZRObserverKind::Editor; }
};

class WaysIn : public zor::test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        saved = zor::LabelDialogs();
        Fresh();
    }
    void TearDown() override
    {
        label->Detach(&viewer);
        zor::LabelDialogs() = saved;
        zor::TAct::Reset();
    }

    // A label of a rectangle (selected) and a text, saved, with no history.
    void Fresh()
    {
        if (label)
            label->Detach(&viewer);
        label = std::make_unique<TFailingLabel>();
        label->AddBaseRectangle(10 * MM, 10 * MM, 40 * MM, 20 * MM);
        label->AddBaseText(20 * MM, 50 * MM);
        label->Select(label->GetItem(1));
        label->ClearUndo();
        label->SetModified(false);
        label->Attach(&viewer);
    }

    // The label saved in both forms reads back as it is.
    void ExpectReadsBack(const char* what)
    {
        for (const TZORExt form : { TZORExt::Binary, TZORExt::Json }) {
            const QString path = Path(form == TZORExt::Binary ? u"back.eti"_s : u"back.json"_s);
            label->SaveToFile(path, form);
            TZORLabelVCL back;
            back.LoadFromFile(path);
            EXPECT_EQ(OwnStream(back), OwnStream(*label))
                << what << (form == TZORExt::Binary ? " .eti" : " .json");
        }
    }

    // After any failure: the label as it was, and the next edit told and undoable.
    void ExpectUnchangedAndAlive(const TState& before, const char* what)
    {
        EXPECT_EQ(StateOf(*label), before) << what;
        const int32_t count = label->GetItemsCount();
        const int notices = viewer.notices;
        label->failReads = false;
        label->AddBaseLine(0, 0, 30 * MM, 30 * MM);
        EXPECT_GT(viewer.notices, notices) << what;
        ASSERT_TRUE(label->Undo()) << what;
        EXPECT_EQ(label->GetItemsCount(), count) << what;
    }

    std::unique_ptr<TFailingLabel> label;
    TNoticeCounter viewer;
    zor::TLabelDialogs saved;
};

} // namespace

// Each way a value comes in keeps it where a file may have it: the label saves, in both forms,
// and reads back the same; a value that cannot be kept is refused and changes nothing.
TEST_F(WaysIn, WhatEachWayInMakesSavesAndReadsBack)
{
    const auto sheet = [](std::function<void(TZORLabelSetup&)> change) {
        return [change](TZORLabelVCL& l) {
            TZORLabelSetup v;
            v.width = v.paperWidth = 100 * MM;
            v.height = v.paperHeight = 50 * MM;
            v.paperIndex = ZOrPapersUser;
            change(v);
            zor::LabelDialogs().LabelSetup = [v](TZORLabelVCL&) { return std::optional(v); };
            l.EditProperties();
        };
    };
    const struct {
        const char* what;
        std::function<void(TZORLabelVCL&)> step;
    } cases[] = {
        { "sheet set-up: a user paper of 12 m", sheet([](auto& v) { v.paperWidth = 12'000 * MM; }) },
        { "sheet set-up: a label of 11 m", sheet([](auto& v) { v.width = 11'000 * MM; }) },
        { "sheet set-up: a gap of 11 m", sheet([](auto& v) { v.gapX = 11'000 * MM; }) },
        { "sheet set-up: a margin of 50 m", sheet([](auto& v) { v.marginLeft = 50'000 * MM; }) },
        { "sheet set-up: 100000 rows", sheet([](auto& v) { v.rows = 100000; }) },
        { "drawing set-up: a paper 12 m high",
            [](TZORLabelVCL& l) {
                l.SetEditorMode(1);
                TZORDrawingSetup v;
                v.paperWidth = 100 * MM;
                v.paperHeight = 12'000 * MM;
                v.paperIndex = ZOrPapersUser;
                zor::LabelDialogs().DrawingSetup = [v](TZORLabelVCL&) { return std::optional(v); };
                l.EditProperties();
            } },
        { "paper", [](TZORLabelVCL& l) { l.Measure().SetPaperWidth(int64_t(1) << 60); } },
        { "label", [](TZORLabelVCL& l) { l.Measure().SetHeight(20'000 * MM); } },
        { "rows", [](TZORLabelVCL& l) { l.Measure().SetNuHor(100000); } },
        { "draw scale", [](TZORLabelVCL& l) { l.Measure().SetDrawScale(1'000'000); } },
        { "margin", [](TZORLabelVCL& l) { l.Measure().SetMarTop(-(int64_t(1) << 50)); } },
        { "gap", [](TZORLabelVCL& l) { l.Measure().SetDiHor(int64_t(1) << 40); } },
        { "paper in millimetres", [](TZORLabelVCL& l) { l.Measure().SetPaperSizeMM(1e9, NAN); } },
        { "SetBase past the largest coordinate",
            [](TZORLabelVCL& l) { l.GetItem(1)->SetBase(2, int64_t(1) << 45, int64_t(1) << 45); } },
        { "AddBaseLine past the largest coordinate",
            [](TZORLabelVCL& l) { l.AddBaseLine(0, 0, std::numeric_limits<int64_t>::max(), 5); } },
        { "MoveSelection past the largest coordinate",
            [](TZORLabelVCL& l) { l.MoveSelection(1e12f, -1e12f, false, false); } },
        { "AssignPoints with one point on a rectangle",
            [](TZORLabelVCL& l) {
                l.GetItem(1)->AssignPoints(std::vector<TZORPto> { { 1, 1 } });
            } },
        { "a circle at the edge made larger",
            [](TZORLabelVCL& l) { l.AddBaseCircle(Largest - 10, 0, 10)->SetRadio(1.0f); } },
        { "a circle's corner set past the edge",
            [](TZORLabelVCL& l) { l.AddBaseCircle(Largest - 10, 0, 10)->SetBase(1, -Largest, 0); } },
        { "the circle tool's radius past the edge",
            [](TZORLabelVCL& l) {
                Pick(l, zor::acCircle, { { Largest, Largest }, { -Largest, -Largest } });
            } },
        { "the three-point circle tool through points almost on one line",
            [](TZORLabelVCL& l) {
                Pick(l, zor::acCircle3P, { { -1'500'000, 0 }, { 0, 1 }, { 1'500'000, 0 } });
            } },
        { "the three-point sector tool through points far apart",
            [](TZORLabelVCL& l) {
                Pick(l, zor::acSector3P, { { -Largest, 0 }, { 0, 10 }, { Largest, 0 } });
            } },
        { "a pen width that is no number", [](TZORLabelVCL& l) { l.GetItem(1)->SetPenWidth(Nan); } },
        { "an infinite pen width", [](TZORLabelVCL& l) { l.GetItem(1)->SetPenWidth(Inf); } },
        { "a layer's image margin", [](TZORLabelVCL& l) { l.GetLayer(1)->SetImgMarLeft(Inf); } },
        { "a layer's font height", [](TZORLabelVCL& l) { l.GetLayer(1)->SetFontHeight(Inf); } },
        { "a layer's pen width", [](TZORLabelVCL& l) { l.GetLayer(1)->SetPenWidth(Nan); } },
        { "the term size", [](TZORLabelVCL& l) { l.Settings().SetTermSize(Inf); } },
        { "a Mermaid flowchart of 301 nodes in a chain",
            [](TZORLabelVCL& l) { TZORFactory::LoadMermaid(l, zor::test::Chain(301)); } },
        { "a Mermaid sequence of 900 messages",
            [](TZORLabelVCL& l) { TZORFactory::LoadMermaid(l, zor::test::Messages(900)); } },
        { "a Gantt plan over three years",
            [](TZORLabelVCL& l) { TZORFactory::LoadGantt(l, zor::test::ThreeYearPlan()); } },
        { "an empty Mermaid text", [](TZORLabelVCL& l) { TZORFactory::LoadMermaid(l, QString()); } },
    };
    for (const auto& c : cases) {
        Fresh();
        const TState before = StateOf(*label);
        try {
            c.step(*label);
        } catch (const EZORError& e) {
            EXPECT_EQ(StateOf(*label), before) << c.what << ": " << e.what();
            continue;
        }
        EXPECT_FALSE(label->IsUpdating()) << c.what;
        ExpectReadsBack(c.what);
    }
}

// The measure's setters keep each size within what a label file may hold, in the file's units
// too: the sheet, the paper and the scale a host asks for stop at the largest a label takes.
TEST_F(WaysIn, SizesStopAtTheLargestALabelTakes)
{
    TZORMeasure& m = label->Measure();
    m.SetPaperWidth(int64_t(1) << 62);
    m.SetWidth(0);
    m.SetMarLeft(std::numeric_limits<int64_t>::min());
    m.SetDiVer(-5);
    m.SetNuVer(std::numeric_limits<int32_t>::max());
    m.SetDrawScale(-3);
    EXPECT_EQ(m.GetSize(TZORSizeKind::PaperWidth), TZORMeasure::MaxLength);
    EXPECT_EQ(m.GetSize(TZORSizeKind::LabelWidth), 1);
    EXPECT_EQ(m.GetSize(TZORSizeKind::MarginLeft), -TZORMeasure::MaxLength);
    EXPECT_EQ(m.GetSize(TZORSizeKind::GapHorizontal), 0);
    EXPECT_EQ(m.GetNuVer(), TZORMeasure::MaxSide);
    EXPECT_EQ(m.GetDrawScale(), 1);
}

// A selection moved past the largest coordinate stops whole at the edge, keeping its shape.
TEST_F(WaysIn, AMoveStopsTheSelectionWholeAtTheEdge)
{
    const TZORRect was = label->SelectionBounds();
    label->MoveSelection(1e10f, 0.0f, false, false); // millimetres: 10 000 km
    const TZORRect now = label->SelectionBounds();
    EXPECT_EQ(now.Right, TZORBaseItem::MaxCoordinate);
    EXPECT_EQ(now.GetWidth(), was.GetWidth());
    EXPECT_EQ(now.Top, was.Top);
}

// What a save refuses and what reading refuses is said with the element and the value, the
// sizes in the label's unit.
TEST_F(WaysIn, RefusalsNameTheElementAndTheValue)
{
    const QString noPoint = ErrorOf([&] { label->GetItem(2)->GetPoint(7); });
    EXPECT_TRUE(noPoint.contains(u"Element 2 (Text)"_s)) << noPoint.toStdString();
    EXPECT_TRUE(noPoint.contains(u"no point 7"_s)) << noPoint.toStdString();

    label->GetItem(1)->SetName(u"Frame"_s);
    const QString few = ErrorOf([&] { label->GetItem(1)->AssignPoints(std::vector<TZORPto>(1)); });
    EXPECT_TRUE(few.contains(u"Element 1 (Rectangle \"Frame\")"_s)) << few.toStdString();

    // A damaged record: the reader names the element and its field.
    label->SaveToFile(Path(u"good.json"_s), TZORExt::Json);
    QString text = QString::fromUtf8(zor::test::ReadFile(Path(u"good.json"_s)));
    const qsizetype items = text.indexOf(u"\"Items\""_s);
    const QRegularExpressionMatch pen = QRegularExpression(u"\"PenWidth\": [0-9.]+"_s).match(text, items);
    ASSERT_TRUE(pen.hasMatch());
    text.replace(pen.capturedStart(), pen.capturedLength(), u"\"PenWidth\": 1e300"_s);
    ASSERT_TRUE(zor::test::WriteFile(Path(u"bad.json"_s), text.toUtf8()));
    TZORLabelVCL other;
    const QString read = ErrorOf([&] { other.LoadFromFile(Path(u"bad.json"_s)); });
    EXPECT_TRUE(read.contains(u"Element 1 (Rectangle"_s)) << read.toStdString();
    EXPECT_TRUE(read.contains(u"\"PenWidth\""_s)) << read.toStdString();
    EXPECT_EQ(other.GetItemsCount(), 0);
}

// A save reads the label back before it writes: what would not read back is not written, the old
// file stays and the label stays modified.
TEST_F(WaysIn, ASaveWritesNothingThatWouldNotReadBack)
{
    const QString path = Path(u"kept.eti"_s);
    label->SaveToFile(path, TZORExt::Binary);
    const QByteArray old = zor::test::ReadFile(path);
    label->AddBaseLine(0, 0, 10 * MM, 10 * MM);
    label->failReads = true;
    for (const TZORExt form : { TZORExt::Binary, TZORExt::Json }) {
        const QString error = ErrorOf([&] { label->SaveToFile(path, form); });
        EXPECT_TRUE(error.contains(u"no element can be read now"_s)) << error.toStdString();
        EXPECT_TRUE(label->GetModified());
        EXPECT_EQ(zor::test::ReadFile(path), old);
    }
}

// Each step that fails part-way (a state, a record or a value that cannot be read, a value of
// the wrong type) leaves the label, its selection and its history as they were and closes its
// brackets; the error that reaches the caller is the step's own.
TEST_F(WaysIn, AFailedStepLeavesTheLabelAsItWas)
{
    const struct {
        const char* what;
        std::function<void(TFailingLabel&)> prepare; // before the label is taken as it was
        std::function<void(TFailingLabel&)> step; // with the reads failing
        const char* says;
    } cases[] = {
        { "undo",
            [](TFailingLabel& l) {
                l.AddBaseLine(0, 0, 5 * MM, 5 * MM);
                l.DeleteSelection();
            },
            [](TFailingLabel& l) { l.Undo(); }, "no element can be read now" },
        { "redo",
            [](TFailingLabel& l) {
                l.DeleteSelection();
                l.Undo();
            },
            [](TFailingLabel& l) { l.Redo(); }, "no element can be read now" },
        { "paste", [](TFailingLabel& l) { l.CopySelection(); }, [](TFailingLabel& l) { l.PasteSelection(); },
            "no element can be read now" },
        { "load", [](TFailingLabel&) {},
            [](TFailingLabel& l) {
                QByteArray bytes = OwnStream(l);
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                l.LoadFromStream(&buffer);
            },
            "no element can be read now" },
        { "sheet copies for a run",
            [this](TFailingLabel& l) {
                ASSERT_TRUE(zor::test::WriteFile(Path(u"data.csv"_s), "code\nA\nB\n"));
                ASSERT_TRUE(l.Data().SetCsvData(Path(u"data.csv"_s), true, 1, 2));
                l.GetItem(2)->SetFillType(1);
                l.GetItem(2)->SetFillName(u"code"_s);
                l.PrintInfo().SetSheetCopies(true);
                l.Measure().SetNuHor(2);
            },
            [](TFailingLabel& l) { l.CheckPrintData(); }, "no element can be read now" },
        { "a property of the wrong type", [](TFailingLabel&) {},
            [](TFailingLabel& l) {
                l.failReads = false;
                TJsonObject value;
                value.SetS("ext", u"wide"_s);
                l.UpdateProp(uint8_t(TZORInsProp::Float), int32_t(TZORInsRow::Field), 0,
                    zor::FieldIndex(*l.GetItem(1), "PenWidth"), value);
            },
            "" },
        { "an offset copy",
            [](TFailingLabel& l) {
                l.UnSelectAll();
                zor::TAct::SetCurAction(zor::acOffset);
                l.PickEditor(20 * MM, 10 * MM, 500, 0, false);
                l.PickEditor(5 * MM, 0, false);
            },
            [](TFailingLabel& l) { l.PickEditor(20 * MM, 2 * MM, 500, 0, false); },
            "no element can be read now" },
    };
    for (const auto& c : cases) {
        Fresh();
        c.prepare(*label);
        const TState before = StateOf(*label);
        label->failReads = true;
        const QString error = ErrorOf([&] { c.step(*label); });
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << c.what << ": " << error.toStdString();
        ExpectUnchangedAndAlive(before, c.what);
        zor::TAct::Reset();
    }
}
