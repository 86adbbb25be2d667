/*
 * Writes the baseline PDF of a label run. VectorPdf reads a CSV file line by line and draws one
 * label per record at its place on a 3 by 10 sheet, starting a new page every LabelsPerSheet
 * labels. DrawLabel writes the first field as the name and passes the second to DrawSymbol.
 * DrawSymbol encodes that field with libzint and draws the vector output under one translation and
 * scale, so libzint's units (two to a module) land on device pixels. FillRectangles fills the
 * rectangles in the way TRectFill chooses, and DrawStrings writes the texts.
 */
#include "AveryLabel.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QRectF>

#include <zint.h>

#include <memory>

namespace {

using namespace bench::avery;

// libzint's vector output measures two units to a module.
constexpr double UnitsPerModule = 2.0;

using TSymbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// The value encoded as the library's element encodes it, with its vector output; none when
// libzint refuses it.
TSymbol Encode(bench::TCode code, const QByteArray& value)
{
    TSymbol s(ZBarcode_Create(), &ZBarcode_Delete);
    if (code == bench::Code128) {
        s->symbology = BARCODE_CODE128;
        // Height in modules: 12 / 0.3 gives 40, which the scale in DrawSymbol turns back into
        // BarHeight.
        s->height = float(BarHeight / BarModule);
    } else {
        s->symbology = BARCODE_QRCODE;
        s->option_1 = 2; // M
    }
    const auto* data = reinterpret_cast<const unsigned char*>(value.constData());
    // A warning below ZINT_ERROR still draws; an error from the encoding or the vector buffer
    // gives an empty pointer, which DrawSymbol skips, so that label gets no symbol.
    if (ZBarcode_Encode(s.get(), data, int(value.size())) >= ZINT_ERROR
        || ZBarcode_Buffer_Vector(s.get(), 0) >= ZINT_ERROR)
        return TSymbol(nullptr, &ZBarcode_Delete);
    return s;
}

// The vector's rectangles in black.
void FillRectangles(QPainter& p, const zint_vector& vector, TRectFill fill)
{
    if (fill == EachRect) {
        for (const zint_vector_rect* r = vector.rectangles; r; r = r->next)
            p.fillRect(QRectF(r->x, r->y, r->width, r->height), Qt::black);
        return;
    }
    QList<QRectF> rects;
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next)
        rects.append(QRectF(r->x, r->y, r->width, r->height));
    const QPen pen = p.pen(); // the texts are written in it
    // Without NoPen, drawRects would also stroke each rectangle's outline in the current pen.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRects(rects);
    p.setPen(pen);
}

// The vector's texts in the painter's font family at their size, centred, left or right aligned
// on their point as libzint says.
void DrawStrings(QPainter& p, const zint_vector& vector)
{
    for (const zint_vector_string* s = vector.strings; s; s = s->next) {
        QFont font = p.font();
        font.setPixelSize(qRound(s->fsize));
        p.setFont(font);
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        // halign 1 puts the text's left edge at x and 2 its right edge; anything else centres it.
        // A 30-unit text at x 100 starts at 100, 70 or 85.
        const double x = s->halign == 1 ? s->x : s->halign == 2 ? s->x - width : s->x - width / 2.0;
        p.drawText(QPointF(x, s->y), text);
    }
}

// The symbol with its top left at `at`, device pixels.
void DrawSymbol(
    QPainter& p, bench::TCode code, TRectFill fill, const QByteArray& value, const QPointF& at, double dpi)
{
    const TSymbol s = Encode(code, value);
    if (!s)
        return;
    const double unit = bench::Px(code == bench::Code128 ? BarModule : QrModule, dpi) / UnitsPerModule;
    // save and restore keep the translation, the scale and the font that DrawStrings sets from
    // reaching the next label.
    p.save();
    p.translate(at);
    p.scale(unit, unit);
    FillRectangles(p, *s->vector, fill);
    DrawStrings(p, *s->vector);
    p.restore();
}

void DrawLabel(QPainter& p, const QFont& name, bench::TCode code, TRectFill fill,
    const QList<QByteArray>& fields, const QPointF& corner, double dpi)
{
    p.setFont(name);
    // drawText takes the baseline, so the ascent is added to put the name's top at NameY.
    p.drawText(corner + QPointF(bench::Px(NameX, dpi), bench::Px(NameY, dpi) + QFontMetricsF(name).ascent()),
        QString::fromUtf8(fields.value(0)));
    const QPointF symbol = code == bench::Code128 ? QPointF(BarsX, BarsY) : QPointF(QrX, QrY);
    DrawSymbol(p, code, fill, fields.value(1),
        corner + QPointF(bench::Px(symbol.x(), dpi), bench::Px(symbol.y(), dpi)), dpi);
}

} // namespace

QPointF bench::avery::LabelCorner(int64_t position, double dpi)
{
    // The column is position % Columns and the row is position / Columns. Position 4 is column 1,
    // row 1, at 4.7625 + 69.85 = 74.6125 mm and 12.7 + 25.4 = 38.1 mm. Rows have no gap between
    // them.
    return { Px(MarginLeft + double(position % Columns) * (LabelW + Gap), dpi),
        Px(MarginTop + double(position / Columns) * LabelH, dpi) };
}

void bench::avery::VectorPdf(TCode code, TRectFill fill, const QString& csv, int64_t n, const QString& pdf)
{
    constexpr int dpi = 300;
    QFont name(QStringLiteral("Liberation Sans"));
    name.setPixelSize(qRound(Px(NameEm, dpi)));
    QFile in(csv);
    in.open(QIODevice::ReadOnly);
    in.readLine(); // the header
    QPdfWriter writer(pdf);
    writer.setResolution(dpi);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF());
    // The painter is declared after the writer, so it is destroyed first and ends the painting
    // before the writer goes.
    QPainter p(&writer);
    for (int64_t i = 0; i < n; ++i) {
        const int64_t position = i % LabelsPerSheet;
        // The writer opens with one page, so only labels 30, 60 and so on start a new one.
        if (i > 0 && position == 0)
            writer.newPage();
        // trimmed drops the line end. A record with fewer than two fields gets empty values from
        // QList::value in DrawLabel.
        DrawLabel(p, name, code, fill, in.readLine().trimmed().split(';'), LabelCorner(position, dpi), dpi);
    }
}
