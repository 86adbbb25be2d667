// The sizes an export takes: a cropped page beyond the largest paper and an image beyond what its
// format states are refused before anything is drawn, naming what is too large, and leave no
// file.

#include "kit/TempDir.h"
#include "label/Zor.ExportBudget.h"
#include "label/Zor.GifWriter.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.h"
#include "rtl/ErrorOf.h"
#include "rtl/Zor.Error.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace zor::test;
using namespace Qt::StringLiterals;

// A label of one paper, labelled as one label of the paper's size, with a line on it.
void OnePaper(TZORLabelVCL& label, int64_t width, int64_t height)
{
    TZORMeasure& m = label.Measure();
    m.SetPaperWidth(width);
    m.SetPaperHeight(height);
    m.SetWidth(width);
    m.SetHeight(height);
    label.AddBaseLine(0, 0, 1000, 1000);
}

class ExportBounds : public TempDirTest {
protected:
    zor::TExportOptions Options(TZORExport kind, float scale = 1.0f) const
    {
        zor::TExportOptions o;
        o.kind = kind;
        o.fileName = Path(u"out."_s + zor::ExportExtension(kind));
        o.scale = scale;
        return o;
    }
    QStringList Files() const { return QDir(DirPath()).entryList(QDir::Files | QDir::Hidden); }
};

} // namespace

// A cropped export is as large as its content, and elements lie up to 1000 km out: a page
// larger than the largest paper is refused, for documents too (a page Qt cannot state was
// written as A4).
TEST_F(ExportBounds, ACroppedPageLargerThanTheLargestPaperIsRefused)
{
    TZORLabelVCL label;
    OnePaper(label, 100000, 100000);
    label.AddBaseLine(0, 0, TZORBaseItem::MaxCoordinate, TZORBaseItem::MaxCoordinate);
    for (const TZORExport kind : { TZORExport::PNG, TZORExport::BMP, TZORExport::PDF, TZORExport::XPS })
        for (const float scale : { 0.2f, 1.0f, 5.0f }) {
            SCOPED_TRACE(zor::ExportExtension(kind).toStdString() + " " + std::to_string(scale));
            zor::TExportOptions o = Options(kind, scale);
            o.fit = true;
            o.page = 0;
            const QString error = ErrorOf([&] { zor::ExportLabel(label, o); });
            EXPECT_TRUE(
                error.contains(u"the page is 1000000.002 m wide, more than the largest paper (10 m)"_s))
                << error.toStdString();
        }
    EXPECT_EQ(Files(), QStringList());
}

// Each format states its sizes in numbers of its own: an image larger than they hold is refused
// before it is drawn (not drawn for a minute to fail in the encoder, nor written as a GIF whose
// header says 2495 pixels for 68031), and the largest it holds is written whole.
TEST_F(ExportBounds, AnImageIsAsLargeAsItsFormatStatesOrRefused)
{
    const struct {
        TZORExport kind;
        int64_t paperWidth, paperHeight; // micrometres
        float scale;
        int width; // the image's, or 0: refused
        const char* says;
    } table[] = {
        { TZORExport::GIF, 3599973, 1000, 5.0f, 0,
            "the image is 68031 pixels wide, more than GIF takes (65535 pixels)" },
        { TZORExport::GIF, 1000, 3467930, 5.0f, 0, "the image is 65536 pixels high, more than GIF takes" },
        { TZORExport::GIF, 3467894, 1000, 5.0f, 65535, "" },
        { TZORExport::JPEG, 3466100, 1000, 5.0f, 0,
            "the image is 65501 pixels wide, more than JPEG takes (65500 pixels)" },
        { TZORExport::JPEG, 3466042, 1000, 5.0f, 65500, "" },
        { TZORExport::BMP, 7200000, 7200000, 1.0f, 0,
            "the image of 27213 × 27213 pixels takes 2118 MB as a BMP file, more than BMP takes (2047 MB)" },
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.says);
        TZORLabelVCL label;
        OnePaper(label, c.paperWidth, c.paperHeight);
        const zor::TExportOptions o = Options(c.kind, c.scale);
        if (c.width == 0) {
            const QString error = ErrorOf([&] { zor::ExportLabel(label, o); });
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
            EXPECT_EQ(Files(), QStringList());
            continue;
        }
        zor::ExportLabel(label, o);
        EXPECT_EQ(QImage(o.fileName).width(), c.width);
        QFile::remove(o.fileName);
    }
}

// The GIF writer never writes a header whose size does not fit the pixels it holds.
TEST(GifWriter, ASideLongerThanAGifStatesIsRefused)
{
    for (const QSize size : { QSize(65536, 1), QSize(1, 65536) }) {
        const QImage image(size, QImage::Format_RGB32);
        const QString error = ErrorOf([&] { zor::EncodeGif(image, false); });
        EXPECT_TRUE(error.contains(u"longer than 65535 pixels"_s)) << error.toStdString();
    }
}

// Sizes beyond any export still give a whole, positive count of bytes and a refusal, not a
// number wrapped through zero.
TEST(ExportWorkers, AnImageOfAnySizeIsCountedWithoutWrapping)
{
    constexpr double Side = 4294967296.0; // 2^32: its square of 4-byte pixels wraps 64 bits to 0
    EXPECT_EQ(zor::SheetImageBytes(QSizeF(Side, Side)), int64_t(1) << 62);
    const QString error = ErrorOf([&] { zor::ExportWorkers(u"x.png"_s, QSizeF(Side, Side), 1, 1, 1 << 30); });
    EXPECT_TRUE(error.contains(u"(4398046511104 MB)"_s)) << error.toStdString();
}
