// A code whose value does not encode is told as a picture that cannot be drawn is: on screen once
// per element and reason, however often a preview repaints, and at every print pass.

#include "elements/RenderHarness.h"
#include "elements/text/Zor.Vcl.Codes.h"
#include "elements/text/Zor.Vcl.Image.h"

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

constexpr int ScreenDpi = 254;
constexpr int PrintDpi = 300;
constexpr int32_t ID = 7;

// The message of a value that does not encode, as the host reads it: a long value by its start
// and its length.
QString Told(const QString& value, const char* symbology)
{
    const QString quoted = value.size() <= 40
        ? u'"' + value + u'"'
        : QStringLiteral("\"%1\u2026\" (%2 characters)").arg(value.left(40)).arg(value.size());
    return QStringLiteral("The code of element %1 cannot be drawn: %2 does not encode as %3")
        .arg(QString::number(ID), quoted, QLatin1String(symbology));
}

// A code element of one kind and how its own value is set; the label brings it up to date as it
// does after every change.
struct TKind {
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

std::vector<TKind> Kinds()
{
    const QString x5000(5000, 'x'), x6000(6000, 'x'), ok = QStringLiteral("Quindle");
    const QString abc = QStringLiteral("ABC"), digits = QStringLiteral("123"),
                  ean = QStringLiteral("590123412345");
    return {
        { "linear barcode", Make<TZORBarcode>, SetOwn<TZORBarcode>, "EAN-13", abc, digits, ean },
        { "PDF417", Make<TZORPDF417>, SetOwn<TZORPDF417>, "PDF417", x5000, x6000, ok },
        { "DataMatrix", Make<TZORDataMatrix>, SetOwn<TZORDataMatrix>, "Data Matrix", x5000, x6000, ok },
        { "QR code", Make<TZORQRCode>, SetOwn<TZORQRCode>, "QR Code", x5000, x6000, ok },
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
        scene.Render(target, target == TTarget::Print ? PrintDpi : ScreenDpi);
}

} // namespace

// Repaints of a preview, and the screen pass of an export of the same element, tell a value once;
// another value is told, and so is the first again once another came between. Every print pass
// tells. The editor says nothing, but a pass of it that finds the code encoding forgets what was
// told, so that the value refused again is told again.
TEST(CodeToldOnce, OnScreenOncePerElementAndReasonAtEveryPrintPass)
{
    for (const TKind& kind : Kinds()) {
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
        = QStringLiteral("The picture of element %1 cannot be drawn: Unsupported image format").arg(ID);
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
