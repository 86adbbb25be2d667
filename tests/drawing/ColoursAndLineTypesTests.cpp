/*
 * Tests the colour conversions and the line-type set-up, by drawing single lines on images and
 * measuring the pixels. The conversions turn a framework colour into ARGB, a GDI+-style colour or
 * back. A system colour comes from the application palette instead. AdjustLineType dashes the
 * screen paint. AdjustPrintLineType dashes the printer pen, and AdjustPrintRoundCap sets its caps.
 * The dash tests render one line per type on a 96 dpi screen image and a 300 dpi print image, then
 * compare the dashes and gaps along row 20 with the expected millimetres converted to pixels.
 */
#include "DrawTargets.h"
#include "drawing/Zor.Vcl.Types.h"
#include "kit/Pixels.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using zor::AdjustLineType;
using zor::AdjustPrintLineType;
using zor::AdjustPrintRoundCap;
using zor::AlphaColorToARGB;
using zor::AlphaColorToGPColor;
using zor::AlphaColorToRGB;
using zor::ColorToARGB;
using zor::GPColorToAlphaColor;
using zor::ISkCanvas;
using zor::MakeColor;
using zor::Ord;
using zor::TAlphaColor;
using zor::TCanvas;
using zor::TColor;
using zor::TDashStyle;
using zor::TGPGraphics;
using zor::TGPPen;
using zor::TGPSolidBrush;
using zor::TLineCap;
using zor::TSkCanvas;
using zor::TSkPaint;
using zor::TSkPaintStyle;
using zor::TSkPathEffect;
using zor::TSmoothingMode;

namespace {

using zor::test::Black;
using zor::test::GapLengths;
using zor::test::InkLengths;
using zor::test::RowRuns;

TEST(Colours, ConversionsFollowTheTable)
{
    // A TColor keeps red in its low byte, so 0x000000FF becomes ARGB 0xFFFF0000 with the default
    // alpha 0xFF.
    EXPECT_EQ(ColorToARGB(TColor { 0x000000FF }), TAlphaColor { 0xFFFF0000 });
    // The optional second argument replaces the alpha byte: 0x80 gives 0x80FF0000.
    EXPECT_EQ(ColorToARGB(TColor { 0x000000FF }, 0x80), TAlphaColor { 0x80FF0000 });
    EXPECT_EQ(ColorToARGB(TColor { 0x00FF8000 }), TAlphaColor { 0xFF0080FF });
    // An alpha of 0 is kept and not replaced by the default: 0x123456 becomes 0x00563412.
    EXPECT_EQ(ColorToARGB(TColor { 0x00123456 }, 0), TAlphaColor { 0x00563412 });
    // The alpha is dropped and the bytes swap back: 0x80FF8000 becomes 0x000080FF.
    EXPECT_EQ(AlphaColorToRGB(TAlphaColor { 0x80FF8000 }), TColor { 0x000080FF });
    EXPECT_EQ(AlphaColorToARGB(TAlphaColor { 0x12345678 }), TAlphaColor { 0x12345678 });
    EXPECT_EQ(AlphaColorToGPColor(TAlphaColor { 0x80FF8000 }), MakeColor(0x80, 0xFF, 0x80, 0x00));
    EXPECT_EQ(GPColorToAlphaColor(MakeColor(0x01, 0x02, 0x03, 0x04)), TAlphaColor { 0x01020304 });
    // The round trip through the GDI+-style colour must be lossless, including all-zero, all-ones
    // and a zero alpha.
    for (uint32_t v : { 0x00000000u, 0xFFFFFFFFu, 0x80FF0000u, 0x0000FF00u })
        EXPECT_EQ(GPColorToAlphaColor(AlphaColorToGPColor(TAlphaColor { v })), TAlphaColor { v });
}

// A red framework colour must reach every painter as red.
TEST(Colours, RedStaysRedOnEveryPainter)
{
    // Three 10-pixel squares side by side, one per painter (Skia-style canvas, GDI+-style
    // graphics, VCL-style canvas), each sampled at its centre.
    QImage image(30, 10, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    TSkCanvas sk(painter);
    TSkPaint paint;
    paint.SetColor(ColorToARGB(TColor { 0x000000FF }));
    sk.DrawRect(QRectF(0, 0, 10, 10), paint);
    TGPGraphics g(painter);
    g.FillRectangle(TGPSolidBrush(AlphaColorToGPColor(ColorToARGB(TColor { 0x000000FF }))), 10, 0, 10, 10);
    TCanvas canvas(painter);
    canvas.Brush.Color = TColor { 0x000000FF };
    canvas.FillRect(QRect(20, 0, 10, 10));
    painter.end();
    for (int x : { 5, 15, 25 })
        EXPECT_TRUE(zor::test::ColourNear(image, { x, 5 }, Qt::red)) << x;
}

// System colours (high byte set) come from the application palette, so a window background
// does not turn black.
TEST(Colours, SystemColoursComeFromThePalette)
{
    const QPalette saved = QGuiApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Active, QPalette::Base, QColor(0x12, 0x34, 0x56));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(0xAB, 0xCD, 0xEF));
    QGuiApplication::setPalette(palette);
    // A high byte of 0xFF marks a system colour. Index 5 is read from the Base role and index 0x0F
    // from the Button role.
    const TAlphaColor window = ColorToARGB(TColor { 0xFF000005 });
    const TAlphaColor buttonFace = ColorToARGB(TColor { 0xFF00000F }, 0x80);
    // The palette is restored before the asserts, so that a failure does not leak the test palette
    // into later tests.
    QGuiApplication::setPalette(saved);

    EXPECT_EQ(window, TAlphaColor { 0xFF123456 });
    EXPECT_EQ(buttonFace, TAlphaColor { 0x80ABCDEF });
    const QColor base = saved.color(QPalette::Active, QPalette::Base);
    // With the saved palette back, the same system colour follows the application's own Base
    // colour.
    EXPECT_EQ(ColorToARGB(TColor { 0xFF000005 }), TAlphaColor { base.rgba() });
    // Treating the value as plain BGR would give red 0x05, which is the black-looking result this
    // rules out.
    EXPECT_NE(ColorToARGB(TColor { 0xFF000005 }), TAlphaColor { 0xFF050000 });
}

// True when the runs follow the pattern (cyclically, from some offset) within a pixel.
::testing::AssertionResult FollowsPattern(const std::vector<int>& runs, const std::vector<double>& pattern)
{
    // With fewer runs than pattern entries, no full cycle can be checked.
    if (runs.size() < pattern.size())
        return ::testing::AssertionFailure() << "only " << runs.size() << " runs";
    // Each cyclic offset is tried, because the line's start cuts the pattern at an unknown phase.
    // Every run must then be within one pixel of its pattern entry.
    for (size_t offset = 0; offset < pattern.size(); ++offset) {
        bool all = true;
        for (size_t i = 0; i < runs.size() && all; ++i)
            all = std::abs(runs[i] - pattern[(i + offset) % pattern.size()]) <= 1.0;
        if (all)
            return ::testing::AssertionSuccess();
    }
    // The message lists the measured runs and the expected pattern, to ease diagnosis.
    auto failure = ::testing::AssertionFailure() << "runs";
    for (int r : runs)
        failure << ' ' << r;
    failure << " do not follow";
    for (double p : pattern)
        failure << ' ' << p;
    return failure;
}

struct TDashRuns {
    std::vector<int> Dashes; // without the first and the last, which the phase and the end cut
    std::vector<int> Gaps;
};

TDashRuns MeasureRow(const QImage& image, int y)
{
    const auto runs = RowRuns(image, y);
    std::vector<int> dashes = InkLengths(runs);
    // With fewer than two dashes nothing is dropped, so a solid line reports its single run.
    if (dashes.size() >= 2)
        dashes = std::vector<int>(dashes.begin() + 1, dashes.end() - 1);
    return { dashes, GapLengths(runs) };
}

// The dash and gap lengths of every dashed line type, in millimetres.
struct TDashCase {
    TZORineType Type;
    std::vector<double> Dashes, Gaps;
};

// The types are listed in the order of their ordinals, from Dot at 1 to DashDot at 11. DashDot
// alternates a 4 mm dash and a 1 mm dot, each followed by a 1 mm gap.
const TDashCase DashCases[] = {
    { TZORineType::Dot, { 0.5 }, { 0.5 } },
    { TZORineType::Dash1_1, { 1 }, { 1 } },
    { TZORineType::Dash2_1, { 2 }, { 1 } },
    { TZORineType::Dash1_2, { 1 }, { 2 } },
    { TZORineType::Dash2_2, { 2 }, { 2 } },
    { TZORineType::Dash3_1, { 3 }, { 1 } },
    { TZORineType::Dash3_3, { 3 }, { 3 } },
    { TZORineType::Dash4_1, { 4 }, { 1 } },
    { TZORineType::Dash4_2, { 4 }, { 2 } },
    { TZORineType::Dash4_4, { 4 }, { 4 } },
    { TZORineType::DashDot, { 4, 1 }, { 1, 1 } },
};

// Millimetres in device pixels at a resolution.
std::vector<double> AtDpi(const std::vector<double>& mm, double dpi)
{
    // For example, 4 mm at 96 dpi gives about 15.12 px, and at 300 dpi about 47.24 px.
    std::vector<double> pixels;
    for (double v : mm)
        pixels.push_back(v * dpi / 25.4);
    return pixels;
}

QImage Blank(int w, int h, int dpi)
{
    QImage image(w, h, QImage::Format_ARGB32);
    // Qt stores resolution per metre: 96 dpi becomes 96 / 0.0254, about 3780 dots per metre.
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    return image;
}

// The editor's stroke: paint colour, width, line type, one line.
QImage ScreenLine(TZORineType type, TZORItemState state, TZORDrawState target)
{
    // A line from x 5 to 895 leaves about 890 px, enough for many cycles of the longest pattern.
    QImage image = Blank(900, 40, 96);
    QPainter painter(&image);
    TZORDraw D;
    const ISkCanvas canvas = std::make_shared<TSkCanvas>(painter);
    // Only the export target is distinguished. Every other target value goes through the editor
    // set-up.
    if (target == TZORDrawState::Export)
        D.SetupExport(nullptr, canvas, 96, 1.0f, 1, false);
    else
        D.SetupEditor(canvas, 96, 1.0f, 1, false, false);
    D.kP->SetColor(Black);
    D.kP->SetStrokeWidth(2.0);
    // With anti-aliasing off, dash edges fall on whole pixels, so the run lengths can be measured
    // exactly.
    D.kP->SetAntiAlias(false);
    // AdjustLineType runs after colour and width are set, so it sees the final stroke.
    AdjustLineType(D, type, state);
    D.kC->DrawLine(5, 20, 895, 20, *D.kP);
    return image;
}

// The printer's stroke: line type, pen colour, pen width, one line.
QImage PrintedLine(TZORineType type)
{
    QImage image = Blank(2400, 40, 300);
    QPainter painter(&image);
    TCanvas canvas(painter);
    TGPGraphics g(painter);
    // The pen and brush start white, so the line only shows if the pen colour below takes effect.
    TGPPen pen(MakeColor(255, 255, 255, 255));
    TGPSolidBrush brush(MakeColor(255, 255, 255, 255));
    TZORDraw D;
    D.SetupPrint(
        &canvas, &g, &pen, &brush, 300, 300, image.width(), image.height(), 1, TZORUnits::Millimetre);
    // Smoothing is turned off after SetupPrint, which enables anti-aliasing on the graphics.
    g.SetSmoothingMode(TSmoothingMode::None);
    const float penWidth = 0.25f;
    // The print pattern is set while the pen is still white. The colour and width are set
    // afterwards, and only the dash pattern is checked later.
    AdjustPrintLineType(D, penWidth, type);
    pen.SetColor(AlphaColorToGPColor(Black));
    // The width 0.25 mm becomes device pixels: 0.25 × 300 / 25.4 ≈ 2.95 px.
    pen.SetWidth(static_cast<float>(D.DrawBasePtoX(penWidth)));
    g.DrawLine(pen, 10, 20, 2390, 20);
    return image;
}

TEST(LineTypes, EveryDashTypeHasTheSameLengthsOnScreenAndOnPaper)
{
    for (const TDashCase& c : DashCases) {
        const int t = zor::Ord(c.Type);
        // The ordinal also names any image saved on failure, for example screen-4.
        SCOPED_TRACE(t);

        const QImage screen = ScreenLine(c.Type, TZORItemState::Normal, TZORDrawState::Editor);
        zor::test::SaveOnFailure keepScreen(screen, QStringLiteral("screen-%1").arg(t));
        const TDashRuns onScreen = MeasureRow(screen, 20);
        EXPECT_TRUE(FollowsPattern(onScreen.Dashes, AtDpi(c.Dashes, 96))) << "screen dashes";
        EXPECT_TRUE(FollowsPattern(onScreen.Gaps, AtDpi(c.Gaps, 96))) << "screen gaps";

        const QImage paper = PrintedLine(c.Type);
        zor::test::SaveOnFailure keepPaper(paper, QStringLiteral("paper-%1").arg(t));
        const TDashRuns onPaper = MeasureRow(paper, 20);
        EXPECT_TRUE(FollowsPattern(onPaper.Dashes, AtDpi(c.Dashes, 300))) << "printed dashes";
        EXPECT_TRUE(FollowsPattern(onPaper.Gaps, AtDpi(c.Gaps, 300))) << "printed gaps";
    }
}

// In the editor, Selected and Marked items use fixed pixel patterns: 12 on, 6 off, or 4 on, 2 off.
// The export row and item state 3 instead draw Dash4_4 as 4 mm at 96 dpi, about 15.12 px.
TEST(LineTypes, SelectedAndMarkedItemsUseFixedPatternsInTheDesignViewOnly)
{
    const struct {
        TZORItemState state;
        TZORDrawState target;
        std::vector<double> dashes, gaps;
    } table[] = {
        { TZORItemState::Selected, TZORDrawState::Editor, { 12 }, { 6 } },
        { TZORItemState::Marked, TZORDrawState::Editor, { 4 }, { 2 } },
        // Elsewhere the line type (4, 4) applies whatever the item state.
        { TZORItemState::Selected, TZORDrawState::Export, { 4 * 96 / 25.4 }, { 4 * 96 / 25.4 } },
        // An item state without a pattern of its own draws its line type too.
        { TZORItemState { 3 }, TZORDrawState::Editor, { 4 * 96 / 25.4 }, { 4 * 96 / 25.4 } },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(::testing::Message()
            << "item state " << int(zor::Ord(row.state)) << ", target " << int(zor::Ord(row.target)));
        const TDashRuns runs = MeasureRow(ScreenLine(TZORineType::Dash4_4, row.state, row.target), 20);
        EXPECT_TRUE(FollowsPattern(runs.Dashes, row.dashes));
        EXPECT_TRUE(FollowsPattern(runs.Gaps, row.gaps));
    }
}

TEST(LineTypes, SolidAndUnknownTypesDrawOneUnbrokenLine)
{
    // Ordinal 0 is the solid type. 12 and 255 lie beyond the dash table, and each must yield
    // exactly one ink run.
    for (uint8_t t : { 0, 12, 255 }) {
        const auto runs
            = RowRuns(ScreenLine(TZORineType { t }, TZORItemState::Normal, TZORDrawState::Editor), 20);
        EXPECT_EQ(InkLengths(runs).size(), 1u) << int(t);
    }
}

TEST(LineTypes, AScreenDashNeverCarriesOverToTheNextElement)
{
    TZORDraw D;
    // A null canvas still creates the paint, so the path effect can be inspected without drawing.
    D.SetupEditor(nullptr, 96, 1.0f, 1, false, false);
    AdjustLineType(D, TZORineType::Dash2_1, TZORItemState::Selected);
    // The Selected pattern in the editor leaves a dash effect on the paint.
    ASSERT_TRUE(D.kP->GetPathEffect().Dashes());
    AdjustLineType(D, TZORineType { 200 }, TZORItemState::Normal);
    // An unknown type must clear that effect rather than inherit the previous element's dashes.
    EXPECT_FALSE(D.kP->GetPathEffect().Dashes());
    AdjustLineType(D, TZORineType::Dash2_1, TZORItemState { 3 });
    const TSkPathEffect& e = D.kP->GetPathEffect();
    ASSERT_EQ(e.Intervals().size(), 2u);
    // For Dash2_1 the intervals are w2 and w1, that is 2 mm and 1 mm in pixels (at 96 dpi, about
    // 7.56 and 3.78).
    EXPECT_FLOAT_EQ(e.Intervals()[0], D.w2);
    EXPECT_FLOAT_EQ(e.Intervals()[1], D.w1);
    EXPECT_EQ(e.Phase(), 1.0);
    EXPECT_EQ(D.kP->GetStyle(), TSkPaintStyle::Stroke);
}

// Print patterns are in pen widths. For example, Dash1_1 (type 2) at 0.5 mm gives 1 / 0.5 = 2 for
// both entries. DashDot (type 11) at 0.25 mm gives 16, 4, 4, 4. A zero or negative width falls
// back to Solid instead of dividing.
TEST(LineTypes, PrintPatternsAreInPenWidthsAndNeverDivideByZero)
{
    const struct {
        float width;
        uint8_t type;
        TDashStyle style;
        std::vector<float> pattern;
    } table[] = {
        { 0.5f, 2, TDashStyle::Custom, { 2, 2 } },
        { 0.25f, 11, TDashStyle::Custom, { 16, 4, 4, 4 } },
        { 2.0f, 1, TDashStyle::Custom, { 0.25f, 0.25f } },
        { 0.5f, 0, TDashStyle::Solid, {} },
        { 0.5f, 12, TDashStyle::Solid, {} },
        { 0.0f, 2, TDashStyle::Solid, {} },
        { -1.0f, 3, TDashStyle::Solid, {} },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(::testing::Message() << row.width << " mm, type " << int(row.type));
        TGPPen pen(MakeColor(255, 0, 0, 0));
        // The stale {9, 9} pattern proves that every row sets or clears the dash pattern itself.
        pen.SetDashPattern({ 9, 9 }); // whatever the previous element left
        TZORDraw D;
        D.aP = &pen;
        AdjustPrintLineType(D, row.width, TZORineType { row.type });
        EXPECT_EQ(pen.GetDashStyle(), row.style);
        if (row.style == TDashStyle::Custom) {
            EXPECT_EQ(pen.GetDashPattern(), row.pattern);
        }
    }
}

TEST(LineTypes, RoundCapsFollowTheSymbolConfiguration)
{
    TGPPen pen(MakeColor(255, 0, 0, 0));
    TZORDraw D;
    D.aP = &pen;
    D.aConf.RoundCap = true;
    // Both caps follow the flag in either direction. Setting false must undo an earlier Round.
    AdjustPrintRoundCap(D);
    EXPECT_EQ(pen.GetStartCap(), TLineCap::Round);
    EXPECT_EQ(pen.GetEndCap(), TLineCap::Round);
    D.aConf.RoundCap = false;
    AdjustPrintRoundCap(D);
    EXPECT_EQ(pen.GetStartCap(), TLineCap::Flat);
    EXPECT_EQ(pen.GetEndCap(), TLineCap::Flat);
}

TEST(LineTypes, ContextsWithoutTheirDrawingObjectsAreLeftAlone)
{
    TZORDraw D;
    // A default context has no paint, canvas or pen, and each call must return without effect.
    AdjustLineType(D, TZORineType::Dash1_1, TZORItemState::Normal);
    AdjustPrintLineType(D, 0.5f, TZORineType::Dash1_1);
    AdjustPrintRoundCap(D);
    EXPECT_FALSE(D.kP);
}

} // namespace
