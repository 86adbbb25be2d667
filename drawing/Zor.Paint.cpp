/*
 * Implements the Skia-style canvas over one QPainter. Each draw call turns its shape into a
 * QPainterPath and hands it to DrawPath, which takes a TPainterState of the painter, fills the
 * path with the paint's colour and then strokes it with the paint's pen. Dashes are applied to the
 * geometry rather than the pen: DashPath flattens each subpath at the painter's device resolution,
 * maps it back and lets TDasher cut out the "on" stretches. Save, Restore and the transform calls
 * go straight to the painter, so a transform set by one call holds for every later call.
 */
#include "Zor.Paint.h"

#include "Zor.PainterState.h"

#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QTransform>

#include <cmath>
#include <numeric>

using zor::TAlphaColor;
using zor::TSkCanvas;
using zor::TSkFont;
using zor::TSkFontStyle;
using zor::TSkPaint;
using zor::TSkPaintStyle;
using zor::TSkPathEffect;

namespace {

// Beyond this many pattern repeats a dash is finer than anything a device shows, and splitting
// the path would only cost time and memory: such a stroke is drawn solid.
constexpr double MaxDashRepeats = 100000.0;

// A positive sum keeps the modulo in TDasher::Start and the repeat count in DashPath from dividing
// by zero; {4, 0} passes, {0, 0} and {3} do not.
bool ValidDash(const std::vector<double>& intervals)
{
    if (intervals.empty() || intervals.size() % 2 != 0)
        return false;
    double sum = 0.0;
    for (double v : intervals) {
        if (!std::isfinite(v) || v < 0.0)
            return false;
        sum += v;
    }
    return sum > 0.0;
}

double PolylineLength(const QPolygonF& poly)
{
    double length = 0.0;
    for (qsizetype i = 1; i < poly.size(); ++i)
        length += QLineF(poly[i - 1], poly[i]).length();
    return length;
}

// Walks a dash pattern along polylines, appending the "on" stretches to a path.
class TDasher {
public:
    // The intervals are held by reference, so the vector must outlive the dasher; a NaN or
    // infinite phase becomes 0 so that fmod in Start stays finite.
    TDasher(const std::vector<double>& intervals, double phase)
        : fIntervals(intervals)
        , fTotal(std::accumulate(intervals.begin(), intervals.end(), 0.0))
        , fPhase(std::isfinite(phase) ? phase : 0.0)
    {
    }

    double Total() const { return fTotal; }

    // fLeft is the length still owed to the current interval, and it carries over from one segment
    // to the next. Example: intervals {3, 2} and a segment (0,0)–(7,0) give the dash 0–3, a gap to
    // 5, then 5–7 with 1 unit of dash left over for the next segment.
    void Walk(const QPolygonF& poly, QPainterPath& out)
    {
        if (poly.size() < 2)
            return;
        Start();
        if (On())
            out.moveTo(poly[0]);
        for (qsizetype i = 1; i < poly.size(); ++i) {
            const QPointF a = poly[i - 1], b = poly[i];
            const double seg = QLineF(a, b).length();
            double t = 0.0;
            // The strict test defers a cut that lands exactly on a vertex: fLeft becomes 0 and the
            // next segment cuts at its start. It also keeps a zero-length segment from dividing by
            // seg.
            while (seg - t > fLeft) {
                t += fLeft;
                const QPointF p = a + (b - a) * (t / seg);
                if (On())
                    out.lineTo(p);
                Next();
                if (On())
                    out.moveTo(p);
            }
            fLeft -= seg - t;
            if (On())
                out.lineTo(b);
        }
    }

private:
    // Every subpath starts the pattern at the phase again.
    void Start()
    {
        // The phase is reduced into one pattern length, and the loop then skips whole intervals.
        // Example: {3, 2} with phase -1 gives offset 4, which skips the 3 and leaves 1 of the gap.
        // The loop ends because the offset is less than the total.
        double offset = std::fmod(fPhase, fTotal);
        if (offset < 0.0)
            offset += fTotal;
        fIndex = 0;
        while (offset >= fIntervals[fIndex]) {
            offset -= fIntervals[fIndex];
            fIndex = (fIndex + 1) % fIntervals.size();
        }
        fLeft = fIntervals[fIndex] - offset;
    }

    void Next()
    {
        fIndex = (fIndex + 1) % fIntervals.size();
        fLeft = fIntervals[fIndex];
    }

    // Even indices are dashes and odd ones are gaps, which is why ValidDash demands an even count.
    bool On() const { return fIndex % 2 == 0; }

    const std::vector<double>& fIntervals;
    double fTotal;
    double fPhase;
    size_t fIndex = 0;
    double fLeft = 0.0;
};

// Indexed by Ord of TSkStrokeCap and TSkStrokeJoin, so the order must match those enums: Butt maps
// to Qt::FlatCap.
constexpr Qt::PenCapStyle PaintCaps[] = { Qt::FlatCap, Qt::RoundCap, Qt::SquareCap };
constexpr Qt::PenJoinStyle PaintJoins[] = { Qt::MiterJoin, Qt::RoundJoin, Qt::BevelJoin };

bool Fills(const TSkPaint& paint)
{
    return paint.GetStyle() != TSkPaintStyle::Stroke;
}

// StrokeAndFill answers true here and in Fills, so it is both filled and stroked.
bool Strokes(const TSkPaint& paint)
{
    return paint.GetStyle() != TSkPaintStyle::Fill;
}

} // namespace

namespace zor {

QPainterPath ArcPath(const QRectF& oval, double startDeg, double sweepDeg, bool useCenter)
{
    // Qt counts angles counter-clockwise with y down: the clockwise angles change sign.
    QPainterPath path;
    if (useCenter) {
        path.moveTo(oval.center());
        path.arcTo(oval, -startDeg, -sweepDeg);
        path.closeSubpath();
    } else {
        // arcMoveTo starts the open arc on the ellipse itself, so no line runs in from the origin.
        // For example, start 0 and sweep 90 run from three o'clock down to six o'clock.
        path.arcMoveTo(oval, -startDeg);
        path.arcTo(oval, -startDeg, -sweepDeg);
    }
    return path;
}

QPainterPath DashPath(
    const QPainterPath& path, const std::vector<double>& intervals, double phase, const QTransform& toDevice)
{
    if (!ValidDash(intervals))
        return path;
    bool invertible = false;
    const QTransform back = toDevice.inverted(&invertible);
    // Flattening in device space gives curves enough points at the painter's scale. Mapping them
    // back keeps the dash lengths in the canvas's own units. A singular transform flattens in user
    // space instead.
    QList<QPolygonF> polys = invertible ? path.toSubpathPolygons(toDevice) : path.toSubpathPolygons();
    double length = 0.0;
    for (QPolygonF& poly : polys) {
        if (invertible)
            poly = back.map(poly);
        length += PolylineLength(poly);
    }
    TDasher dasher(intervals, phase);
    // Example: 1,000,000 units of path under a pattern of total 2 is 500,000 repeats, which is
    // drawn solid.
    if (length / dasher.Total() > MaxDashRepeats)
        return path;
    QPainterPath out;
    for (const QPolygonF& poly : polys)
        dasher.Walk(poly, out);
    return out;
}

QColor ToQColor(TAlphaColor c)
{
    return QColor::fromRgba(Ord(c));
}

void ClearDevice(QPainter& painter, const QColor& c)
{
    const QPaintDevice* device = painter.device();
    if (!device)
        return;
    // The state is kept by hand: on a PDF page QPainter's save and restore write it all out again.
    const TPainterState state(painter);
    const QPainter::CompositionMode mode = painter.compositionMode();
    // The device rectangle is given in device pixels, so the transform is dropped. The Source mode
    // replaces pixels, alpha included, instead of blending over them.
    painter.resetTransform();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(0, 0, device->width(), device->height()), c);
    painter.setCompositionMode(mode);
}

} // namespace zor

TSkPathEffect TSkPathEffect::MakeDash(std::vector<double> intervals, double phase)
{
    TSkPathEffect e;
    e.fKind = TKind::Dash;
    e.fIntervals = std::move(intervals);
    e.fPhase = phase;
    return e;
}

TSkPathEffect TSkPathEffect::MakeStrokeAndFill()
{
    TSkPathEffect e;
    e.fKind = TKind::StrokeAndFill;
    return e;
}

bool TSkPathEffect::Dashes() const
{
    return fKind == TKind::Dash && ValidDash(fIntervals);
}

// Width 0 stays a Qt cosmetic one-pixel pen. The dash is left out here because DrawPath applies it
// to the geometry.
QPen TSkPaint::Pen() const
{
    QPen pen(zor::ToQColor(fColor));
    pen.setWidthF(fStrokeWidth);
    pen.setCapStyle(zor::TableAt(PaintCaps, zor::Ord(fCap)));
    pen.setJoinStyle(zor::TableAt(PaintJoins, zor::Ord(fJoin)));
    pen.setMiterLimit(fMiter);
    return pen;
}

TSkFont::TSkFont(const QString& family, TSkFontStyle style, double size, double scaleX, double skewX)
    : fFace(family, style == TSkFontStyle::Bold || style == TSkFontStyle::BoldItalic,
        style == TSkFontStyle::Italic || style == TSkFontStyle::BoldItalic)
    , fSize(size)
    , fScaleX(scaleX)
    , fSkewX(skewX)
{
}

double TSkFont::MeasureText(QStringView text) const
{
    return fFace.Advance(text) * fSize * fScaleX;
}

TSkFont::TMetrics TSkFont::GetMetrics() const
{
    // Ascent is negated to give Skia's negative-above-baseline sign; the other metrics are only
    // scaled by the size.
    return { -fFace.Ascent() * fSize, fFace.Descent() * fSize, fFace.Leading() * fSize,
        fFace.UnderlinePos() * fSize };
}

TSkCanvas::TSkCanvas(QPainter& painter)
    : fPainter(painter)
{
}

void TSkCanvas::Clear(TAlphaColor c)
{
    zor::ClearDevice(fPainter, zor::ToQColor(c));
}

void TSkCanvas::DrawLine(double x0, double y0, double x1, double y1, const TSkPaint& paint)
{
    // A line has no inside: Skia draws it with the stroke whatever the style.
    QPainterPath path(QPointF(x0, y0));
    path.lineTo(x1, y1);
    // The copy leaves the caller's paint untouched; under the fill style a line would fill a path
    // with no area and show nothing.
    TSkPaint stroke = paint;
    stroke.SetStyle(TSkPaintStyle::Stroke);
    DrawPath(path, stroke);
}

void TSkCanvas::DrawRect(const QRectF& r, const TSkPaint& paint)
{
    QPainterPath path;
    path.addRect(r);
    DrawPath(path, paint);
}

void TSkCanvas::DrawRoundRect(const QRectF& r, double rx, double ry, const TSkPaint& paint)
{
    QPainterPath path;
    path.addRoundedRect(r, rx, ry);
    DrawPath(path, paint);
}

void TSkCanvas::DrawOval(const QRectF& oval, const TSkPaint& paint)
{
    QPainterPath path;
    path.addEllipse(oval);
    DrawPath(path, paint);
}

void TSkCanvas::DrawCircle(double cx, double cy, double radius, const TSkPaint& paint)
{
    DrawOval(QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius), paint);
}

void TSkCanvas::DrawArc(
    const QRectF& oval, double startDeg, double sweepDeg, bool useCenter, const TSkPaint& paint)
{
    DrawPath(zor::ArcPath(oval, startDeg, sweepDeg, useCenter), paint);
}

void TSkCanvas::DrawPath(const QPainterPath& path, const TSkPaint& paint)
{
    const zor::TPainterState state(fPainter);
    fPainter.setRenderHint(QPainter::Antialiasing, paint.GetAntiAlias());
    // Filling before stroking puts the stroke on top, as StrokeAndFill needs.
    if (Fills(paint))
        fPainter.fillPath(path, zor::ToQColor(paint.GetColor()));
    if (Strokes(paint)) {
        const TSkPathEffect& e = paint.GetPathEffect();
        fPainter.strokePath(
            e.Dashes() ? zor::DashPath(path, e.Intervals(), e.Phase(), fPainter.combinedTransform()) : path,
            paint.Pen());
    }
}

void TSkCanvas::DrawSimpleText(
    const QString& text, double x, double y, const TSkFont& font, const TSkPaint& paint)
{
    const zor::TPainterState state(fPainter);
    fPainter.setRenderHint(QPainter::Antialiasing, paint.GetAntiAlias());
    fPainter.setRenderHint(QPainter::TextAntialiasing, paint.GetAntiAlias());
    // The text is drawn at the origin of a frame moved to the baseline and sheared by skewX, so
    // the slant pivots on the baseline.
    fPainter.translate(x, y);
    fPainter.shear(font.fSkewX, 0.0);
    // The StrokeAndFill effect under the stroke style draws solid glyphs, just like the fill
    // styles do. Glyphs drawn that way take their colour from the pen.
    const bool stroked = paint.GetStyle() == TSkPaintStyle::Stroke
        && paint.GetPathEffect().Kind() != TSkPathEffect::TKind::StrokeAndFill;
    if (stroked) {
        fPainter.strokePath(font.fFace.Outline(QPointF(), font.fSize, text, font.fScaleX), paint.Pen());
    } else {
        fPainter.setPen(zor::ToQColor(paint.GetColor()));
        font.fFace.Draw(fPainter, QPointF(), font.fSize, text, font.fScaleX);
    }
}

void TSkCanvas::Save()
{
    fPainter.save();
}

void TSkCanvas::Restore()
{
    fPainter.restore();
}

void TSkCanvas::Translate(double dx, double dy)
{
    fPainter.translate(dx, dy);
}

void TSkCanvas::Rotate(double degrees)
{
    fPainter.rotate(degrees);
}

void TSkCanvas::Scale(double sx, double sy)
{
    fPainter.scale(sx, sy);
}
