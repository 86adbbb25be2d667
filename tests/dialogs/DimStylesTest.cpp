/*
 * Checks how dimension styles are formatted, drawn and edited. DimSampleText turns a value into
 * the sample's text, and DrawDimSample paints a sample into a 640 by 575 image. In that image,
 * fixed pixel probes find the heads, extension lines and dimension lines by their colours.
 * TZORDimStyle's setters keep sizes in range. The TfDimStls tests build a label in editor mode 2
 * with the styles "Standard" and "Thin", put the C locale in force, and then open the form with
 * Open. They check that each control writes into the active style at once and that a host font
 * list, adding, renaming and deleting keep the list and the label in step.
 */
#include "dialogs/Zor.Dimsample.h"
#include "dialogs/Zor.Dimstyles.h"
#include "dialogs/Zor.Selcolor.h"
#include "dialogs/Zor.Spinfloat.h"
#include "kit/Dialogs.h"
#include "kit/Pixels.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Base.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using zor::DimSampleText;
using zor::Ord;
using zor::TAlphaColor;

namespace {

using namespace zor::test;

// Without a format, a fractional value is rounded to a whole number: 70.2 gives "70", 49.68 gives
// "50" and 118.8 gives "119". A whole value such as 27.0 shows one decimal, "27.0". A given format
// is applied as written: "#,##0.0" turns 1234.56 into "1,234.6".
TEST(DimSampleText, WithoutAFormatAFractionShowsNoDecimalsAndAWholeValueOne)
{
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    const Case cases[] = {
        { "", 70.2, "70" },
        { "", 118.8, "119" },
        { "", 62.1, "62" },
        { "", 49.68, "50" },
        { "", 27.0, "27.0" },
        { "0.00", 70.2, "70.20" },
        { "#,##0.0", 1234.56, "1,234.6" },
    };
    // The cases only change fFormat, and the last check only fPrefix and fSuffix, which wrap the
    // formatted text.
    TZORDimStyle style(QStringLiteral("s"), zor::claBlack, zor::claBlack, false, false);
    for (const Case& c : cases) {
        style.fFormat = QString::fromLatin1(c.format);
        EXPECT_EQ(zor::DimSampleText(style, c.value), QString::fromLatin1(c.text))
            << c.format << " " << c.value;
    }
    style.fFormat.clear();
    style.fPrefix = QStringLiteral("L=");
    style.fSuffix = QStringLiteral(" mm");
    EXPECT_EQ(zor::DimSampleText(style, 70.2), QStringLiteral("L=70 mm"));
}

// A style in colours the probes tell apart: blue dimension lines, green extension lines, red
// heads, and texts that do not show.
TZORDimStyle ProbeStyle()
{
    // The sizes set below fix where the heads fall in the sample, which is what HeadPoints
    // records. A font colour with zero alpha keeps the text from covering the probes.
    TZORDimStyle s(
        QStringLiteral("probe"), TAlphaColor { 0xFF0000FF }, TAlphaColor { 0xFF00FF00 }, false, false);
    s.fHeadColor = TAlphaColor { 0xFFFF0000 };
    s.fFillColor = TAlphaColor { 0xFFFF0000 };
    s.fFontColor = TAlphaColor { 0x00000000 };
    s.SetExtSize(2);
    s.SetExtGap(1);
    s.SetDimBreak(1);
    s.SetHeadSize(2.5f);
    s.fTextPos = 2;
    return s;
}

// The probe coordinates in these tests belong to this image size.
QImage Sample(const TZORDimStyle& s)
{
    QImage image(640, 575, QImage::Format_ARGB32_Premultiplied);
    zor::DrawDimSample(image, s);
    return image;
}

// A pixel counts only where red clearly dominates, so edge pixels blended toward another colour
// are not taken for a head.
bool Reddish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90;
}

// Blue must exceed both other channels by more than 60: (0,0,255) passes, while (128,128,128) and
// (200,100,255) fail.
bool Blue(QRgb c)
{
    return qBlue(c) - qRed(c) > 60 && qBlue(c) - qGreen(c) > 60;
}

// Pixels outside the image are skipped, so a rectangle that reaches past the edge counts only its
// inside part. Right and bottom are inclusive, so QRect(0,0,640,575) covers x 0 to 639 and y 0 to
// 574.
int Count(const QImage& image, const QRect& r, bool (*test)(QRgb))
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.rect().contains(x, y) && test(image.pixel(x, y));
    return n;
}

// Where the heads of the four dimensions lie with an extension size of 2 and a gap of 1 (8
// pixels from the part).
const QPoint HeadPoints[] = { { 140, 162 }, { 400, 162 }, { 402, 212 }, { 582, 252 }, { 580, 408 },
    { 140, 408 }, { 132, 400 }, { 132, 170 } };

// With no head type, no red pixel appears anywhere. Each of types 1 to 11 must put at least 3 red
// pixels in the 25 by 25 box centred on every one of the eight head points, two per dimension.
TEST(DimSample, HeadsAtBothEndsOfEveryDimensionButForType0)
{
    TZORDimStyle s = ProbeStyle();
    s.fHeadType = TZORTermType::None;
    EXPECT_EQ(Count(Sample(s), QRect(0, 0, 640, 575), Reddish), 0);
    for (int type = 1; type <= 11; ++type) {
        s.fHeadType = TZORTermType(uint8_t(type));
        const QImage image = Sample(s);
        for (const QPoint p : HeadPoints)
            EXPECT_GE(Count(image, QRect(p - QPoint(12, 12), QSize(25, 25)), Reddish), 3)
                << "type " << type << " at " << p.x() << "," << p.y();
    }
}

// Pixel (140,167) lies 5 pixels below the top head point (140,162). With a break of 1 it shows no
// extension line; with a break of 0 it does.
TEST(DimSample, ABreakOf0StartsTheExtensionLinesAtThePart)
{
    TZORDimStyle s = ProbeStyle();
    s.fHeadType = TZORTermType::None;
    const auto green = [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 100 && qBlue(c) < 100; };
    EXPECT_FALSE(green(Sample(s).pixel(140, 167)));
    s.SetDimBreak(0);
    EXPECT_TRUE(green(Sample(s).pixel(140, 167)));
    EXPECT_TRUE(green(Sample(s).pixel(136, 400))); // the left dimension's lower extension line
}

// With text position 3, the 3 by 3 boxes at the middles of the top, bottom and left lines hold no
// blue, while the aligned line's middle stays drawn.
TEST(DimSample, TextPosition3BreaksTheAxisLinesButNotTheAlignedOne)
{
    TZORDimStyle s = ProbeStyle();
    s.fHeadType = TZORTermType::None;
    // The middles of the top, bottom, left and aligned dimension lines.
    const QPoint middles[] = { { 270, 162 }, { 360, 408 }, { 132, 285 }, { 492, 232 } };
    const QImage whole = Sample(s);
    for (const QPoint p : middles)
        EXPECT_GT(Count(whole, QRect(p - QPoint(1, 1), QSize(3, 3)), Blue), 0) << p.x() << "," << p.y();
    s.fTextPos = 3;
    const QImage split = Sample(s);
    for (const QPoint p : { middles[0], middles[1], middles[2] })
        EXPECT_EQ(Count(split, QRect(p - QPoint(1, 1), QSize(3, 3)), Blue), 0) << p.x() << "," << p.y();
    EXPECT_GT(Count(split, QRect(middles[3] - QPoint(1, 1), QSize(3, 3)), Blue), 0);
}

// Along the top dimension line: how many columns show the line.
int LineColumns(const QImage& image)
{
    // Columns 150 to 249 are 100 in all, each probed over rows 160 to 164, so a solid top line
    // scores exactly 100.
    int n = 0;
    for (int x = 150; x < 250; ++x)
        n += Count(image, QRect(x, 160, 1, 5), Blue) > 0;
    return n;
}

// At width 0.25, Dash4_4 shows between 20 and 80 of the 100 columns. At width 0 the same line type
// fills all 100.
TEST(DimSample, ADashedLineOfWidth0DrawsSolid)
{
    TZORDimStyle s = ProbeStyle();
    s.fHeadType = TZORTermType::None;
    s.fDimLineType = TZORineType::Dash4_4;
    s.SetDimPenWidth(0.25f);
    const int dashed = LineColumns(Sample(s));
    EXPECT_GT(dashed, 20);
    EXPECT_LT(dashed, 80);
    s.SetDimPenWidth(0);
    EXPECT_EQ(LineColumns(Sample(s)), 100);
}

TEST(DimStyleModel, AShorterExtensionBringsTheGapDown)
{
    TZORDimStyle s(QStringLiteral("s"), zor::claBlack, zor::claBlack, false, false);
    s.SetExtSize(2);
    s.SetExtGap(1.5f);
    s.SetExtSize(1);
    EXPECT_FLOAT_EQ(s.GetExtGap(), 1.0f);
    s.SetExtGap(5);
    EXPECT_FLOAT_EQ(s.GetExtGap(), 1.0f);
    s.SetHeadSize(std::nanf(""));
    EXPECT_FLOAT_EQ(s.GetHeadSize(), 2.5f);
    s.SetDimPenWidth(-1);
    EXPECT_FLOAT_EQ(s.GetDimPenWidth(), 0.0f);
}

// A drawing with the styles "Standard" and "Thin" (active); the dialog open on it.
class DimStyles : public ::testing::Test {
protected:
    // fLocale is built before this body runs, so it holds the default locale in force before the C
    // locale is set. The C locale makes the spin boxes show "3.00" with a point. "Thin" is
    // expected to be the active style at index 1 of the list. The modified flag is cleared so the
    // tests can check whether the form writes anything.
    DimStyles()
    {
        QLocale::setDefault(QLocale::c());
        label.SetEditorMode(2);
        TZORDimStyle* thin = label.AddDimStyle(std::make_unique<TZORDimStyle>(
            QStringLiteral("Thin"), zor::claBlack, zor::claBlack, false, false));
        thin->SetExtSize(3);
        thin->SetExtGap(1);
        label.SetModified(false);
    }
    // The default locale in force before the test is put back.
    ~DimStyles() override { QLocale::setDefault(fLocale); }

    void Open() { form.Ini(label); }

    QComboBox& Styles() { return Child<QComboBox>(form, "cbDimStyles"); }

    QLocale fLocale;
    TScriptedDialogs dialogs;
    TZORLabelVCL label;
    TfDimStls form;
};

// Opening shows the active style: "Thin" at index 1 with an extension size of 3.00. The list sizes
// are checked: 4 text positions, and 12 each of head types and line types.
TEST_F(DimStyles, OpeningAndChoosingWriteNothing)
{
    Open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Dimension styles"));
    ASSERT_EQ(Styles().count(), 2);
    EXPECT_EQ(Styles().currentIndex(), 1);
    EXPECT_EQ(form.idx(), 1);
    EXPECT_EQ(Child<TZORSpinEditFloat>(form, "seExtSize").text(), QStringLiteral("3.00"));
    EXPECT_EQ(Child<QComboBox>(form, "cbPosText").count(), 4);
    EXPECT_EQ(Child<QComboBox>(form, "cbHeadType").count(), 12);
    EXPECT_EQ(Child<QComboBox>(form, "cbLineType").count(), 12);
    EXPECT_FALSE(label.GetModified());
    // The signal is emitted as a user's choice would, which selects "Standard" as the active style
    // without marking the label modified.
    emit Styles().activated(0);
    EXPECT_EQ(label.GetActiveDimStyle()->GetName(), QStringLiteral("Standard"));
    EXPECT_EQ(Child<TZORSpinEditFloat>(form, "seExtSize").text(), QStringLiteral("2.00"));
    EXPECT_FALSE(label.GetModified());
}

// The controls write into the active style as they change. The swatch asks the service for a
// colour: QColor(10,20,30) is stored as alpha FF followed by 0A, 14 and 1E.
TEST_F(DimStyles, EachControlWritesTheActiveStyle)
{
    Open();
    TZORDimStyle& s = *label.GetActiveDimStyle();
    Child<QLineEdit>(form, "edPrefix").setText(QStringLiteral("R"));
    EXPECT_EQ(s.fPrefix, QStringLiteral("R"));
    Child<QLineEdit>(form, "edSuffix").setText(QStringLiteral(" m"));
    EXPECT_EQ(s.fSuffix, QStringLiteral(" m"));
    Child<QComboBox>(form, "cbHeadType").setCurrentIndex(7);
    EXPECT_EQ(s.fHeadType, TZORTermType::Diamond);
    Child<QComboBox>(form, "cbLineType").setCurrentIndex(3);
    EXPECT_EQ(s.fDimLineType, TZORineType::Dash2_1);
    Child<QComboBox>(form, "cbPosText").setCurrentIndex(3);
    EXPECT_EQ(s.fTextPos, 3);
    Child<QToolButton>(form, "SBColBold").setChecked(true);
    EXPECT_TRUE(s.fBold);
    Child<TZORSpinEditFloat>(form, "seArrowOpen").SetValue(12);
    EXPECT_EQ(s.fArrowOpen, 12);
    dialogs.AnswerColour(QColor(10, 20, 30));
    emit Child<TZORColorSwatch>(form, "shHeadColor").Clicked();
    EXPECT_EQ(zor::Ord(s.fHeadColor), 0xFF0A141Eu);
    EXPECT_TRUE(label.GetModified());
}

// The font list is the host's when it gives one; a style's font that the list lacks (not
// installed here) is shown as it stands and kept while the other controls change.
TEST_F(DimStyles, TheFontListKeepsTheStylesFont)
{
    // The font event records who asked and gives two names. The style's font, missing from that
    // list, is put first in italics and stays current. Editing the prefix does not overwrite it.
    // Switching to "Standard", whose font "Beta" is in the list, shows it with no font data;
    // choosing index 1 then writes "Alpha".
    QObject* asker = nullptr;
    label.OnGetFontListEvent = [&asker](QObject* sender, QStringList& fonts) {
        asker = sender;
        fonts = { QStringLiteral("Alpha"), QStringLiteral("Beta") };
    };
    const QString missing = QStringLiteral("Quindle Missing Sans");
    label.GetActiveDimStyle()->fFontName = missing;
    label.GetDimStyle(1)->fFontName = QStringLiteral("Beta");
    Open();
    QComboBox& fonts = Child<QComboBox>(form, "cbFontName");
    EXPECT_EQ(asker, &form);
    QStringList items;
    for (int i = 0; i < fonts.count(); ++i)
        items << fonts.itemText(i);
    EXPECT_EQ(items, (QStringList { missing, "Alpha", "Beta" }));
    EXPECT_EQ(fonts.currentText(), missing);
    EXPECT_TRUE(fonts.itemData(0, Qt::FontRole).value<QFont>().italic());
    Child<QLineEdit>(form, "edPrefix").setText(QStringLiteral("R"));
    EXPECT_EQ(label.GetActiveDimStyle()->fFontName, missing);
    emit Styles().activated(0);
    EXPECT_EQ(fonts.currentText(), QStringLiteral("Beta"));
    EXPECT_FALSE(fonts.itemData(fonts.currentIndex(), Qt::FontRole).isValid());
    fonts.setCurrentIndex(1);
    EXPECT_EQ(label.GetActiveDimStyle()->fFontName, QStringLiteral("Alpha"));
}

TEST_F(DimStyles, AShorterExtensionRefreshesTheGap)
{
    Open();
    // An extension size of 0.5 pulls the gap from 1 down to 0.5, and the gap box shows the new
    // value.
    Child<TZORSpinEditFloat>(form, "seExtSize").SetValue(0.5);
    EXPECT_FLOAT_EQ(label.GetActiveDimStyle()->GetExtSize(), 0.5f);
    EXPECT_FLOAT_EQ(label.GetActiveDimStyle()->GetExtGap(), 0.5f);
    EXPECT_EQ(Child<TZORSpinEditFloat>(form, "seExtGap").text(), QStringLiteral("0.50"));
}

TEST_F(DimStyles, TypingInTheListRenamesTheActiveStyle)
{
    // Typing in the list's edit box renames only the active style, "Thin"; the other style keeps
    // the name "Standard".
    Open();
    QLineEdit* edit = Styles().lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Bold"));
    EXPECT_EQ(label.GetActiveDimStyle()->GetName(), QStringLiteral("Bold"));
    EXPECT_EQ(label.GetDimStyle(1)->GetName(), QStringLiteral("Standard"));
}

TEST_F(DimStyles, TheDefaultStyleIsNotDeleted)
{
    // With the default style active, deleting only shows the message, and both styles remain.
    label.SetActiveDimStyle(0);
    Open();
    form.seDelStyleClick();
    EXPECT_EQ(dialogs.Messages, (QStringList { "The default dimension style cannot be deleted" }));
    EXPECT_EQ(label.GetDimStylesCount(), 2);
}

TEST_F(DimStyles, DeletingReadsTheListAgain)
{
    // A third style, "Bold", is added. The first delete is answered No and keeps all three; the
    // second is answered Yes and removes one, leaving two with "Bold" second in the list.
    label.AddDimStyle(
        std::make_unique<TZORDimStyle>(QStringLiteral("Bold"), zor::claBlack, zor::claBlack, true, false));
    label.SetActiveDimStyle(1);
    Open();
    dialogs.AnswerMessage(QMessageBox::No);
    form.seDelStyleClick();
    EXPECT_EQ(label.GetDimStylesCount(), 3);
    dialogs.AnswerMessage(QMessageBox::Yes);
    form.seDelStyleClick();
    ASSERT_EQ(label.GetDimStylesCount(), 2);
    ASSERT_EQ(Styles().count(), 2);
    EXPECT_EQ(Styles().itemText(1), QStringLiteral("Bold"));
    // Choosing the second entry now reaches the style it names.
    emit Styles().activated(0);
    emit Styles().activated(1);
    EXPECT_EQ(label.GetActiveDimStyle()->GetName(), QStringLiteral("Bold"));
}

TEST_F(DimStyles, AddingAsksForTheName)
{
    Open();
    // A name of blanks adds nothing. "Wide" is added, becomes the active style and the current
    // list entry, and its dimension colour is checked.
    dialogs.AnswerText(QStringLiteral("  "));
    form.seAddStyleClick();
    EXPECT_EQ(label.GetDimStylesCount(), 2);
    dialogs.AnswerText(QStringLiteral("Wide"));
    form.seAddStyleClick();
    ASSERT_EQ(label.GetDimStylesCount(), 3);
    EXPECT_EQ(Styles().count(), 3);
    EXPECT_EQ(Styles().currentText(), QStringLiteral("Wide"));
    EXPECT_EQ(label.GetActiveDimStyle()->GetName(), QStringLiteral("Wide"));
    EXPECT_EQ(zor::Ord(label.GetActiveDimStyle()->fDimColor), 0xFF808080u);
}

TEST_F(DimStyles, TheSampleFollowsEachChange)
{
    Open();
    // The sample image is compared before and after the head type changes to index 0.
    const QImage before = form.Sample();
    Child<QComboBox>(form, "cbHeadType").setCurrentIndex(0);
    EXPECT_NE(form.Sample(), before);
}

TEST_F(DimStyles, TheLabelEditsItsStylesHere)
{
    // EditDimStyles opens the form through the service. The answer sets a suffix and accepts, and
    // the suffix is then found in the active style.
    dialogs.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("TfDimStls"));
        Child<QLineEdit>(d, "edSuffix").setText(QStringLiteral(" cm"));
        return int(QDialog::Accepted);
    });
    label.EditDimStyles();
    EXPECT_EQ(label.GetActiveDimStyle()->fSuffix, QStringLiteral(" cm"));
}

} // namespace

namespace {

// The head-type list draws each symbol in the active style's head and fill colours, the ones
// its swatches show.
TEST_F(DimStyles, TheHeadListDrawsInTheStylesColours)
{
    // Item 6 is painted by the list's delegate into a white 60 by 20 image. Its fill colour must
    // show at the centre (30,10), its head colour on the box's top edge at (30,1), and plain white
    // at (5,10).
    TZORDimStyle& s = *label.GetActiveDimStyle();
    s.fHeadColor = TAlphaColor { 0xFF0000FF };
    s.fFillColor = TAlphaColor { 0xFF00FF00 };
    Open();
    EXPECT_EQ(zor::Ord(Child<TZORColorSwatch>(form, "shHeadColor").GetColor()), 0xFF0000FFu);
    EXPECT_EQ(zor::Ord(Child<TZORColorSwatch>(form, "shFillColor").GetColor()), 0xFF00FF00u);
    auto& heads = Child<QComboBox>(form, "cbHeadType");
    QImage image(60, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.palette.setColor(QPalette::Base, Qt::white);
    heads.view()->itemDelegate()->paint(&painter, option, heads.model()->index(6, 0)); // filled square
    painter.end();
    EXPECT_TRUE(ColourNear(image, { 30, 10 }, QColor(0, 255, 0), 8));
    // The outline, half a pixel either side of the box's top edge, is the head colour.
    const QColor edge = image.pixelColor(30, 1);
    EXPECT_GT(edge.blue(), 100) << edge.name().toStdString();
    EXPECT_LT(edge.red(), 20) << edge.name().toStdString();
    EXPECT_TRUE(ColourNear(image, { 5, 10 }, Qt::white, 0));
}

} // namespace
