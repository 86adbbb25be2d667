// The pages of a PDF export as a viewer meets them: each filled with white once, and a code's bars
// drawn sharp by a viewer that fits each bar to its pixels.

#include "drawing/PdfPages.h"
#include "kit/BoundRun.h"
#include "kit/Documents.h"
#include "kit/Pixels.h"
#include "label/Zor.Vcl.Export.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace zor::test;

// The run of six Code 128 labels on two sheets, exported to one PDF.
class ExportPdfPage : public BoundRunTest {
protected:
    QString ExportRun()
    {
        zor::TExportOptions o;
        o.kind = TZORExport::PDF;
        o.fileName = Path(QStringLiteral("run.pdf"));
        o.allSheets = true;
        zor::ExportLabel(label, o);
        return o.fileName;
    }
};

// Each page is filled with opaque white once, by the print set-up, before its labels are drawn.
TEST_F(ExportPdfPage, EachPageIsFilledWhiteOnce)
{
    const QString pdf = ExportRun();
    ASSERT_EQ(PdfPageCount(pdf), 2);
    // White, then a rectangle from the page's corner, filled.
    const QRegularExpression pageFill(QStringLiteral("1 1 1 scn\n/GSa gs\n0 0 \\d+ \\d+ re\nf\n"));
    EXPECT_EQ(QString::fromLatin1(PdfContent(pdf)).count(pageFill), 2);
}

// Seen at 100 dpi, where a module of 0.4 mm is 1.57 pixels, each label's bars show no grey
// between their ends (painted as one fill, every bar edge was grey) and read as their record.
TEST_F(ExportPdfPage, BarsShowNoGreyAt100Dpi)
{
    constexpr double PixelsPerMm = 100 / 25.4;
    const std::vector<QImage> pages = PdfPages(ExportRun(), 100);
    ASSERT_EQ(pages.size(), 2u);
    const struct {
        int page, row, column;
        const char* text;
    } labels[] = {
        { 1, 2, 1, "REC-1" },
        { 1, 2, 2, "REC-2" },
        { 2, 1, 1, "REC-3" },
        { 2, 2, 2, "REC-6" },
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.text);
        const QImage& page = pages[size_t(l.page - 1)];
        EXPECT_EQ(Read(page, l.row, l.column, PixelsPerMm), QString::fromLatin1(l.text));
        // The label's cell (4 mm in, 52 mm across or 32 mm down from the one before), and the middle
        // of its symbol's 12 mm bars, which begin its ink.
        const QRect cell(int((4 + (l.column - 1) * 52) * PixelsPerMm),
            int((4 + (l.row - 1) * 32) * PixelsPerMm), int(50 * PixelsPerMm), int(30 * PixelsPerMm));
        const QRect ink = InkBounds(page, {}, cell);
        ASSERT_FALSE(ink.isNull());
        const QRect bars(ink.left(), int(ink.top() + 2 * PixelsPerMm), ink.width(), int(8 * PixelsPerMm));
        EXPECT_GT(InkCount(page, { Qt::white, 127 }, bars), bars.width() * bars.height() / 4);
        EXPECT_LE(GreyPixels(page, bars), bars.width() * bars.height() / 100);
    }
}

} // namespace
