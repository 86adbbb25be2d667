/*
 * Turns page points into plain positions and plain positions back into caret lines for the three
 * kinds of text edited in place: single-line, paragraph and rich text. A page point is divided by
 * the element's DrawScale and unmapped through the turned frame of its padded box (TurnBox), so
 * every hit works in local u (along) and v (across) coordinates. PageCaret maps a caret built in
 * that frame back and multiplies by DrawScale again. Rich text is hit by first picking a line of
 * its draw segments (adjacent segments with one Y), then the nearest character edge along it. The
 * word-boundary functions work on a bare string, apart from any element.
 */
#include "Zor.Vcl.Text.Caret.h"

#include "Zor.Vcl.Text.Frame.h"
#include "Zor.Vcl.Text.h"
#include "rtl/Zor.Text.h"

#include <QLineF>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <span>

namespace zor {

namespace {

// The character edge of a run of text nearest to `u` (measured from the run's start): the
// first character whose right half u does not reach has the caret before it.
int32_t NearestEdge(const QString& text, double u, const std::function<int32_t(const QString&)>& width)
{
    // before is the width of the prefix one character shorter, so at - (at - before) / 2 is the
    // centre of character i. Whole prefixes are measured rather than summed. Example: prefix
    // widths 10 and 24 for "ab", u = 16: 16 > 5, then 16 <= 17, so 1 (between a and b); u = 18
    // gives 2.
    int32_t before = 0;
    for (int32_t i = 1; i <= int32_t(text.size()); ++i) {
        const int32_t at = width(text.left(i));
        if (u <= at - (at - before) / 2.0)
            return i - 1;
        before = at;
    }
    // Past the centre of the last character, or for empty text, the caret goes at the end.
    return int32_t(text.size());
}

using TSegs = std::span<const TRichTextDrawSegment>;

// The line holding segment k: its first segment and the one after its last.
std::pair<size_t, size_t> LineOf(TSegs segs, size_t k)
{
    // A line is grown both ways while the neighbour has the same Y, so this relies on a line's
    // segments being adjacent in the span.
    size_t first = k, end = k + 1;
    while (first > 0 && segs[first - 1].Y == segs[k].Y)
        --first;
    while (end < segs.size() && segs[end].Y == segs[k].Y)
        ++end;
    return { first, end };
}

// The tallest segment in [first, end); 0 for an empty range.
int64_t LineHeight(TSegs segs, size_t first, size_t end)
{
    int64_t h = 0;
    for (size_t i = first; i < end; ++i)
        h = std::max<int64_t>(h, segs[i].Height);
    return h;
}

// The first segment of the line nearest to v; the upper of two equally near lines wins.
size_t NearestLine(const TZORBaseRichText& item, TSegs segs, double v)
{
    // A point inside [top, bottom) wins at once. Otherwise the distance to each line is compared,
    // and the strict < keeps the upper of two equal ones. A line's bottom is the next line's top;
    // the last line has none, so its height is used, stretched by a horizontal scale above 1.
    // Example: lines at Y 0 and 100, last 40 high, scale 1, v = 150: distances 50 and 10, so the
    // second line.
    size_t best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (size_t first = 0; first < segs.size();) {
        const size_t end = LineOf(segs, first).second;
        const double top = double(segs[first].Y);
        const double bottom = end < segs.size()
            ? double(segs[end].Y)
            : top + double(LineHeight(segs, first, end)) * std::max(1.0, double(item.GetScaleX()));
        if (v >= top && v < bottom)
            return first;
        const double distance = v >= top ? v - bottom : top - v;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = first;
        }
        first = end;
    }
    return best;
}

const TRichTextFormat& FormatOf(const TZORBaseRichText& item, const TRichTextDrawSegment& s)
{
    // No formats gives a static default and an index out of range gives format 0, so a reference
    // is always returned.
    static const TRichTextFormat none;
    const std::vector<TRichTextFormat>& formats = item.GetFormats();
    if (formats.empty())
        return none;
    return formats[s.FormatIndex >= 0 && size_t(s.FormatIndex) < formats.size() ? size_t(s.FormatIndex) : 0];
}

int32_t EndOf(const TRichTextDrawSegment& s)
{
    // One past the segment's last plain position.
    return s.PlainStart + int32_t(s.Text.size());
}

// The plain position at u along the line that starts with segment `first`.
int32_t HitOnLine(const TZORBaseRichText& item, TSegs segs, size_t first, double u)
{
    // Left of the line gives its start, and past the last segment gives that segment's end. In a
    // gap between segments, u lies below the next segment's X, so NearestEdge gets a negative u
    // and returns that segment's start. Widths use each segment's own format.
    const size_t end = LineOf(segs, first).second;
    if (u < double(segs[first].X))
        return segs[first].PlainStart;
    for (size_t k = first; k < end; ++k) {
        const TRichTextDrawSegment& s = segs[k];
        if (u < double(s.X) + s.Width) {
            const TRichTextFormat& f = FormatOf(item, s);
            return s.PlainStart
                + NearestEdge(s.Text, u - double(s.X), [&](const QString& t) { return MetricWidth(t, f); });
        }
    }
    return EndOf(segs[end - 1]);
}

// Whether pos stands after a final line break: on the empty line below the last segment.
bool AfterFinalBreak(const TZORBaseRichText& item, TSegs segs, int32_t pos)
{
    // Reads segs.back(), so callers must have ruled out an empty span first.
    return pos >= int32_t(item.GetPlainText().size()) && segs.back().LineEnd
        && item.GetPlainText().endsWith(u'\n');
}

} // namespace

bool IsWordSeparator(QChar c)
{
    // A plain membership test in a fixed set; no other character counts, tabs included.
    static constexpr QStringView Separators = u"\n\r !\"'(),-.:;?[]{}";
    return Separators.contains(c);
}

int32_t FindPrevWordBoundary(QStringView s, int32_t pos)
{
    // Skips the separators before pos, then the word before them. Example: "foo bar", pos 4 skips
    // the blank to 3, then "foo" to 0; pos 7 gives 4. An out-of-range pos is clamped first.
    pos = std::clamp(pos, 0, int32_t(s.size()));
    while (pos > 0 && IsWordSeparator(s[pos - 1]))
        --pos;
    while (pos > 0 && !IsWordSeparator(s[pos - 1]))
        --pos;
    return pos;
}

int32_t FindNextWordBoundary(QStringView s, int32_t pos)
{
    // Runs to the end of the current word, then over the separators to the next word's start.
    // Example: "foo bar", pos 1 gives 3, then 4.
    const auto n = int32_t(s.size());
    pos = std::clamp(pos, 0, n);
    while (pos < n && !IsWordSeparator(s[pos]))
        ++pos;
    while (pos < n && IsWordSeparator(s[pos]))
        ++pos;
    return pos;
}

namespace {

// The turned frame of a text's padded box, paper micrometres, in the page rectangle b (base
// units).
template <class Box> TZORTurn PaperTurn(const Box& item, const TZORRect& b)
{
    // The base-unit rectangle is divided by DrawScale before padding and turning, which puts it in
    // the same units as the rich text's segments.
    const double scale = item.DrawScale();
    const QRectF box(QPointF(b.Left / scale, b.Top / scale), QPointF(b.Right / scale, b.Bottom / scale));
    return TurnBox(box, item.GetBasePadX(), item.GetBasePadY(), item.GetAngle());
}

template <class Box> TZORTurn BoxTurn(const Box& item)
{
    // The element's box spans its points 1 and 2.
    const TZORPto& p1 = item.GetPoint(1);
    const TZORPto& p2 = item.GetPoint(2);
    return PaperTurn(item, TZORRect { p1.X, p1.Y, p2.X, p2.Y });
}

// A page point in the turned frame of a box element's padded box (paper micrometres).
template <class Box> QPointF BoxLocal(const Box& item, const TZORPto& p)
{
    const double scale = item.DrawScale();
    return BoxTurn(item).Unmap(QPointF(p.X / scale, p.Y / scale));
}

// A caret from (u, v) across the lines by `height` in a turned frame, as a line of the page.
template <class Box>
QLineF PageCaret(const Box& item, const TZORTurn& turn, double u, double v, double height)
{
    // The inverse of BoxLocal: mapped local points are multiplied back by DrawScale.
    const double scale = item.DrawScale();
    return QLineF(turn.Map(u, v) * scale, turn.Map(u, v + height) * scale);
}

} // namespace

QPointF RichTextLocal(const TZORBaseRichText& item, const TZORPto& p)
{
    return BoxLocal(item, p);
}

int32_t RichTextHitLocal(const TZORBaseRichText& item, const QPointF& local)
{
    const TSegs segs = item.GetSegments();
    if (segs.empty())
        return 0;
    // A line is chosen on v alone, then the position along it on u alone.
    return HitOnLine(item, segs, NearestLine(item, segs, local.y()), local.x());
}

int32_t RichTextHit(const TZORBaseRichText& item, const TZORPto& p)
{
    return RichTextHitLocal(item, RichTextLocal(item, p));
}

int32_t RichTextLineMove(const TZORBaseRichText& item, int32_t pos, bool up)
{
    const TSegs segs = item.GetSegments();
    if (segs.empty())
        return pos;
    // On the empty line after a final break, up goes to the last drawn line at u 0, which is that
    // line's start, and down stays put.
    if (AfterFinalBreak(item, segs, pos))
        return up ? HitOnLine(item, segs, LineOf(segs, segs.size() - 1).first, 0.0) : pos;
    int32_t k = 0, off = 0;
    // A position with no segment leaves the caret where it is.
    if (!item.GetSegmentAtPlainPos(pos, k, off, true) || k < 0)
        return pos;
    const TRichTextDrawSegment& s = segs[size_t(k)];
    const TRichTextFormat& f = FormatOf(item, s);
    // u is the caret's place along its line, measured in its segment's format; the target line is
    // hit at the same u.
    const double u = double(s.X) + (off > 0 ? MetricWidth(s.Text.left(off), f) : 0);
    const auto [first, end] = LineOf(segs, size_t(k));
    if (up && first == 0)
        return pos;
    if (!up && end >= segs.size())
        return pos;
    // first - 1 is the last segment of the line above, and LineOf gives that line's first segment.
    const size_t target = up ? LineOf(segs, first - 1).first : end;
    return HitOnLine(item, segs, target, u);
}

std::pair<int32_t, int32_t> RichTextLineRange(const TZORBaseRichText& item, int32_t pos)
{
    const TSegs segs = item.GetSegments();
    // An empty text, the empty final line and an unresolved position all give the empty range at
    // pos.
    if (segs.empty() || AfterFinalBreak(item, segs, pos))
        return { pos, pos };
    int32_t k = 0, off = 0;
    if (!item.GetSegmentAtPlainPos(pos, k, off, true) || k < 0)
        return { pos, pos };
    const auto [first, end] = LineOf(segs, size_t(k));
    return { segs[first].PlainStart, EndOf(segs[end - 1]) };
}

int32_t TextHit(TZORText& item, const TZORPto& p)
{
    const QString& text = item.GetText();
    if (text.isEmpty())
        return 0;
    const double scale = item.DrawScale();
    const TZORTurn turn = PaperTurn(item, item.TextBox(item.Measure(text).Width));
    // Only u is used, since a single-line text has one line. The frame is the text box sized to
    // the whole text's measured width.
    const double u = turn.Unmap(QPointF(p.X / scale, p.Y / scale)).x();
    if (u <= 0.0)
        return 0;
    return NearestEdge(text, u, [&](const QString& t) { return item.Measure(t).Width; });
}

int32_t ParaHit(TZORParagraph& item, const TZORPto& p)
{
    const QString& text = item.GetText();
    const TxtLines lines = item.EditedLines();
    if (text.isEmpty() || lines.empty())
        return 0;
    // line->start counts from 1, hence start - 1, clamped into the text.
    const QPointF local = BoxLocal(item, p);
    // The last line starting above the point: the first line above the text, the last below it.
    auto line = lines.begin();
    for (auto l = lines.begin(); l != lines.end(); ++l)
        if (double(l->y) <= local.y())
            line = l;
    const int32_t start = std::clamp(line->start - 1, 0, int32_t(text.size()));
    QString shown = text.mid(start, line->count);
    // Trailing line breaks are dropped, so a click past the line's end lands before its break, not
    // after it.
    while (!shown.isEmpty() && (shown.back() == u'\n' || shown.back() == u'\r'))
        shown.chop(1);
    const double u = local.x() - double(line->x);
    if (u <= 0.0)
        return start;
    // The widths in the font the lines were laid out with.
    FontMetricsOf(item.GetFontName(), item.GetBaseFontHeight(), item.GetBold(), item.GetItalic());
    return start + NearestEdge(shown, u, [](const QString& t) { return TZORCalc::CalcTxtSize(t).width(); });
}

QLineF TextCaret(TZORText& item, int32_t pos)
{
    // The caret runs from the top of the text (v 0) across ascent plus descent. Its u is the
    // measured width of the clamped prefix.
    const QString& text = item.GetText();
    const TZORText::TMeasured measured = item.Measure(text);
    const TZORTurn turn = PaperTurn(item, item.TextBox(measured.Width));
    const double u = item.Measure(text.left(std::clamp(pos, 0, int32_t(text.size())))).Width;
    return PageCaret(item, turn, u, 0.0, measured.Metrics.Ascent + measured.Metrics.Descent);
}

QLineF ParaCaret(TZORParagraph& item, int32_t pos)
{
    // A position CaretOnLines cannot place gives the null line. Otherwise the caret starts at the
    // line's origin plus the width of that line's text before pos, and is as high as the font's
    // ascent plus descent.
    const TxtLines lines = item.EditedLines();
    const std::optional<TLineCaret> at = CaretOnLines(item.GetText(), lines, pos);
    if (!at)
        return {};
    const TZORFontMetrics m = MeasureFontOf(item);
    const TZORTxtInf& line = lines[at->Line];
    return PageCaret(item, BoxTurn(item), double(line.x) + TZORCalc::CalcTxtSize(at->Before).width(),
        double(line.y), m.Ascent + m.Descent);
}

QLineF RichTextCaret(const TZORBaseRichText& item, int32_t pos)
{
    const TSegs segs = item.GetSegments();
    const TZORTurn turn = BoxTurn(item);
    // The caret is as high as the letters of its font, scaled as the screen scales them.
    const double ratio = item.GetMetrics().Ratio;
    // Without segments, the caret stands at the frame's origin in the base font height.
    if (segs.empty())
        return PageCaret(item, turn, 0.0, 0.0, item.GetBaseFontHeight() * ratio);
    if (AfterFinalBreak(item, segs, pos)) {
        // After a final break, the caret is put at the last line's left edge, below that line by
        // its height.
        const auto [first, end] = LineOf(segs, segs.size() - 1);
        return PageCaret(item, turn, double(segs[first].X),
            double(segs[first].Y + LineHeight(segs, first, end)),
            FormatOf(item, segs.back()).FontHeight * ratio);
    }
    int32_t k = 0, off = 0;
    if (!item.GetSegmentAtPlainPos(pos, k, off, true) || k < 0)
        k = off = 0;
    const TRichTextDrawSegment& s = segs[size_t(k)];
    const TRichTextFormat& f = FormatOf(item, s);
    const double u = double(s.X) + (off > 0 ? MetricWidth(s.Text.left(off), f) : 0);
    return PageCaret(item, turn, u, double(s.Y), f.FontHeight * ratio);
}

} // namespace zor
