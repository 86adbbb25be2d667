#include "Zor.SymbolFill.h"

#include "Zor.BandFill.h"
#include "Zor.PainterState.h"

#include <QLineF>
#include <QList>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace {

// The grid the marks are put on, in device pixels: far finer than any device draws (Qt's
// rasterizer places edges on 1/64 of a pixel), yet far coarser than the rounding of mapping them
// into the symbol's units, so that a module's edge comes out a whole number and a bar height the
// same number in every symbol. A coarser grid writes no fewer digits: the PDF engine writes every
// fraction to nine significant digits.
constexpr double DevicePrecision = 1.0 / 65536.0;
// Grids no finer than 2^-30 units, for modules of more than 16,384 pixels.
constexpr int FinestGrid = 30;
// Marks painted as the dashes of one line: a dash array of twice as many entries, 32, as many as
// the dash generator of Anti-Grain Geometry keeps (pdfium draws through it).
constexpr size_t MarksPerStroke = 16;

double Snap(double v, double step)
{
    return std::round(v / step) * step;
}

// The grid step in units for marks mapped onto the device by `toDevice`: the largest power of two
// whose length on the device is no more than DevicePrecision, and no coarser than one unit (also
// for a unit of no length, which a painter scaled to nothing gives).
double GridStep(const QTransform& toDevice)
{
    const QPointF o = toDevice.map(QPointF(0.0, 0.0));
    const double unit = std::max(QLineF(o, toDevice.map(QPointF(1.0, 0.0))).length(),
        QLineF(o, toDevice.map(QPointF(0.0, 1.0))).length());
    const double exponent = std::ceil(std::log2(unit / DevicePrecision));
    if (!(exponent > 0.0))
        return 1.0;
    return std::ldexp(1.0, -int(std::min(exponent, double(FinestGrid))));
}

// Whether the marks, in the order of their left edge, lie apart along the symbol, each beginning
// past the end of the one before: a linear code's bars, which touch no other mark.
bool LieApart(const std::vector<QRectF>& marks)
{
    return std::adjacent_find(marks.begin(), marks.end(), [](const QRectF& a, const QRectF& b) {
        return b.left() <= a.right();
    }) == marks.end();
}

// Paints each mark on its own, in the painter's units: the marks of a band (those sharing their
// top and bottom) as the dashes of lines along the symbol through the band's middle, as thick as
// the band is high and with flat ends, so that each dash covers its mark exactly. A line takes
// MarksPerStroke marks at most. The page takes one transform a band and a pen and a line to a
// few marks, where a fill of its own would write the transform again for every mark: Qt's PDF
// engine keeps a transform in the page's graphics state only for a pen that strokes.
void StrokeMarks(QPainter& painter, const std::vector<QRectF>& marks, const QColor& colour)
{
    std::map<std::pair<double, double>, std::vector<QRectF>> bands;
    for (const QRectF& m : marks)
        bands[{ m.top(), m.bottom() }].push_back(m);
    const QTransform units = painter.transform();
    for (const auto& [band, row] : bands) {
        // A unit across is the band's height, so that a pen of one unit and its dashes (which Qt
        // counts in pen widths) are written as the marks' own lengths.
        const auto [top, bottom] = band;
        painter.setTransform(QTransform(1.0, 0.0, 0.0, bottom - top, 0.0, (top + bottom) / 2) * units);
        for (size_t first = 0; first < row.size(); first += MarksPerStroke) {
            const size_t end = std::min(row.size(), first + MarksPerStroke);
            QList<qreal> dashes;
            for (size_t i = first; i < end; ++i)
                dashes << row[i].width() << (i + 1 < end ? row[i + 1].left() - row[i].right() : 1.0);
            QPen pen(colour, 1.0, Qt::CustomDashLine, Qt::FlatCap);
            pen.setDashPattern(dashes);
            painter.setPen(pen);
            painter.drawLine(QLineF(row[first].left(), 0.0, row[end - 1].right(), 0.0));
        }
    }
}

} // namespace

QTransform zor::SymbolFrame(const QPointF& origin, TZORAngle angle, double moduleU, double moduleV)
{
    return QTransform()
        .translate(origin.x(), origin.y())
        .rotate(-90.0 * (Ord(angle) & 3))
        .scale(moduleU, moduleV);
}

bool zor::OnPdfPage(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Pdf;
}

std::vector<QRectF> zor::SymbolMarks(const std::vector<QRectF>& rects, const QTransform& frame, double step)
{
    const QTransform units = frame.inverted();
    std::vector<QRectF> marks;
    marks.reserve(rects.size());
    for (const QRectF& r : rects) {
        const QRectF local = units.mapRect(r.normalized());
        const QRectF snapped(QPointF(Snap(local.left(), step), Snap(local.top(), step)),
            QPointF(Snap(local.right(), step), Snap(local.bottom(), step)));
        if (!snapped.isEmpty())
            marks.push_back(snapped);
    }
    const auto order = [](const QRectF& r) { return std::tuple(r.left(), r.right(), r.top()); };
    std::sort(
        marks.begin(), marks.end(), [&](const QRectF& a, const QRectF& b) { return order(a) < order(b); });
    std::vector<QRectF> merged;
    for (const QRectF& m : marks) {
        QRectF* last = merged.empty() ? nullptr : &merged.back();
        if (last && last->left() == m.left() && last->right() == m.right() && last->bottom() == m.top())
            last->setBottom(m.bottom());
        else
            merged.push_back(m);
    }
    return merged;
}

void zor::FillSymbol(
    QPainter& painter, const std::vector<QRectF>& rects, const QColor& colour, const QTransform& frame)
{
    if (!OnPdfPage(painter) || !frame.isInvertible()) {
        FillRects(painter, rects, colour);
        return;
    }
    const std::vector<QRectF> marks
        = SymbolMarks(rects, frame, GridStep(frame * painter.combinedTransform()));
    if (marks.empty())
        return;
    const TPainterState state(painter);
    painter.setTransform(frame, true);
    if (LieApart(marks) && colour.alpha() == 255 && painter.opacity() == 1.0) {
        StrokeMarks(painter, marks, colour);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRects(marks.data(), int(marks.size()));
}
