/*
 * Paints a text's laid-out lines and its caret, on screen or on a printer. PaintLines chooses the
 * path: DrawLines draws on the screen canvas under the element's turn, and PrintLines sets one
 * printer font and passes each line to the painter's turned text output. Line positions are stored
 * in micrometres and become device pixels along and across the turn, and LineText cuts each line
 * out of the whole text. CaretOnLines finds the line that holds a caret position and the text
 * before it, which PaintLinesCaret measures to place the caret line.
 */
#include "Zor.Vcl.Text.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zor {

namespace {

void DrawLines(TZORElementPainter& P, const TZORTurn& turn, const QString& text, const TxtLines& lines,
    const TZORLinesFont& look)
{
    TZORDraw& D = P.Context();
    // The canvas and the paint must both be present, or nothing is drawn.
    if (!D.kC || !D.kP)
        return;
    const TSkFont font = ScreenFont(D, look.family, look.bold, look.italic, look.heightMM, look.ratio);
    const TSkFont::TMetrics m = font.GetMetrics();
    // Each line's y is its top, so the absolute ascent is added to it to get the baseline that
    // DrawSimpleText expects.
    const double ascent = std::abs(m.Ascent);
    TSkCanvas& canvas = *D.kC;
    // Save and Restore bracket the translate and rotate, so the turn does not carry into later
    // drawing.
    canvas.Save();
    canvas.Translate(turn.Origin.x(), turn.Origin.y());
    canvas.Rotate(turn.Degrees());
    // Offsets and line positions are in micrometres, and dividing by 1000 gives millimetres: an
    // offset of 500 is 0.5 mm across the turn.
    const double underline = P.MMAcross(turn, look.underlineOffset / 1000.0);
    for (const TZORTxtInf& line : lines) {
        const QString shown = LineText(text, line);
        const double x = P.MMAlong(turn, line.x / 1000.0);
        const double baseline = P.MMAcross(turn, line.y / 1000.0) + ascent;
        if (look.underline)
            DecorationLine(D, x, x + font.MeasureText(shown), baseline + underline, look.colour, true);
        TSkPaint& paint = *D.kP;
        // The paint is shared with DecorationLine, which leaves it in stroke style, so fill state
        // is set again before each line's text.
        paint.SetPathEffect({});
        paint.SetStyle(TSkPaintStyle::Fill);
        paint.SetAntiAlias(true);
        paint.SetColor(look.colour);
        canvas.DrawSimpleText(shown, x, baseline, font, paint);
    }
    canvas.Restore();
}

void PrintLines(TZORElementPainter& P, const TZORTurn& turn, const QString& text, const TxtLines& lines,
    const TZORLinesFont& look)
{
    if (!P.Canvas())
        return;
    // The printer font height in device pixels is heightMM × pixels per mm × ratio.
    P.SetPrinterFont(look.family, look.heightMM * double(P.Context().fPixMM) * look.ratio,
        { look.bold, look.italic, look.underline, false }, look.colour);
    P.Canvas()->Brush.Style = TBrushStyle::Clear;
    // With top alignment, a line's y (its top) is passed as it is, with no ascent added.
    P.Canvas()->SetTextAlign(TA_LEFT | TA_TOP);
    for (const TZORTxtInf& line : lines)
        P.PrintText(
            turn, P.MMAlong(turn, line.x / 1000.0), P.MMAcross(turn, line.y / 1000.0), LineText(text, line));
}

} // namespace

QString LineText(const QString& text, const TZORTxtInf& line)
{
    // start is 1-based, so for "ab\ncd" a line with start 1 and count 3 takes "ab\n", and the
    // break is then stripped to leave "ab".
    QString s = text.mid(line.start - 1, line.count);
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

void PaintLines(TZORElementPainter& P, const TZORTurn& turn, const QString& text, const TxtLines& lines,
    const TZORLinesFont& font)
{
    if (P.OnScreen())
        DrawLines(P, turn, text, lines, font);
    else
        PrintLines(P, turn, text, lines, font);
}

std::optional<TLineCaret> CaretOnLines(const QString& text, const TxtLines& lines, int32_t pos)
{
    // The last line that starts at or before the caret.
    const auto after = std::upper_bound(lines.begin(), lines.end(), pos,
        [](int32_t p, const TZORTxtInf& line) { return p < line.start - 1; });
    // No line starts at or before pos, or there are no lines at all: there is no caret to show.
    if (after == lines.begin())
        return std::nullopt;
    const TZORTxtInf& line = *std::prev(after);
    // end is the 0-based index just past the line's last character.
    const int32_t end = line.start - 1 + line.count;
    // Past the line, or after the break that ends it: on a line that was not laid out.
    const bool broken
        = line.count > 0 && end <= text.size() && (text[end - 1] == u'\n' || text[end - 1] == u'\r');
    if (pos > end || (pos == end && broken))
        return std::nullopt;
    // Before holds the line's characters up to pos: with start 4 and pos 5, count is 1, so it
    // holds one character.
    return TLineCaret { size_t(std::prev(after) - lines.begin()),
        LineText(text, { line.start, pos - (line.start - 1), line.x, line.y }) };
}

void PaintLinesCaret(TZORElementPainter& P, const TZORTurn& turn, const QString& text, const TxtLines& lines,
    const TZORLinesFont& look, int32_t pos)
{
    TZORDraw& D = P.Context();
    const std::optional<TLineCaret> at = CaretOnLines(text, lines, pos);
    if (!D.kC || !D.kP || !at)
        return;
    const TSkFont font = ScreenFont(D, look.family, look.bold, look.italic, look.heightMM, look.ratio);
    const TSkFont::TMetrics m = font.GetMetrics();
    const TZORTxtInf& line = lines[at->Line];
    TSkCanvas& canvas = *D.kC;
    canvas.Save();
    canvas.Translate(turn.Origin.x(), turn.Origin.y());
    canvas.Rotate(turn.Degrees());
    DrawCaretLine(D, P.MMAlong(turn, line.x / 1000.0) + font.MeasureText(at->Before),
        P.MMAcross(turn, line.y / 1000.0), std::abs(m.Ascent) + std::abs(m.Descent));
    canvas.Restore();
}

} // namespace zor
