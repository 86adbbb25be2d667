/*
 * Runs each drawing layer into a white ARGB32 QImage through a QPainter and checks the resulting
 * pixels with the ink helpers. There are three layers: TSkCanvas with TSkPaint, TGPGraphics with
 * pens, brushes and paths, and TCanvas with its Font and Brush properties. Render creates a fresh
 * image per drawing, and Stroke builds the black stroke paint shared by the TSkCanvas cases. The
 * tests pin down conventions that can differ between layers: arc direction, pen alignment, fill
 * modes, figure joining, hairlines, dash units, rotation direction and text placement.
 */
#include "DrawTargets.h"
#include "drawing/Zor.Canvas.h"
#include "drawing/Zor.GdiPlus.h"
#include "drawing/Zor.Paint.h"
#include "kit/Pixels.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

using zor::MakeColor;
using zor::TA_LEFT;
using zor::TA_TOP;
using zor::TAlphaColor;
using zor::TBrushStyle;
using zor::TCanvas;
using zor::TColor;
using zor::TDashStyle;
using zor::TFillMode;
using zor::TGPColor;
using zor::TGPGraphics;
using zor::TGPGraphicsPath;
using zor::TGPPen;
using zor::TGPSolidBrush;
using zor::TLineCap;
using zor::TPenAlignment;
using zor::TSkCanvas;
using zor::TSkFont;
using zor::TSkFontStyle;
using zor::TSkPaint;
using zor::TSkPaintStyle;
using zor::TSkPathEffect;

namespace {

using zor::test::Black;
using zor::test::ColourNear;
using zor::test::GPBlack;
using zor::test::InkBounds;
using zor::test::InkCount;

// The draw callback paints on a fresh white image; painter.end() flushes the painting before the
// image is returned, so callers see every pixel.
QImage Render(int w, int h, const std::function<void(QPainter&)>& draw)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    painter.end();
    return image;
}

// A black stroke of the given width; a width of 0 is the hairline case checked further down.
TSkPaint Stroke(double width)
{
    TSkPaint paint;
    paint.SetColor(Black);
    paint.SetStyle(TSkPaintStyle::Stroke);
    paint.SetStrokeWidth(width);
    return paint;
}

// Arcs count degrees clockwise from the positive x axis with y pointing down, on both layers.
TEST(PaintLayers, ArcsTurnClockwiseOnScreenAndOnPaper)
{
    // The oval is centred at (50, 50) with radius 40, so the arc from 0 to 90 degrees passes near
    // (78, 78), inside the lower-right probe box 72..86.
    const QRectF oval(10, 10, 80, 80);
    const QImage screen
        = Render(100, 100, [&](QPainter& p) { TSkCanvas(p).DrawArc(oval, 0, 90, false, Stroke(3)); });
    const QImage paper = Render(100, 100, [&](QPainter& p) {
        TGPGraphics(p).DrawArc(TGPPen(GPBlack, 3), oval.x(), oval.y(), oval.width(), oval.height(), 0, 90);
    });
    const QImage pie = Render(100, 100, [&](QPainter& p) {
        TGPGraphics(p).FillPie(
            TGPSolidBrush(GPBlack), oval.x(), oval.y(), oval.width(), oval.height(), 0, 90);
    });
    for (const QImage* image : { &screen, &paper }) {
        EXPECT_GT(InkCount(*image, {}, QRect(72, 72, 14, 14)), 0); // lower right on the page
        EXPECT_EQ(InkCount(*image, {}, QRect(72, 14, 14, 14)), 0); // upper right
    }
    // The pie fills the quadrant between 0 and 90 degrees, so (65, 65) below-right of the centre
    // is black and (65, 35) above it stays white.
    EXPECT_TRUE(ColourNear(pie, { 65, 65 }, Qt::black));
    EXPECT_TRUE(ColourNear(pie, { 65, 35 }, Qt::white));
}

TEST(PaintLayers, AnInsetPenKeepsClosedShapesInsideTheirBox)
{
    const auto draw = [](TPenAlignment alignment, bool ellipse) {
        return Render(100, 100, [&](QPainter& p) {
            TGPPen pen(GPBlack, 10);
            pen.SetAlignment(alignment);
            TGPGraphics g(p);
            if (ellipse)
                g.DrawEllipse(pen, 20, 20, 60, 60);
            else
                g.DrawRectangle(pen, 20, 20, 60, 60);
        });
    };
    // A 10-wide pen inset on the 60-box stays within 20..80, while a centred pen reaches 5 past
    // each edge: 15..85, which is 70 wide.
    EXPECT_EQ(InkBounds(draw(TPenAlignment::Inset, false)), QRect(20, 20, 60, 60));
    EXPECT_EQ(InkBounds(draw(TPenAlignment::Center, false)), QRect(15, 15, 70, 70));
    // The same rule for ellipses: only the inset outline fits inside the box.
    EXPECT_TRUE(QRect(20, 20, 60, 60).contains(InkBounds(draw(TPenAlignment::Inset, true))));
    EXPECT_FALSE(QRect(20, 20, 60, 60).contains(InkBounds(draw(TPenAlignment::Center, true))));
}

TEST(PaintLayers, AlternateFillLeavesNestedFiguresOpen)
{
    const auto fill = [](TFillMode mode) {
        return Render(100, 100, [&](QPainter& p) {
            // The outer square spans 10..90 and the inner one 30..70; in Alternate mode the inner
            // square is a hole, while in Winding mode it is filled.
            TGPGraphicsPath path(mode);
            path.AddRectangle(QRectF(10, 10, 80, 80));
            path.AddRectangle(QRectF(30, 30, 40, 40));
            TGPGraphics(p).FillPath(TGPSolidBrush(GPBlack), path);
        });
    };
    const QImage alternate = fill(TFillMode::Alternate);
    EXPECT_TRUE(ColourNear(alternate, { 20, 20 }, Qt::black));
    EXPECT_TRUE(ColourNear(alternate, { 50, 50 }, Qt::white));
    EXPECT_TRUE(ColourNear(fill(TFillMode::Winding), { 50, 50 }, Qt::black));
    // A path built without a mode defaults to Alternate.
    EXPECT_EQ(TGPGraphicsPath().GetFillMode(), TFillMode::Alternate);
}

TEST(PaintLayers, FiguresOfAPathJoinUntilTheyAreClosed)
{
    TGPGraphicsPath path;
    path.AddLine(10, 10, 90, 10);
    // Because the figure joins, the path runs (10,10)→(90,10)→(90,90)→(10,90), and CloseFigure
    // returns it to (10,10), enclosing the square whose centre must fill.
    path.AddLine(90, 90, 10, 90); // joined to the end of the first line
    path.CloseFigure();
    const QImage image
        = Render(100, 100, [&](QPainter& p) { TGPGraphics(p).FillPath(TGPSolidBrush(GPBlack), path); });
    EXPECT_TRUE(ColourNear(image, { 50, 50 }, Qt::black));
}

TEST(PaintLayers, AHairlineIsOneDevicePixelWhateverTheTransform)
{
    const QImage image = Render(100, 100, [](QPainter& p) {
        TSkCanvas canvas(p);
        // Scaled by 4, the line runs from x 8 to 88 (80 pixels) at y 40.4; width 0 must still
        // cover a single device row. The width check allows 79 for an edge pixel.
        canvas.Scale(4, 4);
        canvas.DrawLine(2, 10.1, 22, 10.1, Stroke(0));
    });
    EXPECT_EQ(InkBounds(image).height(), 1);
    EXPECT_GE(InkBounds(image).width(), 79);
}

TEST(PaintLayers, DashesAreAbsoluteLengthsFromTheirPhase)
{
    // Draws a 200-pixel line along row 10 with a dash effect; intervals are moved into MakeDash.
    const auto dashed = [](std::vector<double> intervals, double phase, double width) {
        return Render(200, 20, [&](QPainter& p) {
            TSkPaint paint = Stroke(width);
            paint.SetPathEffect(TSkPathEffect::MakeDash(std::move(intervals), phase));
            TSkCanvas(p).DrawLine(0, 10, 200, 10, paint);
        });
    };
    // Lengths do not depend on the stroke width, unlike a Qt dash pattern.
    for (double width : { 0.5, 1.0, 4.0 }) {
        // With a 10-on/10-off pattern, the first run on the row must be ink of length 10, followed
        // by a gap of 10, for every stroke width.
        const auto runs = zor::test::RowRuns(dashed({ 10, 10 }, 0, width), 10);
        ASSERT_GE(runs.size(), 3u) << width;
        EXPECT_TRUE(runs[0].ink);
        EXPECT_EQ(runs[0].length, 10) << width;
        EXPECT_EQ(runs[1].length, 10) << width;
    }
    // A phase of 5 starts halfway through the first dash, leaving 5 pixels of ink.
    const auto shifted = zor::test::RowRuns(dashed({ 10, 10 }, 5, 2), 10);
    EXPECT_EQ(shifted[0].length, 5);
    // Patterns that cannot dash leave the line solid.
    for (const std::vector<double>& bad : { std::vector<double> { 0, 0 }, { 10 }, { 10, -5 }, {} })
        EXPECT_EQ(zor::test::InkLengths(zor::test::RowRuns(dashed(bad, 0, 2), 10)).size(), 1u);
}

TEST(PaintLayers, PrintDashesArePenWidthsWithFlatEnds)
{
    // Dashes scale with the pen width: with a width of 4, the pattern {3, 2} gives 12 pixels of
    // ink and 8 of gap. The round start cap must not lengthen the first dash.
    const QImage image = Render(300, 20, [](QPainter& p) {
        TGPPen pen(GPBlack, 4);
        pen.SetStartCap(TLineCap::Round);
        pen.SetDashPattern({ 3, 2 });
        TGPGraphics(p).DrawLine(pen, 0, 10, 300, 10);
    });
    const auto runs = zor::test::RowRuns(image, 10);
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].length, 12);
    EXPECT_EQ(runs[1].length, 8);
    // A pen without a dash pattern yields no device dashes. DashDot at width 2 gives {6, 2, 2, 2},
    // that is 3, 1, 1, 1 pen widths.
    EXPECT_EQ(TGPPen(GPBlack, 2).DeviceDashes(), std::vector<double> {});
    TGPPen dot(GPBlack, 2);
    dot.SetDashStyle(TDashStyle::DashDot);
    EXPECT_EQ(dot.DeviceDashes(), (std::vector<double> { 6, 2, 2, 2 }));
}

TEST(PaintLayers, TransformsTurnClockwiseOnThePage)
{
    const QImage paper = Render(100, 100, [](QPainter& p) {
        TGPGraphics g(p);
        // Translating to the centre and rotating by 90 sends the +x line downward into the box x
        // 45..55, y 60..90 and not to the right.
        g.TranslateTransform(50, 50);
        g.RotateTransform(90);
        g.DrawLine(TGPPen(GPBlack, 3), 0, 0, 40, 0);
        // After ResetTransform, the second line is drawn at the page origin, so it lands in the
        // top-left box.
        g.ResetTransform();
        g.DrawLine(TGPPen(GPBlack, 3), 0, 5, 10, 5);
    });
    EXPECT_GT(InkCount(paper, {}, QRect(45, 60, 10, 30)), 0);
    EXPECT_EQ(InkCount(paper, {}, QRect(60, 45, 30, 10)), 0);
    EXPECT_GT(InkCount(paper, {}, QRect(0, 0, 12, 10)), 0);
    const QImage screen = Render(100, 100, [](QPainter& p) {
        TSkCanvas c(p);
        // Save and Restore bracket the transform; the rotated line must land below the centre as
        // on the paper layer.
        c.Save();
        c.Translate(50, 50);
        c.Rotate(90);
        c.DrawLine(0, 0, 40, 0, Stroke(3));
        c.Restore();
    });
    EXPECT_GT(InkCount(screen, {}, QRect(45, 60, 10, 30)), 0);
}

// Text drawn in one piece lands where the measured advances of its parts put them: what is
// measured is what is drawn, at whole and fractional sizes alike.
TEST(PaintLayers, ScreenTextIsDrawnWhereItIsMeasured)
{
    // Both a whole and a fractional size are checked, so rounding of either advances or glyph
    // positions would show.
    for (double size : { 24.0, 33.3 }) {
        const TSkFont font(QStringLiteral("Arial"), TSkFontStyle::Normal, size);
        TSkPaint paint;
        paint.SetColor(Black);
        const QString word = QStringLiteral("HAVWij");
        const QImage whole
            = Render(400, 60, [&](QPainter& p) { TSkCanvas(p).DrawSimpleText(word, 10, 40, font, paint); });
        const QImage pieces = Render(400, 60, [&](QPainter& p) {
            double x = 10;
            for (const QChar c : word) {
                TSkCanvas(p).DrawSimpleText(QString(c), x, 40, font, paint);
                // Each character is placed at the sum of the measured widths of the preceding
                // ones; an intersection-over-union above 0.95 means the whole word drew at the
                // same places.
                x += font.MeasureText(QString(c));
            }
        });
        EXPECT_GT(zor::test::InkIoU(whole, pieces), 0.95) << size;
        // Measured width scales linearly with size: ten times the width at a tenth of the size
        // must match within 1e-9.
        EXPECT_NEAR(font.MeasureText(word),
            10 * TSkFont(QStringLiteral("Arial"), TSkFontStyle::Normal, size / 10).MeasureText(word), 1e-9);
        // Ascent is negative (above the baseline) and descent positive.
        EXPECT_LT(font.GetMetrics().Ascent, 0.0);
        EXPECT_GT(font.GetMetrics().Descent, 0.0);
    }
}

TEST(PaintLayers, CanvasTextFollowsHeightAlignmentAndEscapement)
{
    const QImage image = Render(300, 300, [](QPainter& p) {
        TCanvas canvas(p);
        canvas.Font.Height = -40;
        canvas.Brush.Style = TBrushStyle::Clear;
        canvas.Font.Escapement = 900; // a quarter turn counter-clockwise: the text runs upward
        canvas.TextOut(150, 250, QStringLiteral("Upward"));
    });
    const QRect ink = InkBounds(image);
    // Text turned upward is more than twice as tall as it is wide, and its ink ends close to the
    // origin's y of 250.
    EXPECT_GT(ink.height(), 2 * ink.width());
    EXPECT_LE(ink.bottom(), 252);
    EXPECT_GE(ink.left(), 148); // the cell lies to the right of a left-top point turned upward

    // The painter has no device: TCanvas here only measures and draws nothing.
    QPainter idle;
    TCanvas measure(idle);
    measure.Font.Height = -100;
    const int wide = measure.TextWidth(QStringLiteral("Hello world"));
    measure.Font.Height = -10;
    // Width follows the height linearly, within one pixel of a tenth.
    EXPECT_NEAR(measure.TextWidth(QStringLiteral("Hello world")), wide / 10.0, 1.0);
    // A positive height is the cell: ascent plus descent.
    measure.Font.Height = 50;
    EXPECT_NEAR(measure.Ascent() + measure.Descent(), 50, 1);
}

TEST(PaintLayers, ASolidBrushFillsTheTextCell)
{
    const auto draw = [](TBrushStyle style) {
        return Render(200, 60, [&](QPainter& p) {
            TCanvas canvas(p);
            canvas.Font.Height = -30;
            // The solid-brush case must paint (11, 11) red while the clear-brush case leaves it
            // white.
            canvas.Brush.Color = TColor { 0x000000FF };
            canvas.Brush.Style = style;
            // Left-top alignment puts the cell's corner at (10, 10), so (11, 11) lies inside the
            // cell but outside any glyph: only the brush colours it.
            canvas.SetTextAlign(TA_LEFT | TA_TOP);
            canvas.TextOut(10, 10, QStringLiteral("ab"));
        });
    };
    EXPECT_TRUE(ColourNear(draw(TBrushStyle::Solid), { 11, 11 }, Qt::red));
    EXPECT_TRUE(ColourNear(draw(TBrushStyle::Clear), { 11, 11 }, Qt::white));
}

} // namespace
