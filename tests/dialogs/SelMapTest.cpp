/*
 * Tests the map dialog TfSelMap: how it opens from the label's mapping, how it searches places
 * through the Nominatim and Google geocoding services, and how it composes a map image from tiles.
 * A local HttpServer answers every request, with routes set per test, and ServicesAt points the
 * process-wide geocoding settings at it for the test's life. A search starts with a click, and the
 * tests check that the dialog keeps responding while it runs. They then wait until Searching()
 * turns false. Messages go to TScriptedDialogs, so each failure is checked as the texts the user
 * would be shown.
 */
#include "dialogs/Zor.Geocoding.h"
#include "dialogs/Zor.Selmap.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "kit/Dialogs.h"
#include "kit/HttpServer.h"
#include "kit/Pixels.h"
#include "kit/TempDir.h"
#include "kit/Widgets.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zor::test;
using namespace std::chrono_literals;

// A JSON reply with the given status and body, sent after the delay; the last field is left empty.
HttpResponse Json(int status, const QByteArray& body, std::chrono::milliseconds delay = 0ms)
{
    return { status, "application/json", body, delay, {} };
}

// The same place in each service's reply shape: Nominatim sends a list with string coordinates,
// Google an object whose results hold numeric ones.
const QByteArray MadridNominatim
    = R"([{"place_id":1,"lat":"40.4168","lon":"-3.7038","display_name":"Madrid"}])";
const QByteArray MadridGoogle
    = R"({"results":[{"geometry":{"location":{"lat":40.4168,"lng":-3.7038}}}],"status":"OK"})";

// The geocoding services of the process pointed at a server for the life of a test.
class ServicesAt {
public:
    // Copies the whole settings before changing them, so fields a test changes later, such as
    // MaxBytes or BuiltInKey, are restored as well. Both services get the same base URL, and one
    // timeout is used for connecting and for the whole request.
    ServicesAt(const QString& base, int32_t timeout)
        : fSaved(zor::GeocodingSettings())
    {
        zor::TGeocodingSettings& s = zor::GeocodingSettings();
        s.NominatimUrl = base;
        s.GoogleUrl = base;
        s.ConnectTimeout = timeout;
        s.Timeout = timeout;
    }
    ~ServicesAt() { zor::GeocodingSettings() = fSaved; }
    // Copying is deleted so the saved settings are written back exactly once.
    ServicesAt(const ServicesAt&) = delete;
    ServicesAt& operator=(const ServicesAt&) = delete;

private:
    zor::TGeocodingSettings fSaved;
};

// Members are built in declaration order, so server exists before services reads its URL. They are
// destroyed in reverse order, so the form goes before the label it was given and dialogs goes
// last.
class SelMap : public TempDirTest {
protected:
    // The image folder and the mapping's tile URL are set before Ini, which reads the label; a
    // width or height of zero makes the dialog take its size from the selected element.
    void Open(int32_t width = 64, int32_t height = 64, bool showScale = false)
    {
        label.SetImageFolder(DirPath());
        label.Mapping().SetBaseUrl(server.BaseUrl());
        form.Ini(label, showScale, width, height);
    }

    // Types the place, chooses the service and searches; the click returns at once.
    void StartSearch(const QString& place, bool google = false)
    {
        Child<QLineEdit>(form, "edLocation").setText(place);
        Child<QRadioButton>(form, google ? "rbGoogle" : "rbNominatim").setChecked(true);
        Child<QPushButton>(form, "butSearch").click();
    }

    // True once the search has ended and false after 10 seconds; qWaitFor processes events
    // meanwhile so the reply can arrive.
    bool Finished()
    {
        return QTest::qWaitFor([&] { return !form.Searching(); }, 10000);
    }

    QString Latitude() { return Child<QLineEdit>(form, "edLatitude").text(); }
    QString Longitude() { return Child<QLineEdit>(form, "edLongitude").text(); }

    TScriptedDialogs dialogs;
    HttpServer server;
    ServicesAt services { server.BaseUrl(), 1500 };
    TZORLabelVCL label;
    TfSelMap form;
};

TEST_F(SelMap, OpensWithTheMappingsPlaceProvidersAndLevel15)
{
    label.Mapping().SetLatitude(40.4168);
    label.Mapping().SetLongitude(-3.7038);
    // Three bits are set in the provider mask and three entries are expected; provider 2 shows as
    // the second entry, index 1.
    label.Mapping().SetProviders(0b1000000000101);
    label.Mapping().SetProvider(2);
    Open();
    // The mapping's coordinates show with five decimals, while coordinates found by a search show
    // with six.
    EXPECT_EQ(Latitude(), QStringLiteral("40,41680"));
    EXPECT_EQ(Longitude(), QStringLiteral("-3,70380"));
    auto& providers = Child<QComboBox>(form, "cbMapProvider");
    ASSERT_EQ(providers.count(), 3);
    EXPECT_EQ(providers.itemText(0), QStringLiteral("OpenStreetMap"));
    EXPECT_EQ(providers.itemText(1), QStringLiteral("ESRI"));
    EXPECT_EQ(providers.itemText(2), QStringLiteral("Carto - Dark Matter"));
    EXPECT_EQ(providers.currentIndex(), 1);
    auto& zoom = Child<QComboBox>(form, "cbZoom");
    ASSERT_EQ(zoom.count(), 21);
    EXPECT_EQ(zoom.currentText(), QStringLiteral("Level 15"));
    EXPECT_EQ(zoom.itemText(0), QStringLiteral("Level 0"));
    // OK stays disabled until a map has been composed.
    EXPECT_FALSE(Child<QPushButton>(form, "butOK").isEnabled());
    EXPECT_TRUE(Child<QRadioButton>(form, "rbNominatim").isChecked());
}

TEST_F(SelMap, NoProviderOfferedLeavesTheListEmpty)
{
    label.Mapping().SetProviders(0);
    Open();
    EXPECT_EQ(Child<QComboBox>(form, "cbMapProvider").count(), 0);
}

TEST_F(SelMap, ASizeOfZeroTakesTheSelectedElementAt96Dpi)
{
    // 25400 by 12700 units at 96 dpi give 96 by 48 pixels, so 25400 units make one inch here.
    TZORBaseItem* item = TZORFactory::AddBaseRectangle(label, 0, 0, 25400, 12700);
    ASSERT_NE(item, nullptr);
    label.Select(item);
    Open(0, 0);
    EXPECT_EQ(form.ImageWidth(), 96);
    EXPECT_EQ(form.ImageHeight(), 48);
}

TEST_F(SelMap, NominatimFindsAPlaceWithoutBlockingTheDialog)
{
    // The 300 ms delay holds the reply back long enough to check the dialog while the search runs.
    server.SetRoute("/search", Json(200, MadridNominatim, 300ms));
    Open();
    StartSearch(QStringLiteral("Puerta del Sol"));
    // The click has returned while the service is still answering: the dialog goes on.
    EXPECT_TRUE(form.Searching());
    EXPECT_FALSE(Child<QPushButton>(form, "butSearch").isEnabled());
    // The location can still be edited during the search, and the request still carries the place
    // typed before the click.
    Child<QLineEdit>(form, "edLocation").setText(QStringLiteral("typed meanwhile"));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(Latitude(), QStringLiteral("40,416800"));
    EXPECT_EQ(Longitude(), QStringLiteral("-3,703800"));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_TRUE(Child<QPushButton>(form, "butSearch").isEnabled());
    const std::vector<HttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Spaces are sent as %20, and the request asks for JSON with a single result.
    EXPECT_EQ(requests[0].target, QByteArray("/search?q=Puerta%20del%20Sol&format=json&limit=1"));
    EXPECT_TRUE(requests[0].Header("User-Agent").startsWith("QUINDLE_VCL/1.0 ("));
}

// The services write coordinates with a decimal point, whatever the user's locale.
TEST_F(SelMap, RepliedCoordinatesAreNotReadInTheUsersLocale)
{
    const QLocale saved;
    // A German default locale writes a comma as the decimal separator, yet replies must still be
    // read with a point.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    server.SetRoute("/search", Json(200, R"([{"lat":"1.250","lon":"-1,5"}])"));
    Open();
    StartSearch(QStringLiteral("Sol"));
    const bool finished = Finished();
    // The locale is restored before ASSERT_TRUE, which would otherwise end the test with German
    // still the default.
    QLocale::setDefault(saved);
    ASSERT_TRUE(finished);
    // "-1,5" is no coordinate of the service's: nothing is found.
    EXPECT_EQ(dialogs.Messages, (QStringList { "Location not found" }));
    server.SetRoute("/search", Json(200, R"([{"lat":"1.250","lon":"-1.5"}])"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    StartSearch(QStringLiteral("Sol"));
    const bool again = Finished();
    QLocale::setDefault(saved);
    ASSERT_TRUE(again);
    EXPECT_EQ(Latitude(), QStringLiteral("1,250000"));
    EXPECT_EQ(Longitude(), QStringLiteral("-1,500000"));
}

TEST_F(SelMap, GoogleReadsItsReplyShapeWithTheMappingsKey)
{
    // The mapping's key is sent percent-encoded: the space becomes %20 and the ampersand %26, so
    // it cannot end the parameter early.
    server.SetRoute("/maps/api/geocode/json", Json(200, MadridGoogle));
    label.Mapping().SetKey(QStringLiteral("my key&"));
    Open();
    StartSearch(QStringLiteral("Sol"), true);
    ASSERT_TRUE(Finished());
    EXPECT_EQ(Latitude(), QStringLiteral("40,416800"));
    EXPECT_EQ(Longitude(), QStringLiteral("-3,703800"));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, QByteArray("/maps/api/geocode/json?address=Sol&key=my%20key%26"));
}

// Each way a search can fail ends in "Location not found", after the reason where the request
// itself failed; the place shown stays and the dialog can search again.
TEST_F(SelMap, FailedSearchesEndInLocationNotFound)
{
    // reply is served on the route of the chosen service; reason marks failures of the request
    // itself, which add a message before the final one.
    struct Case {
        const char* name;
        HttpResponse reply;
        bool google;
        bool reason; // "Geocoding failed: ..." comes first
    };
    // An empty list and a 404 count as not found without a reason. Invalid JSON, a reply 4000 ms
    // late against the 1500 ms timeout, and a dropped connection each add a reason first.
    const Case cases[] = {
        { "empty list", Json(200, "[]"), false, false },
        { "not found", Json(404, "[]"), false, false },
        { "invalid JSON", Json(200, "[{\"lat\": "), false, true },
        { "an object, not a list", Json(200, R"({"lat":"1","lon":"2"})"), false, false },
        { "coordinates that are no numbers", Json(200, R"([{"lat":"north","lon":"-3.7"}])"), false, false },
        { "coordinates outside the world", Json(200, R"([{"lat":"140","lon":"-3.7"}])"), false, false },
        { "no results", Json(200, R"({"results":[],"status":"ZERO_RESULTS"})"), true, false },
        { "a stalled server", Json(200, MadridNominatim, 4000ms), false, true },
        { "a dropped connection", Json(0, ""), false, true },
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetRoute(c.google ? "/maps/api/geocode/json" : "/search", c.reply);
        // Messages are cleared for each case so the count covers only this case's search.
        dialogs.Messages.clear();
        StartSearch(QStringLiteral("Nowhere"), c.google);
        EXPECT_TRUE(form.Searching());
        ASSERT_TRUE(Finished());
        ASSERT_EQ(dialogs.Messages.size(), c.reason ? 2 : 1) << dialogs.Messages.join(u'|').toStdString();
        if (c.reason) {
            EXPECT_TRUE(dialogs.Messages[0].startsWith(QStringLiteral("Geocoding failed: ")));
        }
        EXPECT_EQ(dialogs.Messages.last(), QStringLiteral("Location not found"));
        // The latitude shown at Open stays, with its five decimals, after every failure.
        EXPECT_EQ(Latitude(), QStringLiteral("0,00000"));
        EXPECT_TRUE(Child<QPushButton>(form, "butSearch").isEnabled());
    }
}

TEST_F(SelMap, ARefusedPortIsReportedAsAFailedRequest)
{
    // A server opened and closed inside this block leaves a port nothing listens on, so connecting
    // to it is refused.
    int port = 0;
    {
        HttpServer closed;
        port = closed.Port();
    }
    // This second ServicesAt saves the fixture's settings and puts them back when the test ends,
    // before the fixture's own ServicesAt restores the originals.
    const ServicesAt nowhere(QStringLiteral("http://127.0.0.1:%1").arg(port), 1500);
    Open();
    StartSearch(QStringLiteral("Sol"));
    ASSERT_TRUE(Finished());
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_TRUE(dialogs.Messages[0].startsWith(QStringLiteral("Geocoding failed: ")));
    EXPECT_EQ(dialogs.Messages[1], QStringLiteral("Location not found"));
}

TEST_F(SelMap, AHugeReplyIsCutOff)
{
    // The fixture's ServicesAt saved all settings, so MaxBytes comes back after the test. The
    // reply of over 100000 bytes exceeds the 4096-byte limit and fails as a request with a reason.
    zor::GeocodingSettings().MaxBytes = 4096;
    server.SetRoute("/search", Json(200, "[" + QByteArray(100000, ' ') + "]"));
    Open();
    StartSearch(QStringLiteral("Sol"));
    ASSERT_TRUE(Finished());
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_TRUE(dialogs.Messages[0].startsWith(QStringLiteral("Geocoding failed: ")));
}

TEST_F(SelMap, AnEmptyPlaceSendsNothing)
{
    Open();
    // A place made only of spaces starts no search; the short wait gives any request time to reach
    // the server.
    StartSearch(QStringLiteral("   "));
    EXPECT_FALSE(form.Searching());
    QTest::qWait(100);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(SelMap, ClosingWhileASearchRunsDropsItsAnswer)
{
    server.SetRoute("/search", Json(200, MadridNominatim, 300ms));
    label.SetImageFolder(DirPath());
    {
        TfSelMap shortLived;
        shortLived.Ini(label, false, 64, 64);
        Child<QLineEdit>(shortLived, "edLocation").setText(QStringLiteral("Sol"));
        Child<QPushButton>(shortLived, "butSearch").click();
        EXPECT_TRUE(shortLived.Searching());
    }
    // The request must reach the server first; the 600 ms wait then runs past the 300 ms delay,
    // and the answer must bring no message, since its dialog is gone.
    ASSERT_TRUE(server.WaitForRequests(1, 5s));
    QTest::qWait(600);
    EXPECT_TRUE(dialogs.Messages.isEmpty());
}

QByteArray RedPng()
{
    // One red 256-pixel square tile, encoded as PNG.
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return bytes;
}

// "Get map" has the label compose the tiles of the loopback server; the composed image enables
// OK, and the mapping names it.
TEST_F(SelMap, GetMapComposesFromTheTilesThenEnablesOk)
{
    // The four tiles of zoom level 1, each served as the red PNG; provider mask 1 offers a single
    // provider.
    for (const QByteArray path : { "/1/0/0.png", "/1/1/0.png", "/1/0/1.png", "/1/1/1.png" })
        server.SetRoute(path, { 200, "image/png", RedPng(), 0ms, {} });
    label.Mapping().SetBaseUrl(server.BaseUrl());
    label.Mapping().SetProviders(1);
    // Counts calls to the host's compose handler.
    int hostEvents = 0;
    label.OnComposeImage = [&](TZORLabelVCL&) { ++hostEvents; };
    {
        TfSelMap map;
        label.SetImageFolder(DirPath());
        map.Ini(label, false, 128, 96);
        Child<QLineEdit>(map, "edLatitude").setText(QStringLiteral("0"));
        Child<QLineEdit>(map, "edLongitude").setText(QStringLiteral("0"));
        Child<QComboBox>(map, "cbZoom").setCurrentIndex(1);
        Child<QCheckBox>(map, "ckShowCenter").setChecked(false);
        Child<QPushButton>(map, "butGetMap").click();
        auto& ok = Child<QPushButton>(map, "butOK");
        // Composing goes on after the click returns, so OK is still disabled; the test then waits
        // up to 15 seconds for it.
        EXPECT_FALSE(ok.isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return ok.isEnabled(); }, 15000));
        // The host's handler ran once while the dialog composed the map.
        EXPECT_EQ(hostEvents, 1);
    }
    // The host's handler is the label's again.
    label.OnComposeImage(label);
    EXPECT_EQ(hostEvents, 2);
    // The mapping names the composed file, which is read back from the image folder at the
    // dialog's 128 by 96 size.
    EXPECT_EQ(label.Mapping().GetFileName(), QStringLiteral("0_0_1.png"));
    const QImage composed(QDir(DirPath()).filePath(label.Mapping().GetFileName()));
    ASSERT_EQ(composed.size(), QSize(128, 96));
    EXPECT_TRUE(ColourNear(composed, { 10, 10 }, Qt::red, 0));
    // Points near two corners must be exactly red, with no tolerance.
    EXPECT_TRUE(ColourNear(composed, { 120, 90 }, Qt::red, 0));
}

TEST_F(SelMap, GetMapKeepsAKeyTheLabelHolds)
{
    // The built-in key is replaced for this test and put back afterwards. A key the label holds is
    // kept, and only an empty key takes the built-in one.
    const QString builtIn = zor::GeocodingSettings().BuiltInKey;
    zor::GeocodingSettings().BuiltInKey = QStringLiteral("built-in");
    label.Mapping().SetKey(QStringLiteral("the user's"));
    Open();
    Child<QPushButton>(form, "butGetMap").click();
    EXPECT_EQ(label.Mapping().GetKey(), QStringLiteral("the user's"));
    label.Mapping().SetKey(QString());
    Child<QPushButton>(form, "butGetMap").click();
    EXPECT_EQ(label.Mapping().GetKey(), QStringLiteral("built-in"));
    zor::GeocodingSettings().BuiltInKey = builtIn;
    // Waits for the composing started by the clicks to finish before the fixture is torn down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !label.Mapping().GetBusy(); }, 15000));
}

TEST_F(SelMap, WithoutAnImageFolderGetMapReportsIt)
{
    // Ini is called directly instead of through Open, so the label has no image folder.
    form.Ini(label, false, 64, 64);
    Child<QPushButton>(form, "butGetMap").click();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(
        dialogs.Messages[0], QStringLiteral("Choose an image folder for the label before composing a map"));
    EXPECT_FALSE(Child<QPushButton>(form, "butOK").isEnabled());
}

TEST_F(SelMap, TheLabelChoosesAMapThroughThisDialog)
{
    label.SetImageFolder(DirPath());
    // AddBaseImage with this flag opens TfSelMap through the dialog service, sized from the 25400
    // by 12700 element as 96 by 48; rejecting it adds no image.
    dialogs.AnswerDialog([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("TfSelMap"));
        auto& map = static_cast<TfSelMap&>(d);
        EXPECT_EQ(map.ImageWidth(), 96);
        EXPECT_EQ(map.ImageHeight(), 48);
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(label.AddBaseImage(0, 0, 25400, 12700, true, QString()), nullptr);
}

} // namespace
