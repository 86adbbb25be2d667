/*
 * Tests the drawing set-up dialog TfDrawing on a TZORLabelVCL. The fixture puts the label in
 * editor mode 2 on A4 paper at draw scale 100 under an en_US default locale, and each test calls
 * Ini before it reads widgets by object name or calls GetValues. The drawing-area text is checked
 * as the paper's sides times the scale, height first. Orientation and paper choice are read back
 * through GetValues. EditProperties is driven through TScriptedDialogs, so OK writes the title
 * block and the paper to the measure and Cancel writes nothing.
 */
#include "dialogs/Zor.Drawing.h"
#include "dialogs/Zor.LengthEdit.h"
#include "dialogs/Zor.Spinfloat.h"
#include "kit/Dialogs.h"
#include "kit/Lengths.h"
#include "kit/Locale.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Measure.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using zor::test::Child;

using zor::test::TScriptedDialogs;

using zor::test::MM;

class DrawingSetup : public ::testing::Test {
protected:
    DrawingSetup()
    {
        // Fixes the number notation, so the expected texts with comma thousands separators and a
        // decimal point hold on any machine; the destructor puts the earlier default back.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // In mode 2 the scale editor and the area label show; mode 1 hides both and writes a scale
        // of 1, as AtFullSizeTheScaleIsHiddenAndOneIsWritten checks.
        label.SetEditorMode(2);
        label.Measure().SetPaperName(QStringLiteral("A4"));
        label.Measure().SetDrawScale(100);
    }
    ~DrawingSetup() override { QLocale::setDefault(fLocale); }

    // Reads the area text of the fixture's own dialog only; tests that open other dialogs read
    // their label directly.
    QString Area() { return Child<QLabel>(dialog, "labDrawArea").text(); }

    TZORLabelVCL label;
    TfDrawing dialog;

private:
    // Built before the constructor body runs, so it holds the default locale from before en_US was
    // set, which the destructor restores.
    QLocale fLocale;
};

TEST_F(DrawingSetup, TheAreaIsThePaperAtTheScaleHeightFirst)
{
    dialog.Ini(label);
    // A4 is 297 x 210 mm, and at scale 100 that gives 29,700 x 21,000 mm, the height first.
    EXPECT_EQ(Area(), QStringLiteral("Drawing area: 29,700.00 mm x 21,000.00 mm"));
    auto& scale = Child<TZORSpinEditFloat>(dialog, "seScale");
    scale.selectAll();
    // Typing over the selected scale updates the area at once: 297 x 2 = 594 and 210 x 2 = 420.
    QTest::keyClicks(&scale, QStringLiteral("2"));
    EXPECT_EQ(Area(), QStringLiteral("Drawing area: 594.00 mm x 420.00 mm"));
    // Landscape swaps the two sides of the area.
    Child<QRadioButton>(dialog, "RaBuHor").click();
    EXPECT_EQ(Area(), QStringLiteral("Drawing area: 420.00 mm x 594.00 mm"));

    // A fresh dialog is initialised after the unit changes, and 29,700 mm shows as 2,970 cm.
    label.SetUnits(TZORUnits::Centimetre);
    TfDrawing inCm;
    inCm.Ini(label);
    EXPECT_EQ(
        Child<QLabel>(inCm, "labDrawArea").text(), QStringLiteral("Drawing area: 2,970.00 cm x 2,100.00 cm"));

    // In the notation of the user's locale, as the paper's size shows.
    const zor::test::DefaultLocale german(QLocale(QStringLiteral("de_DE")));
    // Under de_DE the point and comma trade places, both in the area text and in the paper width
    // edit, where A4's 210 mm shows as 21,00 cm.
    TfDrawing inGerman;
    inGerman.Ini(label);
    EXPECT_EQ(Child<QLabel>(inGerman, "labDrawArea").text(),
        QStringLiteral("Drawing area: 2.970,00 cm x 2.100,00 cm"));
    EXPECT_EQ(Child<TZORLengthEdit>(inGerman, "sePaperWidth").text(), QStringLiteral("21,00"));
}

TEST_F(DrawingSetup, AStandardPaperInLandscapeComesTurned)
{
    dialog.Ini(label);
    Child<QRadioButton>(dialog, "RaBuHor").click();
    Child<QComboBox>(dialog, "cbPapers").setCurrentText(QStringLiteral("A3"));
    // Turning to landscape before choosing A3 still gives the turned sides, 420 wide and 297 high,
    // and byColumns follows the landscape choice.
    const TZORDrawingSetup v = dialog.GetValues();
    EXPECT_EQ(v.paperWidth, 420 * MM);
    EXPECT_EQ(v.paperHeight, 297 * MM);
    EXPECT_EQ(v.paperIndex, 3);
    EXPECT_TRUE(v.byColumns);
}

TEST_F(DrawingSetup, AtFullSizeTheScaleIsHiddenAndOneIsWritten)
{
    label.SetEditorMode(1);
    dialog.Ini(label);
    EXPECT_TRUE(Child<TZORSpinEditFloat>(dialog, "seScale").isHidden());
    EXPECT_TRUE(Child<QLabel>(dialog, "labDrawArea").isHidden());
    // The scale editor stays hidden, yet GetValues reports a scale of 1.
    EXPECT_EQ(dialog.GetValues().scale, 1);
}

// Opened from the label in both drawing modes; OK writes the title block and the paper back, and
// the dialog shows them again as they were typed.
TEST_F(DrawingSetup, OpensFromTheLabelAndWritesBack)
{
    // Both modes run through the same answers; only the draw scale written back differs, 1 in mode
    // 1 and 100 in mode 2.
    for (const uint8_t mode : { 2, 1 }) {
        label.SetEditorMode(mode);
        TScriptedDialogs dialogs;
        // Fills every title-block field and picks A3 before pressing OK.
        dialogs.AnswerDialog([](QDialog& d) {
            Child<QLineEdit>(d, "edName").setText(QStringLiteral("Plan"));
            Child<QLineEdit>(d, "edTitle").setText(QStringLiteral("Ground floor"));
            Child<QLineEdit>(d, "edAuthor").setText(QStringLiteral("Ann"));
            Child<QLineEdit>(d, "edDate").setText(QStringLiteral("2024-05-01"));
            Child<QLineEdit>(d, "edPromoter").setText(QStringLiteral("City"));
            Child<QLineEdit>(d, "edProject").setText(QStringLiteral("Library"));
            Child<QPlainTextEdit>(d, "memNote").setPlainText(QStringLiteral("Two\nlines"));
            Child<QComboBox>(d, "cbPapers").setCurrentText(QStringLiteral("A3"));
            return TScriptedDialogs::Press(d, QDialogButtonBox::Ok);
        });
        label.EditProperties();
        // The dialog service records exactly one dialog, TfDrawing.
        EXPECT_EQ(dialogs.Asked, QStringList { QStringLiteral("dialog TfDrawing") });
        const TZORMeasure& m = label.Measure();
        EXPECT_EQ(m.GetLabelName(), QStringLiteral("Plan"));
        EXPECT_EQ(m.fTitle, QStringLiteral("Ground floor"));
        EXPECT_EQ(m.fAuthor, QStringLiteral("Ann"));
        EXPECT_EQ(m.fDate, QStringLiteral("2024-05-01"));
        EXPECT_EQ(m.fPromoter, QStringLiteral("City"));
        EXPECT_EQ(m.fProject, QStringLiteral("Library"));
        EXPECT_EQ(m.fNote, QStringLiteral("Two\nlines"));
        EXPECT_EQ(m.GetPaperName(), QStringLiteral("A3"));
        // The A3 paper comes back portrait, 297 wide, with continuous paper set.
        EXPECT_EQ(m.GetSize(TZORSizeKind::PaperWidth), 297 * MM);
        EXPECT_TRUE(m.GetContinousPaper());
        EXPECT_EQ(m.GetDrawScale(), mode == 1 ? 1 : 100) << int(mode);

        // A new dialog shows what was stored: the typed name and note, A3 at index 3, 420 high.
        TfDrawing again;
        again.Ini(label);
        const TZORDrawingSetup v = again.GetValues();
        EXPECT_EQ(v.name, QStringLiteral("Plan"));
        EXPECT_EQ(v.note, QStringLiteral("Two\nlines"));
        EXPECT_EQ(v.paperIndex, 3);
        EXPECT_EQ(v.paperHeight, 420 * MM);
    }
}

TEST_F(DrawingSetup, ACancelWritesNothing)
{
    TScriptedDialogs dialogs;
    dialogs.AnswerDialog([](QDialog& d) {
        Child<QLineEdit>(d, "edName").setText(QStringLiteral("Plan"));
        return TScriptedDialogs::Press(d, QDialogButtonBox::Cancel);
    });
    // Cleared first, so the check below proves that Cancel left the label unmodified.
    label.SetModified(false);
    label.EditProperties();
    EXPECT_TRUE(label.Measure().GetLabelName().isEmpty());
    EXPECT_FALSE(label.GetModified());
}

} // namespace
