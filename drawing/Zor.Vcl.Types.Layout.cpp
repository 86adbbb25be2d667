/*
 * Lays out wrapped text as line starts, character counts and offsets for three callers. CalcTxtPts
 * measures a metric-screen text in 0.01 mm with a scaled typeface and lays it out with
 * zor::LayoutPlainTxt. CalcTxtPoints lays out screen text in pixels with a TSkFont and stores the
 * offsets in micrometres. PrintTxtPoints lays out printer text measured by the canvas and keeps
 * the offsets in pixels. The two pixel layouts build their rules with PixelRules, wrap with
 * zor::WrapText, and then apply vertical alignment themselves. Both return the box height, or the
 * text's own height where the box has none.
 */
#include "Zor.Fonts.h"
#include "Zor.TextLayout.h"
#include "Zor.Vcl.Types.h"
#include "rtl/Zor.Utils.h"

#include <cmath>
#include <functional>

namespace {

// Pixels to micrometres keeping the sign; 0 at a resolution of 0.
int64_t ToBase(double px, int32_t dpi)
{
    // zor::Round keeps the sign, so an offset left of or above the box stays negative.
    return dpi > 0 ? zor::Round(px * zor::MicrometresPerInch / dpi) : 0;
}

// Lines that break at the full width W, the left-aligned starting at shift and the right-aligned
// ending at W + shift: the box's own margin lies outside W.
zor::TWrapRules<double> PixelRules(double W, double H, double lh, double shift, TZORHorzAlign hAlign,
    bool halveToInteger, std::function<double(QStringView)> width)
{
    zor::TWrapRules<double> rules;
    rules.Width = std::move(width);
    // Every line may use the full width, whatever its position.
    rules.Usable = [W](double) { return W; };
    rules.X = [=](double w, double) {
        // Halving to an integer truncates the centre offset: W 101 and w 50 give 25 rather than
        // 25.5.
        const double centre = halveToInteger ? std::trunc((W - w) / 2.0) : (W - w) / 2.0;
        return zor::ByAlign(hAlign, shift, centre, W - w + shift, 0.0);
    };
    rules.Lh = lh;
    rules.BoxH = rules.NextH = H;
    return rules;
}

} // namespace

int zor::CalcTxtPts(const QString& text, const QString& fontName, TZORDraw*, TxtLines& lines, int W, int H,
    int marginX, int marginY, int height, TZORHorzAlign hAlign, TZORVertAlign vAlign, bool bold, bool italic,
    int& ascent, int& descent, int& underline)
{
    // The height is a character height in 0.01 mm, as the metric screen at 96 dpi takes it.
    const zor::TScaledFont face(fontName, bold, italic);
    // The clamped height serves directly as the em size, so a negative height lays out with
    // zero-sized glyphs.
    const double em = std::max(height, 0);
    ascent = static_cast<int>(zor::Round(face.Ascent() * em));
    descent = static_cast<int>(zor::Round(face.Descent() * em));
    underline = 0;
    // The internal leading is the amount by which ascent plus descent exceeds the em: ascent 320
    // plus descent 80 at em 350 gives 50.
    const int64_t internalLeading = ascent + descent - zor::Round(em);
    // The line height is the cell height plus that internal leading again, plus the face's own
    // leading scaled to the em.
    const int64_t lh = ascent + descent + internalLeading + zor::Round(face.Leading() * em);
    return zor::LayoutPlainTxt(text, lines, W, H, marginX, marginY, hAlign, vAlign, lh, 0, 0,
        [&](QStringView s) { return zor::Round(face.Advance(s) * em); });
}

float zor::CalcTxtPoints(const QString& text, const TZORDraw& D, const TSkFont& font, TxtLines& lines,
    float W, float H, float marginX, float marginY, float lh, TZORHorzAlign hAlign, TZORVertAlign vAlign)
{
    lines.clear();
    // Empty text leaves the lines empty and reports a height of 0.
    if (text.isEmpty())
        return 0.0f;
    zor::TWrapRules<double> rules
        = PixelRules(W, H, lh, marginX, hAlign, false, [&](QStringView s) { return font.MeasureText(s); });
    rules.MarginY = marginY;
    zor::TWrapResult<double> r = zor::WrapText<double>(text, rules);
    // The wrapped offsets are moved down by the top margin before any vertical alignment is
    // applied.
    for (auto& line : r.Lines)
        line.Y += marginY;
    const double n = static_cast<double>(r.Lines.size());
    // Lines are moved only when wrapping succeeded, the box has a height, there are lines and
    // nothing overflowed; otherwise they stay top-aligned.
    if (!r.Failed && H > 0.0f && n > 0 && !r.Overflow) {
        // Centring moves every line by half the space below the last line: H 100, r.Y 40 and lh 20
        // move each line by 20.
        if (vAlign == TZORVertAlign::Center && r.Y + lh < H)
            for (auto& line : r.Lines)
                line.Y += (H - r.Y - lh) / 2.0;
        else if (vAlign == TZORVertAlign::Bottom)
            for (size_t k = 0; k < r.Lines.size(); ++k)
                r.Lines[k].Y = H - lh - (n - 1.0 - double(k)) * lh;
    }
    for (const auto& line : r.Lines)
        lines.push_back({ line.Start, line.Count, ToBase(line.X, D.fDPIX), ToBase(line.Y, D.fDPIY) });
    if (r.Failed)
        return 0.0f;
    // The lines are kept even on failure, but the height reported is 0; otherwise it is H, or the
    // bottom of the last line when H is 0.
    return H != 0.0f ? H : static_cast<float>(r.Y + lh);
}

int zor::PrintTxtPoints(const QString& text, const TZORDraw& D, TxtLines& lines, int W, int H, float lh,
    TZORHorzAlign hAlign, TZORVertAlign vAlign, bool grow, bool shrink)
{
    lines.clear();
    if (text.isEmpty() || !D.aC)
        return 0;
    const TCanvas& canvas = *D.aC;
    // Growing, the lines run as in a box of no height.
    const int boxH = grow ? 0 : H;
    const zor::TWrapRules<double> rules = PixelRules(W, boxH, lh, 0.0, hAlign, true,
        [&](QStringView s) { return double(canvas.TextWidth(s.toString())); });
    zor::TWrapResult<double> r = zor::WrapText<double>(text, rules);
    const size_t n = r.Lines.size();
    // With H 100, three lines of 30 leave a rest of 10: centring places them at 5, 35 and 65, and
    // bottom alignment at 10, 40 and 70.
    const double rest = H - double(n) * lh;
    // Shrinking text skips vertical alignment, so its lines stay where the wrap put them.
    if (!shrink && !r.Failed && !r.Overflow && H > 0 && n > 0) {
        for (size_t k = 0; k < n; ++k) {
            if (vAlign == TZORVertAlign::Center && rest > 0.0)
                r.Lines[k].Y = std::trunc(rest / 2.0 + double(k) * lh);
            else if (vAlign == TZORVertAlign::Bottom)
                r.Lines[k].Y = std::max(0.0, H - double(n - k) * lh);
        }
    }
    for (const auto& line : r.Lines)
        lines.push_back({ line.Start, line.Count, zor::Round(line.X), zor::Round(line.Y) });
    if (r.Failed)
        return 0;
    // When growing, the height returned is that of the text itself, r.Y plus one line.
    return boxH != 0 ? H : static_cast<int>(zor::Round(r.Y + lh));
}
