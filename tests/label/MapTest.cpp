/*
 * Tests how map tiles are fetched and joined into one picture, using a loopback HttpServer that
 * answers each path with a set reply and records the requests it gets. zor::ComposeMap takes tile
 * entries (URL, x, y), the map size, a centre-cross flag and HTTP options. It returns the image
 * and appends one error text per failed tile. The MapJob fixture drives the queued form,
 * TZORLabelVCL::ComposeImage: the call returns first, and later the work writes a PNG into the
 * label's image folder, emits ComposeDone with the file name and an error text, fires
 * OnComposeImage and clears the mapping's busy flag.
 */
#include "drawing/Zor.Paint.h"
#include "drawing/Zor.Vcl.Types.h"
#include "kit/HttpServer.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "label/Zor.TileJob.h"
#include "label/Zor.Vcl.h"
#include "rtl/Zor.Error.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

using zor::ISkCanvas;
using zor::TSkCanvas;

namespace {

using namespace zor::test;
using namespace std::chrono_literals;

// Fills a 256 x 256 image, one tile's size in Quadrants, with a single colour and encodes it in
// memory in the Qt image format named, so the server can serve real PNG or JPEG bytes.
QByteArray Encoded(const QColor& colour, const char* format)
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, format);
    return bytes;
}

// Built once, before any test runs. RedPng is the tile that should always succeed. GreenJpeg lets
// a test tell a correctly decoded JPEG tile from the white left for a failed one.
const QByteArray RedPng = Encoded(Qt::red, "PNG");
const QByteArray GreenJpeg = Encoded(Qt::green, "JPEG");

// The duration slot is the delay that the stalling tests overwrite through `delay`, so a reply
// made here is answered at once.
HttpResponse Reply(int status, const QByteArray& type, const QByteArray& body)
{
    return { status, type, body, 0ms, {} };
}

// Four tiles in the quadrants of a 512 x 512 map: tile 0 is always a red PNG.
std::vector<TZORTileInfo> Quadrants(const HttpServer& server, const QByteArray& second)
{
    // The third tile's path has no route, so it always fails with a 404 as tile 2. The fourth has
    // an empty URL and, as OnlyTilesWithAUrl shows, is never requested, so it adds no error.
    return { { server.Url("/red"), 0, 0 }, { server.Url(second), 256, 0 }, { server.Url("/none"), 0, 256 },
        { QString(), 256, 256 } };
}

// Short connect and transfer limits, so that a dropped or stalled tile fails well within the waits
// the tests allow.
zor::THttpOptions Quick()
{
    zor::THttpOptions o;
    o.ConnectTimeout = 1000;
    o.Timeout = 1000;
    return o;
}

// Each row is served at "/case" plus its index, for example row 2 at "/case2", and that path
// becomes the second tile's URL. A failed tile leaves the map's white background in its quadrant.
TEST(MapTiles, EachReplyIsDrawnByItsContentType)
{
    const struct {
        const char* name;
        HttpResponse reply;
        QColor colour; // the second tile's centre
        const char* error; // the second tile's error text begins so; empty for none
    } table[] = {
        { "png", Reply(200, "image/png", RedPng), Qt::red, "" },
        { "jpeg, type in capitals", Reply(200, "IMAGE/JPEG", GreenJpeg), Qt::green, "" },
        { "not found", Reply(404, "image/png", RedPng), Qt::white, "Error HTTP 404 to load tile 1: http://" },
        { "map server error",
            Reply(200, "application/vnd.ogc.se_xml", "<ServiceException>no layer</ServiceException>"),
            Qt::white, "Error WMS: <ServiceException>no layer" },
        { "web page", Reply(200, "text/html", "<html></html>"), Qt::white,
            "Content-Type not expected: text/html" },
        { "garbage", Reply(200, "image/png", "\x89PNG but not really"), Qt::white, "Error loading image: " },
        { "jpeg said to be png", Reply(200, "image/png", GreenJpeg), Qt::white, "Error loading image: " },
        { "other image type", Reply(200, "image/webp", "RIFF"), Qt::white, "" },
        { "connection dropped", Reply(0, "", ""), Qt::white, "Error on tile 1: " },
    };
    // The routes must all be in place before the server is built, because the server is const
    // afterwards.
    HttpServer::Routes routes { { "/red", Reply(200, "image/png", RedPng) } };
    for (size_t i = 0; i < std::size(table); ++i)
        routes["/case" + QByteArray::number(qulonglong(i))] = table[i].reply;
    const HttpServer server(routes);
    for (size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        SCOPED_TRACE(row.name);
        QStringList errors;
        // false asks for no centre cross, so the only colours are the tiles and the white
        // background.
        const QImage map = zor::ComposeMap(
            Quadrants(server, "/case" + QByteArray::number(qulonglong(i))), 512, 512, false, Quick(), errors);
        ASSERT_EQ(map.size(), QSize(512, 512));
        // Tolerance 0 for the exact PNG colours. The second tile allows 12 because JPEG is lossy.
        EXPECT_TRUE(ColourNear(map, { 128, 128 }, Qt::red, 0)); // the other tiles go on
        EXPECT_TRUE(ColourNear(map, { 384, 128 }, row.colour, 12));
        EXPECT_TRUE(ColourNear(map, { 128, 384 }, Qt::white, 0)); // 404
        EXPECT_TRUE(ColourNear(map, { 384, 384 }, Qt::white, 0)); // no URL
        // One error for the missing third tile, and the second tile's own.
        const QString own = QString::fromUtf8(row.error);
        // The "/none" tile always adds one error. A row with its own error text adds a second one.
        // The "other image type" row shows that an unlisted image type leaves its tile white
        // without any error.
        ASSERT_EQ(errors.size(), own.isEmpty() ? 1 : 2) << errors.join(QLatin1Char('\n')).toStdString();
        // Errors come in tile order, so tile 1's own error, when it has one, comes before tile 2's
        // 404.
        EXPECT_TRUE(
            errors.first().startsWith(own.isEmpty() ? QStringLiteral("Error HTTP 404 to load tile 2") : own))
            << errors.first().toStdString();
        EXPECT_TRUE(errors.last().startsWith(QStringLiteral("Error HTTP 404 to load tile 2")));
    }
}

// The server records a single request, so the tile with an empty URL never reached it.
TEST(MapTiles, OnlyTilesWithAUrlAreRequestedAndTheyCarryAUserAgent)
{
    const HttpServer server({ { "/red", Reply(200, "image/png", RedPng) } });
    QStringList errors;
    zor::ComposeMap(
        { { QString(), 0, 0 }, { server.Url("/red"), 256, 0 } }, 512, 256, false, Quick(), errors);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/red");
    EXPECT_TRUE(requests[0].Header("User-Agent").startsWith("QUINDLE_VCL/1.0 ("));
    EXPECT_TRUE(errors.isEmpty());
}

// The server holds the reply for 30 s, but the test requires the whole map in under 15000 ms. Tile
// 0 must fail with a timeout while tile 1 still arrives red.
TEST(MapTiles, AStallingServerEndsByTimeOut)
{
    HttpResponse slow = Reply(200, "image/png", RedPng);
    slow.delay = 30s;
    const HttpServer server({ { "/slow", slow }, { "/red", Reply(200, "image/png", RedPng) } });
    QElapsedTimer timer;
    timer.start();
    QStringList errors;
    const QImage map = zor::ComposeMap(
        { { server.Url("/slow"), 0, 0 }, { server.Url("/red"), 256, 0 } }, 512, 256, false, Quick(), errors);
    // Far below the server's delay: the transfer gave up on its own.
    EXPECT_LT(timer.elapsed(), 15000);
    EXPECT_TRUE(ColourNear(map, { 128, 128 }, Qt::white, 0));
    EXPECT_TRUE(ColourNear(map, { 384, 128 }, Qt::red, 0));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Error on tile 0: "))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("timed out"))) << errors[0].toStdString();
}

// With no tiles the map stays white apart from the cross. For 400 x 300 the centre is (200, 150),
// and each arm runs from 190 to 210, which is 21 pixels.
TEST(MapTiles, TheCentreCross)
{
    QStringList errors;
    const QImage map = zor::ComposeMap({}, 400, 300, true, Quick(), errors);
    // Ten pixels either side of the centre, ends included: 21 long each way.
    for (const QPoint p :
        { QPoint(190, 150), QPoint(210, 150), QPoint(200, 140), QPoint(200, 160), QPoint(200, 150) })
        EXPECT_TRUE(ColourNear(map, p, Qt::red, 0)) << p.x() << "," << p.y();
    // The pixels one step past each arm's end, and the diagonal neighbour (201, 151), must stay
    // white, so the arms end exactly there and are one pixel thick.
    for (const QPoint p :
        { QPoint(189, 150), QPoint(211, 150), QPoint(200, 139), QPoint(200, 161), QPoint(201, 151) })
        EXPECT_TRUE(ColourNear(map, p, Qt::white, 0)) << p.x() << "," << p.y();
    // Two arms of 21 pixels share the centre pixel, so 2 x 21 - 1 = 41 pixels are inked.
    EXPECT_EQ(InkCount(map), 2 * 21 - 1);
}

// A label whose maps come from a loopback server serving the four tiles of a 512-pixel map of
// zoom 1 centred on (0, 0), red but for a missing bottom-right tile.
class MapJob : public TempDirTest {
protected:
    // Only three of the zoom-1 tiles have routes. The fourth answers 404, which shows up as "tile
    // 3" and as the white bottom-right quarter.
    MapJob()
        : server({ { "/1/0/0.png", Reply(200, "image/png", RedPng) },
            { "/1/1/0.png", Reply(200, "image/png", RedPng) },
            { "/1/0/1.png", Reply(200, "image/png", RedPng) } })
    {
    }

    // Points the label at the temp folder and the loopback server with short timeouts. The
    // OnComposeImage handler records how many events came, the busy flag at that moment and
    // whether it ran on the label's thread.
    void SetUp() override
    {
        TempDirTest::SetUp();
        label.SetImageFolder(DirPath());
        label.Mapping().SetBaseUrl(server.BaseUrl());
        label.Mapping().SetConnectTimeout(1000);
        label.Mapping().SetTimeout(1000);
        label.OnComposeImage = [this](TZORLabelVCL& sender) {
            ++events;
            EXPECT_EQ(&sender, &label);
            busyAtEvent = sender.Mapping().GetBusy();
            eventOnMainThread = QThread::currentThread() == label.thread();
        };
    }

    HttpServer server;
    TZORLabelVCL label;
    int events = 0;
    // Both flags start at the opposite of the expected value, so a passing check proves the
    // handler really ran and wrote them.
    bool busyAtEvent = true;
    bool eventOnMainThread = false;
};

// Right after the call there is no event, the busy flag is set and the server has no requests: the
// work only starts once control returns to the event loop.
TEST_F(MapJob, ComposedAfterTheCallReturnedThenReported)
{
    QSignalSpy done(&label, &TZORLabelVCL::ComposeDone);
    label.ComposeImage(QStringLiteral("0"), QStringLiteral("0"), 1, 512, 512);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(label.Mapping().GetBusy());
    EXPECT_TRUE(server.Requests().empty());

    ASSERT_TRUE(done.wait(15000));
    // Gives the queued OnComposeImage event time to arrive after ComposeDone, before the event
    // count is checked.
    QTest::qWait(50);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(busyAtEvent);
    EXPECT_TRUE(eventOnMainThread);
    EXPECT_FALSE(label.Mapping().GetBusy());
    ASSERT_EQ(done.count(), 1);
    // The name is made from the place and the zoom ("0", "0", 1 → "0_0_1.png"). The second
    // argument is the error text, empty on success.
    EXPECT_EQ(done[0][0].toString(), QStringLiteral("0_0_1.png"));
    EXPECT_TRUE(done[0][1].toString().isEmpty());
    // The name is relative to the image folder, as layers and image elements join it.
    EXPECT_EQ(label.Mapping().GetFileName(), QStringLiteral("0_0_1.png"));
    const QImage map(QDir(DirPath()).filePath(QStringLiteral("0_0_1.png")));
    ASSERT_EQ(map.size(), QSize(512, 512));
    EXPECT_TRUE(ColourNear(map, { 128, 128 }, Qt::red, 0));
    EXPECT_TRUE(ColourNear(map, { 384, 384 }, Qt::white, 0));
    ASSERT_EQ(label.GetComposeErrors().size(), 1);
    EXPECT_TRUE(label.GetComposeErrors()[0].startsWith(QStringLiteral("Error HTTP 404 to load tile 3")));
    // Four requests, including the one for the missing tile.
    EXPECT_EQ(server.Requests().size(), 4u);

    // The map becomes the background of a layer by its name.
    TZORLayer* layer = label.GetLayer(1);
    // A 40000 x 40000 label drawn into 400 x 400 pixels takes the map as its layer background. The
    // red top-left quarter shows at (100, 100) and the white 404 quarter at (300, 300). The
    // tolerance of 8 allows for scaling.
    layer->SetOptions(loDefault | loBackMap);
    layer->SetFileImg(label.Mapping().GetFileName());
    label.Measure().SetWidth(40000);
    label.Measure().SetHeight(40000);
    QImage page(400, 400, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        const ISkCanvas sk = std::make_shared<TSkCanvas>(painter);
        TZORDraw D;
        D.SetupEditor(sk, 254, 1.0f, 1, false, false);
        EXPECT_TRUE(label.DrawBackImage(sk, D));
    }
    EXPECT_TRUE(ColourNear(page, { 100, 100 }, Qt::red, 8));
    EXPECT_TRUE(ColourNear(page, { 300, 300 }, Qt::white, 8));
}

// Two jobs queued back to back. The comma in "1,5" and the point in "-1.5" both drop out of the
// names ("0_15_1.png", "0_-15_1.png"). Busy is still set at the first ComposeDone because the
// second job is pending, and is cleared only at the last one.
TEST_F(MapJob, QueuedJobsKeepTheirOwnPlaceAndTheBusyFlagUntilTheLast)
{
    std::vector<bool> busy;
    QObject::connect(&label, &TZORLabelVCL::ComposeDone, [&] { busy.push_back(label.Mapping().GetBusy()); });
    QSignalSpy done(&label, &TZORLabelVCL::ComposeDone);
    label.ComposeImage(QStringLiteral("0"), QStringLiteral("1,5"), 1, 64, 64);
    label.ComposeImage(QStringLiteral("0"), QStringLiteral("-1.5"), 1, 64, 64);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 2; }, 15000));
    EXPECT_EQ(busy, (std::vector<bool> { true, false }));
    EXPECT_EQ(events, 2);
    EXPECT_EQ(done[0][0].toString(), QStringLiteral("0_15_1.png"));
    EXPECT_EQ(done[1][0].toString(), QStringLiteral("0_-15_1.png"));
    EXPECT_TRUE(QFile::exists(QDir(DirPath()).filePath(QStringLiteral("0_15_1.png"))));
    EXPECT_TRUE(QFile::exists(QDir(DirPath()).filePath(QStringLiteral("0_-15_1.png"))));
    EXPECT_EQ(label.Mapping().GetFileName(), QStringLiteral("0_-15_1.png"));
}

// When the file cannot be written, ComposeDone still comes, carrying an error text. No
// OnComposeImage event fires, busy is cleared and the earlier file name is kept.
TEST_F(MapJob, AFolderThatCannotTakeTheFileReportsAndClearsBusy)
{
    label.Mapping().SetFileName(QStringLiteral("before.png"));
    label.SetImageFolder(QDir(DirPath()).filePath(QStringLiteral("missing/folder")));
    QSignalSpy done(&label, &TZORLabelVCL::ComposeDone);
    label.ComposeImage(QStringLiteral("0"), QStringLiteral("0"), 1, 64, 64);
    ASSERT_TRUE(done.wait(15000));
    EXPECT_FALSE(done[0][1].toString().isEmpty());
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(label.Mapping().GetBusy());
    EXPECT_EQ(label.Mapping().GetFileName(), QStringLiteral("before.png"));
}

// With no image folder the call throws EZORError at once: no busy flag, no signal within 300 ms
// and no request.
TEST_F(MapJob, NoImageFolderIsRefusedBeforeAnythingStarts)
{
    label.SetImageFolder(QString());
    QSignalSpy done(&label, &TZORLabelVCL::ComposeDone);
    EXPECT_THROW(label.ComposeImage(QStringLiteral("0"), QStringLiteral("0"), 1, 64, 64), EZORError);
    EXPECT_FALSE(label.Mapping().GetBusy());
    EXPECT_FALSE(done.wait(300));
    EXPECT_TRUE(server.Requests().empty());
}

// A place that is not a number does not throw, but no job starts: no busy flag, no signal and no
// request.
TEST_F(MapJob, APlaceTheMappingRefusesStartsNothing)
{
    QSignalSpy done(&label, &TZORLabelVCL::ComposeDone);
    label.ComposeImage(QStringLiteral("north"), QStringLiteral("0"), 1, 64, 64);
    EXPECT_FALSE(label.Mapping().GetBusy());
    EXPECT_FALSE(done.wait(300));
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(server.Requests().empty());
}

// Replaces one tile's route with a 30 s delay. The job still ends within the wait and fires its
// event, and the stalled quarter is left white.
TEST_F(MapJob, AStallingServerDoesNotHangTheJob)
{
    HttpResponse slow = Reply(200, "image/png", RedPng);
    slow.delay = 30s;
    server.SetRoute("/1/0/0.png", slow);
    QSignalSpy done(&label, &TZORLabelVCL::ComposeDone);
    label.ComposeImage(QStringLiteral("0"), QStringLiteral("0"), 1, 512, 512);
    ASSERT_TRUE(done.wait(15000));
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(label.Mapping().GetBusy());
    const QImage map(QDir(DirPath()).filePath(label.Mapping().GetFileName()));
    EXPECT_TRUE(ColourNear(map, { 128, 128 }, Qt::white, 0));
    EXPECT_TRUE(ColourNear(map, { 384, 128 }, Qt::red, 0));
}

} // namespace
