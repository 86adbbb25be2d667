/*
 * Checks how a label draws a layer's background picture in the editor, preview, export and print,
 * covering turned labels, picture margins, per-target layer options, several layers, pictures read
 * from the image folder, and an exported PNG. Prepare sizes the label and gives layer 1 a
 * red-and-blue PNG. Render draws only that background onto a white page, through a TZORDraw set up
 * for one target, and reports whether anything was drawn. The pixel helpers then sample colours,
 * count ink or take its bounds.
 */
#include "drawing/Zor.Canvas.h"
#include "drawing/Zor.GdiPlus.h"
#include "drawing/Zor.Paint.h"
#include "drawing/Zor.Vcl.Types.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Export.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Layer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <sys/stat.h>

using zor::ISkCanvas;
using zor::TCanvas;
using zor::TSkCanvas;

namespace {

using namespace zor::test;

// A 40 x 30 mm label drawn at 10 pixels per millimetre, its corner 20 pixels into the page.
constexpr int BackDpi = 254;
// The distance in pixels from the page's corner to the label's corner on both axes; the quarter
// centres and the expected ink bounds all start from it.
constexpr int Org = 20;
// Label sizes are in thousandths of a millimetre, so 40000 is the label's 40 mm.
constexpr int64_t LabelW = 40000;
constexpr int64_t LabelH = 30000;
// Every option a background needs to appear on all four targets, as the options table below bears
// out.
constexpr uint16_t AllBack = loDefault | loBackImage | loPrintBack | loExportBack;

enum class TTarget { Editor, Preview, Export, Print };

// Indexes the names by the enum's value, so their order must follow TTarget's.
const char* Name(TTarget t)
{
    constexpr const char* names[] = { "editor", "preview", "export", "print" };
    return names[int(t)];
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture whose left half is `left` and right half `right`.
QImage TwoColour(const QColor& left = Qt::red, const QColor& right = Qt::blue)
{
    // The right colour fills all 20 x 10 pixels first, then the left 10 columns are painted over,
    // giving two equal halves.
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(right);
    QPainter(&image).fillRect(0, 0, 10, 10, left);
    return image;
}

// Every test uses layer 1. The draw scale is passed through so that the turning test can check
// that a scale of 50 moves nothing.
void Prepare(TZORLabelVCL& label, uint16_t options, int scale = 1)
{
    label.Measure().SetWidth(LabelW);
    label.Measure().SetHeight(LabelH);
    label.Measure().SetDrawScale(scale);
    TZORLayer* layer = label.GetLayer(1);
    layer->SetOptions(options);
    layer->SetImgBytes(Png(TwoColour()));
}

int Dots(int dpi, double mm)
{
    // Rounds to the nearest pixel: at 254 dpi, 40 mm gives 400 and 30 mm gives 300.
    return int(std::lround(mm * dpi / 25.4));
}

// The label's background alone on a white page, as the target draws it.
QImage Render(
    TZORLabelVCL& label, TTarget target, bool* drawn = nullptr, int dpiX = BackDpi, int dpiY = BackDpi)
{
    // Leaves a 20 pixel white border on every side of the label, so ink outside the label box
    // shows in the bounds. At the default resolution the page is 440 x 340; with 508 dpi
    // vertically it is 440 x 640.
    QImage page(2 * Org + Dots(dpiX, 40), 2 * Org + Dots(dpiY, 30), QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    QPainter painter(&page);
    const int scale = label.Measure().GetDrawScale();
    TZORDraw D;
    bool done = false;
    // Printing goes through a print kit on the painter, with an integer origin and a resolution
    // per axis. The screen targets draw through a TSkCanvas on the same painter, with a float
    // origin, and always use BackDpi, so for them dpiX and dpiY only size the page.
    if (target == TTarget::Print) {
        TZORPrintKit kit(painter);
        D.SetupPrint(kit, dpiX, dpiY, page.width(), page.height(), scale, TZORUnits::Millimetre);
        D.fOrgX = D.fOrgY = Org;
        done = label.PrintBackImage(D);
    } else {
        TCanvas canvas(painter);
        const ISkCanvas sk = std::make_shared<TSkCanvas>(painter);
        if (target == TTarget::Editor)
            D.SetupEditor(sk, BackDpi, 1.0f, scale, false, false);
        else if (target == TTarget::Preview)
            D.SetupPreview(&canvas, sk, BackDpi, 1.0f, scale);
        else
            D.SetupExport(&canvas, sk, BackDpi, 1.0f, scale, false);
        D.fOrgFX = D.fOrgFY = float(Org);
        done = label.DrawBackImage(sk, D);
    }
    if (drawn)
        *drawn = done;
    return page;
}

// Centres of the label's left, right, top and bottom quarters.
const QPoint LeftQ(Org + 100, Org + 150), RightQ(Org + 300, Org + 150), TopQ(Org + 200, Org + 75),
    BottomQ(Org + 200, Org + 225);

TEST(Background, TurnsWithTheLabelOnScreenAndOnPaper)
{
    // The picture is red on its left, blue on its right; each orientation turns it a further
    // quarter counter-clockwise.
    const struct {
        uint8_t orientation;
        QPoint redAt, blueAt;
    } table[] = {
        { 0, LeftQ, RightQ },
        { 1, BottomQ, TopQ },
        { 2, RightQ, LeftQ },
        { 3, TopQ, BottomQ },
    };
    // Scale 50 must place the picture exactly where scale 1 does; the preview is left out of this
    // loop.
    for (const int scale : { 1, 50 })
        for (const TTarget target : { TTarget::Editor, TTarget::Export, TTarget::Print })
            for (const auto& row : table) {
                SCOPED_TRACE(testing::Message()
                    << Name(target) << " orientation " << int(row.orientation) << " scale " << scale);
                TZORLabelVCL label;
                Prepare(label, AllBack, scale);
                label.SetOrientation(row.orientation);
                bool drawn = false;
                const QImage page = Render(label, target, &drawn);
                EXPECT_TRUE(drawn);
                EXPECT_TRUE(ColourNear(page, row.redAt, Qt::red, 8));
                EXPECT_TRUE(ColourNear(page, row.blueAt, Qt::blue, 8));
                // The picture fills the label box and nothing beyond it.
                EXPECT_EQ(InkBounds(page), QRect(Org, Org, 400, 300));
            }
}

TEST(Background, MarginsTurnWithThePicture)
{
    // Margins left 5, top 2, right 3, bottom 4 mm of the picture; where they land on the page
    // (left, top, right, bottom) for each orientation.
    const struct {
        uint8_t orientation;
        double left, top, right, bottom;
    } table[] = {
        { 0, 5, 2, 3, 4 },
        { 1, 2, 3, 4, 5 },
        { 2, 3, 4, 5, 2 },
        { 3, 4, 5, 2, 3 },
    };
    // The printer's resolutions differ, so a vertical margin measured along X shows.
    const struct {
        TTarget target;
        int dpiX, dpiY;
    } targets[] = { { TTarget::Editor, BackDpi, BackDpi }, { TTarget::Print, BackDpi, 2 * BackDpi } };
    // A counter-clockwise quarter turn moves the picture's top margin to the left and its left
    // margin to the bottom, so orientation 1 puts 2 mm on the left and 5 mm at the bottom.
    for (const auto& t : targets)
        for (const auto& row : table) {
            SCOPED_TRACE(testing::Message() << Name(t.target) << " orientation " << int(row.orientation));
            TZORLabelVCL label;
            Prepare(label, AllBack);
            label.SetOrientation(row.orientation);
            TZORLayer* layer = label.GetLayer(1);
            layer->SetImgMarLeft(5);
            layer->SetImgMarTop(2);
            layer->SetImgMarRight(3);
            layer->SetImgMarBottom(4);
            const QImage page = Render(label, t.target, nullptr, t.dpiX, t.dpiY);
            const QRect ink = InkBounds(page);
            // Printing uses twice the vertical resolution. For orientation 1 the expected top is
            // therefore 20 + 3 x 20 = 80 pixels, while the left stays 20 + 2 x 10 = 40.
            const double kx = t.dpiX / 25.4, ky = t.dpiY / 25.4;
            EXPECT_NEAR(ink.left(), Org + row.left * kx, 1.0);
            EXPECT_NEAR(ink.top(), Org + row.top * ky, 1.0);
            // QRect's right and bottom name the last inked pixel, hence the + 1 before comparing
            // with the far edge. For orientation 0 in the editor that edge is 20 + 37 x 10 = 390.
            EXPECT_NEAR(ink.right() + 1, Org + (40 - row.right) * kx, 1.0);
            EXPECT_NEAR(ink.bottom() + 1, Org + (30 - row.bottom) * ky, 1.0);
        }
}

TEST(Background, EachTargetAsksForItsOwnOptions)
{
    // A visible layer with a picture background but no request for any target beyond the editor.
    constexpr uint16_t Image = loView | loBackImage;
    const struct {
        const char* name;
        uint16_t options;
        bool editor, preview, exported, printed;
    } table[] = {
        { "image", Image, true, false, false, false },
        { "map", loView | loBackMap, true, false, false, false },
        { "printed", Image | loPrintBack, true, true, false, true },
        { "exported", Image | loExportBack, true, false, true, false },
        { "everywhere", AllBack, true, true, true, true },
        { "hidden layer", loBackImage | loPrintBack | loExportBack, false, false, false, false },
        { "no background", loDefault | loPrintBack | loExportBack, false, false, false, false },
    };
    // Read across the table: the editor draws each visible layer that has a background kind. The
    // preview and the printer draw it only with loPrintBack added, and the export only with
    // loExportBack. The hidden-layer row and the row without a background kind draw nowhere.
    for (const auto& row : table) {
        const std::pair<TTarget, bool> expected[]
            = { { TTarget::Editor, row.editor }, { TTarget::Preview, row.preview },
                  { TTarget::Export, row.exported }, { TTarget::Print, row.printed } };
        for (const auto& [target, shown] : expected) {
            SCOPED_TRACE(testing::Message() << row.name << " on " << Name(target));
            TZORLabelVCL label;
            Prepare(label, row.options);
            // Starts as the opposite of the expectation, so a pass needs Render to have written
            // the flag.
            bool drawn = !shown;
            const QImage page = Render(label, target, &drawn);
            EXPECT_EQ(drawn, shown);
            // The pixels must agree with the flag: there is ink only where drawing was reported.
            EXPECT_EQ(InkCount(page) > 0, shown);
        }
    }
}

TEST(Background, TheFirstLayerWithABackgroundIsShown)
{
    TZORLabelVCL label;
    // Layer 1 keeps its red-and-blue picture but no background option, so green at LeftQ shows the
    // picture came from the added layer.
    Prepare(label, loDefault);
    TZORLayer* second = label.AddLayer(QStringLiteral("Back"));
    second->SetOptions(AllBack);
    second->SetImgBytes(Png(TwoColour(Qt::green, Qt::green)));
    bool drawn = false;
    const QImage page = Render(label, TTarget::Editor, &drawn);
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(ColourNear(page, LeftQ, Qt::green, 8));
}

class BackgroundFile : public TempDirTest {
protected:
    // Points the label at the temporary folder and names back.png relative to it. The bytes are
    // emptied because bytes, when present, are drawn instead of the file.
    void SetUp() override
    {
        TempDirTest::SetUp();
        Prepare(label, AllBack);
        label.SetImageFolder(DirPath());
        label.GetLayer(1)->SetImgBytes({});
        label.GetLayer(1)->SetFileImg(QStringLiteral("back.png"));
    }
    void Write(const QImage& picture)
    {
        // An ASSERT inside this void helper only returns from the helper; the calling test carries
        // on.
        ASSERT_TRUE(WriteFile(Path(QStringLiteral("back.png")), Png(picture)));
    }
    bool Draws()
    {
        bool drawn = false;
        page = Render(label, TTarget::Editor, &drawn);
        return drawn;
    }

    TZORLabelVCL label;
    QImage page;
};

TEST_F(BackgroundFile, DecodedOnceAndReadAgainWhenTheImageChanged)
{
    Write(TwoColour(Qt::red, Qt::red));
    ASSERT_TRUE(Draws());
    EXPECT_TRUE(ColourNear(page, LeftQ, Qt::red, 8));

    // Rewritten under the same name: the picture decoded before serves until told.
    Write(TwoColour(Qt::green, Qt::green));
    ASSERT_TRUE(Draws());
    // Still red: the decoded picture is kept across draws until SetImageChanged(true), and the
    // next draw clears that flag again.
    EXPECT_TRUE(ColourNear(page, LeftQ, Qt::red, 8));
    label.SetImageChanged(true);
    ASSERT_TRUE(Draws());
    EXPECT_TRUE(ColourNear(page, LeftQ, Qt::green, 8));
    EXPECT_FALSE(label.GetImageChanged());

    // New bytes are a new source: no flag needed, and they win over the file.
    label.GetLayer(1)->SetImgBytes(Png(TwoColour(Qt::blue, Qt::blue)));
    ASSERT_TRUE(Draws());
    EXPECT_TRUE(ColourNear(page, LeftQ, Qt::blue, 8));
}

TEST_F(BackgroundFile, NothingToDrawLeavesThePaperAlone)
{
    const struct {
        const char* name;
        const char* file;
        QByteArray bytes;
    } table[] = {
        { "missing file", "none.png", {} },
        { "no name", "", {} },
        { "outside the folder", "../back.png", {} },
        { "absolute path", "/tmp/back.png", {} },
        { "bytes that are no picture", "", "not a picture" },
    };
    Write(TwoColour());
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // A picture decoded before must not stand in for the one that is not there.
        label.GetLayer(1)->SetFileImg(QStringLiteral("back.png"));
        label.GetLayer(1)->SetImgBytes({});
        ASSERT_TRUE(Draws());
        label.GetLayer(1)->SetFileImg(QString::fromUtf8(row.file));
        label.GetLayer(1)->SetImgBytes(row.bytes);
        EXPECT_FALSE(Draws());
        EXPECT_EQ(InkCount(page), 0);
        bool printed = true;
        // The print path must also refuse: printed starts true, so it must be written false and
        // the page left blank.
        EXPECT_EQ(InkCount(Render(label, TTarget::Print, &printed)), 0);
        EXPECT_FALSE(printed);
    }
}

// A background that cannot be read or decoded, or whose name leads out of the image folder, is
// told with its reason, once while it stays so, on screen and on paper; a FIFO is refused at
// once, never waited on.
TEST_F(BackgroundFile, WhatGivesNoPictureIsToldWithItsReason)
{
    // mkfifo returns 0 once the FIFO exists; 0600 lets only the owner read and write it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("pipe.png"))).constData(), 0600), 0);
    ASSERT_TRUE(WriteFile(Path(QStringLiteral("text.png")), "not a picture"));
    label.GetLayer(1)->SetName(QStringLiteral("Base"));
    QStringList told;
    label.OnInfoMsg = [&told](TZORBaseLabel&, const QString& message) { told << message; };
    // Messages show the folder with symbolic links resolved, while missing or unreadable files are
    // named by the path as given.
    const QString folder = QFileInfo(DirPath()).canonicalFilePath();
    const struct {
        const char* file;
        QString reason;
    } cases[] = {
        { "pipe.png",
            QStringLiteral("\"%1\" is not a file (a folder, a pipe or a device)")
                .arg(Path(QStringLiteral("pipe.png"))) },
        { "none.png", QStringLiteral("there is no file \"%1\"").arg(Path(QStringLiteral("none.png"))) },
        { "text.png", QStringLiteral("Unsupported image format") },
        { "../back.png", QStringLiteral("\"../back.png\" is outside the image folder \"%1\"").arg(folder) },
        { "/tmp/back.png",
            QStringLiteral("\"/tmp/back.png\" is an absolute name, which is not read: name the picture "
                           "relative to the image folder \"%1\"")
                .arg(folder) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        label.GetLayer(1)->SetFileImg(QString::fromUtf8(c.file));
        told.clear();
        // Three draws in the same state, against exactly one expected message below.
        for (const TTarget target : { TTarget::Editor, TTarget::Editor, TTarget::Print }) {
            bool drawn = true;
            EXPECT_EQ(InkCount(Render(label, target, &drawn)), 0) << Name(target);
            EXPECT_FALSE(drawn) << Name(target);
        }
        EXPECT_EQ(told,
            QStringList {
                QStringLiteral("The background of layer \"Base\" cannot be drawn: ") + c.reason + u'.' });
    }
    // A picture again: nothing more is told.
    Write(TwoColour());
    label.GetLayer(1)->SetFileImg(QStringLiteral("back.png"));
    told.clear();
    EXPECT_TRUE(Draws());
    EXPECT_EQ(told, QStringList());
}

TEST_F(BackgroundFile, KeepBytesHoldsThePictureInTheLayer)
{
    Write(TwoColour());
    // Once drawn, the file's bytes stay in the layer, beginning with the standard PNG signature.
    label.GetLayer(1)->SetKeepBytes(true);
    ASSERT_TRUE(Draws());
    EXPECT_TRUE(label.GetLayer(1)->GetImgBytes().startsWith("\x89PNG\r\n\x1a\n"));
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("back.png"))));
    // With the file deleted and a re-read forced, the picture still comes from the held bytes,
    // blue on its right half.
    label.SetImageChanged(true);
    ASSERT_TRUE(Draws());
    EXPECT_TRUE(ColourNear(page, RightQ, Qt::blue, 8));
}

class BackgroundExport : public TempDirTest { };

TEST_F(BackgroundExport, ExportedWhenTheLayerSaysSo)
{
    for (const bool exported : { true, false }) {
        SCOPED_TRACE(exported ? "exported" : "not exported");
        TZORLabelVCL label;
        // Removes only loExportBack, so an empty image can be put down to that option alone.
        Prepare(label, exported ? AllBack : uint16_t(AllBack & ~loExportBack));
        // The paper is set to the label's size, so the PNG holds the label alone.
        label.Measure().SetPaperWidth(LabelW);
        label.Measure().SetPaperHeight(LabelH);
        zor::TExportOptions o;
        o.kind = TZORExport::PNG;
        o.fileName = Path(QStringLiteral("out.png"));
        zor::ExportLabel(label, o);
        QImage image(o.fileName);
        ASSERT_FALSE(image.isNull());
        // 96 dpi: the label is 151 x 113 pixels.
        const QPoint left(38, 57), right(113, 57);
        // (38, 57) and (113, 57) lie near a quarter and three quarters of the 151 pixel width, at
        // half of the 113 pixel height: the middles of the red and blue halves.
        if (exported) {
            EXPECT_TRUE(ColourNear(image, left, Qt::red, 8));
            EXPECT_TRUE(ColourNear(image, right, Qt::blue, 8));
        } else {
            EXPECT_EQ(InkCount(image), 0);
        }
    }
}

} // namespace
