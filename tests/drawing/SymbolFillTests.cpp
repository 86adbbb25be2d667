// The marks of a code symbol: written on a PDF page in the symbol's own units under one transform
// a symbol, merged and on whole numbers where the symbol allows, drawn where they were; and on
// every other device filled as they come.

#include "PdfPages.h"
#include "drawing/Zor.BandFill.h"
#include "drawing/Zor.SymbolFill.h"
#include "kit/Documents.h"
#include "kit/Pixels.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

using zor::SymbolFrame;
using zor::SymbolMarks;

namespace {

// A finder pattern of a QR code, module rows top down.
const char* const Finder[] = {
    "XXXXXXX",
    "X.....X",
    "X.XXX.X",
    "X.XXX.X",
    "X.XXX.X",
    "X.....X",
    "XXXXXXX",
};

// The runs of dark modules of each row, as the renderers hand them over, in module units.
std::vector<QRectF> RowRuns(const char* const* rows, int count)
{
    std::vector<QRectF> runs;
    for (int r = 0; r < count; ++r)
        for (int c = 0; rows[r][c];) {
            if (rows[r][c] != 'X') {
                ++c;
                continue;
            }
            const int first = c;
            while (rows[r][c] == 'X')
                ++c;
            runs.emplace_back(first, r, c - first, 1);
        }
    return runs;
}

// Bar and space widths in modules, bar first: a start character, five characters and a stop of
// Code 128, 22 bars.
const char* const BarPattern = "2112141312221211244211121121421223122331112";

// The bars of a pattern, `height` modules high, in module units.
std::vector<QRectF> Bars(const char* pattern, double height)
{
    std::vector<QRectF> bars;
    double x = 0.0;
    for (int i = 0; pattern[i]; ++i) {
        const int width = pattern[i] - '0';
        if (i % 2 == 0)
            bars.emplace_back(x, 0.0, width, height);
        x += width;
    }
    return bars;
}

// The bars of a four-state code, 2 modules apart: full, ascending, descending and the tracker
// alone, 8, 5, 5 and 2 modules high.
std::vector<QRectF> FourStateBars()
{
    const QRectF kinds[] = { { 0, 0, 1, 8 }, { 0, 0, 1, 5 }, { 0, 3, 1, 5 }, { 0, 3, 1, 2 } };
    std::vector<QRectF> bars;
    for (int i = 0; i < 24; ++i)
        bars.push_back(kinds[(i * 7 + i / 3) % 4].translated(2.0 * i, 0.0));
    return bars;
}

// Local rectangles on the device through the frame, as the renderers compute them: with the
// rounding of their own arithmetic, here a nudge of a few units in the last place.
std::vector<QRectF> OnDevice(const std::vector<QRectF>& local, const QTransform& frame)
{
    std::vector<QRectF> device;
    for (const QRectF& r : local) {
        const QRectF d = frame.mapRect(r);
        device.emplace_back(QPointF(std::nextafter(d.left(), 0.0), std::nextafter(d.top(), 1e9)),
            QPointF(std::nextafter(d.right(), 1e9), std::nextafter(d.bottom(), 0.0)));
    }
    return device;
}

// Every quarter turn from corners at fractions of a pixel, with modules of fractional size: the
// finder's 15 runs come back as its 5 rectangles on whole modules; bars come back as they were,
// their height put on the grid.
TEST(SymbolMarks, RunsMergeDownTheirRowsOnWholeModules)
{
    const std::vector<QRectF> finder = { QRectF(0, 1, 1, 5), QRectF(0, 0, 7, 1), QRectF(0, 6, 7, 1),
        QRectF(2, 2, 3, 3), QRectF(6, 1, 1, 5) };
    const double barHeight = 39.3700787; // 10 mm bars of 0.254 mm modules
    const std::vector<QRectF> bars
        = { QRectF(0, 0, 2, barHeight), QRectF(3, 0, 1, barHeight), QRectF(6, 0, 1.5, barHeight) };
    const double step = 1.0 / 1024;
    const std::vector<QRectF> snappedBars = { QRectF(0, 0, 2, 39.3701171875), QRectF(3, 0, 1, 39.3701171875),
        QRectF(6, 0, 1.5, 39.3701171875) };
    for (int a = 0; a < 4; ++a)
        for (const QPointF origin :
            { QPointF(0, 0), QPointF(103.244094, 238.582677), QPointF(1889.25, 3102.7) }) {
            SCOPED_TRACE(testing::Message() << "angle " << a << " at " << origin.x() << ", " << origin.y());
            const QTransform frame = SymbolFrame(origin, TZORAngle(a), 9.44881889, 9.44881889);
            EXPECT_EQ(SymbolMarks(OnDevice(RowRuns(Finder, 7), frame), frame, step), finder);
            const QTransform barFrame = SymbolFrame(origin, TZORAngle(a), 3.54330725, 3.54330725);
            EXPECT_EQ(SymbolMarks(OnDevice(bars, barFrame), barFrame, step), snappedBars);
        }
}

// The frame turns as the model's quarter turns do, counter-clockwise on the page, only the two
// low bits of an angle counting: a symbol's first module row runs right, up, left, then down.
TEST(SymbolMarks, TheFrameTurnsCounterClockwise)
{
    const QPointF along[] = { { 2, 0 }, { 0, -2 }, { -2, 0 }, { 0, 2 } };
    for (int a = 0; a < 8; ++a) {
        const QTransform frame = SymbolFrame(QPointF(10, 20), TZORAngle(a), 2.0, 3.0);
        EXPECT_EQ(frame.map(QPointF(1, 0)) - frame.map(QPointF(0, 0)), along[a % 4]) << "angle " << a;
    }
}

// The largest difference in grey between two pages' pixels; the size of a page when they differ
// in size.
int WorstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            worst = std::max(worst, std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))));
    return worst;
}

// Pages of 80 x 60 mm.
class SymbolFill : public zor::test::PdfPageTest {
protected:
    SymbolFill()
        : PdfPageTest(QSizeF(80, 60))
    {
    }
};

// The path of each transform of the page: its rectangles, moves and lines, one string each.
std::vector<QByteArray> PathsByTransform(const QByteArray& content)
{
    std::vector<QByteArray> blocks;
    for (const QByteArray& line : content.split('\n')) {
        if (line.endsWith(" cm"))
            blocks.emplace_back();
        else if ((line.endsWith(" re") || line.endsWith(" m") || line.endsWith(" l")) && !blocks.empty())
            blocks.back() += line + '\n';
    }
    std::erase_if(blocks, [](const QByteArray& b) { return b.isEmpty(); });
    return blocks;
}

// The same symbol at two places a fraction of a pixel apart writes the same path, on whole
// modules, each place only a transform of its own: the finder's 5 rectangles in one fill, the 22
// bars as the dashes of 2 lines, translucent bars their rectangles in one fill.
TEST_F(SymbolFill, ASymbolWritesTheSameBytesWhereverItStands)
{
    const struct {
        const char* name;
        std::vector<QRectF> marks;
        double module;
        QColor colour;
        const char* op;
        int count;
    } cases[] = {
        { "finder", RowRuns(Finder, 7), 9.44881889, Qt::black, " re\n", 5 },
        { "bars", Bars(BarPattern, 40.0), 3.54330725, Qt::black, " l\n", 2 },
        // Stroked in a translucent colour, the PDF engine would outline each line on the page.
        { "translucent bars", Bars(BarPattern, 40.0), 3.54330725, QColor(0, 0, 0, 128), " re\n", 22 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString pdf = Page(QString::fromLatin1(c.name), [&](QPainter& p) {
            for (const QPointF origin : { QPointF(100.3, 120.7), QPointF(431.9, 260.15) }) {
                const QTransform frame = SymbolFrame(origin, TZORAngle::Angle0, c.module, c.module);
                zor::FillSymbol(p, OnDevice(c.marks, frame), c.colour, frame);
            }
        });
        const std::vector<QByteArray> blocks = PathsByTransform(zor::test::PdfContent(pdf));
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0], blocks[1]);
        EXPECT_EQ(blocks[0].count(c.op), c.count) << blocks[0].constData();
        EXPECT_FALSE(
            QRegularExpression(QStringLiteral("\\d\\.\\d")).match(QString::fromLatin1(blocks[0])).hasMatch())
            << blocks[0].constData();
    }
}

// Each bar is painted on its own, so that a viewer that fits a lone mark to its pixels draws
// every bar with sharp edges: at 100 dpi, where a module of 0.3 mm is 1.18 pixels, poppler draws
// the bars of a linear code and of a four-state code (bars of four heights) at every quarter turn
// without grey, as it draws each device rectangle filled alone. Painted as one fill, a fifth of
// the symbol's area came out grey.
TEST_F(SymbolFill, BarsDrawWithoutGreyAt100Dpi)
{
    constexpr int ViewDpi = 100;
    const std::vector<QRectF> symbols[] = { Bars(BarPattern, 40.0), FourStateBars() };
    for (int a = 0; a < 8; ++a) {
        const std::vector<QRectF>& bars = symbols[a / 4];
        SCOPED_TRACE(testing::Message() << (a < 4 ? "linear" : "four-state") << ", angle " << a % 4);
        const QTransform frame
            = SymbolFrame(QPointF(300.37, 250.61), TZORAngle(a % 4), 3.54330725, 3.54330725);
        const std::vector<QRectF> device = OnDevice(bars, frame);
        const auto view = [&](const QString& name, const std::function<void(QPainter&)>& draw) {
            return zor::test::PdfPage(Page(name, draw), 1, ViewDpi);
        };
        const QImage marks = view(
            QStringLiteral("marks"), [&](QPainter& p) { zor::FillSymbol(p, device, Qt::black, frame); });
        const QImage alone = view(QStringLiteral("alone"), [&](QPainter& p) {
            for (const QRectF& r : device)
                p.fillRect(r, Qt::black);
        });
        const QRect symbol = zor::test::InkBounds(marks, { Qt::white, 0 });
        ASSERT_FALSE(symbol.isNull());
        EXPECT_LE(zor::test::GreyPixels(marks, symbol), symbol.width() * symbol.height() / 100);
        EXPECT_LE(WorstDifference(marks, alone), 16); // a faint line at the bars' ends
    }
}

// Written in the symbol's units, the marks draw the pixels the device rectangles drew: at every
// quarter turn, and on a painter turned by 30 degrees within a level of grey at the edges.
TEST_F(SymbolFill, APdfPageDrawsWhatTheDeviceRectanglesDraw)
{
    const std::vector<QRectF> finder = RowRuns(Finder, 7);
    const struct {
        TZORAngle angle;
        double painterTurn;
        int tolerance;
    } cases[] = {
        { TZORAngle::Angle0, 0.0, 0 },
        { TZORAngle::Angle90, 0.0, 0 },
        { TZORAngle::Angle180, 0.0, 0 },
        { TZORAngle::Angle270, 0.0, 0 },
        { TZORAngle::Angle90, 30.0, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            testing::Message() << "angle " << zor::Ord(c.angle) << ", painter turned " << c.painterTurn);
        const QTransform frame = SymbolFrame(QPointF(300.37, 250.61), c.angle, 7.0866, 7.0866);
        const std::vector<QRectF> device = OnDevice(finder, frame);
        const auto draw = [&](bool symbol) {
            return [&, symbol](QPainter& p) {
                p.rotate(c.painterTurn);
                if (symbol)
                    zor::FillSymbol(p, device, Qt::black, frame);
                else
                    zor::FillRects(p, device, Qt::black);
            };
        };
        const QImage marks = zor::test::PdfPage(Page(QStringLiteral("marks"), draw(true)), 1, Dpi);
        const QImage rects = zor::test::PdfPage(Page(QStringLiteral("rects"), draw(false)), 1, Dpi);
        EXPECT_LE(WorstDifference(marks, rects), c.tolerance);
        // the finder's 33 modules of about 7 x 7 pixels
        EXPECT_GT(zor::test::InkCount(marks, { Qt::white, 127 }), 33 * 6 * 6);
    }
}

// A painter scaled to nothing gives the symbol's units no length on the device: nothing is drawn,
// and the grid is then one unit.
TEST_F(SymbolFill, APainterScaledToNothingDrawsNothing)
{
    const QTransform frame = SymbolFrame(QPointF(300.37, 250.61), TZORAngle::Angle0, 7.0866, 7.0866);
    const QString pdf = Page(QStringLiteral("nothing"), [&](QPainter& p) {
        p.scale(0.0, 0.0);
        zor::FillSymbol(p, OnDevice(RowRuns(Finder, 7), frame), Qt::black, frame);
    });
    EXPECT_TRUE(zor::test::InkBounds(zor::test::PdfPage(pdf, 1, Dpi)).isNull());
}

// Any other device fills the device rectangles as they come, pixel for pixel.
TEST(SymbolFillImage, OtherDevicesFillTheRectanglesAsGiven)
{
    const std::vector<QRectF> finder = RowRuns(Finder, 7);
    for (const bool antialiased : { false, true })
        for (const double turn : { 0.0, 30.0 }) {
            SCOPED_TRACE(testing::Message() << "anti-aliased " << antialiased << ", turned " << turn);
            const QTransform frame = SymbolFrame(QPointF(20.37, 30.61), TZORAngle::Angle90, 3.17, 3.17);
            const std::vector<QRectF> device = OnDevice(finder, frame);
            const auto paint = [&](bool symbol) {
                QImage image(80, 60, QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing, antialiased);
                p.rotate(turn);
                if (symbol)
                    zor::FillSymbol(p, device, Qt::black, frame);
                else
                    zor::FillRects(p, device, Qt::black);
                return image;
            };
            EXPECT_EQ(paint(true), paint(false));
        }
}

} // namespace
