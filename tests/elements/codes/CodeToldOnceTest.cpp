// A code whose value does not encode is told as a picture that cannot be drawn is: on screen once
// per element and reason, however often a preview repaints, and at every print pass. A poly
// text's joined code is told as a code element's is, and still prints nothing.

#include "elements/RenderHarness.h"
#include "elements/composite/Zor.Vcl.Poly.h"
#include "elements/text/Zor.Vcl.Codes.h"
#include "elements/text/Zor.Vcl.Image.h"
#include "kit/Barcodes.h"
#include "kit/Pixels.h"

#include <QBuffer>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace zor::test;

constexpr int32_t ID = 7;

// The message of a value that does not encode, as the host reads it: a long value by its start
// and its length, a bound element's record by its label.
QString Told(const QString& value, const char* symbology, int label = 0)
{
    const QString quoted = value.size() <= 40
        ? u'"' + value + u'"'
        : QStringLiteral("\"%1\u2026\" (%2 characters)").arg(value.left(40)).arg(value.size());
    const QString on = label > 0 ? QStringLiteral(" on label %1").arg(label) : QString();
    return QStringLiteral("The code of element %1%2 cannot be drawn: %3 does not encode as %4.")
        .arg(ID)
        .arg(on, quoted, QLatin1String(symbology));
}

TZORDataPoly Part(const QString& text, uint8_t fillType = 0)
{
    TZORDataPoly item;
    item.Text = text;
    item.FillType = fillType;
    item.FillName = QStringLiteral("value");
    return item;
}

TZORPolyText& Poly(TScene& scene, TZORPolyOutput output)
{
    auto& poly = scene.Add<TZORPolyText>();
    poly.SetOutput(output);
    return poly;
}

// A code element of one kind and how its own value is set; the label brings it up to date as it
// does after every change.
struct TToldKind {
    const char* Name;
    std::function<TZORCodeItem&(TScene&)> Make;
    std::function<void(TZORCodeItem&, const QString&)> SetOwn;
    const char* Symbology;
    QString Refused, OtherRefused, Encodes;
};

template <class T> TZORCodeItem& Make(TScene& scene)
{
    return scene.Add<T>();
}

template <class T> void SetOwn(TZORCodeItem& code, const QString& value)
{
    if constexpr (std::is_same_v<T, TZORQRCode>)
        dynamic_cast<T&>(code).SetCode(value);
    else
        dynamic_cast<T&>(code).SetCode(value.toLatin1());
    code.CalcValues(0);
}

template <> void SetOwn<TZORPolyText>(TZORCodeItem& code, const QString& value)
{
    auto& poly = dynamic_cast<TZORPolyText&>(code);
    poly.ClearItems();
    poly.AddItem(Part(value));
    poly.CalcValues(0);
}

std::vector<TToldKind> ToldKinds()
{
    const QString x5000(5000, 'x'), x6000(6000, 'x'), ok = QStringLiteral("Quindle");
    const QString abc = QStringLiteral("ABC"), digits = QStringLiteral("123"),
                  ean = QStringLiteral("590123412345");
    const auto polyOf = [](TZORPolyOutput output) {
        return [output](TScene& s) -> TZORCodeItem& {
            TZORPolyText& poly = Poly(s, output);
            poly.SetCodeType(TZORBarType::EAN13);
            return poly;
        };
    };
    return {
        { "linear barcode", Make<TZORBarcode>, SetOwn<TZORBarcode>, "EAN-13", abc, digits, ean },
        { "PDF417", Make<TZORPDF417>, SetOwn<TZORPDF417>, "PDF417", x5000, x6000, ok },
        { "DataMatrix", Make<TZORDataMatrix>, SetOwn<TZORDataMatrix>, "Data Matrix", x5000, x6000, ok },
        { "QR code", Make<TZORQRCode>, SetOwn<TZORQRCode>, "QR Code", x5000, x6000, ok },
        { "poly text, linear code", polyOf(TZORPolyOutput::Barcode), SetOwn<TZORPolyText>, "EAN-13", abc,
            digits, ean },
        { "poly text, QR code", polyOf(TZORPolyOutput::QRCode), SetOwn<TZORPolyText>, "QR Code", x5000, x6000,
            ok },
        { "poly text, DataMatrix", polyOf(TZORPolyOutput::DataMatrix), SetOwn<TZORPolyText>, "Data Matrix",
            x5000, x6000, ok },
    };
}

// Gathers what the scene's label is told.
class Listener {
public:
    explicit Listener(TScene& scene)
    {
        scene.Label().OnInfoMsg = [this](TZORBaseLabel&, const QString& message) { fTold << message; };
    }
    // What was told since the last call.
    QStringList Take() { return std::exchange(fTold, {}); }

private:
    QStringList fTold;
};

void Repaint(const TScene& scene, TTarget target, int times = 1)
{
    for (int i = 0; i < times; ++i)
        scene.Render(target, target == TTarget::Print ? Dpi : ScreenDpi);
}

} // namespace

// Repaints of a preview, and the screen pass of an export of the same element, tell a value once;
// another value is told, and so is the first again once another came between. Every print pass
// tells. The editor says nothing, but a pass of it that finds the code encoding forgets what was
// told, so that the value refused again is told again.
TEST(CodeToldOnce, OnScreenOncePerElementAndReasonAtEveryPrintPass)
{
    for (const TToldKind& kind : ToldKinds()) {
        SCOPED_TRACE(kind.Name);
        TScene scene;
        Listener listener(scene);
        TZORCodeItem& code = kind.Make(scene);
        code.SetID(ID);
        code.AssignPoints(std::vector<TZORPto> { scene.Pt(5.0, 5.0) });
        const QString refused = Told(kind.Refused, kind.Symbology);
        const QString other = Told(kind.OtherRefused, kind.Symbology);

        kind.SetOwn(code, kind.Refused);
        Repaint(scene, TTarget::Preview, 3);
        Repaint(scene, TTarget::Export);
        EXPECT_EQ(listener.Take(), QStringList { refused });
        Repaint(scene, TTarget::Print, 2);
        EXPECT_EQ(listener.Take(), QStringList({ refused, refused }));

        kind.SetOwn(code, kind.OtherRefused);
        Repaint(scene, TTarget::Preview, 2);
        EXPECT_EQ(listener.Take(), QStringList { other });
        kind.SetOwn(code, kind.Refused);
        Repaint(scene, TTarget::Preview, 2);
        EXPECT_EQ(listener.Take(), QStringList { refused });

        // The editor and the design view show the element as it stands.
        Repaint(scene, TTarget::Editor);
        Repaint(scene, TTarget::Design);
        Repaint(scene, TTarget::Preview);
        EXPECT_EQ(listener.Take(), QStringList());
        kind.SetOwn(code, kind.Encodes);
        Repaint(scene, TTarget::Editor);
        kind.SetOwn(code, kind.Refused);
        Repaint(scene, TTarget::Editor);
        EXPECT_EQ(listener.Take(), QStringList());
        Repaint(scene, TTarget::Preview, 2);
        EXPECT_EQ(listener.Take(), QStringList { refused });
    }
}

// Two elements of the same value are two: each is told once.
TEST(CodeToldOnce, EachElementIsToldItself)
{
    TScene scene;
    Listener listener(scene);
    for (const int32_t id : { 3, 4 }) {
        auto& qr = scene.Add<TZORQRCode>();
        qr.SetID(id);
        qr.SetCode(QString(5000, 'x'));
        qr.CalcValues(0);
    }
    Repaint(scene, TTarget::Preview, 3);
    const QStringList told = listener.Take();
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("The code of element 3 cannot be drawn: ")));
    EXPECT_TRUE(told[1].startsWith(QStringLiteral("The code of element 4 cannot be drawn: ")));
}

// A poly text whose joined code does not encode is told in the words a code element of the same
// value is told in, on paper with the record of a bound item, on screen with its own code; paper
// shows no bars and no modules of it.
TEST(CodeToldOnce, APolyTextIsToldAsTheCodeElementIs)
{
    const struct {
        const char* name;
        TZORPolyOutput output;
        TZORBarType type;
        QString value;
        const char* symbology;
    } cases[] = {
        { "EAN-13, letters", TZORPolyOutput::Barcode, TZORBarType::EAN13, QStringLiteral("ABC"), "EAN-13" },
        { "EAN-13, three digits", TZORPolyOutput::Barcode, TZORBarType::EAN13, QStringLiteral("123"),
            "EAN-13" },
        { "Code 128, 300 digits", TZORPolyOutput::Barcode, TZORBarType::Code128,
            QStringLiteral("1234567890").repeated(30), "Code 128" },
        { "QR code", TZORPolyOutput::QRCode, TZORBarType::EAN13, QString(5000, 'x'), "QR Code" },
        { "DataMatrix", TZORPolyOutput::DataMatrix, TZORBarType::EAN13, QString(5000, 'x'), "Data Matrix" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TScene scene;
        Listener listener(scene);
        scene.Label().Records = { c.value };
        TZORPolyText& poly = Poly(scene, c.output);
        poly.SetID(ID);
        poly.SetCodeType(c.type);
        poly.SetPenWidth(0.0f);
        poly.AssignPoints(std::vector<TZORPto> { scene.Pt(5.0, 5.0) });
        // Bound: its own code encodes, the record does not.
        poly.AddItem(Part(QStringLiteral("590123412345"), 1));
        poly.CalcValues(0);
        const QImage paper = scene.Render(TTarget::Print, Dpi);
        EXPECT_EQ(listener.Take(), QStringList { Told(c.value, c.symbology) });
        EXPECT_TRUE(DecodeBarcodes(paper).empty());
        if (c.output == TZORPolyOutput::Barcode) {
            EXPECT_EQ(InkCount(paper), 0);
        }
        Repaint(scene, TTarget::Export);
        EXPECT_EQ(listener.Take(), QStringList());

        // The code element with the same value tells the same.
        TScene codes;
        Listener codesListener(codes);
        codes.Label().Records = { c.value };
        TZORCodeItem* code = nullptr;
        if (c.output == TZORPolyOutput::Barcode) {
            auto& linear = codes.Add<TZORBarcode>();
            linear.SetCodeType(c.type);
            code = &linear;
        } else if (c.output == TZORPolyOutput::QRCode) {
            code = &codes.Add<TZORQRCode>();
        } else {
            code = &codes.Add<TZORDataMatrix>();
        }
        code->SetID(ID);
        code->SetFillType(1);
        code->SetFillName(QStringLiteral("value"));
        code->CalcValues(0);
        Repaint(codes, TTarget::Print);
        EXPECT_EQ(codesListener.Take(), QStringList { Told(c.value, c.symbology) });

        // Its own code as the value: the screen of a preview or an export tells it too.
        poly.SetItem(1, Part(c.value));
        poly.CalcValues(0);
        Repaint(scene, TTarget::Export);
        EXPECT_EQ(listener.Take(), QStringList { Told(c.value, c.symbology) });
    }
}

// A picture that cannot be drawn is told by the same rule: once per element and reason on screen,
// at every print pass; again once it was drawn in between.
TEST(CodeToldOnce, APictureIsToldByTheSameRule)
{
    TScene scene;
    Listener listener(scene);
    auto& image = scene.Add<TZORImage>();
    image.SetID(ID);
    image.AssignPoints(std::vector<TZORPto> { scene.Pt(5.0, 5.0), scene.Pt(15.0, 15.0) });
    const QString told
        = QStringLiteral("The picture of element %1 cannot be drawn: Unsupported image format.").arg(ID);
    image.SetImageBytes("no picture");
    Repaint(scene, TTarget::Preview, 3);
    Repaint(scene, TTarget::Export);
    EXPECT_EQ(listener.Take(), QStringList { told });
    Repaint(scene, TTarget::Print, 2);
    EXPECT_EQ(listener.Take(), QStringList({ told, told }));

    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&png, "PNG"));
    image.SetImageBytes(png.data());
    Repaint(scene, TTarget::Preview);
    image.SetImageBytes("still no picture");
    Repaint(scene, TTarget::Preview, 2);
    EXPECT_EQ(listener.Take(), QStringList { told });
}
