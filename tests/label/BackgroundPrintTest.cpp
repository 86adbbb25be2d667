/*
 * Prints two copies of a label with a turned background picture into a PDF. It then renders the
 * first page at 100 dpi and samples pixels in both label columns and in the paper around them.
 */
#include "kit/Documents.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Layer.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace zor::test;

constexpr int BackPrintDpi = 100;

// Converts millimetres on the page to pixel coordinates of the rendered page, truncating. For
// example, 13 mm gives int(51.18) = 51.
QPoint BackAt(double xmm, double ymm)
{
    return { int(xmm * BackPrintDpi / 25.4), int(ymm * BackPrintDpi / 25.4) };
}

class BackgroundPrint : public TempDirTest { };

// Every label of the sheet prints the background, turned with the label, under its elements.
TEST_F(BackgroundPrint, EveryLabelOfTheSheetPrintsItsBackground)
{
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(0, 0, 10, 10, Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    TZORLabelVCL label;
    TZORMeasure& m = label.Measure();
    // Sizes are in thousandths of a millimetre: a 100 x 50 mm sheet holding 40 x 30 mm labels, 5
    // mm from the left and 10 mm from the top. The two columns therefore span 5 to 45 mm and 55 to
    // 95 mm, which is why x takes 5 and 55 below.
    m.SetPaperWidth(100000);
    m.SetPaperHeight(50000);
    m.SetWidth(40000);
    m.SetHeight(30000);
    m.SetMarLeft(5000);
    m.SetMarTop(10000);
    m.SetDiVer(10000); // the gap between columns
    m.SetNuVer(2);
    label.PrintInfo().SetLabs(2);
    label.SetOrientation(2);
    TZORLayer* layer = label.GetLayer(1);
    layer->SetOptions(loDefault | loBackImage | loPrintBack);
    layer->SetImgBytes(png);
    layer->SetImgMarLeft(4); // lands on the right, the picture being upside down

    label.SetPrintFileName(Path(QStringLiteral("back.pdf")));
    label.Print();
    label.WaitForPrint();
    ASSERT_EQ(label.GetLastPrintStatus(), TZORPrintStatus::Printed);
    const QImage page = PdfPage(Path(QStringLiteral("back.pdf")), 1, BackPrintDpi);
    for (const double x : { 5.0, 55.0 }) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(ColourNear(page, BackAt(x + 8, 25), Qt::blue, 16));
        EXPECT_TRUE(ColourNear(page, BackAt(x + 28, 25), Qt::red, 16));
        EXPECT_TRUE(ColourNear(page, BackAt(x + 38, 25), Qt::white, 16)); // the margin
    }
    // (50, 5) lies above the labels and in the gap between the columns, so no background may reach
    // it.
    EXPECT_TRUE(ColourNear(page, BackAt(50, 5), Qt::white, 16));
}

} // namespace
