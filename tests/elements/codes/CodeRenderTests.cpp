// The code elements on screen and on paper: what a scanner reads from them at every angle, how
// bound codes print each record, and where their frames and backgrounds go.

#include "elements/RenderHarness.h"
#include "elements/text/Zor.Vcl.Codes.h"
#include "kit/Barcodes.h"
#include "kit/Documents.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Export.h"
#include "rtl/Zor.Json.h"
#include "rtl/Zor.Version.h"

#include <QFileInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

using zor::Ord;
using zor::TAlphaColor;
using zor::TECC200Size;
using zor::TErrorCorrectionLevel;

namespace {

using namespace zor::test;
// Screen renders at ten pixels per millimetre, paper at 300 dpi.

// Every code is centred on this point of the label, so that it stays on the page at every angle.
constexpr double Centre = 18.0;

// Reads the one symbol of a render, cut to its ink with a quiet zone around it.
std::optional<Decoded> ReadCode(const QImage& image)
{
    const QRect ink = InkBounds(image);
    if (ink.isNull()) {
        ADD_FAILURE() << "nothing drawn";
        return std::nullopt;
    }
    return DecodeOne(image, { ZXing::BarcodeFormat::Any, ink, 40, true });
}

template <class T> T& Centred(TScene& scene)
{
    T& code = scene.Add<T>();
    code.AssignPoints(std::vector<TZORPto> { scene.Pt(Centre, Centre) });
    code.SetHorzAlign(TZORHorzAlign::Center);
    return code;
}

template <class T> T& CentredMatrix(TScene& scene)
{
    T& code = Centred<T>(scene);
    code.SetVertAlign(TZORVertAlign::Center);
    return code;
}

struct TCodeKind {
    const char* Name;
    std::function<TZORCodeItem&(TScene&)> Make;
    const char* Format; // as zxing-cpp names it
    const char* Text;
    const char* EcLevel;
    bool Matrix; // a two-dimensional code, whose first module's corner the reader reports
};

const TCodeKind CodeKinds[] = {
    { "QR code",
        [](TScene& s) -> TZORCodeItem& {
            auto& qr = CentredMatrix<TZORQRCode>(s);
            qr.SetCode(QStringLiteral("Quindle QR"));
            qr.SetLevel(TErrorCorrectionLevel::Q);
            return qr;
        },
        "QRCode", "Quindle QR", "Q", true },
    { "square DataMatrix",
        [](TScene& s) -> TZORCodeItem& {
            auto& dm = CentredMatrix<TZORDataMatrix>(s);
            dm.SetCode("DataMatrix 42");
            return dm;
        },
        "DataMatrix", "DataMatrix 42", "", true },
    { "rectangular DataMatrix",
        [](TScene& s) -> TZORCodeItem& {
            auto& dm = CentredMatrix<TZORDataMatrix>(s);
            dm.SetCode("Rect 12x36");
            dm.SetSize(TECC200Size(28));
            return dm;
        },
        "DataMatrix", "Rect 12x36", "", true },
    { "PDF417",
        [](TScene& s) -> TZORCodeItem& {
            auto& pdf = CentredMatrix<TZORPDF417>(s);
            pdf.SetCode("PDF417 label");
            pdf.SetBarWidth(0.3f);
            pdf.SetBarHeight(0.9f);
            pdf.SetColumns(2);
            pdf.SetCorrectionLevel(TZORPdf417CorrectionLevel::Level2);
            return pdf;
        },
        "PDF417", "PDF417 label", "2", false },
    { "EAN-13",
        [](TScene& s) -> TZORCodeItem& {
            auto& ean = Centred<TZORBarcode>(s);
            ean.SetBarHeight(10.0f);
            ean.SetFontHeight(3.0f);
            ean.SetCode("590123412345");
            ean.CalcValues(1);
            return ean;
        },
        "EAN-13", "5901234123457", "", false },
    { "Code 128",
        [](TScene& s) -> TZORCodeItem& {
            auto& code = Centred<TZORBarcode>(s);
            code.SetCodeType(TZORBarType::Code128);
            code.SetBarWidth(0.254f);
            code.SetBarHeight(10.0f);
            code.SetFontHeight(3.0f);
            code.SetCode("QDL-128");
            code.CalcValues(1);
            return code;
        },
        "Code128", "QDL-128", "", false },
};

// Where the symbol's first module lies on the page once it turns counter-clockwise: its top-left
// corner goes to the bottom-left, then the bottom-right, then the top-right of the ink.
QPoint FirstCorner(const QRect& ink, TZORAngle angle)
{
    switch (angle) {
    case TZORAngle::Angle90:
        return ink.bottomLeft();
    case TZORAngle::Angle180:
        return ink.bottomRight();
    case TZORAngle::Angle270:
        return ink.topRight();
    case TZORAngle::Angle0:
        break;
    }
    return ink.topLeft();
}

TEST(CodeRender, EveryKindReadsBackOnScreenAndPaperAtEveryAngle)
{
    for (const TCodeKind& kind : CodeKinds)
        for (int a = 0; a < 4; ++a)
            for (const TTarget target : BothTargets) {
                SCOPED_TRACE(testing::Message() << kind.Name << " angle " << a << " " << Name(target));
                TScene scene;
                kind.Make(scene).SetAngle(TZORAngle(a));
                const QImage image = scene.Render(target, TargetDpi(target));
                SaveOnFailure keep(image, QString::fromLatin1(kind.Name));
                const auto read = ReadCode(image);
                ASSERT_TRUE(read);
                EXPECT_EQ(read->format, kind.Format);
                EXPECT_EQ(read->text, kind.Text);
                EXPECT_EQ(read->ecLevel, kind.EcLevel);
                if (!kind.Matrix)
                    continue;
                const QPoint corner = FirstCorner(InkBounds(image), TZORAngle(a));
                EXPECT_LE((read->position.point(0) - corner).manhattanLength(), TargetDpi(target) / 25)
                    << "first corner at " << read->position.point(0).x() << ", "
                    << read->position.point(0).y();
            }
}

// Screen and paper place the same symbol alike, at every drawing scale.
TEST(CodeRender, ScreenAndPaperAgree)
{
    for (const int scale : Scales)
        for (const TCodeKind& kind : CodeKinds)
            for (int a = 0; a < 4; ++a) {
                SCOPED_TRACE(testing::Message() << kind.Name << " angle " << a << " scale " << scale);
                TScene scene(scale);
                kind.Make(scene).SetAngle(TZORAngle(a));
                // The bars and modules; the linear codes' text is measured on each device.
                const TScreenAndPaper both(scene, Dpi, 1, QString::fromUtf8(kind.Name));
                EXPECT_GT(both.Near, 0.97);
            }
}

class BoundCodes : public TempDirTest { };

// Three records print three symbols through the print path into a PDF; the screen keeps the own
// code, and the print leaves the symbol the screen shows as it was.
TEST_F(BoundCodes, AQRCodePrintsEachRecordWithoutItsAccents)
{
    TScene scene;
    scene.Label().Records
        = { QStringLiteral("Crème brûlée"), QStringLiteral("Zoë 2"), QStringLiteral("Ångström 3") };
    auto& qr = CentredMatrix<TZORQRCode>(scene);
    qr.SetCode(QStringLiteral("own"));
    qr.SetFillType(1);
    qr.SetFillName(QStringLiteral("Dessert"));
    const std::vector<uint8_t> shown = qr.GetSymbol().Modules;

    const QString pdf = Path("codes.pdf");
    scene.PrintPdf(pdf, Dpi, 3, [&scene](int page) { scene.Label().Current = page; });
    std::set<QString> texts;
    for (const QImage& page : PdfPages(pdf, Dpi)) {
        const auto read = ReadCode(page);
        ASSERT_TRUE(read);
        texts.insert(read->text);
    }
    EXPECT_EQ(texts, (std::set<QString> { "Creme brulee", "Zoe 2", "Angstrom 3" }));
    EXPECT_EQ(qr.GetSymbol().Modules, shown);

    const auto own = ReadCode(scene.Render(TTarget::Export, ScreenDpi));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->text, "own");
}

// The dark pixels of an image black, the rest (a pale background too) white.
QImage DarkInk(const QImage& image)
{
    QImage dark(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark.setPixel(x, y, qGray(image.pixel(x, y)) < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return dark;
}

// Printed onto a PDF page, on a background of its own, every kind reads back at every angle and
// lies where the print pass puts it on an image at the same resolution: its dark pixels within a
// pixel of the image's and the other way round.
class CodePdf : public TempDirTest { };

TEST_F(CodePdf, EveryKindReadsBackFromAPdfPageWhereThePrintPassPutsIt)
{
    for (const TCodeKind& kind : CodeKinds)
        for (int a = 0; a < 4; ++a) {
            SCOPED_TRACE(testing::Message() << kind.Name << " angle " << a);
            TScene scene;
            TZORCodeItem& code = kind.Make(scene);
            code.SetAngle(TZORAngle(a));
            code.SetFilled(true);
            code.SetBackColor(TAlphaColor { 0xFFFFF0A0 });
            const QString pdf = Path(QStringLiteral("code.pdf"));
            scene.PrintPdf(pdf, Dpi, 1, [](int) {});
            const QImage page = PdfPage(pdf, 1, Dpi);
            const SaveOnFailure keep(page, QString::fromLatin1(kind.Name));
            const auto read = ReadCode(page);
            ASSERT_TRUE(read);
            EXPECT_EQ(read->format, kind.Format);
            EXPECT_EQ(read->text, kind.Text);
            EXPECT_EQ(read->ecLevel, kind.EcLevel);
            const QImage pageInk = DarkInk(page), paperInk = DarkInk(scene.Render(TTarget::Print, Dpi));
            EXPECT_GT(InkWithin(pageInk, paperInk, 1), 0.99);
            EXPECT_GT(InkWithin(paperInk, pageInk, 1), 0.99);
        }
}

// The size of a PDF page holding `copies` copies of a code kind at an angle, each elsewhere.
int64_t PdfSize(const TCodeKind& kind, TZORAngle angle, int copies, const QString& pdf)
{
    TScene scene;
    for (int i = 0; i < copies; ++i) {
        TZORCodeItem& code = kind.Make(scene);
        code.AssignPoints(std::vector<TZORPto> { scene.Pt(10.37 + 17.13 * i, 12.71 + 15.3 * i) });
        code.SetAngle(angle);
    }
    scene.PrintPdf(pdf, Dpi, 1, [](int) {});
    return QFileInfo(pdf).size();
}

// A symbol's marks are written in its own units under a transform of its own: a second copy
// elsewhere on the page costs the file little, the first copy's bytes again which the page's
// compression shares (written at their places on the page, each copy cost hundreds of bytes), and
// a turned symbol costs what an upright one does.
TEST_F(CodePdf, ASecondCopyOfASymbolCostsThePageLittle)
{
    const QString pdf = Path(QStringLiteral("copies.pdf"));
    for (const TCodeKind& kind : CodeKinds) {
        const int64_t upright = PdfSize(kind, TZORAngle::Angle0, 1, pdf);
        for (int a = 0; a < 4; ++a) {
            SCOPED_TRACE(testing::Message() << kind.Name << " angle " << a);
            const int64_t one = PdfSize(kind, TZORAngle(a), 1, pdf);
            EXPECT_NEAR(one, upright, 12);
            EXPECT_LT(PdfSize(kind, TZORAngle(a), 2, pdf) - one, 100);
        }
    }
}

// A sheet of labels exported to PDF, each with a QR code, a DataMatrix, a PDF417 and a Code 128
// at their own angles bound to a record: every symbol of every label reads as its record.
class ExportedCodes : public TempDirTest {
protected:
    static constexpr double LabelW = 70.3, LabelH = 60.3, Margin = 3.3; // millimetres
    struct TSymbol {
        const char* field;
        ZXing::BarcodeFormat format;
        QPointF centre; // millimetres from the label's corner
        TZORAngle angle;
    };
    static constexpr TSymbol Symbols[] = {
        { "qr", ZXing::BarcodeFormat::QRCode, { 17.5, 15.0 }, TZORAngle::Angle0 },
        { "dm", ZXing::BarcodeFormat::DataMatrix, { 52.5, 15.0 }, TZORAngle::Angle90 },
        { "pdf", ZXing::BarcodeFormat::PDF417, { 17.5, 45.0 }, TZORAngle::Angle180 },
        { "code", ZXing::BarcodeFormat::Code128, { 52.5, 45.0 }, TZORAngle::Angle270 },
    };

    // The labels' records: field `f` of record r reads "f-r".
    void SetUp() override
    {
        TempDirTest::SetUp();
        TZORMeasure& m = label.Measure();
        m.SetPaperSizeMM(2 * Margin + 2 * LabelW, 2 * Margin + 2 * LabelH);
        m.SetWidth(int64_t(LabelW * 1000));
        m.SetHeight(int64_t(LabelH * 1000));
        m.SetMarLeft(int64_t(Margin * 1000));
        m.SetMarTop(int64_t(Margin * 1000));
        m.SetNuHor(2);
        m.SetNuVer(2);
        QByteArray csv = "qr;dm;pdf;code\n";
        for (int r = 1; r <= 4; ++r)
            csv += QStringLiteral("qr-%1;dm-%1;pdf-%1;code-%1\n").arg(r).toLatin1();
        ASSERT_TRUE(WriteFile(Path(QStringLiteral("records.csv")), csv));
        ASSERT_TRUE(label.Data().SetCsvData(Path(QStringLiteral("records.csv")), true, 1, 2));
        for (const TSymbol& s : Symbols)
            Bind(Add(s), s);
        label.CheckPrintData();
    }

    TZORCodeItem& Add(const TSymbol& s)
    {
        const int64_t x = std::llround(s.centre.x() * 1000), y = std::llround(s.centre.y() * 1000);
        if (s.format == ZXing::BarcodeFormat::QRCode) {
            TZORQRCode* qr = label.AddBaseQRCode(x, y, QStringLiteral("own"));
            qr->SetFilled(true);
            qr->SetBackColor(TAlphaColor { 0xFFFFF0A0 });
            return *qr;
        }
        if (s.format == ZXing::BarcodeFormat::DataMatrix)
            return *label.AddBaseDataMatrix(x, y, "own");
        if (s.format == ZXing::BarcodeFormat::PDF417) {
            TZORPDF417* pdf = label.AddBasePDF417(x, y, "own");
            pdf->SetBarWidth(0.3f);
            pdf->SetColumns(2);
            return *pdf;
        }
        TZORBarcode* code = label.AddBaseBarcode(x, y, "own", TZORBarType::Code128);
        code->SetBarWidth(0.3f);
        code->SetBarHeight(8.0f);
        return *code;
    }

    static void Bind(TZORCodeItem& code, const TSymbol& s)
    {
        code.SetHorzAlign(TZORHorzAlign::Center);
        if (auto* matrix = dynamic_cast<TZORMatrixCode*>(&code))
            matrix->SetVertAlign(TZORVertAlign::Center);
        code.SetAngle(s.angle);
        code.SetFillType(1);
        code.SetFillName(QString::fromLatin1(s.field));
    }

    TZORLabelVCL label;
};

TEST_F(ExportedCodes, EverySymbolOfEveryLabelReadsAsItsRecord)
{
    zor::TExportOptions o;
    o.kind = TZORExport::PDF;
    o.fileName = Path(QStringLiteral("run.pdf"));
    o.allSheets = true;
    zor::ExportLabel(label, o);
    const QImage page = PdfPage(o.fileName, 1, Dpi);
    const auto px = [](double mm) { return int(mm * Dpi / 25.4); };
    for (int r = 1; r <= 4; ++r)
        for (const TSymbol& s : Symbols) {
            const QPointF corner(Margin + (r - 1) % 2 * LabelW, Margin + (r - 1) / 2 * LabelH);
            const QPointF centre = corner + s.centre;
            const QRect quarter(px(centre.x() - 17.5), px(centre.y() - 15.0), px(35.0), px(30.0));
            const auto found = DecodeBarcodes(page, { s.format, quarter, 10, true });
            ASSERT_EQ(found.size(), 1u) << s.field << " of record " << r;
            EXPECT_EQ(found[0].text, QStringLiteral("%1-%2").arg(QLatin1String(s.field)).arg(r));
        }
}

TEST(CodeRender, BoundCodesPrintTheirRecordAndShowTheirOwnCode)
{
    const struct {
        const char* name;
        std::function<TZORCodeItem&(TScene&)> make;
    } cases[] = {
        { "DataMatrix",
            [](TScene& s) -> TZORCodeItem& {
                auto& dm = CentredMatrix<TZORDataMatrix>(s);
                dm.SetCode("own");
                return dm;
            } },
        { "PDF417",
            [](TScene& s) -> TZORCodeItem& {
                auto& pdf = CentredMatrix<TZORPDF417>(s);
                pdf.SetBarWidth(0.3f);
                pdf.SetColumns(2);
                pdf.SetCode("own");
                return pdf;
            } },
        { "Code 128",
            [](TScene& s) -> TZORCodeItem& {
                auto& code = Centred<TZORBarcode>(s);
                code.SetCodeType(TZORBarType::Code128);
                code.SetCode("own");
                code.SetBarHeight(10.0f);
                return code;
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScene scene;
        scene.Label().Records = { QStringLiteral("first"), QStringLiteral("second") };
        TZORCodeItem& code = c.make(scene);
        code.SetFillType(1);
        code.SetFillName(QStringLiteral("Field"));
        for (int record = 0; record < 2; ++record) {
            scene.Label().Current = record;
            const auto printed = ReadCode(scene.Render(TTarget::Print, Dpi));
            ASSERT_TRUE(printed);
            EXPECT_EQ(printed->text, scene.Label().Records[record]);
        }
        const auto shown = ReadCode(scene.Render(TTarget::Export, ScreenDpi));
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text, "own");
    }
}

// The editor marks a bound code at its point; no other target does.
TEST(CodeRender, TheEditorMarksBoundCodes)
{
    TScene scene;
    auto& qr = scene.Add<TZORQRCode>();
    qr.AssignPoints(std::vector<TZORPto> { scene.Pt(5.0, 5.0) });
    qr.SetPaddingX(2.0f); // the marker lies under the symbol: keep them apart
    qr.SetPaddingY(2.0f);
    qr.SetCode(QStringLiteral("marked"));
    qr.SetFillType(1);
    const QPoint at = Pixel(96, 5.0, 5.0);
    EXPECT_TRUE(ColourNear(scene.Render(TTarget::Editor, 96), at, QColor(0x90, 0xEE, 0x90), 8));
    EXPECT_FALSE(ColourNear(scene.Render(TTarget::Export, 96), at, QColor(0x90, 0xEE, 0x90), 8));
}

// A symbol's width in modules: (columns + 4) × 17 + 1, or (columns + 2) × 17 + 1 truncated.
TEST(CodeRender, APDF417IsAsWideAsItsColumnsSay)
{
    for (const bool truncated : { false, true })
        for (const int columns : { 1, 2, 4 }) {
            SCOPED_TRACE(testing::Message() << columns << " columns" << (truncated ? ", truncated" : ""));
            TScene scene;
            auto& pdf = scene.Add<TZORPDF417>();
            // Three pixels per module, the symbol starting on a whole pixel.
            pdf.AssignPoints(std::vector<TZORPto> { scene.Pt(25.4 * 12 / Dpi, 5.0) });
            pdf.SetBarWidth(0.254f);
            pdf.SetBarHeight(0.762f);
            pdf.SetColumns(uint8_t(columns));
            pdf.SetTruncated(truncated);
            pdf.SetCorrectionLevel(TZORPdf417CorrectionLevel::Level1);
            pdf.SetCode("1234567890");
            ASSERT_EQ(pdf.GetCodeColumns(), columns);
            const int modules = (columns + (truncated ? 2 : 4)) * 17 + 1;
            for (const TTarget target : BothTargets) {
                const QImage image = scene.Render(target, Dpi);
                const QRect ink = InkBounds(image);
                EXPECT_NEAR(ink.width(), 3 * modules, 1) << Name(target);
                EXPECT_NEAR(ink.height(), 9 * pdf.GetCodeRows(), 1) << Name(target);
                const auto read = ReadCode(image);
                ASSERT_TRUE(read);
                EXPECT_EQ(read->ecLevel, "1");
            }
        }
}

// The background fills the symbol's frame, paddings included, and on paper follows the symbol
// printed: a longer record gets a larger one.
TEST(CodeRender, BackgroundsFrameTheSymbolTheyBack)
{
    TScene scene;
    scene.Label().Records = { QString(80, 'x') };
    auto& qr = scene.Add<TZORQRCode>();
    qr.AssignPoints(std::vector<TZORPto> { scene.Pt(5.0, 5.0) });
    qr.SetCode(QStringLiteral("x")); // 21 modules of 0.5 mm
    qr.SetFilled(true);
    qr.SetBackColor(Green);
    qr.SetPaddingX(1.0f);
    qr.SetPaddingY(1.0f);
    const QColor green(0, 0xA0, 0);
    for (const TTarget target : BothTargets) {
        SCOPED_TRACE(Name(target));
        const QImage image = scene.Render(target, Dpi);
        EXPECT_TRUE(ColourNear(image, Pixel(Dpi, 5.3, 5.3), green, 8)); // the first padding
        EXPECT_TRUE(ColourNear(image, Pixel(Dpi, 17.2, 17.2), green, 8)); // the last one
        EXPECT_TRUE(ColourNear(image, Pixel(Dpi, 17.7, 17.7), Qt::white, 8)); // beyond the frame
    }
    // The record needs 37 modules: its frame ends at 25.5 mm.
    qr.SetFillType(1);
    const QImage bound = scene.Render(TTarget::Print, Dpi);
    EXPECT_TRUE(ColourNear(bound, Pixel(Dpi, 25.2, 25.2), green, 8));
    EXPECT_TRUE(ColourNear(bound, Pixel(Dpi, 25.7, 25.7), Qt::white, 8));
}

// A PDF417 backs its whole frame on screen, paddings included, and only the symbol on paper; the
// printed symbol still reads.
TEST(CodeRender, APrintedPDF417BacksItsSymbolAlone)
{
    TScene scene;
    auto& pdf = scene.Add<TZORPDF417>();
    pdf.AssignPoints(std::vector<TZORPto> { scene.Pt(5.0, 5.0) });
    pdf.SetBarWidth(0.25f);
    pdf.SetBarHeight(1.5f);
    pdf.SetColumns(2);
    pdf.SetCode("PDF417 label");
    pdf.SetFilled(true);
    pdf.SetBackColor(TAlphaColor { 0xFFFFFF80 });
    pdf.SetPaddingX(1.0f);
    pdf.SetPaddingY(1.0f);
    const QColor back(0xFF, 0xFF, 0x80);
    // The start pattern's three light modules, from module 14 of the symbol at (6, 6).
    const double light = 6.0 + 15.5 * 0.25;
    for (const TTarget target : BothTargets) {
        SCOPED_TRACE(Name(target));
        const QImage image = scene.Render(target, Dpi);
        const SaveOnFailure keep(image, Name(target));
        EXPECT_TRUE(ColourNear(image, Pixel(Dpi, light, 6.75), back, 8));
        const QColor padding = target == TTarget::Print ? QColor(Qt::white) : back;
        EXPECT_TRUE(ColourNear(image, Pixel(Dpi, 5.5, 10.0), padding, 8)); // left
        EXPECT_TRUE(ColourNear(image, Pixel(Dpi, 10.0, 5.5), padding, 8)); // top
        const auto read = ReadCode(image);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text, "PDF417 label");
    }
}

// A record that does not encode prints no modules; a QR code and a DataMatrix still print the
// background of a symbol of no modules (its paddings), a PDF417 prints nothing.
TEST(CodeRender, ARefusedRecordPrintsTheBackgroundOfNoModules)
{
    const struct {
        const char* name;
        std::function<TZORMatrixCode&(TScene&)> make;
        bool background;
    } cases[] = {
        { "QR code", [](TScene& s) -> TZORMatrixCode& { return s.Add<TZORQRCode>(); }, true },
        { "DataMatrix", [](TScene& s) -> TZORMatrixCode& { return s.Add<TZORDataMatrix>(); }, true },
        { "PDF417", [](TScene& s) -> TZORMatrixCode& { return s.Add<TZORPDF417>(); }, false },
    };
    const QColor green(0, 0xA0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScene scene;
        scene.Label().Records = { QString(5000, 'x') }; // more than any of these symbols holds
        TZORMatrixCode& code = c.make(scene);
        code.AssignPoints(std::vector<TZORPto> { scene.Pt(5.0, 5.0) });
        code.SetFilled(true);
        code.SetBackColor(Green);
        code.SetPaddingX(1.0f);
        code.SetPaddingY(1.0f);
        code.SetFillType(1);
        const QImage image = scene.Render(TTarget::Print, Dpi);
        EXPECT_EQ(ColourNear(image, Pixel(Dpi, 6.0, 6.0), green, 8), c.background);
        // Two paddings wide, and no module anywhere.
        const QRect ink = InkBounds(image);
        if (c.background)
            EXPECT_LE(std::max(ink.width(), ink.height()), Pixels(Dpi, 2.0) + 2);
        else
            EXPECT_TRUE(ink.isNull());
    }
}

// The own code of any code element.
void SetOwnCode(TZORCodeItem& code, const QString& value)
{
    if (auto* linear = dynamic_cast<TZORBarcode*>(&code))
        linear->SetCode(value.toLatin1());
    else if (auto* qr = dynamic_cast<TZORQRCode*>(&code))
        qr->SetCode(value);
    else if (auto* pdf = dynamic_cast<TZORPDF417*>(&code))
        pdf->SetCode(value.toLatin1());
    else
        dynamic_cast<TZORDataMatrix&>(code).SetCode(value.toLatin1());
    code.CalcValues(1);
}

// A value that does not encode is told to the label's OnInfoMsg, naming the element, the value and
// the symbology: by the print pass, which takes a bound element's record, and by the screen's pass
// of a preview or an export, which takes the element's own code; the editor shows the element as
// it stands and says nothing. What is drawn stays as above.
TEST(CodeRender, ACodeThatDoesNotEncodeIsTold)
{
    const QString x40 = QString(40, 'x');
    const struct {
        const char* name;
        std::function<TZORCodeItem&(TScene&)> make;
        QString value;
        QString told; // the value as the message quotes it, and the symbology
    } cases[] = {
        { "EAN-13, letters", [](TScene& s) -> TZORCodeItem& { return s.Add<TZORBarcode>(); },
            QStringLiteral("ABC"), QStringLiteral("\"ABC\" does not encode as EAN-13") },
        { "EAN-13, three digits", [](TScene& s) -> TZORCodeItem& { return s.Add<TZORBarcode>(); },
            QStringLiteral("123"), QStringLiteral("\"123\" does not encode as EAN-13") },
        { "Code 128, 300 digits",
            [](TScene& s) -> TZORCodeItem& {
                auto& code = s.Add<TZORBarcode>();
                code.SetCodeType(TZORBarType::Code128);
                return code;
            },
            QStringLiteral("1234567890").repeated(30),
            QStringLiteral("\"1234567890123456789012345678901234567890\u2026\" (300 characters) does not "
                           "encode as Code 128") },
        { "QR code", [](TScene& s) -> TZORCodeItem& { return s.Add<TZORQRCode>(); }, QString(5000, 'x'),
            QStringLiteral("\"%1\u2026\" (5000 characters) does not encode as QR Code").arg(x40) },
        { "DataMatrix", [](TScene& s) -> TZORCodeItem& { return s.Add<TZORDataMatrix>(); },
            QString(5000, 'x'),
            QStringLiteral("\"%1\u2026\" (5000 characters) does not encode as Data Matrix").arg(x40) },
        { "PDF417", [](TScene& s) -> TZORCodeItem& { return s.Add<TZORPDF417>(); }, QString(5000, 'x'),
            QStringLiteral("\"%1\u2026\" (5000 characters) does not encode as PDF417").arg(x40) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScene scene;
        QStringList told;
        scene.Label().OnInfoMsg = [&told](TZORBaseLabel&, const QString& message) { told << message; };
        scene.Label().Records = { c.value };
        TZORCodeItem& code = c.make(scene);
        code.SetID(7);
        code.AssignPoints(std::vector<TZORPto> { scene.Pt(5.0, 5.0) });
        SetOwnCode(code, QStringLiteral("590123412345"));
        const QString expected = QStringLiteral("The code of element 7 cannot be drawn: ") + c.told + u'.';
        // Bound: paper tells the record's value; the screen shows the own code and tells nothing.
        code.SetFillType(1);
        scene.Render(TTarget::Print, Dpi);
        EXPECT_EQ(told.join(u'\n'), expected);
        told.clear();
        for (const TTarget target : { TTarget::Editor, TTarget::Preview, TTarget::Export })
            scene.Render(target, ScreenDpi);
        EXPECT_EQ(told.join(u'\n'), QString());
        // Unbound with the value as its own code: paper, the preview and an export tell it.
        code.SetFillType(0);
        SetOwnCode(code, c.value);
        for (const TTarget target : { TTarget::Editor, TTarget::Design })
            scene.Render(target, ScreenDpi);
        EXPECT_EQ(told.join(u'\n'), QString());
        for (const TTarget target : { TTarget::Print, TTarget::Preview, TTarget::Export }) {
            // The screen tells a value once, until a pass finds the code encoding
            // (CodeToldOnceTest.cpp).
            SetOwnCode(code, QStringLiteral("590123412345"));
            scene.Render(TTarget::Editor, ScreenDpi);
            SetOwnCode(code, c.value);
            told.clear();
            scene.Render(target, target == TTarget::Print ? Dpi : ScreenDpi);
            EXPECT_EQ(told.join(u'\n'), expected) << Name(target);
        }
    }
}

// --- Linear codes ---

TEST(LinearCodeRender, AnInvalidCodeShowsARedCrossAndPrintsNothing)
{
    TScene scene;
    auto& ean = scene.Add<TZORBarcode>();
    ean.AssignPoints(std::vector<TZORPto> { scene.Pt(5.0, 5.0) });
    ean.SetCode("590123412345");
    ean.CalcValues(1);
    ean.SetFilled(true);
    ean.SetBackColor(Green);
    ean.SetCode("59012341234X");
    ASSERT_FALSE(ean.GetCodeValid());

    const QImage screen = scene.Render(TTarget::Export, ScreenDpi);
    const TZORRect b = ean.GetBounds();
    const QRectF box(PixelF(ScreenDpi, b.Left / 1000.0, b.Top / 1000.0),
        PixelF(ScreenDpi, b.Right / 1000.0, b.Bottom / 1000.0));
    int red = 0, onDiagonals = 0, other = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            if (std::min({ c.red(), c.green(), c.blue() }) > 223)
                continue; // paper, or the faintest fringe of a dot
            if (c.red() < 200 || std::abs(c.green() - c.blue()) > 30) {
                ++other;
                continue;
            }
            ++red;
            // Distance to the nearer diagonal of the box, along y.
            const double t = (x - box.left()) / box.width();
            const double down = box.top() + t * box.height(), up = box.bottom() - t * box.height();
            onDiagonals += std::min(std::abs(y - down), std::abs(y - up)) < 3.0 ? 1 : 0;
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(onDiagonals, red);
    EXPECT_EQ(other, 0); // neither bars nor background
    EXPECT_EQ(InkCount(scene.Render(TTarget::Print, Dpi)), 0);
}

// The reader's calculation after a read (kind 0) checks and measures a linear code, so that one
// read from a file shows its bars, or its red cross, at once.
TEST(LinearCodeRender, ACodeReadFromAFileIsCheckedAndMeasuredAsItEnters)
{
    for (const char* code : { "590123412345", "59012341234X" }) {
        SCOPED_TRACE(code);
        TScene scene;
        auto& made = Centred<TZORBarcode>(scene);
        made.SetBarHeight(10.0f);
        made.SetFontHeight(3.0f);
        made.SetCode(code);
        made.CalcValues(1);
        const auto* read = TZORBarcode::ReadFromJson(scene.Label(), ZORFileVersion, made.WriteJson());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetCodeValid(), made.GetCodeValid());
        EXPECT_EQ(read->GetBarPattern(), made.GetBarPattern());
        EXPECT_EQ(read->GetBarPattern().isEmpty(), !read->GetCodeValid());
        EXPECT_EQ(read->GetFontRatio(), made.GetFontRatio());
        const TZORRect a = read->GetBounds(), b = made.GetBounds();
        EXPECT_EQ(QRect(int(a.Left), int(a.Top), int(a.GetWidth()), int(a.GetHeight())),
            QRect(int(b.Left), int(b.Top), int(b.GetWidth()), int(b.GetHeight())));
    }
}

TEST(LinearCodeRender, ABoundValueThatIsNoCodePrintsNothingWhileTheScreenShowsItsOwn)
{
    TScene scene;
    scene.Label().Records = { QStringLiteral("not digits") };
    auto& ean = Centred<TZORBarcode>(scene);
    ean.SetCode("590123412345");
    ean.SetFilled(true);
    ean.SetBackColor(TAlphaColor { 0xFFFFFF80 }); // light, for the reader
    ean.SetFillType(1);
    ean.CalcValues(1);
    EXPECT_EQ(InkCount(scene.Render(TTarget::Print, Dpi)), 0);
    const auto shown = ReadCode(scene.Render(TTarget::Export, ScreenDpi));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, "5901234123457");
}

} // namespace
