// At a large drawing scale a pixel of the editor spans metres: an arc's middle point dragged onto
// the pixel row of its chord lies a few millimetres off that chord, and the three points would
// need a circle beyond the largest coordinates. The editor keeps the last good arc through the
// drag, nothing escapes its mouse handlers, and the label saves and undoes.

#include "Pointer.h"
#include "ShownEditor.h"
#include "editor/Zor.Vcl.Editor.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "kit/LabelStreams.h"
#include "kit/Lengths.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Act.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

using zor::test::MM;
constexpr int32_t Scale = 50'000; // 1 mm on paper is 50 m

} // namespace

TEST(ArcDrag, AMiddlePointDraggedOntoTheChordKeepsTheLastGoodArc)
{
    zor::TAct::Reset();
    TZORLabelVCL label;
    TZORMeasure& m = label.Measure();
    m.SetPaperWidth(120 * MM);
    m.SetPaperHeight(80 * MM);
    m.SetWidth(120 * MM);
    m.SetHeight(80 * MM);
    m.SetDrawScale(Scale);
    const std::unique_ptr<TZOREditor> editor = zor::test::ShownEditor(label, QSize(640, 480));
    const zor::test::TPointer mouse { &editor->Surface() };
    const TZOREditorGeometry& g = editor->Surface().G;
    // The chord 1 mm below where its own pixel row starts: 5 km long, it lies within one pixel of
    // 13 m, so that a point on that row is 1 mm off the chord.
    const int32_t row = g.ScreenMMY(40 * MM * Scale);
    const int64_t chordY = g.BaseMMY(row) + MM;
    const int32_t left = g.ScreenMMX(10 * MM * Scale), middle = g.ScreenMMX(60 * MM * Scale),
                  right = g.ScreenMMX(110 * MM * Scale);
    TZORArc* arc = label.AddBaseArc(
        g.BaseMMX(left), chordY, g.BaseMMX(middle), g.BaseMMY(row - 60), g.BaseMMX(right), chordY);
    label.Select(arc);
    label.SetModified(false);
    QCoreApplication::processEvents();
    const QByteArray before = zor::test::SaveBinary(label);

    const QPoint handle(g.ScreenMMX(arc->GetPto(2).X), g.ScreenMMY(arc->GetPto(2).Y));
    mouse.Hover(handle);
    mouse.Press(handle);
    mouse.DragTo(QPoint(handle.x(), row - 20));
    const QByteArray halfway = zor::test::SaveBinary(label);
    ASSERT_NE(halfway, before) << "the drag made no arc of its own";
    mouse.DragTo(QPoint(handle.x(), row));
    EXPECT_EQ(zor::test::SaveBinary(label), halfway);
    mouse.Release(QPoint(handle.x(), row));
    QCoreApplication::processEvents();
    EXPECT_EQ(zor::test::SaveBinary(label), halfway);

    // One step, undone to the arc as it was.
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(zor::test::SaveBinary(label), before);
    ASSERT_TRUE(label.Redo());
    EXPECT_EQ(zor::test::SaveBinary(label), halfway);
    zor::TAct::Reset();
}
