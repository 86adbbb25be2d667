/*
 * Implements the pixel checks on one rule for ink: InkReader converts an image once to ARGB32 and
 * tests each pixel against the background with ChannelDistance. ForEachInk walks a clipped region
 * through that reader for the bounds, count and mask helpers, while Runs turns a row or column
 * into alternating runs that InkLengths and GapLengths filter. FileStem and SaveForInspection name
 * and write images, and SaveOnFailure calls them from its destructor only when the current test
 * has failed.
 */
#include "kit/Pixels.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace zor::test {

namespace {

// Largest difference over the four channels, so one channel off by 40 counts as 40 even when the
// rest match; two pixels with alpha 0 are equal whatever their colour bytes.
int ChannelDistance(QRgb a, QRgb b)
{
    if (qAlpha(a) == 0 && qAlpha(b) == 0)
        return 0;
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
        std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
}

// Reads pixels through one known format, so that every helper sees the same unpremultiplied
// colours whatever the render produced.
class InkReader {
public:
    // Converting in the constructor makes each At a plain scanline read; each helper builds one
    // reader per image and reuses it for every pixel.
    InkReader(const QImage& image, const Ink& ink)
        : fImage(image.convertToFormat(QImage::Format_ARGB32))
        , fBackground(ink.background.rgba())
        , fTolerance(ink.tolerance)
    {
    }

    bool At(int x, int y) const
    {
        const auto* line = reinterpret_cast<const QRgb*>(fImage.constScanLine(y));
        return ChannelDistance(line[x], fBackground) > fTolerance;
    }

    // A null region means the whole image; any other is intersected with it, so a region partly
    // outside visits only pixels that exist.
    QRect Clip(QRect region) const { return region.isNull() ? fImage.rect() : region & fImage.rect(); }
    QSize Size() const { return fImage.size(); }

private:
    QImage fImage;
    QRgb fBackground;
    int fTolerance;
};

template <typename Visit> void ForEachInk(const InkReader& reader, QRect region, Visit visit)
{
    const QRect r = reader.Clip(region);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (reader.At(x, y))
                visit(x, y);
}

// A new run starts whenever ink flips: paper, ink, ink, paper gives {paper,0,1}, {ink,1,2},
// {paper,3,1}. A count of 0 gives no runs.
std::vector<PixelRun> Runs(int count, const auto& inkAt)
{
    std::vector<PixelRun> runs;
    for (int i = 0; i < count; ++i) {
        const bool ink = inkAt(i);
        if (runs.empty() || runs.back().ink != ink)
            runs.push_back({ ink, i, 1 });
        else
            ++runs.back().length;
    }
    return runs;
}

// Outside a running test the stem uses outside-test; every character but letters, digits,
// underscore, dot and hyphen becomes an underscore, so Suite.Case-a/b gives Suite.Case-a_b.
QString FileStem(const QString& name)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString test = info ? QStringLiteral("%1.%2").arg(
                             QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()))
                              : QStringLiteral("outside-test");
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
    return QString(test + QLatin1Char('-') + name).replace(unsafe, QStringLiteral("_"));
}

} // namespace

::testing::AssertionResult ColourNear(const QImage& image, QPoint at, const QColor& expected, int tolerance)
{
    const QString want = expected.name(QColor::HexArgb);
    if (!image.rect().contains(at))
        return ::testing::AssertionFailure() << "pixel (" << at.x() << ", " << at.y() << ") is outside the "
                                             << image.width() << "x" << image.height() << " image";
    const QColor actual = image.pixelColor(at);
    const int distance = ChannelDistance(actual.rgba(), expected.rgba());
    auto result = distance <= tolerance ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
    return result << "pixel (" << at.x() << ", " << at.y() << ") is "
                  << actual.name(QColor::HexArgb).toStdString() << ", expected " << want.toStdString()
                  << " within " << tolerance << " (off by " << distance << ")";
}

QRect InkBounds(const QImage& image, const Ink& ink, QRect region)
{
    QRect bounds;
    // The union of a null QRect with another gives the other, so the first ink pixel seeds the
    // bounds and no ink leaves them null.
    ForEachInk(InkReader(image, ink), region, [&](int x, int y) { bounds |= QRect(x, y, 1, 1); });
    return bounds;
}

int InkCount(const QImage& image, const Ink& ink, QRect region)
{
    int count = 0;
    ForEachInk(InkReader(image, ink), region, [&](int, int) { ++count; });
    return count;
}

QImage InkMask(const QImage& image, const Ink& ink)
{
    QImage mask(image.size(), QImage::Format_Grayscale8);
    mask.fill(255);
    ForEachInk(InkReader(image, ink), {}, [&](int x, int y) { mask.scanLine(y)[x] = 0; });
    return mask;
}

double InkIoU(const QImage& a, const QImage& b, const Ink& ink)
{
    if (a.isNull() || b.isNull())
        return 0.0;
    // Only b is rescaled, so both readers share a's size and the loop below stays inside both
    // images.
    const QImage scaledB
        = b.size() == a.size() ? b : b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const InkReader inkA(a, ink);
    const InkReader inkB(scaledB, ink);
    long both = 0;
    long either = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const bool inA = inkA.At(x, y);
            const bool inB = inkB.At(x, y);
            both += inA && inB;
            either += inA || inB;
        }
    }
    // For example, 30 pixels inked in both out of 40 inked in either gives 0.75.
    return either == 0 ? 1.0 : double(both) / double(either);
}

std::vector<PixelRun> RowRuns(const QImage& image, int y, const Ink& ink)
{
    const InkReader reader(image, ink);
    if (y < 0 || y >= reader.Size().height())
        return {};
    return Runs(reader.Size().width(), [&](int x) { return reader.At(x, y); });
}

std::vector<PixelRun> ColumnRuns(const QImage& image, int x, const Ink& ink)
{
    const InkReader reader(image, ink);
    if (x < 0 || x >= reader.Size().width())
        return {};
    return Runs(reader.Size().height(), [&](int y) { return reader.At(x, y); });
}

std::vector<int> InkLengths(const std::vector<PixelRun>& runs)
{
    std::vector<int> lengths;
    for (const PixelRun& run : runs)
        if (run.ink)
            lengths.push_back(run.length);
    return lengths;
}

std::vector<int> GapLengths(const std::vector<PixelRun>& runs)
{
    std::vector<int> lengths;
    // Skipping the first and last runs drops paper at the ends: paper, ink, paper, ink, paper
    // gives the one middle gap.
    for (size_t i = 1; i + 1 < runs.size(); ++i)
        if (!runs[i].ink)
            lengths.push_back(runs[i].length);
    return lengths;
}

QByteArray PlainPng(const QColor& colour, int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString SaveForInspection(const QImage& image, const QString& name)
{
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/test-output"));
    dir.mkpath(QStringLiteral("."));
    const QString path = dir.filePath(FileStem(name) + QStringLiteral(".png"));
    if (!image.save(path, "PNG"))
        ADD_FAILURE() << "could not save " << path.toStdString();
    return path;
}

SaveOnFailure::~SaveOnFailure()
{
    // HasFailure counts both fatal and non-fatal failures recorded so far in the current test, so
    // a passing test writes nothing.
    if (!::testing::Test::HasFailure())
        return;
    std::cerr << "image saved to " << SaveForInspection(fImage, fName).toStdString() << '\n';
}

} // namespace zor::test
