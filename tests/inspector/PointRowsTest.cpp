// Point rows belong to the label and the selection they were asked for on: an inspector switched
// to another label, or left by its label, shows none asked for before, and clearing member 7 of
// InspectPropBase takes the rows shown away.

#include "elements/lines/Zor.Vcl.Lines.h"
#include "inspector/Zor.Inspector.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Act.h"
#include "rtl/Zor.Props.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The rows of the fields of the label's selection alone.
int FieldRows(const TZORLabelVCL& label)
{
    std::vector<const TZORBaseItem*> selection;
    for (int32_t i = 1; i <= label.GetSelectionCount(); ++i)
        selection.push_back(label.GetSelection(i));
    return zor::InspectorRows(selection).Count();
}

// The point rows among the inspector's rows.
int PointRows(const TZORBaseInspector& insp)
{
    int n = 0;
    for (int r = 0; r < insp.Rows().Count(); ++r)
        n += insp.Rows().O(r).I("Kind") == int(TZORInsRow::Point);
    return n;
}

// Two labels with a rectangle selected on each (a line on the second: other points), and an
// inspector tall enough to show every row.
class PointRowsOf : public ::testing::Test {
protected:
    void SetUp() override
    {
        zor::TAct::Reset();
        a.Select(a.AddBaseRectangle(10000, 10000, 20000, 10000));
        b.Select(b.AddBaseLine(0, 0, 30000, 5000));
        insp.resize(240, 1600);
        insp.SetLabel(&a);
    }
    void TearDown() override { zor::TAct::Reset(); }

    TZORLabelVCL a, b;
    TZORInspector insp;
};

} // namespace

TEST_F(PointRowsOf, AnotherLabelShowsNoneAskedForOnTheFirst)
{
    const int pointsA = 2 * a.Select()->GetPointsCount();
    a.ShowPointRows();
    ASSERT_EQ(insp.RowCount(), FieldRows(a) + pointsA);
    insp.SetLabel(&b);
    EXPECT_EQ(insp.RowCount(), FieldRows(b));
    EXPECT_EQ(PointRows(insp), 0);
    // Asked for on the second label, they are its element's points, once.
    b.ShowPointRows();
    EXPECT_EQ(PointRows(insp), 2 * b.Select()->GetPointsCount());
    // Back on the first label, whose rows were asked for before: none until they are asked again.
    insp.SetLabel(&a);
    EXPECT_EQ(insp.RowCount(), FieldRows(a));
    b.ShowPointRows(); // the label no longer shown
    EXPECT_EQ(PointRows(insp), 0);
    a.ShowPointRows();
    EXPECT_EQ(PointRows(insp), pointsA);
    // Without a label, and then given one again: none.
    insp.SetLabel(nullptr);
    EXPECT_EQ(insp.RowCount(), 0);
    insp.SetLabel(&a);
    EXPECT_EQ(PointRows(insp), 0);
}

TEST_F(PointRowsOf, ALabelThatGoesTakesItsPointRows)
{
    {
        auto gone = std::make_unique<TZORLabelVCL>();
        gone->Select(gone->AddBaseRectangle(0, 0, 1000, 1000));
        insp.SetLabel(gone.get());
        gone->ShowPointRows();
        ASSERT_GT(PointRows(insp), 0);
    }
    EXPECT_EQ(insp.GetLabel(), nullptr);
    EXPECT_EQ(insp.RowCount(), 0);
    insp.SetLabel(&b);
    EXPECT_EQ(insp.RowCount(), FieldRows(b));
}

TEST_F(PointRowsOf, ClearingMemberSevenTakesThemAway)
{
    a.ShowPointRows();
    a.ShowPointRows();
    ASSERT_EQ(PointRows(insp), 4 * a.Select()->GetPointsCount());
    // Other members leave them.
    insp.SetInspectPropBase(TZORBaseInspector::AllPropBase & ~1u);
    EXPECT_EQ(PointRows(insp), 4 * a.Select()->GetPointsCount());
    insp.SetInspectPropBase(TZORBaseInspector::AllPropBase & ~TZORBaseInspector::PropBasePoints);
    EXPECT_EQ(insp.RowCount(), FieldRows(a));
    a.Refresh();
    EXPECT_EQ(PointRows(insp), 0);
    // Set again, the member lets them be asked for anew; an inspector assigned the other's sets
    // without it drops them too.
    insp.SetInspectPropBase(TZORBaseInspector::AllPropBase);
    EXPECT_EQ(PointRows(insp), 0);
    a.ShowPointRows();
    EXPECT_EQ(PointRows(insp), 2 * a.Select()->GetPointsCount());
    TZORInspector without;
    without.SetInspectPropBase(TZORBaseInspector::AllPropBase & ~TZORBaseInspector::PropBasePoints);
    insp.Assign(without);
    EXPECT_EQ(PointRows(insp), 0);
    EXPECT_EQ(insp.RowCount(), FieldRows(a));
}
