/*
 * Provides GDI+-style pens, paths and a graphics object that draw through a QPainter. TGPPen holds
 * colour, width, dash style, caps and join, and turns them into a QPen plus dash lengths in device
 * units. TGPGraphicsPath builds a QPainterPath figure by figure, joining open shapes to the figure
 * in progress. TGPGraphics keeps its own world transform and smoothing mode; each drawing method
 * builds a QPainterPath and hands it to Stroke or Fill, which open a TGraphicsScope so the
 * painter's state is restored after the call. Dashes are cut from the path before stroking rather
 * than set on the QPen.
 */
#include "Zor.GdiPlus.h"

#include "Zor.Paint.h"
#include "Zor.PainterState.h"
#include "Zor.SymbolFill.h"

#include <QPainter>

#include <array>
#include <optional>
#include <span>

using zor::TDashStyle;
using zor::TFillMode;
using zor::TGPColor;
using zor::TGPGraphics;
using zor::TGPGraphicsPath;
using zor::TGPPen;
using zor::TGPSolidBrush;
using zor::TPenAlignment;
using zor::TSmoothingMode;

namespace {

// Patterns of the predefined dash styles, in pen widths, indexed by TDashStyle.
constexpr std::array<std::array<float, 6>, 5> PresetDashes = { {
    {},
    { 3, 1 },
    { 1, 1 },
    { 3, 1, 1, 1 },
    { 3, 1, 1, 1, 1, 1 },
} };
// How many of each row's six entries are used: row 3 uses its first four, {3, 1, 1, 1}.
constexpr std::array<size_t, 5> PresetDashCounts = { 0, 2, 2, 4, 6 };

// A triangle cap has no Qt counterpart; it ends flat.
constexpr Qt::PenCapStyle CapStyles[] = { Qt::FlatCap, Qt::SquareCap, Qt::RoundCap, Qt::FlatCap };
// Both tables are indexed by Ord of the pen's cap and join values through TableAt.
constexpr Qt::PenJoinStyle JoinStyles[] = { Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin, Qt::SvgMiterJoin };

QColor QColorOf(TGPColor c)
{
    // TGPColor is read as a 32-bit AARRGGBB value, alpha included.
    return QColor::fromRgba(static_cast<uint32_t>(c));
}

// Closed shapes stroked inset keep the whole stroke inside their box.
QRectF Aligned(const TGPPen& pen, const QRectF& box)
{
    if (pen.GetAlignment() != TPenAlignment::Inset)
        return box;
    // Normalising first lets a box with negative width or height be inset the same way.
    const QRectF r = box.normalized();
    // Half the pen width, capped at half of each side so a thin box shrinks to a line instead of
    // turning inside out. Example: a 4-wide pen on a 10 × 3 box insets by 1.5, giving 7 × 0.
    const double h = std::min({ pen.GetWidth() / 2.0, r.width() / 2.0, r.height() / 2.0 });
    return r.adjusted(h, h, -h, -h);
}

QPainterPath Polyline(const std::vector<QPointF>& points, bool closed)
{
    QPainterPath path;
    // No points give an empty path, which strokes or fills nothing.
    if (points.empty())
        return path;
    path.moveTo(points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    if (closed)
        path.closeSubpath();
    return path;
}

QPainterPath Ellipse(const QRectF& r)
{
    QPainterPath path;
    path.addEllipse(r);
    return path;
}

QPainterPath Rectangle(const QRectF& r)
{
    QPainterPath path;
    path.addRect(r);
    return path;
}

// The rectangle of a path that is one rectangle as QPainterPath::addRect makes it, if it is one.
std::optional<QRectF> LoneRectangle(const QPainterPath& path)
{
    // addRect emits a move and four lines, the last back to the start; any other shape is not a
    // lone rectangle.
    if (path.elementCount() != 5 || !path.elementAt(0).isMoveTo())
        return std::nullopt;
    const auto at = [&](int i) { return QPointF(path.elementAt(i)); };
    for (int i = 1; i < 5; ++i)
        if (!path.elementAt(i).isLineTo())
            return std::nullopt;
    const QPointF a = at(0), b = at(2);
    // Corners must run top-left, top-right, bottom-right, bottom-left and back, with non-negative
    // width and height, so a rectangle given with negative size stays a path.
    if (at(1) != QPointF(b.x(), a.y()) || at(3) != QPointF(a.x(), b.y()) || at(4) != a || b.x() < a.x()
        || b.y() < a.y())
        return std::nullopt;
    return QRectF(a, b);
}

} // namespace

TGPPen::TGPPen(TGPColor color, float width)
    : fColor(color)
    , fWidth(width > 0.0f ? width : 0.0f)
{
}

void TGPPen::SetDashPattern(std::vector<float> pattern)
{
    fDashPattern = std::move(pattern);
    // Setting a pattern always switches the style to Custom, whatever it was.
    fDashStyle = TDashStyle::Custom;
}

std::vector<double> TGPPen::DeviceDashes() const
{
    std::span<const float> units;
    // A style that is neither Custom nor in the table leaves the dash list empty, so the pen
    // strokes solid.
    if (fDashStyle == TDashStyle::Custom)
        units = fDashPattern;
    else if (zor::Ord(fDashStyle) < PresetDashes.size())
        units = std::span(PresetDashes[zor::Ord(fDashStyle)]).first(PresetDashCounts[zor::Ord(fDashStyle)]);
    // A pen of no width draws one pixel and measures its dashes in pixels.
    const double unit = fWidth > 0.0f ? fWidth : 1.0;
    std::vector<double> dashes;
    dashes.reserve(units.size());
    // Example: row 3 at pen width 2 gives {6, 2, 2, 2}.
    for (float u : units)
        dashes.push_back(u * unit);
    return dashes;
}

QPen TGPPen::Pen() const
{
    QPen pen(QColorOf(fColor));
    pen.setWidthF(fWidth);
    const bool dashed = fDashStyle != TDashStyle::Solid;
    // Dashed pens get flat caps; for solid pens the start cap alone decides the QPen's cap.
    pen.setCapStyle(dashed ? Qt::FlatCap : zor::TableAt(CapStyles, zor::Ord(fStartCap)));
    pen.setJoinStyle(zor::TableAt(JoinStyles, zor::Ord(fJoin)));
    // No dash pattern is set on the QPen: Stroke cuts the dashes from the path itself.
    pen.setMiterLimit(fMiterLimit);
    return pen;
}

TGPGraphicsPath::TGPGraphicsPath(TFillMode mode)
{
    SetFillMode(mode);
}

void TGPGraphicsPath::Connect(const QPointF& p)
{
    // Inside an open figure the new shape is joined to the previous end by a line; otherwise it
    // starts a new subpath.
    if (fFigureOpen)
        fPath.lineTo(p);
    else
        fPath.moveTo(p);
    fFigureOpen = true;
}

void TGPGraphicsPath::CloseFigure()
{
    fPath.closeSubpath();
    // After closing, the next open shape starts a new figure instead of joining this one.
    fFigureOpen = false;
}

void TGPGraphicsPath::AddLine(double x1, double y1, double x2, double y2)
{
    Connect(QPointF(x1, y1));
    fPath.lineTo(x2, y2);
}

void TGPGraphicsPath::AddLines(const std::vector<QPointF>& points)
{
    // Only the first point goes through Connect; the rest extend the figure directly, and an empty
    // list adds nothing.
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            Connect(points[i]);
        else
            fPath.lineTo(points[i]);
    }
}

void TGPGraphicsPath::AddArc(double x, double y, double w, double h, double startDeg, double sweepDeg)
{
    const QPainterPath arc = zor::ArcPath(QRectF(x, y, w, h), startDeg, sweepDeg, false);
    // An empty arc adds nothing and leaves the figure's open state unchanged.
    if (arc.elementCount() == 0)
        return;
    Connect(arc.elementAt(0));
    // connectPath joins the arc's start with a line from the current point, which Connect has just
    // placed there.
    fPath.connectPath(arc);
}

void TGPGraphicsPath::AddBezier(const QPointF& p1, const QPointF& c1, const QPointF& c2, const QPointF& p2)
{
    Connect(p1);
    fPath.cubicTo(c1, c2, p2);
}

void TGPGraphicsPath::AddRectangle(const QRectF& r)
{
    // Rectangles, ellipses and polygons are closed shapes of their own, so the next open shape
    // starts a new figure.
    fPath.addRect(r);
    fFigureOpen = false;
}

void TGPGraphicsPath::AddEllipse(double x, double y, double w, double h)
{
    fPath.addEllipse(QRectF(x, y, w, h));
    fFigureOpen = false;
}

void TGPGraphicsPath::AddPolygon(const std::vector<QPointF>& points)
{
    fPath.addPath(Polyline(points, true));
    fFigureOpen = false;
}

TFillMode TGPGraphicsPath::GetFillMode() const
{
    // OddEvenFill reads back as Alternate; every other rule as Winding.
    return fPath.fillRule() == Qt::OddEvenFill ? TFillMode::Alternate : TFillMode::Winding;
}

void TGPGraphicsPath::SetFillMode(TFillMode mode)
{
    fPath.setFillRule(mode == TFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
}

TGPGraphics::TGPGraphics(QPainter& painter)
    : fPainter(painter)
{
}

namespace {

// The painter in the graphics' state for one drawing call, restored afterwards: the text
// canvas shares it.
class TGraphicsScope {
public:
    TGraphicsScope(QPainter& painter, const QTransform& world, TSmoothingMode smoothing)
        : fState(painter)
    {
        // An unchanged transform is not set again: a PDF page would write it out for nothing.
        if (!world.isIdentity())
            painter.setTransform(world, true);
        // Antialiasing is on only for AntiAlias and HighQuality; other modes switch it off for the
        // call.
        painter.setRenderHint(QPainter::Antialiasing,
            smoothing == TSmoothingMode::AntiAlias || smoothing == TSmoothingMode::HighQuality);
    }

private:
    zor::TPainterState fState;
};

} // namespace

void TGPGraphics::Stroke(const TGPPen& pen, const QPainterPath& path)
{
    // The scope is opened before any painter query, so combinedTransform below already includes
    // the world transform.
    const TGraphicsScope scope(fPainter, fWorld, fSmoothing);
    const std::vector<double> dashes = pen.DeviceDashes();
    // Qt's PDF engine writes a rectangle drawn as one as one operator, where the same rectangle
    // as a path takes four lines and a close: on a run whose labels frame a text, a seventh of
    // the compressed page. Other devices stroke the path as it is.
    if (const std::optional<QRectF> box
        = zor::OnPdfPage(fPainter) && dashes.empty() ? LoneRectangle(path) : std::nullopt) {
        fPainter.setPen(pen.Pen());
        fPainter.setBrush(Qt::NoBrush);
        fPainter.drawRect(*box);
        return;
    }
    // The dash offset is in pen widths like the dashes, and in pixels for a zero-width pen.
    const double phase = pen.GetDashOffset() * (pen.GetWidth() > 0.0f ? pen.GetWidth() : 1.0);
    fPainter.strokePath(
        dashes.empty() ? path : zor::DashPath(path, dashes, phase, fPainter.combinedTransform()), pen.Pen());
}

void TGPGraphics::Fill(const TGPSolidBrush& brush, const QPainterPath& path)
{
    const TGraphicsScope scope(fPainter, fWorld, fSmoothing);
    // No pen is used; the path's own fill rule decides which areas are inside.
    fPainter.fillPath(path, QColorOf(brush.GetColor()));
}

void TGPGraphics::Clear(TGPColor c)
{
    // No scope is opened here, so this method applies neither the world transform nor the
    // smoothing mode.
    zor::ClearDevice(fPainter, QColorOf(c));
}

void TGPGraphics::DrawLine(const TGPPen& pen, double x1, double y1, double x2, double y2)
{
    // A line is a two-point open polyline, so it takes the same dash and PDF handling as
    // DrawLines.
    DrawLines(pen, { QPointF(x1, y1), QPointF(x2, y2) });
}

void TGPGraphics::DrawLines(const TGPPen& pen, const std::vector<QPointF>& points)
{
    Stroke(pen, Polyline(points, false));
}

void TGPGraphics::DrawRectangle(const TGPPen& pen, double x, double y, double w, double h)
{
    // Closed outlines from boxes (rectangle, ellipse, pie) honour inset alignment; arcs, lines,
    // polygons and paths do not.
    Stroke(pen, Rectangle(Aligned(pen, QRectF(x, y, w, h))));
}

void TGPGraphics::DrawEllipse(const TGPPen& pen, double x, double y, double w, double h)
{
    Stroke(pen, Ellipse(Aligned(pen, QRectF(x, y, w, h))));
}

void TGPGraphics::DrawArc(
    const TGPPen& pen, double x, double y, double w, double h, double startDeg, double sweepDeg)
{
    // An open arc has no box to keep the stroke inside, so alignment is not applied.
    Stroke(pen, zor::ArcPath(QRectF(x, y, w, h), startDeg, sweepDeg, false));
}

void TGPGraphics::DrawPie(
    const TGPPen& pen, double x, double y, double w, double h, double startDeg, double sweepDeg)
{
    Stroke(pen, zor::ArcPath(Aligned(pen, QRectF(x, y, w, h)), startDeg, sweepDeg, true));
}

void TGPGraphics::DrawPolygon(const TGPPen& pen, const std::vector<QPointF>& points)
{
    Stroke(pen, Polyline(points, true));
}

void TGPGraphics::DrawBezier(
    const TGPPen& pen, const QPointF& p1, const QPointF& c1, const QPointF& c2, const QPointF& p2)
{
    QPainterPath path(p1);
    path.cubicTo(c1, c2, p2);
    Stroke(pen, path);
}

void TGPGraphics::DrawPath(const TGPPen& pen, const TGPGraphicsPath& path)
{
    Stroke(pen, path.Path());
}

void TGPGraphics::FillRectangle(const TGPSolidBrush& brush, double x, double y, double w, double h)
{
    Fill(brush, Rectangle(QRectF(x, y, w, h)));
}

void TGPGraphics::FillSymbol(
    const TGPSolidBrush& brush, const std::vector<QRectF>& rects, const QTransform& frame)
{
    // Returning before the scope is opened leaves the painter untouched for an empty symbol.
    if (rects.empty())
        return;
    const TGraphicsScope scope(fPainter, fWorld, fSmoothing);
    zor::FillSymbol(fPainter, rects, QColorOf(brush.GetColor()), frame);
}

void TGPGraphics::FillEllipse(const TGPSolidBrush& brush, double x, double y, double w, double h)
{
    Fill(brush, Ellipse(QRectF(x, y, w, h)));
}

void TGPGraphics::FillPie(
    const TGPSolidBrush& brush, double x, double y, double w, double h, double startDeg, double sweepDeg)
{
    Fill(brush, zor::ArcPath(QRectF(x, y, w, h), startDeg, sweepDeg, true));
}

void TGPGraphics::FillPolygon(const TGPSolidBrush& brush, const std::vector<QPointF>& points, TFillMode mode)
{
    QPainterPath path = Polyline(points, true);
    // Polygons take the fill rule per call; a TGPGraphicsPath keeps the one it was given.
    path.setFillRule(mode == TFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    Fill(brush, path);
}

void TGPGraphics::FillPath(const TGPSolidBrush& brush, const TGPGraphicsPath& path)
{
    Fill(brush, path.Path());
}

void TGPGraphics::TranslateTransform(double dx, double dy)
{
    // QTransform's translate and rotate act before the existing transform, so each new call
    // applies to coordinates first, inside any earlier rotation or offset.
    fWorld.translate(dx, dy);
}

void TGPGraphics::RotateTransform(double degrees)
{
    // Positive degrees turn clockwise on a y-down device.
    fWorld.rotate(degrees);
}

void TGPGraphics::ResetTransform()
{
    // Back to identity, which the scope then skips setting on the painter.
    fWorld.reset();
}
