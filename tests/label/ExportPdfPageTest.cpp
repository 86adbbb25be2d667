// The pages of a PDF export as a viewer meets them: each filled with white once.

#include "drawing/PdfPages.h"
#include "kit/BoundRun.h"
#include "kit/Documents.h"
#include "label/Zor.Vcl.Export.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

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

} // namespace
