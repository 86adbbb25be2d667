/*
 * Tests the label-sheet set-up dialog TfLabelling. The Labelling fixture lays out an A4 sheet of
 * 60 x 30 mm labels under an en_US default locale, and each test calls Ini before it drives
 * widgets found by object name. The sheet picture TZORSheetPicture is checked pixel by pixel at
 * points from CellCentre. Paper and orientation are checked through GetValues, and OK, Cancel and
 * Escape of EditProperties through TScriptedDialogs. LabellingCounters adds counters by queuing an
 * answer to the name prompt. LabellingData works in a temporary folder to load CSV files and JSON
 * data into the data page.
 */
#include "dialogs/Zor.Labelling.h"
#include "dialogs/Zor.LengthEdit.h"
#include "dialogs/Zor.PageScroll.h"
#include "dialogs/Zor.SheetPicture.h"
#include "kit/Dialogs.h"
#include "kit/Lengths.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Data.h"
#include "rtl/Zor.Measure.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using zor::SheetPixels;

namespace {

using zor::test::Child;

using zor::test::ColourNear;
using zor::test::TScriptedDialogs;

using zor::test::MM;
// Fill colours of the picture: Yellow marks the labels before the first one to print, and Cyan
// marks that label and all after it.
const QColor Yellow(255, 255, 204);
const QColor Cyan(204, 255, 255);

// Types into a line edit as a user does (textEdited follows).
void Type(QLineEdit& edit, const QString& text)
{
    // Selecting first makes the keys replace the old text rather than add to it. Unlike setText,
    // key clicks emit textEdited, which the dialog reacts to.
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

// An A4 sheet of 4 rows by 3 columns of 60 x 30 mm labels, 5 mm apart, 10 mm from the edges.
class Labelling : public ::testing::Test {
protected:
    Labelling()
    {
        // Fixes the number notation for the whole fixture; the destructor restores the default
        // captured in fLocale.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        TZORMeasure& m = label.Measure();
        m.SetPaperName(QStringLiteral("A4"));
        m.SetWidth(60 * MM);
        m.SetHeight(30 * MM);
        m.SetDiVer(5 * MM);
        m.SetDiHor(5 * MM);
        m.SetMarLeft(10 * MM);
        m.SetMarTop(10 * MM);
        // NuHor 4 and NuVer 3 give the picture 4 rows and 3 columns, as the checks at (4, 3) and
        // (2, 3) show.
        m.SetNuHor(4);
        m.SetNuVer(3);
    }
    ~Labelling() override { QLocale::setDefault(fLocale); }

    // Finds a child of the fixture's dialog by object name; Whole reads a spin edit's value as a
    // whole number.
    template <class W> W& Get(const char* name) { return Child<W>(dialog, name); }
    TZORLengthEdit& Length(const char* name) { return Get<TZORLengthEdit>(name); }
    int64_t Whole(const char* name) { return Get<TZORSpinEditFloat>(name).GetValInt64(); }

    TZORLabelVCL label;
    TfLabelling dialog;

private:
    // Constructed before the constructor body, so it keeps the default locale from before en_US
    // was set.
    QLocale fLocale;
};

// The picture of the sheet above: the paper is 250 x 354 pixels at (20, 4), a label 71 x 36
// pixels, 12 pixels from the paper's edges and 77 x 42 pixels from the next. The centre of the
// label in row r, column c (from 1):
QPoint CellCentre(int r, int c)
{
    // Adding 35 and 18, about half of the 71 x 36 pixel label, puts the point inside the label.
    // Row 2, column 3 gives (20+12+154+35, 4+12+42+18) = (221, 76).
    return { 20 + 12 + (c - 1) * 77 + 35, 4 + 12 + (r - 1) * 42 + 18 };
}

// Shown, the dialog opens as large as its pages and the picture beside them need, within the
// screen.
TEST_F(Labelling, OpensAsLargeAsItsPagesAndThePictureNeedWithinTheScreen)
{
    dialog.Ini(label);
    dialog.show();
    // The size hint is wider than 536 pixels, and the shown size equals what FittedSize gives for
    // that hint within the screen's available area.
    EXPECT_GT(dialog.sizeHint().width(), 536);
    EXPECT_EQ(dialog.size(), zor::FittedSize(dialog, dialog.screen()->availableGeometry().size()));
    dialog.hide();
}

TEST_F(Labelling, AClickOnTheSheetChoosesTheFirstLabelAndColoursThoseBeforeIt)
{
    dialog.Ini(label);
    auto& picture = Get<TZORSheetPicture>("paintLab");
    // A click inside row 2, column 3 sets the first-row and first-column spin edits to that cell.
    QTest::mouseClick(&picture, Qt::LeftButton, {}, CellCentre(2, 3));
    EXPECT_EQ(Whole("edFirstRow"), 2);
    EXPECT_EQ(Whole("edFirstCol"), 3);
    const QImage& image = picture.Image();
    // (5, 5) lies left of the paper, which starts at x = 20, so it is the grey border.
    EXPECT_TRUE(ColourNear(image, { 5, 5 }, QColor(160, 160, 160)));
    EXPECT_TRUE(ColourNear(image, { 25, 10 }, Qt::white)); // the margin
    // (32, 16) is the first label's top-left corner: 20 + 12 and 4 + 12.
    EXPECT_TRUE(ColourNear(image, { 32, 16 }, Qt::black)); // the first label's outline
    const struct {
        int row, column;
        QColor colour;
    } cells[] = {
        { 1, 1, Yellow },
        { 1, 3, Yellow },
        { 2, 1, Yellow },
        { 2, 2, Yellow },
        { 2, 3, Cyan },
        { 3, 1, Cyan },
        { 4, 3, Cyan },
    };
    // Reading row by row, the cells before (2, 3) are yellow, and (2, 3) and all after it, down to
    // the last cell (4, 3), are cyan.
    for (const auto& cell : cells)
        EXPECT_TRUE(ColourNear(image, CellCentre(cell.row, cell.column), cell.colour))
            << cell.row << "," << cell.column;
    // The gap after a label picks that label; past the last column nothing is picked.
    QTest::mouseClick(&picture, Qt::LeftButton, {}, { 32 + 71 + 3, 34 });
    EXPECT_EQ(Whole("edFirstCol"), 1);
    QTest::mouseClick(&picture, Qt::LeftButton, {}, CellCentre(2, 3));
    // After (2, 3) is picked again, x = 265 is past the third column's label and its gap (32 + 154
    // + 77 = 263) but still on the 270-pixel-wide paper, so nothing is picked and (2, 3) stays.
    QTest::mouseClick(&picture, Qt::LeftButton, {}, { 265, 30 });
    EXPECT_EQ(Whole("edFirstRow"), 2);
    EXPECT_EQ(Whole("edFirstCol"), 3);
}

TEST_F(Labelling, ASheetWithoutPaperOrWithLabelsOfNoSizeDrawsAndPicksNothing)
{
    TZORSheet sheet;
    sheet.paperWidth = 0;
    sheet.paperHeight = 297 * MM;
    // A zero paper width makes SheetPixels give false.
    EXPECT_FALSE(zor::SheetPixels(sheet, 282, 354));
    TZORSheetPicture picture;
    sheet.paperWidth = 210 * MM;
    sheet.rows = 3;
    // The sheet has three rows but labels and gaps of zero size: nothing is found at the paper's
    // corner (20, 4), and the paper is drawn plain white.
    picture.SetSheet(sheet); // labels and gaps of no size
    EXPECT_FALSE(picture.LabelAt({ 20, 4 }));
    EXPECT_TRUE(ColourNear(picture.Image(), { 100, 100 }, Qt::white));
}

// Labels wider than the paper are drawn to its edge, as far as they print, never over the border
// around it.
TEST_F(Labelling, LabelsOffThePaperStopAtItsEdge)
{
    TZORSheet sheet;
    sheet.paperWidth = 210 * MM;
    sheet.paperHeight = 297 * MM;
    // A label far wider than the 210 mm paper.
    sheet.labelWidth = 10'000 * MM;
    sheet.labelHeight = 37 * MM;
    sheet.rows = 8;
    TZORSheetPicture picture;
    picture.SetSheet(sheet);
    const QImage& image = picture.Image();
    // The pixels next to the image's right edge, at the top and halfway down, stay border grey, so
    // the labels are clipped at the paper.
    EXPECT_TRUE(ColourNear(image, { image.width() - 2, 40 }, QColor(160, 160, 160)));
    EXPECT_TRUE(ColourNear(image, { image.width() - 2, image.height() / 2 }, QColor(160, 160, 160)));
}

TEST_F(Labelling, LandscapeTurnsThePaperAndAStandardPaperComesTurned)
{
    // Each row opens a fresh dialog, turns it to landscape or not, then picks a paper or not. A5
    // chosen after turning comes as 210 x 148, and A5 in portrait as 148 x 210.
    const struct {
        bool landscape;
        const char* paper; // chosen after turning; null: none
        int64_t width, height;
    } table[] = {
        { false, nullptr, 210 * MM, 297 * MM },
        { true, nullptr, 297 * MM, 210 * MM },
        { true, "A5", 210 * MM, 148 * MM },
        { false, "A5", 148 * MM, 210 * MM },
    };
    for (const auto& row : table) {
        TfLabelling form;
        form.Ini(label);
        if (row.landscape)
            Child<QRadioButton>(form, "RaBuHor").click();
        if (row.paper)
            Child<QComboBox>(form, "cbPapers").setCurrentText(QString::fromLatin1(row.paper));
        const TZORLabelSetup v = form.GetValues();
        EXPECT_EQ(v.paperWidth, row.width) << row.landscape << (row.paper ? row.paper : "");
        EXPECT_EQ(v.paperHeight, row.height);
        EXPECT_EQ(v.byColumns, row.landscape);
        // The width of a standard paper cannot be edited in either orientation.
        EXPECT_FALSE(Child<TZORLengthEdit>(form, "sePaperWidth").isEnabled());
    }
}

TEST_F(Labelling, ContinuousPaperIsOneLabelWide)
{
    for (const bool landscape : { false, true }) {
        TfLabelling form;
        form.Ini(label);
        if (landscape)
            Child<QRadioButton>(form, "RaBuHor").click();
        // Ticking continuous paper makes the paper one label: the 60 x 30 mm label, swapped in
        // landscape, the user paper index, no gaps or margins and a 1 x 1 grid, with those editors
        // disabled and the paper width opened.
        Child<QCheckBox>(form, "cbContinousPaper").click();
        TZORLabelSetup v = form.GetValues();
        EXPECT_TRUE(v.continuousPaper);
        EXPECT_EQ(v.paperIndex, ZOrPapersUser);
        EXPECT_EQ(v.paperWidth, landscape ? 30 * MM : 60 * MM) << landscape;
        EXPECT_EQ(v.paperHeight, landscape ? 60 * MM : 30 * MM);
        EXPECT_EQ(v.gapX + v.gapY + v.marginLeft + v.marginTop, 0);
        EXPECT_EQ(v.rows, 1);
        EXPECT_EQ(v.columns, 1);
        for (const char* name : { "seGapX", "seGapY", "seMargLeft", "seMargTop", "seRows", "seColumns" })
            EXPECT_FALSE(Child<QWidget>(form, name).isEnabled()) << name;
        EXPECT_TRUE(Child<TZORLengthEdit>(form, "sePaperWidth").isEnabled());

        // The label's size and the paper's follow one another, side for side.
        Type(Child<TZORLengthEdit>(form, "seWidth"), QStringLiteral("45"));
        // The label width typed above carries over to the paper width, and the paper height typed
        // next carries to the label height, in both orientations.
        EXPECT_EQ(form.GetValues().paperWidth, 45 * MM);
        Type(Child<TZORLengthEdit>(form, "sePaperHeight"), QStringLiteral("70"));
        v = form.GetValues();
        EXPECT_EQ(v.height, 70 * MM);
        EXPECT_EQ(v.width, 45 * MM);

        // Unticked, the sheet can be laid out again.
        Child<QCheckBox>(form, "cbContinousPaper").click();
        // Unticking enables the row count again.
        EXPECT_TRUE(Child<QWidget>(form, "seRows").isEnabled());
    }
}

TEST_F(Labelling, TheFirstLabelStaysOnTheSheet)
{
    // The first row starts at the last of the fixture's 4 rows.
    label.PrintInfo().SetFirstRow(4);
    dialog.Ini(label);
    EXPECT_EQ(Whole("edFirstRow"), 4);
    Type(Get<TZORSpinEditFloat>("seRows"), QStringLiteral("2"));
    // Cutting the rows to 2 lowers the first row's maximum to 2 and pulls its value from 4 down to
    // 2.
    EXPECT_EQ(Get<TZORSpinEditFloat>("edFirstRow").GetMaxValue(), 2);
    EXPECT_EQ(dialog.GetValues().firstRow, 2);
    Type(Get<TZORSpinEditFloat>("edFirstRow"), QStringLiteral("3"));
    // A typed 3, above the new maximum, is held at 2.
    EXPECT_EQ(dialog.GetValues().firstRow, 2);
}

// A diagram imported onto the sheet leaves one label of the paper's size, and the set-up shows
// it so: a paper of the user's own size (the diagram's), one row and one column, no gaps or
// margins; OK writes back the page as it was.
TEST_F(Labelling, AnImportedDiagramShowsAsOneLabelOfItsPaper)
{
    label.PrintInfo().SetFirstRow(3);
    // LoadMermaid replaces the sheet with a diagram, after which the first row of 3 set above must
    // show as 1.
    ASSERT_TRUE(TZORFactory::LoadMermaid(label, QStringLiteral("sequenceDiagram\nA->>B: hi\nB-->>A: ho")));
    const TZORMeasure& m = label.Measure();
    const int64_t paperWidth = m.GetSize(TZORSizeKind::PaperWidth);
    const int64_t paperHeight = m.GetSize(TZORSizeKind::PaperHeight);
    EXPECT_EQ(paperWidth, 210 * MM);
    EXPECT_EQ(paperHeight, 92500) << "the rows of two messages and the margins";
    dialog.Ini(label);
    EXPECT_EQ(Get<QComboBox>("cbPapers").currentIndex(), ZOrPapersUser);
    EXPECT_EQ(Length("sePaperWidth").GetLength(), paperWidth);
    EXPECT_EQ(Length("sePaperHeight").GetLength(), paperHeight);
    EXPECT_EQ(Length("seWidth").GetLength(), paperWidth);
    EXPECT_EQ(Length("seHeight").GetLength(), paperHeight);
    for (const char* name : { "seGapX", "seGapY", "seMargLeft", "seMargTop" })
        EXPECT_EQ(Length(name).GetLength(), 0) << name;
    for (const char* name : { "seRows", "seColumns", "edFirstRow", "edFirstCol" })
        EXPECT_EQ(Whole(name), 1) << name;

    TScriptedDialogs dialogs;
    dialogs.AnswerDialog([](QDialog& d) { return TScriptedDialogs::Press(d, QDialogButtonBox::Ok); });
    // A copy of the measure before OK, compared size kind by size kind afterwards.
    const TZORMeasure before = m;
    label.EditProperties();
    EXPECT_EQ(m.GetPaperName(), QStringLiteral("User"));
    // Every size kind from 0 to 7 must come back from the OK unchanged.
    for (int kind = 0; kind <= 7; ++kind)
        EXPECT_EQ(m.GetSize(kind), before.GetSize(kind)) << kind;
    EXPECT_EQ(m.GetNuHor(), 1);
    EXPECT_EQ(m.GetNuVer(), 1);
}

// The values written back after OK and read by the dialog again are those it showed, also in a
// unit that shows them rounded.
TEST_F(Labelling, ValuesWrittenBackReadAgainAlike)
{
    label.SetUnits(TZORUnits::Inch);
    // 3333 and 123457 are not whole in inches, so the display rounds them; the stored values must
    // still come back exactly after OK.
    label.Measure().SetMarLeft(3333);
    label.Measure().SetPaperName(QStringLiteral("User"));
    label.Measure().SetPaperWidth(101 * MM);
    label.Measure().SetPaperHeight(123457);
    label.PrintInfo().SetLabs(7);
    label.PrintInfo().SetRepetition(3);
    label.PrintInfo().SetFirstCol(2);
    // Not by rows, so the dialog reads byColumns as true.
    label.PrintInfo().SetByRows(false);
    label.Data().SetLinkData(true);
    TScriptedDialogs dialogs;
    TZORLabelSetup shown;
    // Captures what the dialog shows after the name is typed, just before OK, for comparison with
    // a fresh dialog.
    dialogs.AnswerDialog([&](QDialog& d) {
        auto& form = dynamic_cast<TfLabelling&>(d);
        Type(Child<QLineEdit>(form, "edName"), QStringLiteral("Shelf"));
        shown = form.GetValues();
        return TScriptedDialogs::Press(d, QDialogButtonBox::Ok);
    });
    label.SetModified(false);
    label.EditProperties();
    // Cleared above, so this proves that the OK marked the label modified.
    EXPECT_TRUE(label.GetModified());
    EXPECT_EQ(label.Measure().GetLabelName(), QStringLiteral("Shelf"));
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::MarginLeft), 3333);
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperHeight), 123457);
    EXPECT_EQ(label.Measure().GetPaperName(), QStringLiteral("User"));

    TfLabelling again;
    again.Ini(label);
    const TZORLabelSetup read = again.GetValues();
    EXPECT_EQ(read.name, shown.name);
    EXPECT_EQ(read.continuousPaper, shown.continuousPaper);
    // True because the print info was set not to go by rows.
    EXPECT_EQ(read.byColumns, true);
    EXPECT_EQ(read.byColumns, shown.byColumns);
    EXPECT_EQ(read.width, shown.width);
    EXPECT_EQ(read.height, shown.height);
    EXPECT_EQ(read.paperWidth, shown.paperWidth);
    EXPECT_EQ(read.paperHeight, shown.paperHeight);
    EXPECT_EQ(read.paperIndex, shown.paperIndex);
    EXPECT_EQ(read.gapX, shown.gapX);
    EXPECT_EQ(read.gapY, shown.gapY);
    EXPECT_EQ(read.marginLeft, shown.marginLeft);
    EXPECT_EQ(read.marginTop, shown.marginTop);
    EXPECT_EQ(read.rows, shown.rows);
    EXPECT_EQ(read.columns, shown.columns);
    EXPECT_EQ(read.labels, 7);
    EXPECT_EQ(read.labels, shown.labels);
    EXPECT_EQ(read.firstRow, shown.firstRow);
    EXPECT_EQ(read.firstCol, 2);
    EXPECT_EQ(read.firstCol, shown.firstCol);
    EXPECT_EQ(read.repetition, shown.repetition);
    EXPECT_EQ(read.dataSel, shown.dataSel);
    EXPECT_EQ(read.fieldRepeat, shown.fieldRepeat);
    EXPECT_TRUE(read.linkData);
    EXPECT_EQ(read.saveJson, shown.saveJson);
}

TEST_F(Labelling, ACancelChangesNothingAndEscCancels)
{
    TScriptedDialogs dialogs;
    dialogs.AnswerDialog([](QDialog& d) {
        Type(Child<QLineEdit>(d, "edName"), QStringLiteral("Gone"));
        // Escape rejects the dialog itself, so the answer returns the result it left rather than
        // pressing a button.
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    label.SetModified(false);
    label.EditProperties();
    EXPECT_EQ(dialogs.Asked, QStringList { QStringLiteral("dialog TfLabelling") });
    // Neither the typed name nor the modified flag survives the cancel.
    EXPECT_TRUE(label.Measure().GetLabelName().isEmpty());
    EXPECT_FALSE(label.GetModified());
}

// The controls showing together never share an Alt+letter; the tabs, the check boxes and the
// radio buttons all have one.
TEST_F(Labelling, ControlsShowingTogetherHaveKeysOfTheirOwnAndOkIsTheDefault)
{
    dialog.Ini(label);
    auto& pages = Get<QTabWidget>("PageLab");
    // Gives the index of the tab whose page holds the widget, or -1 for a widget outside the tabs,
    // such as the OK button, which is then checked with every page.
    const auto onPage = [&](QWidget* w) {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            for (int i = 0; i < pages.count(); ++i)
                if (p == pages.widget(i))
                    return i;
        return -1;
    };
    const auto key = [](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        // Gives the lower-cased letter after the first ampersand, or a null QChar when there is
        // none or the ampersand ends the text.
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
    };
    int marked = 0;
    for (int page = 0; page < pages.count(); ++page) {
        // Collects the keys that show together with this page: all tab texts, the widgets outside
        // the tabs and this page's own widgets.
        QSet<QChar> keys;
        const auto check = [&](const QString& text) {
            if (const QChar k = key(text); !k.isNull()) {
                EXPECT_FALSE(keys.contains(k)) << page << ": " << text.toStdString();
                keys.insert(k);
                ++marked;
            }
        };
        for (int i = 0; i < pages.count(); ++i)
            check(pages.tabText(i));
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            if (const int at = onPage(w); at != -1 && at != page)
                continue;
            // Only a label with a buddy is checked, and buttons whose parent is the tab bar are
            // skipped.
            if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
                check(l->text());
            else if (auto* b = qobject_cast<QAbstractButton*>(w);
                     b && !w->parentWidget()->inherits("QTabBar"))
                check(b->text());
        }
    }
    // The count runs over all pages, so a text seen with every page counts once per page.
    EXPECT_GT(marked, 40);
    for (int i = 0; i < pages.count(); ++i)
        EXPECT_FALSE(key(pages.tabText(i)).isNull()) << i;
    for (const char* name :
        { "cbContinousPaper", "RaBuVer", "RaBuHor", "ckLinkData", "ckSaveJson", "ckHeader" })
        EXPECT_FALSE(key(Get<QAbstractButton>(name).text()).isNull()) << name;
    EXPECT_TRUE(Get<QPushButton>("butOK").isDefault());
    // Not auto-default, so focusing the add button does not take Enter away from OK.
    EXPECT_FALSE(Get<QPushButton>("butAddCounter").autoDefault());
}

// --- Counters ---

class LabellingCounters : public Labelling {
protected:
    // Queues the name answer before the click, because the click asks for the name through the
    // dialog service.
    void Add(TScriptedDialogs& dialogs, const char* name)
    {
        dialogs.AnswerText(QString::fromLatin1(name));
        Get<QPushButton>("butAddCounter").click();
    }
    // The counter names in list order.
    QStringList Listed()
    {
        QStringList names;
        auto& list = Get<QListWidget>("lbCounters");
        for (int i = 0; i < list.count(); ++i)
            names << list.item(i)->text();
        return names;
    }
};

TEST_F(LabellingCounters, AtMostFiveCountersAndNoNameTwice)
{
    dialog.Ini(label);
    TScriptedDialogs dialogs;
    for (const char* name : { "A", "B", "C", "D", "E" })
        Add(dialogs, name);
    EXPECT_EQ(label.GetCounterCount(), 5);
    // A sixth click only warns of the limit; no name is queued, and none is asked.
    Get<QPushButton>("butAddCounter").click(); // no name is asked
    EXPECT_EQ(dialogs.Messages, QStringList { QStringLiteral("A label can have at most 5 counters") });
    EXPECT_EQ(label.GetCounterCount(), 5);
    EXPECT_EQ(Listed(), (QStringList { "A", "B", "C", "D", "E" }));

    // Renaming E to "a" is refused; the label keeps E.
    Type(Get<QLineEdit>("edCounterName"), QStringLiteral("a"));
    // The editor shows E, the last one added, and "a" clashes with "A" regardless of case.
    Get<QPushButton>("butSaveCounter").click();
    EXPECT_EQ(dialogs.Messages.last(), QStringLiteral("This name is already used"));
    EXPECT_EQ(label.GetCounter(5)->GetName(), QStringLiteral("E"));
}

TEST_F(LabellingCounters, ANewNameInUseIsRefusedUntilItIsChanged)
{
    dialog.Ini(label);
    TScriptedDialogs dialogs;
    Add(dialogs, "Serial");
    // "serial" clashes with "Serial" regardless of case. The refused name stays in the editor with
    // Save enabled, so renaming it to Batch and saving adds a second counter.
    Add(dialogs, "serial");
    EXPECT_EQ(dialogs.Messages, QStringList { QStringLiteral("This name is already used") });
    EXPECT_EQ(label.GetCounterCount(), 1);
    EXPECT_TRUE(Get<QPushButton>("butSaveCounter").isEnabled());
    Type(Get<QLineEdit>("edCounterName"), QStringLiteral("Batch"));
    Get<QPushButton>("butSaveCounter").click();
    EXPECT_EQ(label.GetCounterCount(), 2);
    EXPECT_EQ(Listed(), (QStringList { "Serial", "Batch" }));
}

TEST_F(LabellingCounters, EditsAreSavedAtOnceOrAskedForWhenLeaving)
{
    label.Data().AddCounter(QStringLiteral("One"));
    label.Data().AddCounter(QStringLiteral("Two"));
    dialog.Ini(label);
    TScriptedDialogs dialogs;
    // Counter One, the first listed, shows after Ini; GetCounter counts from 1.
    Type(Get<TZORSpinEditFloat>("seFromNumber"), QStringLiteral("100"));
    Type(Get<QLineEdit>("edTextBefore"), QStringLiteral("No. "));
    Get<QPushButton>("butSaveCounter").click();
    EXPECT_EQ(label.GetCounter(1)->GetNumFrom(), 100);
    EXPECT_EQ(label.GetCounter(1)->GetTextBefore(), QStringLiteral("No. "));
    // With no unsaved edit left, Save is disabled.
    EXPECT_FALSE(Get<QPushButton>("butSaveCounter").isEnabled());

    // An unsaved edit is offered for saving when another counter is chosen.
    Type(Get<TZORSpinEditFloat>("seStep"), QStringLiteral("5"));
    // Yes is queued before another row is chosen, so the unsaved step of 5 is saved and the editor
    // moves to Two.
    dialogs.AnswerMessage(QMessageBox::Yes);
    Get<QListWidget>("lbCounters").setCurrentRow(1);
    EXPECT_EQ(dialogs.Messages, QStringList { QStringLiteral("Save the changes to this counter?") });
    EXPECT_EQ(label.GetCounter(1)->GetStep(), 5);
    EXPECT_EQ(Get<QLineEdit>("edCounterName").text(), QStringLiteral("Two"));

    // Deleting asks first; the first counter left is shown.
    dialogs.AnswerMessage(QMessageBox::Yes);
    // The queued Yes confirms the delete of Two, and One is shown again.
    Get<QPushButton>("butDelCounter").click();
    EXPECT_EQ(label.GetCounterCount(), 1);
    EXPECT_EQ(Get<QLineEdit>("edCounterName").text(), QStringLiteral("One"));

    // The counters changed at once: a cancel of the dialog alone keeps them (EditProperties, its
    // opener, puts them back).
    dialog.reject();
    EXPECT_EQ(label.GetCounterCount(), 1);
}

// --- Data ---

class LabellingData : public zor::test::TempDirTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first to create the temporary folder.
        TempDirTest::SetUp();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    template <class W> W& Get(const char* name) { return Child<W>(dialog, name); }
    // The field grid: name and type text per row.
    QStringList Fields()
    {
        // Column 0 holds the field name and column 1 a combo box with its type.
        QStringList rows;
        auto& grid = Get<QTableWidget>("sgFields");
        for (int r = 0; r < grid.rowCount(); ++r)
            rows << grid.item(r, 0)->text() + QLatin1Char(':')
                    + qobject_cast<QComboBox*>(grid.cellWidget(r, 1))->currentText();
        return rows;
    }
    void ChooseCsv(TScriptedDialogs& dialogs, const QString& path)
    {
        // Answers the file prompt, then Check reads the file into the field grid and the preview.
        dialogs.AnswerFile(path);
        Get<QToolButton>("butEdCsvFile").click();
        Get<QPushButton>("butCheckCsv").click();
    }

    TZORLabelVCL label;
    TfLabelling dialog;
};

TEST_F(LabellingData, ACsvFileChosenListsItsFieldsWithTheirTypes)
{
    const QString path = Path(QStringLiteral("stock.csv"));
    // Semicolon-separated with a header row; 3 and 10 read as Integer, 1.5 and 2.25 as Float, A1
    // and P2 as String.
    ASSERT_TRUE(zor::test::WriteFile(path, "name;qty;price;code\nApple;3;1.5;A1\nPear;10;2.25;P2\n"));
    dialog.Ini(label);
    TScriptedDialogs dialogs;
    ChooseCsv(dialogs, path);
    EXPECT_EQ(dialogs.Asked, QStringList { QStringLiteral("file CSV file") });
    EXPECT_EQ(label.Data().GetCsvFile(), path);
    EXPECT_EQ(Fields(), (QStringList { "name:String", "qty:Integer", "price:Float", "code:String" }));
    auto& preview = Get<QTableWidget>("sgPreview");
    ASSERT_EQ(preview.rowCount(), 2);
    EXPECT_EQ(preview.item(1, 0)->text(), QStringLiteral("Pear"));
    EXPECT_EQ(preview.item(1, 2)->text(), QStringLiteral("2.25"));

    // Choosing the CSV data set offers its whole-number fields as repeat fields.
    Get<QComboBox>("cbData").setCurrentText(QStringLiteral("CSV file"));
    // Entry 0 is the "none" choice, and the whole-number fields follow it.
    auto& repeat = Get<QComboBox>("cbFieldRepeat");
    ASSERT_EQ(repeat.count(), 2);
    EXPECT_EQ(repeat.itemText(1), QStringLiteral("qty"));

    // A type chosen is written at once (a cancel of the dialog alone keeps it; EditProperties puts
    // it back, SetupCancelTest); a new Integer field is offered.
    auto* codeType = qobject_cast<QComboBox*>(Get<QTableWidget>("sgFields").cellWidget(3, 1));
    // setCurrentIndex does not emit activated, so it is emitted here to run the dialog's handler;
    // index 2 is Integer here.
    codeType->setCurrentIndex(2);
    emit codeType->activated(2);
    EXPECT_EQ(label.Data().GetCsvDataset()->GetFields()[3].GetType(), TZORFieldType::Integer);
    // The code field, now Integer, joins the repeat choices as a third entry.
    EXPECT_EQ(repeat.count(), 3);
    repeat.setCurrentIndex(2);
    const TZORLabelSetup v = dialog.GetValues();
    EXPECT_EQ(v.dataSel, QStringLiteral("CSV file"));
    EXPECT_EQ(v.fieldRepeat, QStringLiteral("code"));
    // The reject keeps the type written when it was chosen.
    dialog.reject();
    EXPECT_EQ(label.Data().GetCsvDataset()->GetFields()[3].GetType(), TZORFieldType::Integer);
}

TEST_F(LabellingData, ACsvFileThatCannotBeReadIsReportedAndKeepsTheOldOne)
{
    const QString good = Path(QStringLiteral("good.csv"));
    const QString bad = Path(QStringLiteral("bad.csv"));
    ASSERT_TRUE(zor::test::WriteFile(good, "a;b\n1;2\n"));
    ASSERT_TRUE(zor::test::WriteFile(bad, "a;b\n1;2\n\"open;3\n"));
    dialog.Ini(label);
    TScriptedDialogs dialogs;
    ChooseCsv(dialogs, good);
    ChooseCsv(dialogs, bad);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].contains(QStringLiteral("line 3"))) << dialogs.Messages[0].toStdString();
    // The failed file leaves the good file and its two Integer fields in place.
    EXPECT_EQ(label.Data().GetCsvFile(), good);
    EXPECT_EQ(Fields(), (QStringList { "a:Integer", "b:Integer" }));
}

TEST_F(LabellingData, AJsonEditThatOnlyChangesCaseIsTaken)
{
    ASSERT_TRUE(label.Data().SetJson(QStringLiteral(R"({"Items":[{"Name":"bolt","Count":2}]})")));
    dialog.Ini(label);
    TScriptedDialogs dialogs;
    dialogs.AnswerDialog([](QDialog& d) {
        Child<QPlainTextEdit>(d, "MemJson")
            .setPlainText(QStringLiteral(R"({"Items":[{"Name":"BOLT","Count":2}]})"));
        return TScriptedDialogs::Press(d, QDialogButtonBox::Ok);
    });
    // The JSON button opens the dialog answered above, and a change of case only, bolt to BOLT, is
    // still taken.
    Get<QPushButton>("butJson").click();
    EXPECT_TRUE(label.Data().GetJson().contains(QStringLiteral("BOLT")));
    auto& data = Get<QComboBox>("cbData");
    // Items from the JSON is offered as a data set.
    EXPECT_NE(data.findText(QStringLiteral("Items")), -1);
}

TEST_F(LabellingData, ADataSetWithoutWholeNumbersHasNoRepeatField)
{
    ASSERT_TRUE(label.Data().SetJson(QStringLiteral(R"({"Items":[{"Name":"bolt","Weight":2.5}]})")));
    label.Data().SetDataSel(QStringLiteral("Items"));
    dialog.Ini(label);
    EXPECT_EQ(Get<QComboBox>("cbData").currentText(), QStringLiteral("Items"));
    // Weight 2.5 is not a whole number, so only "none" is offered, and the field grid stays empty.
    EXPECT_EQ(Get<QComboBox>("cbFieldRepeat").count(), 1); // only "none"
    EXPECT_EQ(Get<QTableWidget>("sgFields").rowCount(), 0);
}

} // namespace
