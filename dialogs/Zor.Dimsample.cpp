/*
 * Draws the dimension-style sample: a grey part outline with four dimensions on its edges, each
 * with extension lines, a dimension line, two heads and its value text, all taken from one
 * TZORDimStyle. DrawDimSample sets up the image and painter, builds one TSampleDim per edge and
 * hands each to a TSample. TSample turns the style's sizes into pixels once and sets the painter's
 * font for every text. DimSampleText formats a value with the style's prefix, format and suffix,
 * and DrawHeadSymbol draws one head type in a list row by its code.
 */
#include "Zor.Dimsample.h"

#include "drawing/Zor.Paint.h"
#include "drawing/Zor.Vcl.Types.h"
#include "rtl/Zor.Base.h"
#include "rtl/Zor.Format.h"
#include "rtl/Zor.Utils.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <numbers>

using zor::TAlphaColor;
using zor::TDraw2D;

namespace {

constexpr int SampleDotsPerMetre = 3780; // 96 dots per inch
// The ticks and the cross slant at 45 degrees from the dimension line.
constexpr double HeadStrokeAngle = std::numbers::pi / 4;
// Fill colour of the part outline.
const QColor PartColor(192, 192, 192);

// A pen of the colour, width and line type. The dash table is in pixels and Qt scales dash
// patterns by the pen width, so each entry is divided by it; a width of 0 (a hairline) has no
// length to divide by and draws solid, as does a type outside the table.
QPen LinePen(TAlphaColor colour, double width, TZORineType type)
{
    QPen pen(zor::ToQColor(colour));
    pen.setWidthF(width);
    pen.setCapStyle(Qt::SquareCap);
    const size_t t = zor::Ord(type);
    if (width > 0 && t < zor::DashTable.size() && zor::DashTable[t].Count > 0) {
        QList<qreal> pattern;
        for (size_t i = 0; i < zor::DashTable[t].Count; ++i)
            pattern << zor::DashTable[t].Units[i] / width;
        pen.setDashPattern(pattern);
    }
    return pen;
}

// Unit vector along v. A zero-length vector gives (0, 0), so coincident points yield no direction
// instead of a division by zero.
QPointF Unit(const QPointF& v)
{
    const double len = std::hypot(v.x(), v.y());
    return len > 0 ? v / len : QPointF();
}

// v rotated by radians with the usual rotation matrix. Because y points down on the image, a
// positive angle turns clockwise on screen.
QPointF Turned(const QPointF& v, double radians)
{
    const double c = std::cos(radians), s = std::sin(radians);
    return { v.x() * c - v.y() * s, v.x() * s + v.y() * c };
}

// One dimension of the sample: the measured edge from a to b, the unit direction away from
// the part, the angle of its text in degrees and its value.
struct TSampleDim {
    QPointF a, b, out;
    double textAngle = 0;
    double value = 0;
    bool aligned = false; // the slanted edge: its line is never split
};

// Holds the painter and style for the four dimensions. E, G, B and S are the style's extension
// size, extension gap, dimension break and head size in pixels; D is the distance of the dimension
// line from the edge.
class TSample {
public:
    TSample(QPainter& g, const TZORDimStyle& s)
        : g(g)
        , s(s)
        , E(s.GetExtSize() * zor::DimSamplePixels)
        , G(s.GetExtGap() * zor::DimSamplePixels)
        , B(s.GetDimBreak() * zor::DimSamplePixels)
        , D(E - G)
        , S(s.GetHeadSize() * zor::DimSamplePixels)
    {
        QFont font(s.fFontName);
        // The font height is scaled for the sample and never drops below 0.1 points, since QFont
        // takes no zero or negative point size.
        font.setPointSizeF(std::max(0.1, double(s.GetFontHeight()) * zor::DimSampleFontFactor));
        font.setBold(s.fBold);
        font.setItalic(s.fItalic);
        g.setFont(font);
    }

    void Draw(const TSampleDim& d)
    {
        // The aligned dimension works on whole pixels, as its offsets do.
        const auto at = [&](const QPointF& p, double dist) {
            // For the slanted edge, the point and the distance are rounded separately: (10.4, 5.6)
            // with a distance of 7.6 gives (10, 6) plus 8 times out.
            return d.aligned ? QPointF(std::round(p.x()), std::round(p.y())) + d.out * std::round(dist)
                             : p + d.out * dist;
        };
        g.setPen(LinePen(s.fExtColor, s.GetExtPenWidth() * zor::DimSamplePixels, TZORineType::Solid));
        // Extension lines run from B to E out from each end of the edge, always solid and in the
        // extension colour.
        g.drawLine(at(d.a, B), at(d.a, E));
        g.drawLine(at(d.b, B), at(d.b, E));
        const QPointF start = at(d.a, D), end = at(d.b, D);
        const QString text = zor::DimSampleText(s, d.value);
        const QFontMetricsF fm(g.font());
        // The text's width and height in the painter's font are used both to split the line and to
        // place the text.
        const double w = fm.horizontalAdvance(text), h = fm.height();
        const QPointF mid = (start + end) / 2, along = Unit(end - start);
        g.setPen(LinePen(s.fDimColor, s.GetDimPenWidth() * zor::DimSamplePixels, s.fDimLineType));
        // Text position 3 leaves a gap as wide as the text in the middle of the line. The slanted
        // dimension draws the whole line instead.
        if (s.fTextPos == 3 && !d.aligned) {
            g.drawLine(start, mid - along * (w / 2));
            g.drawLine(mid + along * (w / 2), end);
        } else {
            g.drawLine(start, end);
        }
        // Each end gets a head, turned by the position of the other end.
        Head(start, end);
        Head(end, start);
        Text(text, mid, d.textAngle, w, h, fm.ascent());
    }

private:
    // Draws a head of the style's type at p, with towards giving the direction of arrows and
    // ticks. The box and the diamond are S across and centred on p, and the ticks reach S/2,
    // rounded, each way from p.
    void Head(const QPointF& p, const QPointF& towards)
    {
        g.setPen(LinePen(s.fHeadColor, s.GetDimPenWidth() * zor::DimSamplePixels, TZORineType::Solid));
        g.setBrush(zor::ToQColor(s.fFillColor));
        const QRectF box(p.x() - S / 2, p.y() - S / 2, S, S);
        const QPolygonF diamond = { QPointF(p.x(), p.y() - S / 2), QPointF(p.x() + S / 2, p.y()),
            QPointF(p.x(), p.y() + S / 2), QPointF(p.x() - S / 2, p.y()) };
        // Arrow wings for the open and filled arrows, from the other end to p, with the head size
        // rounded to whole pixels.
        const TZORArrow arrow = TDraw2D::DrawArrow(towards, p, std::round(S), s.fArrowOpen);
        const QPointF back = Unit(towards - p) * std::round(S / 2);
        const QLineF falling(p - Turned(back, HeadStrokeAngle), p + Turned(back, HeadStrokeAngle));
        const QLineF rising(p - Turned(back, -HeadStrokeAngle), p + Turned(back, -HeadStrokeAngle));
        switch (s.fHeadType) {
        case TZORTermType::Circle:
            g.setBrush(Qt::NoBrush);
            g.drawEllipse(box);
            break;
        case TZORTermType::FilledCircle:
            g.drawEllipse(box);
            break;
        case TZORTermType::OpenArrow:
            g.drawLine(p, arrow.Wing1);
            g.drawLine(p, arrow.Wing2);
            break;
        case TZORTermType::FilledArrow:
            g.drawPolygon(QPolygonF { p, arrow.Wing1, arrow.Wing2 });
            break;
        case TZORTermType::Square:
            g.setBrush(Qt::NoBrush);
            g.drawRect(box);
            break;
        case TZORTermType::FilledSquare:
            g.drawRect(box);
            break;
        case TZORTermType::Diamond:
            g.setBrush(Qt::NoBrush);
            g.drawPolygon(diamond);
            break;
        case TZORTermType::FilledDiamond:
            // The filled diamond has no outline, unlike the filled circle and the filled square.
            g.setPen(Qt::NoPen);
            g.drawPolygon(diamond);
            break;
        case TZORTermType::FallingTick:
            g.drawLine(falling);
            break;
        case TZORTermType::RisingTick:
            g.drawLine(rising);
            break;
        case TZORTermType::Cross:
            g.drawLine(falling);
            g.drawLine(rising);
            break;
        default:
            break;
        }
        // The brush is cleared so that later lines and the next head start unfilled.
        g.setBrush(Qt::NoBrush);
    }

    // The text along its line: above it (text position 0), below it (1) or on it (2 and 3),
    // centred on the middle of the line.
    void Text(const QString& text, const QPointF& mid, double angle, double w, double h, double ascent)
    {
        const double rad = angle * std::numbers::pi / 180.0;
        const QPointF xAxis(std::cos(rad), std::sin(rad)), yAxis(-std::sin(rad), std::cos(rad));
        // across is the shift square to the line, in text heights: 0 puts the text's top on the
        // line, -0.5 centres the text on it, and -1 puts its bottom on it.
        const double across = s.fTextPos == 1 ? 0.0 : s.fTextPos == 2 || s.fTextPos == 3 ? -0.5 : -1.0;
        // Example: with angle 0, w 40, h 12 and position 0, the text box starts 20 left of mid and
        // 12 above it.
        const QPointF origin = mid - xAxis * (w / 2) + yAxis * (across * h);
        // save and restore keep the translation, rotation and pen away from the lines drawn after
        // the text.
        g.save();
        g.setPen(zor::ToQColor(s.fFontColor));
        g.translate(origin);
        g.rotate(angle);
        g.drawText(QPointF(0, ascent), text);
        g.restore();
    }

    QPainter& g;
    const TZORDimStyle& s;
    const double E, G, B, D, S;
};

} // namespace

namespace zor {

// Without a format, the pattern depends on v's fractional part: 12.5 takes "0" and 12 takes "0.0".
// For -1.5 the fraction is not above 0, so it takes "0.0".
QString DimSampleText(const TZORDimStyle& style, double v)
{
    QString value;
    if (!style.fFormat.isEmpty())
        value = FormatFloat(style.fFormat, v);
    else
        value = FormatFloat(v - std::trunc(v) > 0 ? QStringLiteral("0") : QStringLiteral("0.0"), v);
    return style.fPrefix + value + style.fSuffix;
}

// Draws the whole sample into image. The part outline is DimSamplePart, of which the first six
// points are used for the dimensions.
void DrawDimSample(QImage& image, const TZORDimStyle& style)
{
    image.setDotsPerMeterX(SampleDotsPerMetre);
    image.setDotsPerMeterY(SampleDotsPerMetre);
    QPainter g(&image);
    g.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    g.fillRect(image.rect(), Qt::white);
    const auto& P = DimSamplePart;
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(PartColor);
    g.drawPolygon(P.data(), int(P.size()));
    g.setBrush(Qt::NoBrush);

    // The slanted edge runs from rounded P[2] to rounded P[3], so its line, value and heads sit on
    // whole pixels like the offsets in Draw.
    const QPointF p2(std::round(P[2].x()), std::round(P[2].y())),
        p3(std::round(P[3].x()), std::round(P[3].y()));
    // Away from the part, square to its slanted edge.
    const QPointF slant = Unit(p3 - p2);
    // The slanted value is the rounded pixel length, so it shows a whole number of pixels times
    // the factor.
    const double length = std::round(TDraw2D::Distance(p2, p3));
    // The entries are the top, slanted, bottom and left edges, with out pointing up, square to the
    // slant, down and left. The left edge's text reads upwards at -90 degrees. Each value is the
    // edge's pixel extent times DimSampleValueFactor.
    const TSampleDim dims[] = {
        { P[0], P[1], QPointF(0, -1), 0, (P[1].x() - P[0].x()) * DimSampleValueFactor, false },
        { p2, p3, QPointF(slant.y(), -slant.x()), std::atan2(slant.y(), slant.x()) * 180 / std::numbers::pi,
            length * DimSampleValueFactor, true },
        { P[4], P[5], QPointF(0, 1), 0, (P[4].x() - P[5].x()) * DimSampleValueFactor, false },
        { P[5], P[0], QPointF(-1, 0), -90, (P[5].y() - P[0].y()) * DimSampleValueFactor, false },
    };
    TSample sample(g, style);
    for (const TSampleDim& d : dims)
        sample.Draw(d);
}

// Draws the head type code type centred in the row rectangle r, in the order of the head-type
// list. Codes 1 and 2 are circles, 3 and 4 upward arrows, 5 and 6 squares, 7 and 8 diamonds, and 9
// to 11 ticks and a cross; 0 and any other code draw nothing. The even codes 2 to 8 are filled
// with brush.
void DrawHeadSymbol(QPainter& g, int type, const QRect& r, const QColor& pen, const QColor& brush)
{
    // Half width, in pixels, of the arrows, the diamond and the ticks.
    constexpr int s = 8;
    const int cx = r.center().x(), t = r.top() + 1, b = r.bottom() - 1, m = r.center().y();
    const int side = r.height() - 2;
    // The circle and square boxes are the row height less two on each side, centred across the
    // row.
    const QRect box(cx - side / 2, r.top() + 1, side, side);
    const QPolygon diamond
        = { QPoint(cx, r.top()), QPoint(cx - s, m), QPoint(cx, r.bottom()), QPoint(cx + s, m) };
    // The painter's state is saved so that the caller's pen, brush and antialiasing come back
    // afterwards.
    g.save();
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(pen);
    g.setBrush(brush);
    switch (type) {
    case 1:
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(box);
        break;
    case 2:
        g.drawEllipse(box);
        break;
    case 3:
        g.drawLine(cx, t, cx - s, b);
        g.drawLine(cx, t, cx + s, b);
        break;
    case 4:
        g.drawPolygon(QPolygon { QPoint(cx, t), QPoint(cx - s, b), QPoint(cx + s, b) });
        break;
    case 5:
        g.setBrush(Qt::NoBrush);
        g.drawRect(box);
        break;
    case 6:
        g.drawRect(box);
        break;
    case 7:
        g.setBrush(Qt::NoBrush);
        g.drawPolygon(diamond);
        break;
    case 8:
        g.drawPolygon(diamond);
        break;
    case 9:
        g.drawLine(cx - s, t, cx + s, b);
        break;
    case 10:
        g.drawLine(cx + s, t, cx - s, b);
        break;
    case 11:
        g.drawLine(cx - s, t, cx + s, b);
        g.drawLine(cx + s, t, cx - s, b);
        break;
    default:
        break;
    }
    g.restore();
}

} // namespace zor
