#pragma once

#include "kit/Pixels.h"
#include "kit/TempDir.h"

#include <QByteArray>
#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRect>
#include <QSizeF>
#include <QString>

#include <functional>

namespace zor::test {

// The content streams of a PDF file, inflated, one after the other.
inline QByteArray PdfContent(const QString& pdf)
{
    const QByteArray file = ReadFile(pdf);
    QByteArray content;
    qsizetype at = file.indexOf(">>\nstream\n");
    while (at >= 0) {
        const qsizetype start = at + 10, end = file.indexOf("endstream", start);
        // qUncompress takes zlib's stream behind the size it expects, which it only starts from.
        content += qUncompress(QByteArray::fromHex("00010000") + file.mid(start, end - start));
        at = file.indexOf(">>\nstream\n", end);
    }
    return content;
}

// The pixels of `region` that are neither paper nor ink: grey, between a level of 32 and 223.
inline int GreyPixels(const QImage& image, const QRect& region)
{
    return InkCount(image, { Qt::white, 31 }, region) - InkCount(image, { Qt::white, 223 }, region);
}

// Tests that draw on PDF pages of one size, without margins, at 300 dpi.
class PdfPageTest : public TempDirTest {
protected:
    static constexpr int Dpi = 300;

    explicit PdfPageTest(const QSizeF& millimetres)
        : fSize(millimetres)
    {
    }

    // The file `name`.pdf of the test's folder, one page with what `draw` paints on it.
    QString Page(const QString& name, const std::function<void(QPainter&)>& draw) const
    {
        const QString pdf = Path(name + QStringLiteral(".pdf"));
        QPdfWriter writer(pdf);
        writer.setResolution(Dpi);
        writer.setPageSize(QPageSize(fSize, QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        draw(painter);
        return pdf;
    }

private:
    QSizeF fSize;
};

} // namespace zor::test
