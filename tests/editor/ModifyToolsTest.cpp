// The tools that work on existing elements, clicked on a real editor: trim, extend, offset and
// reference lines, the radius and diameter dimensions, and what the editor draws of reference
// lines and of the link anchor under the pointer. Every result is checked in micrometres against
// values worked out by hand.

#include "ShownEditor.h"
#include "editor/Zor.EditorInput.h"
#include "editor/Zor.Vcl.Editor.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Shared.Label.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Line.h"
#include "rtl/Zor.Stream.h"
#include "rtl/Zor.Version.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

using namespace zor;

namespace {

using TPoints = std::vector<TZORPto>;

// Millimetres of the drawing.
struct Mm {
    // B multiplies these by k, so the same value lands on different base micrometres at each
    // drawing scale: at 1:2, x = 40 becomes 80000.
    double x, y;
};

// A page of 250 x 100 mm at 96 dpi; clicks snap to a 1 mm grid of the drawing, so that a click
// lands on a whole millimetre at every zoom and drawing scale.
class ModifyTools : public zor::test::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Every test starts at 100 % and drawing scale 1, so k is 1000 and Mm values equal base
        // millimetres unless a test calls Open again.
        Open(TZORZoom::zm100, 1);
    }
    void TearDown() override
    {
        editor.reset();
        TAct::Reset();
    }

    // Rebuilds label and editor from nothing, so each case starts with no items, no reference
    // lines, no undo history and no tool state. The editor is released before the label it was
    // shown on is replaced.
    void Open(TZORZoom zoom, int32_t scale)
    {
        editor.reset();
        // TAct holds the current action, state and points as shared static state, so it is cleared
        // here as well as in TearDown.
        TAct::Reset();
        label = std::make_unique<TZORLabelVCL>();
        label->Measure().SetPaperWidth(250000);
        label->Measure().SetPaperHeight(100000);
        label->Measure().SetWidth(250000);
        label->Measure().SetHeight(100000);
        label->Measure().SetDrawScale(scale);
        // Micrometres per drawing millimetre: 1000 at 1:1, 2000 at 1:2.
        k = 1000 * scale;
        editor = zor::test::ShownEditor(*label, { 1060, 520 });
        editor->SetZoom(zoom);
        // One drawing millimetre in base millimetres, so the grid step follows the drawing scale.
        editor->Grid().SetIncX(1.0 * scale);
        editor->Grid().SetIncY(1.0 * scale);
        editor->SetSnap(2);
    }

    // llround keeps half millimetres exact: 52.5 at k = 1000 gives 52500.
    TZORPto B(Mm p) const { return { std::llround(p.x * k), std::llround(p.y * k) }; }
    TPoints B(std::initializer_list<Mm> ps) const
    {
        TPoints out;
        for (Mm p : ps)
            out.push_back(B(p));
        return out;
    }
    // Goes through B and then the editor's geometry, so the screen point follows both the zoom and
    // the drawing scale.
    QPoint At(Mm p)
    {
        const TZOREditorGeometry& g = editor->Surface().G;
        const TZORPto b = B(p);
        return { g.ScreenMMX(b.X), g.ScreenMMY(b.Y) };
    }
    // Builds the global position from the surface's own mapping and delivers the event
    // synchronously, so the editor has handled it when Send returns.
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget* s = &editor->Surface();
        QMouseEvent e(type, QPointF(p), s->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
        QApplication::sendEvent(s, &e);
    }
    // A move comes before the press, so the pointer is already over the point when the button goes
    // down, as with a real mouse.
    void Click(Mm p, Qt::MouseButton b = Qt::LeftButton)
    {
        const QPoint at = At(p);
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, b, b);
        Send(QEvent::MouseButtonRelease, at, b, Qt::NoButton);
    }
    void Key(int key) { QTest::keyClick(&editor->Surface(), Qt::Key(key)); }
    // Setting the action alone does not start the tool; the Tool notification does, and the tests
    // then expect the tool's first state, such as stRef1 or stFirst.
    void Tool(int32_t action)
    {
        TAct::SetCurAction(action);
        label->Notify(TZRChange::Tool);
    }
    TZORBaseItem* Line(Mm a, Mm b) { return label->AddBaseLine(B(a).X, B(a).Y, B(b).X, B(b).Y); }
    // Points are numbered from 1; a line's ends are points 1 and 2.
    static TPoints Ends(const TZORBaseItem& item) { return { item.GetPoint(1), item.GetPoint(2) }; }

    std::unique_ptr<TZORLabelVCL> label;
    std::unique_ptr<TZOREditor> editor;
    int64_t k = 1000;
};

// What the label holds for a trim or extend case: the edge, the target, and where to click.
struct TModifyCase {
    const char* name;
    int32_t action; // trim or extend
    // Chooses which element the test adds before the target. A reference line is not an item, so
    // in that case the target is item 1.
    enum { LineEdge, ArcEdge, CircleEdge, RefLineEdge } edge;
    Mm edgeClick;
    Mm targetFrom, targetTo;
    Mm targetClick;
    // Pair i is expected at item before + i, starting where the target stood.
    std::vector<std::pair<Mm, Mm>> result; // the lines afterwards; none: nothing changes
};

// Edges used by the cases: the vertical line x = 40 from y = 20 to 80; the upper half of the
// circle of centre (50, 50) and radius 10 (screen angles π to 2π, so through (50, 40)), picked
// near (42.9, 42.9); the whole circle; the reference line x = 70.
const std::vector<TModifyCase>& Cases()
{
    // Built once in drawing millimetres; every case is rebuilt and scaled through B on each Open.
    static const std::vector<TModifyCase> cases {
        { "trim line against line", acTrim, TModifyCase::LineEdge, { 40, 30 }, { 20, 50 }, { 70, 50 },
            { 60, 50 }, { { { 20, 50 }, { 40, 50 } } } },
        { "trim the other side", acTrim, TModifyCase::LineEdge, { 40, 30 }, { 20, 50 }, { 70, 50 },
            { 25, 50 }, { { { 40, 50 }, { 70, 50 } } } },
        { "trim line against arc", acTrim, TModifyCase::ArcEdge, { 43, 43 }, { 50, 30 }, { 50, 70 },
            { 50, 35 }, { { { 50, 40 }, { 50, 70 } } } },
        { "trim between two crossings splits", acTrim, TModifyCase::CircleEdge, { 50, 40 }, { 20, 50 },
            { 80, 50 }, { 50, 50 }, { { { 20, 50 }, { 40, 50 } }, { { 60, 50 }, { 80, 50 } } } },
        { "trim parallel lines never meet", acTrim, TModifyCase::LineEdge, { 40, 30 }, { 45, 20 }, { 45, 80 },
            { 45, 60 }, {} },
        { "trim a click on nothing", acTrim, TModifyCase::LineEdge, { 40, 30 }, { 20, 50 }, { 70, 50 },
            { 90, 90 }, {} },
        { "extend line to line", acExtend, TModifyCase::LineEdge, { 40, 30 }, { 10, 50 }, { 30, 50 },
            { 28, 50 }, { { { 10, 50 }, { 40, 50 } } } },
        { "extend the start", acExtend, TModifyCase::LineEdge, { 40, 30 }, { 50, 60 }, { 80, 60 }, { 52, 60 },
            { { { 40, 60 }, { 80, 60 } } } },
        { "extend line to arc", acExtend, TModifyCase::ArcEdge, { 43, 43 }, { 50, 20 }, { 50, 35 },
            { 50, 33 }, { { { 50, 20 }, { 50, 40 } } } },
        { "extend parallel lines never meet", acExtend, TModifyCase::LineEdge, { 40, 30 }, { 45, 20 },
            { 45, 30 }, { 45, 28 }, {} },
        { "extend away from the edge", acExtend, TModifyCase::LineEdge, { 40, 30 }, { 50, 50 }, { 60, 50 },
            { 58, 50 }, {} },
        { "extend a click on nothing", acExtend, TModifyCase::LineEdge, { 40, 30 }, { 10, 50 }, { 30, 50 },
            { 90, 90 }, {} },
        { "extend to a reference line", acExtend, TModifyCase::RefLineEdge, { 70, 10 }, { 10, 50 },
            { 30, 50 }, { 28, 50 }, { { { 10, 50 }, { 70, 50 } } } },
    };
    return cases;
}

} // namespace

TEST_F(ModifyTools, TrimAndExtendGiveExactMicrometresAtEveryZoomAndScale)
{
    // Each zoom goes with its own drawing scale, so the same clicks are checked both on screen and
    // in micrometres.
    for (const auto& [zoom, scale] : { std::pair { TZORZoom::zm100, 1 }, std::pair { TZORZoom::zm200, 2 } }) {
        for (const TModifyCase& c : Cases()) {
            SCOPED_TRACE(testing::Message() << c.name << " at zoom " << int(zoom) << ", 1:" << scale);
            Open(zoom, scale);
            switch (c.edge) {
            case TModifyCase::LineEdge:
                Line({ 40, 20 }, { 40, 80 });
                break;
            case TModifyCase::ArcEdge:
                // Centre, radius, start angle and sweep: it starts at π and sweeps π, giving the
                // upper half through (50, 40), since screen y grows downward.
                label->AddBaseArc(B({ 50, 50 }).X, B({ 50, 50 }).Y, 10 * k, float(std::numbers::pi),
                    float(std::numbers::pi));
                break;
            case TModifyCase::CircleEdge:
                label->AddBaseCircle(B({ 50, 50 }).X, B({ 50, 50 }).Y, 10 * k);
                break;
            case TModifyCase::RefLineEdge:
                ASSERT_TRUE(label->AddRefLine(B({ 70, 10 }), B({ 70, 20 })));
                break;
            }
            // The target is always the last item, so its index equals before. With a
            // reference-line edge, before is 1.
            TZORBaseItem* target = Line(c.targetFrom, c.targetTo);
            const int32_t before = label->GetItemsCount();
            // Cleared here so that CanUndo afterwards shows only whether the tool itself recorded
            // a step.
            label->ClearUndo();

            Tool(c.action);
            EXPECT_EQ(label->GetState(), stRef1);
            Click(c.edgeClick);
            // The edge pick moves the tool on to waiting for a target. In every case the edge is
            // picked before the target.
            ASSERT_EQ(label->GetState(), c.action == acTrim ? stTrimTarget : stExtendTarget);
            Click(c.targetClick);
            Key(Qt::Key_Escape);
            EXPECT_EQ(label->GetAction(), acSelect);

            // A parallel target, a click on nothing or an extension away from the edge leaves the
            // label as it was and records no step.
            if (c.result.empty()) {
                EXPECT_EQ(label->GetItemsCount(), before);
                EXPECT_EQ(Ends(*target), B({ c.targetFrom, c.targetTo }));
                EXPECT_FALSE(label->CanUndo());
                continue;
            }
            // The target is replaced by its pieces. Splitting between the circle's crossings at x
            // = 40 and x = 60 turns 2 items into 3.
            ASSERT_EQ(label->GetItemsCount(), before - 1 + int32_t(c.result.size()));
            for (size_t i = 0; i < c.result.size(); ++i) {
                const TZORBaseItem& piece = *label->GetItem(before + int32_t(i));
                EXPECT_EQ(piece.TypeCode(), TZORItemType::Line);
                EXPECT_EQ(Ends(piece), B({ c.result[i].first, c.result[i].second })) << "piece " << i;
            }
            // One step takes it all back.
            ASSERT_TRUE(label->Undo());
            EXPECT_FALSE(label->CanUndo());
            ASSERT_EQ(label->GetItemsCount(), before);
            // The restored target is back at its old index with its old ends.
            EXPECT_EQ(Ends(*label->GetItem(before)), B({ c.targetFrom, c.targetTo }));
        }
    }
}

TEST_F(ModifyTools, TrimmingACircleLeavesTheArcOutsideTheEdges)
{
    label->AddBaseCircle(50000, 50000, 10000);
    Line({ 20, 50 }, { 80, 50 });
    label->ClearUndo();
    Tool(acTrim);
    Click({ 30, 50 }); // the line is the edge
    Click({ 50, 40 }); // the upper half goes
    Key(Qt::Key_Escape);
    // The circle (item 1) has become an arc, and the arc is added after the line, so the line is
    // now item 1 and the arc item 2.
    ASSERT_EQ(label->GetItemsCount(), 2);
    const auto* arc = dynamic_cast<const TZORBaseArc*>(label->GetItem(2));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetBaseCenterX(), 50000);
    EXPECT_EQ(arc->GetBaseCenterY(), 50000);
    EXPECT_EQ(arc->GetBaseRadio(), 10000);
    // From (60, 50) clockwise on screen through (50, 60) to (40, 50).
    EXPECT_EQ(arc->GetPto(1), (TZORPto { 60000, 50000 }));
    EXPECT_EQ(arc->GetPto(2), (TZORPto { 50000, 60000 }));
    EXPECT_EQ(arc->GetPto(3), (TZORPto { 40000, 50000 }));
    // The undo puts the circle back as item 1.
    ASSERT_TRUE(label->Undo());
    ASSERT_EQ(label->GetItemsCount(), 2);
    EXPECT_EQ(label->GetItem(1)->TypeCode(), TZORItemType::Circle);
}

TEST_F(ModifyTools, ExtendingAnArcReachesTheLine)
{
    // The quarter from (60, 50) clockwise to (50, 60); the line x = 40 takes it on to (40, 50).
    label->AddBaseArc(50000, 50000, 10000, 0.0f, float(std::numbers::pi / 2));
    Line({ 40, 40 }, { 40, 70 });
    Tool(acExtend);
    // The click on x = 40 picks the line as the edge; the arc's start, (60, 50), must stay where
    // it is.
    Click({ 40, 45 });
    Click({ 51, 60 }); // near the arc's end
    Key(Qt::Key_Escape);
    const auto* arc = dynamic_cast<const TZORBaseArc*>(label->GetItem(1));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->GetPto(1), (TZORPto { 60000, 50000 }));
    // The end has moved a further quarter turn, from (50, 60) on to where the circle meets x = 40.
    EXPECT_EQ(arc->GetPto(3), (TZORPto { 40000, 50000 }));
}

TEST_F(ModifyTools, OffsetTakesTheTypedDistanceAndTheSideAsOneStep)
{
    Line({ 20, 50 }, { 70, 50 });
    label->AddBaseCircle(150000, 50000, 10000);
    // Items 1 to 3: the line, the circle and the rectangle. Each copy is added as item 4 and
    // undone before the next case.
    label->AddBaseRectangle(100000, 20000, 20000, 10000); // (100, 20) to (120, 30)
    label->ClearUndo();
    Tool(acOffset);
    const struct {
        Mm pick;
        const char* distance;
        Mm side;
        TPoints expected;
    } cases[] = {
        { { 45, 50 }, "5", { 45, 30 }, B({ { 20, 45 }, { 70, 45 } }) },
        { { 45, 50 }, "2.5", { 45, 80 }, B({ { 20, 52.5 }, { 70, 52.5 } }) },
        // Inside the circle it shrinks, outside it grows: the box round the new circle.
        { { 160, 50 }, "4", { 150, 50 }, B({ { 144, 44 }, { 156, 56 } }) },
        { { 160, 50 }, "4", { 170, 50 }, B({ { 136, 36 }, { 164, 64 } }) },
        { { 110, 20 }, "3", { 90, 10 }, B({ { 97, 17 }, { 123, 33 } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        const int32_t before = label->GetItemsCount();
        Click(c.pick);
        ASSERT_EQ(label->GetState(), stDistance);
        // The digits are typed into the surface, and Return confirms them, moving the tool on to
        // asking for the side.
        QTest::keyClicks(&editor->Surface(), QString::fromLatin1(c.distance));
        Key(Qt::Key_Return);
        ASSERT_EQ(label->GetState(), stSide);
        Click(c.side);
        EXPECT_EQ(label->GetState(), stRef1); // ready for the next element
        ASSERT_EQ(label->GetItemsCount(), before + 1);
        const TZORBaseItem& copy = *label->GetItem(before + 1);
        EXPECT_EQ(Ends(copy), c.expected);
        // Undoing the copy removes it in one step, leaving only the three originals for the next
        // case.
        ASSERT_TRUE(label->Undo());
        EXPECT_EQ(label->GetItemsCount(), before);
    }
    // A click on nothing picks nothing; Esc ends the tool.
    Click({ 200, 90 });
    // The empty click keeps the tool waiting for an element instead of ending it.
    EXPECT_EQ(label->GetState(), stRef1);
    Key(Qt::Key_Escape);
    EXPECT_EQ(label->GetAction(), acSelect);
}

TEST_F(ModifyTools, OffsetThroughAClickedPoint)
{
    Line({ 20, 50 }, { 70, 50 });
    Tool(acOffset);
    Click({ 45, 50 });
    // No distance is typed: a click in the distance state gives both the distance and the side,
    // since the copy passes through that point.
    Click({ 30, 57 }); // seven millimetres below
    ASSERT_EQ(label->GetItemsCount(), 2);
    EXPECT_EQ(Ends(*label->GetItem(2)), B({ { 20, 57 }, { 70, 57 } }));
}

TEST_F(ModifyTools, RadiusAndDiameterDimensionsMeasureTheClickedCircle)
{
    label->AddBaseCircle(50000, 50000, 10000);
    const double ext = label->GetActiveDimStyle()->GetExtSize();
    // e1 is twice the dimension style's extension size taken as millimetres, in micrometres; e2 is
    // that size rounded as it stands. These offsets build the expected end points below.
    const int64_t e1 = std::llround(ext * 2000.0), e2 = std::llround(ext); // drawing scale 1
    const TZORPto C { 50000, 50000 }, P { 60000, 50000 }, P2 { 40000, 50000 }, Q { 60000 + e2, 50000 };
    // endIn lies e1 right of P; endOut lies 2·e2 beyond Q, which is already e2 right of P.
    const TZORPto endIn { 60000 + e1, 50000 }, endOut { Q.X + 2 * e2, 50000 };
    const struct {
        int32_t action;
        TZRDimType type;
        TPoints points;
    } cases[] = {
        { acDimRadius, TZRDimType::Radius, { C, P, P, endIn, C, P, P, endIn } },
        { acDimRadiusOut, TZRDimType::RadiusOut, { C, P, Q, endOut, C, P, P, endOut } },
        { acDimDiameter, TZRDimType::Diameter, { P, P2, P, endIn, P, P2, P2, endIn } },
        { acDimDiameterOut, TZRDimType::DiameterOut, { C, P, Q, endOut, C, P, P, endOut } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        label->ClearUndo();
        Tool(c.action);
        // A click with no circle under it leaves the tool in stFirst.
        Click({ 80, 80 }); // nothing there: still waiting for the circle
        EXPECT_EQ(label->GetState(), stFirst);
        Click({ 50, 40 }); // on the circle
        ASSERT_EQ(label->GetState(), stSecond);
        // The text lies at angle 0 from the centre, so every expected point is on y = 50 through
        // P, not at the picked (50, 40).
        Click({ 75, 50 }); // the text to the right: angle 0
        Key(Qt::Key_Escape);
        // The new dimension is the last item, numbered from 1.
        const auto* dim = dynamic_cast<const TZORBaseDim*>(label->GetItem(label->GetItemsCount()));
        ASSERT_NE(dim, nullptr);
        EXPECT_EQ(dim->GetDimType(), c.type);
        for (int32_t i = 1; i <= 8; ++i)
            EXPECT_EQ(dim->GetPoint(i), c.points[size_t(i - 1)]) << "point " << i;
        ASSERT_TRUE(label->Undo());
        // The whole dimension is one undo step.
        EXPECT_FALSE(label->CanUndo());
    }
}

TEST_F(ModifyTools, ReferenceLinesAreClickedSavedInBothFormsAndUndone)
{
    Tool(acRefLine);
    Click({ 40, 30 });
    EXPECT_EQ(label->GetState(), stRef2);
    // Between the two clicks the preview is drawn as a plain line.
    EXPECT_EQ(TAct::fDrawType, dtLine);
    Click({ 60, 30 });
    EXPECT_EQ(label->GetState(), stRef1);
    Click({ 100, 10 });
    Click({ 100, 20 });
    Key(Qt::Key_Escape);
    // Each runs from edge to edge of the paper (250 x 100 mm).
    ASSERT_EQ(label->GetRefLinesCount(), 2);
    // The line through (40, 30) and (60, 30) is stored stretched across the paper, from x = 0 to
    // 250000.
    EXPECT_EQ(label->GetRefLine(1)->P1, (TZORPto { 0, 30000 }));
    EXPECT_EQ(label->GetRefLine(1)->P2, (TZORPto { 250000, 30000 }));
    EXPECT_EQ(label->GetRefLine(2)->P1, (TZORPto { 100000, 0 }));
    EXPECT_EQ(label->GetRefLine(2)->P2, (TZORPto { 100000, 100000 }));
    // Past the count, GetRefLine returns null.
    EXPECT_EQ(label->GetRefLine(3), nullptr);

    // The binary and the JSON forms must both keep the reference lines' exact ends.
    for (const auto& [name, kind] :
        { std::pair { "lines.eti", TZORExt::Binary }, std::pair { "lines.json", TZORExt::Json } }) {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromLatin1(name));
        label->SaveToFile(path, kind);
        TZORLabelVCL copy;
        copy.LoadFromFile(path);
        ASSERT_EQ(copy.GetRefLinesCount(), 2);
        EXPECT_EQ(*copy.GetRefLine(1), *label->GetRefLine(1));
        EXPECT_EQ(*copy.GetRefLine(2), *label->GetRefLine(2));
    }
    // Each reference line was its own undo step, so two undos go 2 → 1 → 0, and a redo brings one
    // back.
    ASSERT_TRUE(label->Undo());
    EXPECT_EQ(label->GetRefLinesCount(), 1);
    ASSERT_TRUE(label->Undo());
    EXPECT_EQ(label->GetRefLinesCount(), 0);
    ASSERT_TRUE(label->Redo());
    EXPECT_EQ(label->GetRefLinesCount(), 1);
    EXPECT_TRUE(label->DeleteRefLine(1));
    // A second delete of index 1 finds nothing and reports false.
    EXPECT_FALSE(label->DeleteRefLine(1));
    EXPECT_EQ(label->GetRefLinesCount(), 0);
}

TEST_F(ModifyTools, AFileOlderThanReferenceLinesReadsWithoutThem)
{
    // An empty label's stream ends with the reference-line count, the symbol count and the
    // element count; a file of the version before has no first one.
    QByteArray bytes;
    {
        TBinaryWriter w(&bytes);
        label->WriteLabel(w);
    }
    // For an empty label, the last 12 bytes are three zero 32-bit counts.
    ASSERT_EQ(bytes.right(12), QByteArray(12, '\0'));
    // Removes the first of those three counts, the reference-line count, leaving the symbol and
    // element counts.
    bytes.remove(bytes.size() - 12, 4);
    const int32_t older = ZORRefLinesVersion - 1;
    // The stream begins with its version as a 32-bit value in native byte order; it is overwritten
    // with the version before reference lines.
    bytes.replace(0, 4, QByteArray(reinterpret_cast<const char*>(&older), 4));
    TZORLabelVCL old;
    // Given a reference line beforehand, so the count of 0 shows that loading replaces the lines
    // rather than keeping them.
    old.AddRefLine({ 0, 0 }, { 1000, 1000 });
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    old.LoadFromStream(&buffer);
    EXPECT_EQ(old.GetRefLinesCount(), 0);
}

// A reference line shows as soon as it is made; ShowRefLines is about moving along them.
TEST_F(ModifyTools, AReferenceLineIsDrawnInItsColour)
{
    editor->SelectionColors().fRefLine = TColor(0x0000FF); // red
    ASSERT_TRUE(label->AddRefLine(B({ 100, 0 }), B({ 100, 10 })));
    editor->Surface().DrawEditor();
    // Counts exactly red pixels in a column three pixels wide from y = 5 to 95 mm, so a dashed or
    // partly covered line still gives many hits.
    const auto redOn = [&](const QImage& image) {
        const QPoint top = At({ 100, 5 }), bottom = At({ 100, 95 });
        int n = 0;
        for (int y = top.y(); y <= bottom.y(); ++y)
            for (int x = top.x() - 1; x <= top.x() + 1; ++x)
                n += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        return n;
    };
    const auto shown
        = [&] { return editor->Surface().grab().toImage().convertToFormat(QImage::Format_ARGB32); };
    EXPECT_FALSE(editor->GetShowRefLines());
    EXPECT_GT(redOn(shown()), 50);
}

TEST_F(ModifyTools, TheLinkMarkerShowsOverTheAnchorUnderThePointer)
{
    label->AddBaseRectangle(40000, 40000, 20000, 10000);
    editor->SelectionColors().fDraw = TColor(0xFF0000); // blue
    Tool(acLink);
    TZORink link;
    // Finds the link anchor within 2 mm of the rectangle's corner; the marker is then looked for
    // around that anchor's screen point.
    ASSERT_TRUE(label->SearchLink(40000, 40000, link, 2000));
    const QPoint anchor(editor->Surface().G.ScreenMMX(link.X), editor->Surface().G.ScreenMMY(link.Y));
    // Counts exactly blue pixels in the 16 × 16 square round the anchor.
    const auto blue = [&] {
        const QImage image = editor->Surface().grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int n = 0;
        for (int y = anchor.y() - 7; y <= anchor.y() + 8; ++y)
            for (int x = anchor.x() - 7; x <= anchor.x() + 8; ++x)
                n += image.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
        return n;
    };
    // A pointer far from the rectangle finds no anchor and draws no marker.
    Send(QEvent::MouseMove, At({ 150, 80 }), Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(editor->Surface().Input().Link().Found);
    EXPECT_EQ(blue(), 0);
    Send(QEvent::MouseMove, anchor, Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(editor->Surface().Input().Link().Found);
    EXPECT_GT(blue(), 20);
}

TEST_F(ModifyTools, TheCrossingSnapFindsReferenceLines)
{
    // Each reference line spans the whole paper, so x = 100 and y = 70 cross at (100, 70) although
    // the given ends do not reach there.
    ASSERT_TRUE(label->AddRefLine({ 100000, 0 }, { 100000, 10000 }));
    ASSERT_TRUE(label->AddRefLine({ 0, 70000 }, { 10000, 70000 }));
    Line({ 80, 50 }, { 120, 50 });
    const struct {
        TZORPto pointer;
        std::optional<TZORPto> snapped;
    } cases[] = {
        { { 100400, 50300 }, TZORPto { 100000, 50000 } }, // the line and a reference line
        { { 100300, 69800 }, TZORPto { 100000, 70000 } }, // two reference lines
        { { 100400, 60000 }, std::nullopt }, // along one reference line only
    };
    for (const auto& c : cases) {
        TZORRef ref;
        // The tolerance is 1000 µm: (100.4, 50.3) is within it of the crossing at (100, 50), while
        // (100.4, 60) is near only one line and has no crossing.
        const bool found = label->SearchPoint(c.pointer.X, c.pointer.Y, 1000, TZORSnap::Cross, ref, false);
        ASSERT_EQ(found, c.snapped.has_value()) << c.pointer.X << ", " << c.pointer.Y;
        if (found) {
            EXPECT_EQ((TZORPto { ref.X, ref.Y }), *c.snapped);
        }
    }
}
