/*
 * Turns a line-end kind into the figure painted at a line's tip. TermGeometry looks the kind up in
 * the TermSymbols table, and Shape builds one of three forms: a square box for circles and
 * squares, a corner list for filled arrows and diamonds, or separate lines for ticks, crosses and
 * open arrows and diamonds. Only the arrow uses the direction; every other figure is centred on
 * the tip.
 */
#include "Zor.TermGeometry.h"

#include "rtl/Zor.Utils.h"

namespace zor {

namespace {

using TFigure = TTermGeometry::TFigure;

// The corners of the arrow head: tip, then the two wings.
std::vector<QPointF> ArrowCorners(
    const QPointF& tip, const TTermDirection& direction, double length, double opening)
{
    // With ByAngle the head follows the given angle; otherwise it points along the line from From
    // to the tip.
    const TZORArrow head = direction.ByAngle ? TDraw2D::DrawArrow(tip, direction.Angle, length, opening)
                                             : TDraw2D::DrawArrow(direction.From, tip, length, opening);
    return { tip, head.Wing1, head.Wing2 };
}

// Top, right, bottom, left: the order in which the outline runs.
std::vector<QPointF> DiamondCorners(const QPointF& c, double r)
{
    return { { c.x(), c.y() - r }, { c.x() + r, c.y() }, { c.x(), c.y() + r }, { c.x() - r, c.y() } };
}

QLineF FallingTick(const QPointF& c, double r)
{
    return { c.x() - r, c.y() - r, c.x() + r, c.y() + r };
}

QLineF RisingTick(const QPointF& c, double r)
{
    return { c.x() + r, c.y() - r, c.x() - r, c.y() + r };
}

TTermGeometry Boxed(TFigure figure, const QPointF& c, double r)
{
    TTermGeometry g;
    g.Figure = figure;
    // The box has side 2r and is centred on c; for example, r = 3 at (10, 10) gives the rectangle
    // (7, 7, 6, 6).
    g.Box = QRectF(c.x() - r, c.y() - r, r + r, r + r);
    return g;
}

TTermGeometry Stroked(std::vector<QLineF> strokes)
{
    TTermGeometry g;
    g.Figure = TFigure::Strokes;
    g.Strokes = std::move(strokes);
    return g;
}

// A filled figure keeps its closed outline; an open one is drawn as the lines `open` gives.
TTermGeometry Cornered(bool filled, std::vector<QPointF> corners, std::vector<QLineF> open)
{
    if (!filled)
        return Stroked(std::move(open));
    TTermGeometry g;
    g.Figure = TFigure::Polygon;
    g.Outline = std::move(corners);
    return g;
}

TTermGeometry Shape(TTermSymbol symbol, const QPointF& tip, double r, const TTermDirection& direction,
    double headLength, double opening)
{
    switch (symbol.Shape) {
    case TTermShape::None:
        break;
    case TTermShape::Circle:
        return Boxed(TFigure::Ellipse, tip, r);
    case TTermShape::Square:
        return Boxed(TFigure::Rectangle, tip, r);
    case TTermShape::Arrow: {
        const std::vector<QPointF> p = ArrowCorners(tip, direction, headLength, opening);
        // An open arrow is two lines from the tip to each wing, so the side between the wings
        // stays undrawn.
        return Cornered(symbol.Filled, p, { { p[0], p[1] }, { p[0], p[2] } });
    }
    case TTermShape::Diamond: {
        const std::vector<QPointF> p = DiamondCorners(tip, r);
        return Cornered(symbol.Filled, p, { { p[0], p[1] }, { p[1], p[2] }, { p[2], p[3] }, { p[3], p[0] } });
    }
    case TTermShape::FallingTick:
        return Stroked({ FallingTick(tip, r) });
    case TTermShape::RisingTick:
        return Stroked({ RisingTick(tip, r) });
    case TTermShape::Cross:
        return Stroked({ FallingTick(tip, r), RisingTick(tip, r) });
    }
    // TTermShape::None, and any value the switch does not list, gives an empty geometry whose
    // Figure is None.
    return {};
}

} // namespace

TTermSymbol TermSymbol(TZORTermType kind)
{
    // Any kind at or beyond the table's 12 entries gets the default symbol: no shape and no fill.
    return Ord(kind) < TermSymbols.size() ? TermSymbols[Ord(kind)] : TTermSymbol {};
}

TTermGeometry TermGeometry(TZORTermType kind, const QPointF& tip, double half,
    const TTermDirection& direction, double headLength, double opening)
{
    const TTermSymbol symbol = TermSymbol(kind);
    TTermGeometry g = Shape(symbol, tip, half, direction, headLength, opening);
    // Filled is set only when a figure exists, so a kind with no shape never reports a fill.
    g.Filled = symbol.Filled && g.Figure != TFigure::None;
    return g;
}

} // namespace zor
