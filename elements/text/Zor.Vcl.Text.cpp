/*
 * Builds the three text elements and provides shared screen helpers for fonts, decoration lines,
 * the caret, the in-place edit test and the start of a framed box, along with the single-line
 * text's measuring, drawing and printing. CalcValues measures the shown text and stores its
 * metrics and scaled width, which TextBox turns into the frame. Draw measures again, frames the
 * text, draws it under the turn, clips it to its width limit in the editor and adds the caret
 * while editing. Print measures the printed value instead and hands it to the printer at the
 * turned frame's origin.
 */
#include "Zor.Vcl.Text.h"

#include "drawing/Zor.TextLayout.h"
#include "drawing/Zor.Vcl.Shared.Screen.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Utils.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using zor::TA_LEFT;
using zor::TA_TOP;
using zor::TBrushStyle;
using zor::TSkCanvas;
using zor::TSkFont;
using zor::TSkPaint;
using zor::TSkPaintStyle;

// The factory's texts are never sheet copies. Their defaults are the model's own, which the
// binary reader overwrites with every value of the record.

TZORText::TZORText(TZORBaseLabel* aOwner)
    : TZORText(aOwner, false)
{
}

TZORText::TZORText(TZORBaseLabel* aOwner, TZORLayer* aLayer)
    : TZORBaseText(aOwner, aLayer, false)
{
}

TZORParagraph::TZORParagraph(TZORBaseLabel* aOwner)
    : TZORParagraph(aOwner, false)
{
}

TZORParagraph::TZORParagraph(TZORBaseLabel* aOwner, TZORLayer* aLayer)
    : TZORBasePara(aOwner, aLayer, false)
{
}

TZORRichText::TZORRichText(TZORBaseLabel* aOwner)
    : TZORRichText(aOwner, false)
{
}

TZORRichText::TZORRichText(TZORBaseLabel* aOwner, TZORLayer* aLayer)
    : TZORBaseRichText(aOwner, aLayer, false)
{
}

namespace zor {

namespace {

// Underline and strikeout, as shares of the font's cell below and of its ascent above the
// baseline.
constexpr double UnderlineShare = 0.1;
// The strikeout lies half the ascent above the baseline.
constexpr double StrikeoutShare = 0.5;
constexpr TAlphaColor CaretColor { 0xFFFF0000 };

} // namespace

TZORFontMetrics FontMetricsOf(const QString& family, int32_t height, bool bold, bool italic)
{
    TZORFontMetrics m;
    // FontSettings fills all five metric fields through its out-parameters.
    TZORCalc::FontSettings(family, height, bold, italic, m.Ascent, m.Descent, m.Third, m.Height, m.Ratio);
    return m;
}

int32_t MetricWidth(const QString& text, const TRichTextFormat& format)
{
    FontMetricsOf(format.FontName, format.FontHeight, format.Bold, format.Italic);
    return TZORCalc::CalcTxtSize(text).width();
}

std::optional<QRectF> BeginScreenBox(TZORElementPainter& P, const TZORBasePara& item)
{
    const TZORDraw& D = P.Context();
    // Without a canvas or paint, nothing is framed and nullopt tells the caller to stop.
    if (!D.kC || !D.kP)
        return std::nullopt;
    const QRectF box = P.Box(item.GetPoint(1), item.GetPoint(2)).normalized();
    // The frame and data marker are drawn before callers check the text, so an empty element still
    // shows its frame.
    P.Frame(box, TZORFrameLook::Of(item, item.GetRadio()), ParagraphFrame);
    P.DataMarker(item, P.At(item.GetPoint(1)));
    return box;
}

bool EditsInPlace(const TZORDraw& D, const TZORBaseItem& item, std::initializer_list<int32_t> actions)
{
    // This is true only when the current tool is one of actions, the item is selected and it has
    // an editable owner; short-circuiting tests for the owner before GetOwner() is dereferenced.
    return std::find(actions.begin(), actions.end(), D.aAction) != actions.end()
        && item.GetItemState() == TZORItemState::Selected && item.GetOwner()
        && item.GetOwner()->GetEditable();
}

bool EditsTextInPlace(const TZORDraw& D, const TZORBaseItem& item)
{
    // The tools that edit a text in place.
    return EditsInPlace(D, item, { 15, 16 });
}

TSkFont ScreenFont(const TZORDraw& D, const QString& family, bool bold, bool italic, double heightMM,
    double ratio, double scaleX)
{
    // The pixel size is heightMM × fPixMM × ratio: 3 mm at 10 px/mm with ratio 1 gives 30.
    return TSkFont(family, GetFontStyle(bold, italic), heightMM * D.fPixMM * ratio, scaleX);
}

void DecorationLine(TZORDraw& D, double x0, double x1, double y, TAlphaColor color, bool antiAlias)
{
    TSkPaint& paint = *D.kP;
    paint.SetColor(color);
    // Butt caps make the line end exactly at x0 and x1.
    paint.SetStrokeCap(TSkStrokeCap::Butt);
    paint.SetStrokeWidth(1.0);
    paint.SetPathEffect({});
    paint.SetStyle(TSkPaintStyle::Stroke);
    paint.SetAntiAlias(antiAlias);
    D.kC->DrawLine(x0, y, x1, y, paint);
}

void DrawCaretLine(TZORDraw& D, double x, double top, double height)
{
    TSkPaint& paint = *D.kP;
    paint.SetColor(CaretColor);
    paint.SetPathEffect({});
    paint.SetStyle(TSkPaintStyle::Stroke);
    paint.SetStrokeWidth(1.0);
    // The caret is drawn without anti-aliasing, so it stays a single sharp pixel wide.
    paint.SetAntiAlias(false);
    D.kC->DrawLine(x, top, x, top + height, paint);
}

double UnderlineOffset(const TSkFont::TMetrics& m)
{
    // With ascent -8 and descent 2, the underline falls (8+2)×0.1 = 1 pixel below the baseline.
    return (std::abs(m.Ascent) + std::abs(m.Descent)) * UnderlineShare;
}

double StrikeoutOffset(const TSkFont::TMetrics& m)
{
    // A negative result is above the baseline: ascent -8 puts the strikeout at -4.
    return -std::abs(m.Ascent) * StrikeoutShare;
}

} // namespace zor

// --- Text ---

namespace {

// The device rectangle of a model rectangle.
QRectF DeviceBox(const zor::TZORElementPainter& P, const TZORRect& r)
{
    // normalized gives a positive width and height whichever order the corners come in.
    return QRectF(P.AtWhole(TZORPto { r.Left, r.Top }), P.AtWhole(TZORPto { r.Right, r.Bottom }))
        .normalized();
}

} // namespace

TZORText::TMeasured TZORText::Measure(const QString& text) const
{
    TMeasured m { zor::MeasureFontOf(*this), 0 };
    const int64_t width = TZORCalc::CalcTxtSize(text).width();
    // A scale of 1 skips the rounding; a width of 200 at scale 1.5 becomes 300.
    m.Width = static_cast<int32_t>(GetScale() == 1.0f ? width : zor::Round(double(width) * GetScale()));
    return m;
}

void TZORText::CalcValues(int16_t aFlag)
{
    TZORBaseText::CalcValues(aFlag);
    // The screen uses the shown text, while Print measures the printed value.
    const TMeasured m = Measure(GetShownText());
    SetMetrics(m.Metrics);
    SetTextWidth(m.Width);
    UpdateBounds();
}

void TZORText::Draw(TZORBaseDraw& base) const
{
    zor::TZORElementPainter P(base, zor::TZORTarget::Screen);
    TZORDraw& D = P.Context();
    if (!D.kC || !D.kP)
        return;
    // The shown text may have changed since the last layout (typing in place): measure it now.
    const TMeasured measured = Measure(GetShownText());
    const double ratio = measured.Metrics.Ratio;
    const bool editing = zor::EditsTextInPlace(D, *this);
    // The frame comes from the width just measured, so it follows text typed since the last
    // CalcValues.
    const QRectF frame = DeviceBox(P, TextBox(measured.Width));
    P.Frame(frame, zor::TZORFrameLook::Of(*this, GetRadio()), zor::TextFrame);
    // While the text is edited in place, its data marker is left out.
    if (!editing)
        P.DataMarker(*this, P.At(GetPoint(1)));
    const zor::TZORTurn turn = zor::PaddedTurn(P, frame, *this);
    const TSkFont font
        = zor::ScreenFont(D, GetFontName(), GetBold(), GetItalic(), GetFontHeight(), ratio, GetScale());
    const TSkFont::TMetrics m = font.GetMetrics();
    const double a = std::abs(m.Ascent), d = std::abs(m.Descent);
    const double w = font.MeasureText(GetShownText());
    TSkCanvas& canvas = *D.kC;
    canvas.Save();
    canvas.Translate(turn.Origin.x(), turn.Origin.y());
    canvas.Rotate(turn.Degrees());
    const double limit = P.MMAlong(turn, GetWidthLimit());
    // The clip applies only when not editing, inside the editor, and with a positive limit
    // narrower than the text.
    if (!editing && P.InEditor() && limit > 0.0 && limit < w) {
        // The editor shows how much of a text fits its width limit, underline included; paper
        // prints it whole.
        const double left
            = zor::ByAlign(GetHorzAlign(), 0.0, (w - limit) / 2.0, w - limit, (w - limit) / 2.0);
        // The clip reaches far above and below the glyph cell, so it only cuts the text sideways.
        canvas.Painter().setClipRect(QRectF(left, -2.0 * a, limit, 4.0 * a + d), Qt::IntersectClip);
    }
    // Underlined text is drawn without anti-aliasing, its line with it.
    const bool smooth = !GetUnderline();
    if (GetUnderline())
        zor::DecorationLine(D, 0.0, w, a + d - std::abs(m.UnderlinePosition), GetFontColor(), false);
    TSkPaint& paint = *D.kP;
    paint.SetPathEffect({});
    paint.SetStyle(TSkPaintStyle::Fill);
    paint.SetAntiAlias(smooth);
    paint.SetColor(GetFontColor());
    // The turned origin is the text's top-left corner, so the baseline sits at y = a.
    canvas.DrawSimpleText(GetShownText(), 0.0, a, font, paint);
    if (editing && D.aFocused)
        DrawCaret(D, font, a, d);
    canvas.Restore();
}

void TZORText::DrawCaret(TZORDraw& D, const TSkFont& font, double ascent, double descent) const
{
    // The editor's caret may outrun its text (a deletion it has not caught up with): it stands
    // at the end then.
    const int32_t pos = std::clamp<int32_t>(D.aPos, 0, static_cast<int32_t>(D.aTxt.size()));
    // The caret's x and its height, made of the rounded ascent and descent, fall on whole pixels.
    const int64_t x = pos > 0 ? zor::Round(font.MeasureText(D.aTxt.left(pos))) : 0;
    zor::DrawCaretLine(D, double(x), 0.0, double(zor::Round(ascent) + zor::Round(descent)));
}

void TZORText::Print(TZORBaseDraw& base) const
{
    zor::TZORElementPainter P(base, zor::TZORTarget::Print);
    if (!P.Canvas())
        return;
    const QString value = zor::PrintedValue(*this, GetText(), base);
    const TMeasured measured = Measure(value);
    const QRectF frame = DeviceBox(P, TextBox(measured.Width));
    P.Frame(frame, zor::TZORFrameLook::Of(*this, GetRadio()), zor::TextFrame);
    const zor::TZORTurn turn = zor::PaddedTurn(P, frame, *this);
    const double ratio = measured.Metrics.Ratio;
    // The printer font height follows ScreenFont's formula: font height × pixels per mm × ratio.
    P.SetPrinterFont(GetFontName(), GetFontHeight() * double(P.Context().fPixMM) * ratio,
        { GetBold(), GetItalic(), GetUnderline(), false }, GetFontColor());
    P.Canvas()->Brush.Style = TBrushStyle::Clear;
    P.Canvas()->SetTextAlign(TA_LEFT | TA_TOP);
    // The scale passed here is the same one Measure applied to the frame's width.
    P.PrintText(turn, 0.0, 0.0, value, GetScale());
}
