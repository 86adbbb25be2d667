/*
 * Tests the Gantt text reader and the import that turns its tasks into label elements.
 * TGanttParser reads "->" task lines (alias, name, optional #colour, bracketed properties), nests
 * deeper arrows under the last task of the level above, and sums costs and durations; a bad line
 * raises an EZORError naming its line number. The layout tests feed a text through
 * TZORFactory::LoadGantt into a fresh TZORLabelVCL and check the title, bar corners in thousandths
 * of a millimetre and the paper size. They also check that a load that fails leaves the label's
 * items, units, paper, font, modified flag and undo history as they were.
 */
#include "elements/lines/Zor.Vcl.Lines.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "kit/Printed.h"
#include "label/Zor.Vcl.Gantt.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/ErrorOf.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Layer.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Utils.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

using zor::Ord;
using zor::TAlphaColor;
using zor::TGanttElement;
using zor::TGanttParser;

namespace {

// Builds a fresh parser and parses once; an EZORError from Parse reaches the caller, which the
// error tests rely on.
TGanttParser GanttParsed(const QString& text)
{
    TGanttParser p;
    p.Parse(text);
    return p;
}

using zor::test::ErrorText;

// --- Grammar ---

struct TTaskCase {
    // The whole text handed to the parser, one task line each.
    const char* Line;
    const char* Alias;
    const char* Name;
    // A default QDate is invalid, which stands for a date the line does not give or that does not
    // read.
    QDate Start;
    QDate End;
    // In days; when both dates read it is their distance, in either order.
    int32_t Duration;
    // The colour's value as Ord gives it; 0 where the line has no colour.
    uint32_t Color;
    const char* Priority;
    const char* Risk;
    bool Critical;
    int64_t Cost; // ten-thousandths
};

const TTaskCase TaskCases[] = {
    { "-> T1 Design [StartDate:01-03-2024] [EndDate:05-03-2024]", "T1", "Design", QDate(2024, 3, 1),
        QDate(2024, 3, 5), 4, 0, "", "", false, 0 },
    { "->T2 Build the thing #FF3366CC [Cost:1500.50] [Priority:High] [Risk:Low] [Critical]", "T2",
        "Build the thing", {}, {}, 0, 0xFF3366CC, "High", "Low", true, 15005000 },
    { "-> Solo", "Solo", "Solo", {}, {}, 0, 0, "", "", false, 0 },
    { "->", "", "", {}, {}, 0, 0, "", "", false, 0 },
    // Six hex digits are an opaque colour.
    { "-> A B #3366CC", "A", "B", {}, {}, 0, 0xFF3366CC, "", "", false, 0 },
    // A duration written stands when the dates do not give one; the dates win otherwise.
    { "-> A B [Duration:7]", "A", "B", {}, {}, 7, 0, "", "", false, 0 },
    { "-> A B [Duration:7] [StartDate:10-01-2024] [EndDate:12-01-2024]", "A", "B", QDate(2024, 1, 10),
        QDate(2024, 1, 12), 2, 0, "", "", false, 0 },
    { "-> A B [EndDate:1-1-2024] [StartDate:3-1-2024]", "A", "B", QDate(2024, 1, 3), QDate(2024, 1, 1), 2, 0,
        "", "", false, 0 },
    // Values that do not read are skipped; so are unknown words and words after the properties.
    { "-> A B [StartDate:31-02-2024] [Duration:many] [Cost:lots] [Owner:Ann] later words", "A", "B", {}, {},
        0, 0, "", "", false, 0 },
    { "-> A B [Priority:x", "A", "B", {}, {}, 0, 0, "", "", false, 0 },
    // Prefixes count case; amounts keep four decimals, halves going to even.
    { "-> A B [priority:x] [Cost:0.00005]", "A", "B", {}, {}, 0, 0, "", "", false, 0 },
    { "-> A B [Cost:0.00015]", "A", "B", {}, {}, 0, 0, "", "", false, 2 },
    { "-> A B [Cost:-2.5]", "A", "B", {}, {}, 0, 0, "", "", false, -25000 },
    { "-> A B [Cost:12.34567]", "A", "B", {}, {}, 0, 0, "", "", false, 123457 },
    { "-> A B [Cost:0.00025]", "A", "B", {}, {}, 0, 0, "", "", false, 2 },
    { "-> A B [Cost:0.000251]", "A", "B", {}, {}, 0, 0, "", "", false, 3 },
    { "-> A B [Cost:.5]", "A", "B", {}, {}, 0, 0, "", "", false, 5000 },
    { "-> A B [Cost:+7.]", "A", "B", {}, {}, 0, 0, "", "", false, 70000 },
    { "-> A B [Cost:1,5]", "A", "B", {}, {}, 0, 0, "", "", false, 0 },
    { "-> A B [Cost:1e3]", "A", "B", {}, {}, 0, 0, "", "", false, 0 },
    { "-> A B [Cost:.]", "A", "B", {}, {}, 0, 0, "", "", false, 0 },
    { "-> A B [Cost:922337203685477.5807]", "A", "B", {}, {}, 0, 0, "", "", false, INT64_MAX },
    { "-> A B [Cost:922337203685477.58075]", "A", "B", {}, {}, 0, 0, "", "", false, 0 },
    { "-> A B [Cost:99999999999999999999]", "A", "B", {}, {}, 0, 0, "", "", false, 0 },
    { "->\tA\tB  [Risk:]", "A", "B", {}, {}, 0, 0, "", "", false, 0 },
};

// Each line parsed alone must yield exactly one top-level task without subtasks; the line text
// goes with every failure to name the case.
TEST(GanttGrammar, EachTaskLineGivesItsFields)
{
    for (const TTaskCase& c : TaskCases) {
        const TGanttParser p = GanttParsed(QString::fromUtf8(c.Line));
        ASSERT_EQ(p.GetElements().size(), 1u) << c.Line;
        const TGanttElement& t = *p.GetElements()[0];
        EXPECT_EQ(t.GetAlias(), c.Alias) << c.Line;
        EXPECT_EQ(t.GetName(), c.Name) << c.Line;
        EXPECT_EQ(t.GetStartDate(), c.Start) << c.Line;
        EXPECT_EQ(t.GetEndDate(), c.End) << c.Line;
        EXPECT_EQ(t.GetDuration(), c.Duration) << c.Line;
        EXPECT_EQ(zor::Ord(t.GetColor()), c.Color) << c.Line;
        EXPECT_EQ(t.GetPriority(), c.Priority) << c.Line;
        EXPECT_EQ(t.GetRisk(), c.Risk) << c.Line;
        EXPECT_EQ(t.GetIsCritical(), c.Critical) << c.Line;
        EXPECT_EQ(t.GetCost(), c.Cost) << c.Line;
        EXPECT_TRUE(t.GetSubTasks().empty()) << c.Line;
    }
}

// CRLF, CR and LF all end a line. Lines not starting with "->" are skipped, and so is the
// lower-case prefix, so no task is read at all.
TEST(GanttGrammar, TitleAndSkippedLines)
{
    const TGanttParser p = GanttParsed(QStringLiteral("Vexlane:Gantt: First\r\n"
                                                      "  Vexlane:Gantt:Project plan  \r"
                                                      "a note\n"
                                                      "- a dash\n"
                                                      "\n"
                                                      "vexlane:gantt:lower\n"
                                                      ">no dash\n"));
    // The second title line replaces the first, with the spaces around it trimmed.
    EXPECT_EQ(p.GetTitle(), "Project plan");
    EXPECT_TRUE(p.GetElements().empty());
}

// Levels one to four nest under the last task of the level above.
TEST(GanttGrammar, LevelsBuildATree)
{
    // Costs are powers of two, so any total shows which tasks were counted.
    const TGanttParser p = GanttParsed(QStringLiteral("-> A a [Cost:1]\n"
                                                      "--> B b [Cost:2]\n"
                                                      "---> C c [Cost:4]\n"
                                                      "----> D d [Cost:8]\n"
                                                      "---> E e [Cost:16]\n"
                                                      "--> F f [Cost:32]\n"
                                                      "-> G g [Cost:64] [Duration:3]\n"
                                                      "--> H h [Cost:128.5]\n"));
    // Only A and G are top-level; every deeper arrow is attached under one of them.
    ASSERT_EQ(p.GetElements().size(), 2u);
    const TGanttElement& a = *p.GetElements()[0];
    ASSERT_EQ(a.GetSubTasks().size(), 2u);
    const TGanttElement& b = *a.GetSubTasks()[0];
    EXPECT_EQ(b.GetAlias(), "B");
    ASSERT_EQ(b.GetSubTasks().size(), 2u);
    EXPECT_EQ(b.GetSubTasks()[0]->GetAlias(), "C");
    ASSERT_EQ(b.GetSubTasks()[0]->GetSubTasks().size(), 1u);
    EXPECT_EQ(b.GetSubTasks()[0]->GetSubTasks()[0]->GetAlias(), "D");
    EXPECT_EQ(b.GetSubTasks()[1]->GetAlias(), "E");
    EXPECT_EQ(a.GetSubTasks()[1]->GetAlias(), "F");
    EXPECT_EQ(p.GetElements()[1]->GetSubTasks()[0]->GetAlias(), "H");
    // Costs count at every depth; durations only of the top-level tasks.
    EXPECT_EQ(a.GetTotalCost(), 63 * 10000);
    // A's subtree holds 1+2+4+8+16+32 = 63, G adds 64 and its subtask H adds 128.5, which is
    // 1285000 ten-thousandths.
    EXPECT_EQ(p.GetTotalCost(), 63 * 10000 + 64 * 10000 + 1285000);
    // Only G gives a duration; A has no dates, and H is a subtask, so it is not counted.
    EXPECT_EQ(p.GetTotalDuration(), 3);
}

TEST(GanttGrammar, CostsReadTheSameInEveryLocale)
{
    // The default locale is kept so it can be restored before any assertion, which could otherwise
    // leave German in force for later tests.
    const QLocale before;
    // German writes a comma as its decimal sign, so a reader that follows the locale would read
    // these amounts differently.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const TGanttParser p = GanttParsed(QStringLiteral("-> A a [Cost:1500.25]\n-> B b [Cost:7,5]\n"));
    QLocale::setDefault(before);
    EXPECT_EQ(p.GetElements()[0]->GetCost(), 15002500);
    // A comma is refused even under German, so the cost stays 0.
    EXPECT_EQ(p.GetElements()[1]->GetCost(), 0);
}

TEST(GanttGrammar, DateRangeAndTotals)
{
    // With no tasks there is no range: both ends are invalid dates and the cost is 0.
    const TGanttParser empty;
    EXPECT_FALSE(empty.GetMinStartDate().isValid());
    EXPECT_FALSE(empty.GetMaxEndDate().isValid());
    EXPECT_EQ(empty.GetTotalCost(), 0);

    // The range comes from top-level tasks with dates only. A starts 5 Jan and C starts 2 Jan, so
    // the start is 2 Jan; A's end of 9 Jan is the latest. B has no dates and D is a subtask.
    TGanttParser p = GanttParsed(QStringLiteral("-> A a [StartDate:05-01-2024] [EndDate:09-01-2024]\n"
                                                "-> B b\n"
                                                "-> C c [StartDate:02-01-2024] [EndDate:03-01-2024]\n"
                                                "--> D d [StartDate:01-01-2020] [EndDate:01-01-2030]\n"));
    // Tasks without dates and subtasks do not widen the range.
    EXPECT_EQ(p.GetMinStartDate(), QDate(2024, 1, 2));
    EXPECT_EQ(p.GetMaxEndDate(), QDate(2024, 1, 9));
    // A spans 5 to 9 Jan (4 days), B has none, and C spans 2 to 3 Jan (1 day).
    EXPECT_EQ(p.GetTotalDuration(), 4 + 0 + 1);
    // A parser keeps what it read before; a new text starts at level 1 again.
    p.Parse(QStringLiteral("-> E e\n"));
    // The three earlier tasks stay and E is appended after them.
    EXPECT_EQ(p.GetElements().size(), 4u);
    // The nesting level starts again at 1 for each text, so a level-2 line cannot open one.
    EXPECT_THROW(p.Parse(QStringLiteral("--> F f\n")), EZORError);
}

// Line numbers count the title line and blank lines; a level may rise by one at most; five dashes
// are past the fourth level; a colour needs six or eight hex digits with no sign.
TEST(GanttGrammar, ErrorsNameTheLine)
{
    const struct {
        const char* Text;
        QString Expect;
    } cases[] = {
        { "Vexlane:Gantt:T\n-> A a #12345",
            ErrorText("DiagramLine").arg("2", ErrorText("GanttColor").arg("#12345")) },
        { "-> A a #GG3366CC", ErrorText("DiagramLine").arg("1", ErrorText("GanttColor").arg("#GG3366CC")) },
        { "-> A a #+1234567", ErrorText("DiagramLine").arg("1", ErrorText("GanttColor").arg("#+1234567")) },
        { "-> A a\n\n---> B b", ErrorText("DiagramLine").arg("3", ErrorText("GanttLevel").arg("3", "2")) },
        { "--> B b", ErrorText("DiagramLine").arg("1", ErrorText("GanttLevel").arg("2", "1")) },
        { "-> A a\n-----> B b", ErrorText("DiagramLine").arg("2", ErrorText("GanttArrow")) },
    };
    for (const auto& c : cases) {
        // Stays empty if nothing throws, which makes the comparison below fail for that case.
        QString message;
        try {
            GanttParsed(QString::fromUtf8(c.Text));
        } catch (const EZORError& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, c.Expect) << c.Text;
    }
}

// A Mermaid "gantt" text is not read; nor is a plain one handed to ParseMermaid. The parser keeps
// what it held.
TEST(GanttGrammar, ParseMermaidReadsNothing)
{
    // The title, the one task and its cost of 1, which is 10000 ten-thousandths, must survive both
    // ParseMermaid calls below.
    TGanttParser p = GanttParsed(QStringLiteral("Vexlane:Gantt:Plan\n-> A a [Cost:1]\n"));
    p.ParseMermaid(QStringLiteral("gantt\n    title A Gantt Diagram\n    dateFormat YYYY-MM-DD\n"
                                  "    section Section\n    A task :a1, 2014-01-01, 30d\n"));
    p.ParseMermaid(QStringLiteral("Vexlane:Gantt:Other\n-> B b [Cost:2]\n--> C c\n"));
    EXPECT_EQ(p.GetTitle(), "Plan");
    ASSERT_EQ(p.GetElements().size(), 1u);
    EXPECT_EQ(p.GetElements()[0]->GetAlias(), "A");
    EXPECT_EQ(p.GetTotalCost(), 10000);

    TGanttParser empty;
    // On a fresh parser ParseMermaid adds neither title nor task, even for a text that Parse would
    // read.
    empty.ParseMermaid(QStringLiteral("Vexlane:Gantt:T\n-> A a"));
    EXPECT_TRUE(empty.GetTitle().isEmpty());
    EXPECT_TRUE(empty.GetElements().empty());
}

// --- Layout ---

class GanttLabel : public ::testing::Test {
protected:
    // Items are numbered from 1 and item 1 is the title text, so bar i, counted from 0, is item i
    // + 2; the cast gives null if that item is no paragraph.
    const TZORParagraph* Bar(int32_t i) const
    {
        return dynamic_cast<const TZORParagraph*>(label.GetItem(i + 2));
    }

    TZORLabelVCL label;
};

TEST_F(GanttLabel, BarsStackUnderTheTitleOnADayScale)
{
    // The rectangle and inch units show that the load replaces the label's items and resets its
    // units.
    TZORFactory::AddBaseRectangle(label, 0, 0, 5000, 5000);
    label.SetUnits(TZORUnits::Inch);
    ASSERT_TRUE(TZORFactory::LoadGantt(label,
        QStringLiteral("Vexlane:Gantt:Release\n"
                       "-> A Plan [StartDate:01-03-2024] [EndDate:05-03-2024] #FF112233\n"
                       "--> A1 Sub [StartDate:01-01-2020] [EndDate:01-01-2021]\n"
                       "-> B Build [StartDate:03-03-2024] [EndDate:04-03-2024]\n"
                       "-> C Ship [StartDate:02-03-2024] [EndDate:01-03-2024]\n")));
    EXPECT_EQ(label.GetUnits(), TZORUnits::Millimetre);
    // One title and three bars; subtask A1 gets no bar.
    ASSERT_EQ(label.GetItemsCount(), 4); // the rectangle is gone; subtasks get no bars

    const auto* title = dynamic_cast<const TZORText*>(label.GetItem(1));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "Release");
    // The title sits at the 4 mm chart margin on both axes.
    EXPECT_EQ(title->GetPoint(1).X, 4000);
    EXPECT_EQ(title->GetPoint(1).Y, 4000);
    EXPECT_FLOAT_EQ(title->GetFontHeight(), 8.0f);
    EXPECT_EQ(title->GetFontName(), "Verdana");

    // The chart starts on 1 Mar, the earliest of all starts and ends, and a day is 10000 (10 mm).
    // Plan runs from 4000 to 4000 + 4*10000. Rows begin at Y 12000 and step down by 5000.
    const struct {
        const char* Name;
        int64_t X1, Y1, X2;
    } bars[] = {
        { "Plan", 4000, 12000, 44000 }, // the earliest start; four days wide
        { "Build", 24000, 17000, 34000 }, // two days later
        { "Ship", 4000, 22000, 14000 }, // ends the day before it starts: its bar runs between the two
    };
    for (int32_t i = 0; i < 3; ++i) {
        const TZORParagraph* bar = Bar(i);
        ASSERT_NE(bar, nullptr) << i;
        EXPECT_EQ(bar->GetText(), bars[i].Name);
        EXPECT_EQ(bar->GetPoint(1).X, bars[i].X1) << i;
        EXPECT_EQ(bar->GetPoint(1).Y, bars[i].Y1) << i;
        EXPECT_EQ(bar->GetPoint(2).X, bars[i].X2) << i;
        // Every bar is 5000 high.
        EXPECT_EQ(bar->GetPoint(2).Y, bars[i].Y1 + 5000) << i;
        EXPECT_EQ(bar->GetHorzAlign(), TZORHorzAlign::Left);
        EXPECT_EQ(bar->GetVertAlign(), TZORVertAlign::Center);
        EXPECT_FLOAT_EQ(bar->GetFontHeight(), 4.0f);
        EXPECT_FLOAT_EQ(bar->GetPenWidth(), 0.1f);
    }
    // The bar's back colour is the task's #FF112233 colour, and giving a colour makes the bar
    // filled.
    EXPECT_EQ(Bar(0)->GetBackColor(), TAlphaColor { 0xFF112233u });
    EXPECT_TRUE(Bar(0)->GetFilled());
    EXPECT_FALSE(Bar(1)->GetFilled()); // no colour given
    // The last bar ends at 44000, well inside, so the paper keeps its 120 mm width. Its height is
    // the last bar's bottom, 22000 + 5000, plus 5000, which gives 32000.
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperWidth), 120000);
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperHeight), 32000);
    EXPECT_FLOAT_EQ(label.GetActiveLayer()->GetFontHeight(), 4.0f);
}

// A text without a task draws nothing: the label and its history stay as they were, and the
// error says why.
TEST_F(GanttLabel, ATextWithoutATaskLeavesTheLabelAndSaysWhy)
{
    // The rectangle and the unit change form one undo step, and SetModified(false) lets any change
    // made by a failing load show.
    label.BeginUpdate(true);
    TZORRectangle* kept = TZORFactory::AddBaseRectangle(label, 0, 0, 5000, 5000);
    label.SetUnits(TZORUnits::Inch);
    label.EndUpdate();
    label.SetModified(false);
    const char* texts[] = {
        "nothing here",
        "Vexlane:Gantt:Only a title\n",
        // A Mermaid gantt text is not this import's.
        ("gantt\n    title A plan\n    dateFormat YYYY-MM-DD\n    section Build\n    Design :a1, 2024-01-01, "
         "30d\n"),
    };
    // Each text holds no task and must throw GanttEmpty, leaving the rectangle, the inch units,
    // the unmodified flag and no open update.
    for (const char* text : texts) {
        try {
            TZORFactory::LoadGantt(label, QString::fromLatin1(text));
            ADD_FAILURE() << text;
        } catch (const EZORError& e) {
            EXPECT_EQ(e.Message(), ErrorText("GanttEmpty")) << text;
        }
        ASSERT_EQ(label.GetItemsCount(), 1) << text;
        EXPECT_EQ(label.GetItem(1), kept);
        EXPECT_EQ(label.GetUnits(), TZORUnits::Inch);
        EXPECT_FALSE(label.GetModified()) << text;
        EXPECT_FALSE(label.IsUpdating());
    }
    // The history holds the rectangle's step alone.
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(label.GetItemsCount(), 0);
    EXPECT_EQ(label.GetUnits(), TZORUnits::Millimetre);
    EXPECT_FALSE(label.CanUndo());
}

// A task that ends before the chart's first start moves the chart's start to its end.
TEST_F(GanttLabel, TheChartStartsAtTheEarliestDateGiven)
{
    // B ends on 27 Feb, before A's start, so the chart begins there. 2024 has 29 Feb, so 1 Mar
    // lies 3 days later.
    ASSERT_TRUE(TZORFactory::LoadGantt(label,
        QStringLiteral("-> A a [StartDate:01-03-2024] [EndDate:05-03-2024]\n"
                       "-> B b [StartDate:10-03-2024] [EndDate:27-02-2024]\n")));
    EXPECT_EQ(Bar(0)->GetPoint(1).X, 4000 + 3 * 10000);
    EXPECT_EQ(Bar(0)->GetPoint(2).X, 4000 + 7 * 10000);
    EXPECT_EQ(Bar(1)->GetPoint(1).X, 4000);
    // B's bar spans 27 Feb to 10 Mar, which is 12 days.
    EXPECT_EQ(Bar(1)->GetPoint(2).X, 4000 + 12 * 10000);
}

// A plan longer than the largest paper at 10 mm a day takes the day width at which it fills that
// paper; its bars, texts and drawing scale stay as they are.
TEST_F(GanttLabel, ALongPlanNarrowsItsDays)
{
    ASSERT_TRUE(TZORFactory::LoadGantt(label,
        QStringLiteral("Vexlane:Gantt:Three years\n"
                       "-> A a [StartDate:01-01-2024] [EndDate:31-12-2026]\n"
                       "-> B b [StartDate:01-07-2025] [Duration:10]\n")));
    // A spans 1095 days, far past the largest paper at 10000 a day.
    const int64_t days = QDate(2024, 1, 1).daysTo(QDate(2026, 12, 31)); // 1095
    // The day width fits the plan into MaxLength less the two 4000 margins.
    const double day = double(TZORMeasure::MaxLength - 2 * 4000) / double(days);
    // Guards the premise: the width must really be narrower than 10 mm a day.
    ASSERT_LT(day, 10000.0);
    EXPECT_EQ(Bar(0)->GetPoint(1).X, 4000);
    EXPECT_EQ(Bar(0)->GetPoint(2).X, 4000 + zor::Round(day * double(days)));
    const int64_t b = QDate(2024, 1, 1).daysTo(QDate(2025, 7, 1));
    EXPECT_EQ(Bar(1)->GetPoint(1).X, 4000 + zor::Round(day * double(b)));
    EXPECT_EQ(Bar(1)->GetPoint(2).X, 4000 + zor::Round(day * double(b + 10)));
    // Only the horizontal scale shrinks; the bar height and font height stay as they are.
    EXPECT_EQ(Bar(0)->GetPoint(2).Y - Bar(0)->GetPoint(1).Y, 5000);
    EXPECT_FLOAT_EQ(Bar(0)->GetFontHeight(), 4.0f);
    const TZORMeasure& m = label.Measure();
    EXPECT_EQ(m.GetDrawScale(), 1);
    EXPECT_EQ(m.GetSize(TZORSizeKind::PaperWidth), TZORMeasure::MaxLength);
}

// A task without dates stays on the chart: it starts where the chart starts and runs for its
// duration.
TEST_F(GanttLabel, MissingDatesKeepBarsOnTheChart)
{
    ASSERT_TRUE(TZORFactory::LoadGantt(label,
        QStringLiteral("-> A a [StartDate:10-06-2024] [EndDate:12-06-2024]\n"
                       "-> B b [Duration:3]\n"
                       "-> C c [StartDate:11-06-2024] [Duration:5]\n"
                       "-> D d\n")));
    // The chart starts on 10 Jun. B has no start, so it begins at 4000 and runs 3 days to 34000. C
    // starts on 11 Jun at 14000 and runs 5 days to 64000. D has neither dates nor a duration, so
    // its bar has no width.
    const int64_t expect[4][2] = { { 4000, 24000 }, { 4000, 34000 }, { 14000, 64000 }, { 4000, 4000 } };
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Bar(i)->GetPoint(1).X, expect[i][0]) << i;
        EXPECT_EQ(Bar(i)->GetPoint(2).X, expect[i][1]) << i;
    }
}

// A chart longer than the paper's 120 mm widens the paper to its last bar and the chart's 4 mm
// margin; the label is the page.
TEST_F(GanttLabel, BarsPastTheChartWidenThePaper)
{
    ASSERT_TRUE(TZORFactory::LoadGantt(label,
        QStringLiteral("-> A a [StartDate:01-03-2024] [EndDate:05-03-2024]\n"
                       "-> B b [StartDate:04-03-2024] [EndDate:21-03-2024]\n")));
    // B ends on 21 Mar, 20 days after the chart's start of 1 Mar.
    EXPECT_EQ(Bar(1)->GetPoint(2).X, 4000 + 20 * 10000);
    const TZORMeasure& m = label.Measure();
    // The paper widens past 120 mm to the last bar's end plus the 4000 margin: 208000.
    EXPECT_EQ(m.GetSize(TZORSizeKind::PaperWidth), 4000 + 20 * 10000 + 4000);
    // Two rows: the second bar's bottom, 17000 + 5000, plus 5000 gives 27000.
    EXPECT_EQ(m.GetSize(TZORSizeKind::PaperHeight), 27000);
    EXPECT_EQ(m.GetSize(TZORSizeKind::LabelWidth), m.GetSize(TZORSizeKind::PaperWidth));
    EXPECT_EQ(m.GetSize(TZORSizeKind::LabelHeight), m.GetSize(TZORSizeKind::PaperHeight));
}

TEST_F(GanttLabel, ATextWithAnErrorLeavesTheLabelAsItWas)
{
    TZORRectangle* kept = TZORFactory::AddBaseRectangle(label, 0, 0, 5000, 5000);
    label.SetUnits(TZORUnits::Inch);
    // A 60 mm paper height, whose survival is checked below as 60000.
    label.Measure().SetPaperSizeMM(50, 60);
    label.GetActiveLayer()->SetFontName("Courier New");
    label.SetModified(false);
    // The bad colour is on the third line, after a task has already been read, so the label must
    // be left untouched even though the text began well.
    EXPECT_THROW(TZORFactory::LoadGantt(label, QStringLiteral("Vexlane:Gantt:T\n-> A a\n-> B b #nocolour\n")),
        EZORError);
    ASSERT_EQ(label.GetItemsCount(), 1);
    EXPECT_EQ(label.GetItem(1), kept);
    EXPECT_EQ(label.GetUnits(), TZORUnits::Inch);
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperHeight), 60000);
    EXPECT_EQ(label.GetActiveLayer()->GetFontName(), "Courier New");
    EXPECT_FALSE(label.GetModified());
    // The label must not be left inside an update after the error.
    EXPECT_FALSE(label.IsUpdating());
}

} // namespace
