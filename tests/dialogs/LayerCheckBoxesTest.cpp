// The check boxes of the layers grid (the active layer and the options view, print, select and
// export) toggle on a single click on the box, as check boxes do, and once on a double click;
// colours still open their picker on a double click.

#include "dialogs/Zor.Layers.h"
#include "kit/Dialogs.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.h"

#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zor::test::Child;
using zor::test::TScriptedDialogs;

// The dialog shown on a label with the layers "0" and "Walls".
class LayerCheckBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        label.AddLayer(QStringLiteral("Walls"));
        form.Ini(label);
        label.SetModified(false);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    QTableWidget& Grid() { return Child<QTableWidget>(form, "sgLayers"); }
    QWidget* Cells() { return Grid().viewport(); }
    // The middle of the cell, where its check box is drawn.
    QPoint Middle(int row, int column) { return Grid().visualItemRect(Grid().item(row, column)).center(); }
    QString Cell(int row, int column) { return Grid().item(row, column)->text(); }
    int32_t Steps() { return label.UndoHistory().GetStepsCount(); }
    // A double click as the window system gives it: a click, then the second press read as a
    // double click, and its release.
    void DoubleClick(QPoint at)
    {
        QTest::mouseClick(Cells(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Cells(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(Cells(), Qt::LeftButton, {}, at);
    }

    TScriptedDialogs dialogs;
    TZORLabelVCL label;
    TfLayers form;
};

} // namespace

// Each option's box toggles its bit on a click, and back on the next one; each click is one step
// of the label's history, and the cell shows what the layer holds.
TEST_F(LayerCheckBoxes, AClickOnABoxTogglesItsOption)
{
    struct TCase {
        int column;
        TZORayerOp bit;
    };
    for (const TCase c : { TCase { TfLayers::colView, loView }, TCase { TfLayers::colPrint, loPrint },
             TCase { TfLayers::colSelect, loSelect }, TCase { TfLayers::colExport, loExport } }) {
        SCOPED_TRACE(c.column);
        const bool was = label.GetLayer(2)->HasOption(c.bit);
        const int32_t steps = Steps();
        QTest::mouseClick(Cells(), Qt::LeftButton, {}, Middle(1, c.column));
        EXPECT_EQ(label.GetLayer(2)->HasOption(c.bit), !was);
        EXPECT_EQ(Cell(1, c.column), was ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(Steps(), steps + 1);
        QTest::mouseClick(Cells(), Qt::LeftButton, {}, Middle(1, c.column));
        EXPECT_EQ(label.GetLayer(2)->HasOption(c.bit), was);
        EXPECT_EQ(Steps(), steps + 2);
    }
    EXPECT_TRUE(label.GetModified());
}

// The active column's box makes its layer the active one, the only row ticked.
TEST_F(LayerCheckBoxes, AClickOnTheActiveBoxActivatesItsLayer)
{
    ASSERT_EQ(label.GetActiveLayerIndex(), 1);
    for (const int row : { 1, 0 }) {
        QTest::mouseClick(Cells(), Qt::LeftButton, {}, Middle(row, TfLayers::colActive));
        EXPECT_EQ(label.GetActiveLayerIndex(), row + 1);
        EXPECT_EQ(Cell(row, TfLayers::colActive), QStringLiteral("1"));
        EXPECT_EQ(Cell(1 - row, TfLayers::colActive), QStringLiteral("0"));
    }
}

// What does not toggle: a click beside the box (it selects the cell), the right button, a press
// without its release. A double click toggles once; the space bar toggles as before.
TEST_F(LayerCheckBoxes, OnlyAClickOnTheBoxTogglesAndADoubleClickTogglesOnce)
{
    const QRect cell = Grid().visualItemRect(Grid().item(1, TfLayers::colPrint));
    const QPoint beside(cell.left() + 3, cell.center().y());
    const int32_t steps = Steps();
    QTest::mouseClick(Cells(), Qt::LeftButton, {}, beside);
    EXPECT_EQ(Grid().currentColumn(), TfLayers::colPrint) << "the click selects the cell";
    QTest::mouseClick(Cells(), Qt::RightButton, {}, Middle(1, TfLayers::colPrint));
    QTest::mousePress(Cells(), Qt::LeftButton, {}, Middle(1, TfLayers::colPrint));
    EXPECT_TRUE(label.GetLayer(2)->HasOption(loPrint));
    EXPECT_EQ(Steps(), steps);
    QTest::mouseRelease(Cells(), Qt::LeftButton, {}, Middle(1, TfLayers::colPrint));
    EXPECT_FALSE(label.GetLayer(2)->HasOption(loPrint)) << "the release ends the click";

    DoubleClick(Middle(1, TfLayers::colView));
    EXPECT_FALSE(label.GetLayer(2)->HasOption(loView));
    EXPECT_EQ(Steps(), steps + 2);

    Grid().setCurrentCell(1, TfLayers::colSelect);
    QTest::keyClick(&Grid(), Qt::Key_Space);
    EXPECT_FALSE(label.GetLayer(2)->HasOption(loSelect));
    EXPECT_EQ(Steps(), steps + 3);
}

// A colour cell picks its colour on a double click, not on a single one.
TEST_F(LayerCheckBoxes, AColourOpensItsPickerOnADoubleClickOnly)
{
    QTest::mouseClick(Cells(), Qt::LeftButton, {}, Middle(1, TfLayers::colColor));
    EXPECT_TRUE(dialogs.Asked.isEmpty());
    dialogs.AnswerDialog([](QDialog&) { return int(QDialog::Rejected); });
    DoubleClick(Middle(1, TfLayers::colColor));
    EXPECT_EQ(dialogs.Asked, QStringList { QStringLiteral("dialog TfSelColor") });
}
