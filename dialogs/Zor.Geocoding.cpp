/*
 * Turns a place name into a latitude and a longitude, through the Google geocoding service or
 * through Nominatim. GeocodingUrl builds the request from the shared settings. ReadGeocodeReply
 * reads the first match of a reply into a TGeocodeResult. GeocodeAsync runs the request on the
 * global thread pool and hands the result to a callback in the thread of a context object. The
 * settings are one process-wide object, built on first use, which the URL builder and Options read
 * at the moment of each call.
 */
#include "Zor.Geocoding.h"

#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPromise>
#include <QThreadPool>
#include <QUrl>

#include <cmath>
#include <memory>

namespace zor {

namespace {

// Percent-encodes text for a query parameter, so a blank becomes %20 and an ampersand cannot end
// the parameter early.
QString Encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// A coordinate as the services send it: a JSON number, or a text with a decimal point (never
// read in the user's locale).
bool Coordinate(const QJsonValue& v, double& out)
{
    bool ok = v.isDouble();
    double value = v.toDouble();
    if (v.isString())
        value = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

TGeocodeResult Place(const QJsonValue& lat, const QJsonValue& lon)
{
    TGeocodeResult r;
    // Found is true only when both coordinates parse and lie within the globe's ranges. A latitude
    // of 95 leaves Found false, even though Latitude has already been written.
    r.Found = Coordinate(lat, r.Latitude) && Coordinate(lon, r.Longitude) && std::abs(r.Latitude) <= 90.0
        && std::abs(r.Longitude) <= 180.0;
    return r;
}

TGeocodeResult Failed(const QString& error)
{
    TGeocodeResult r;
    r.Error = error;
    return r;
}

// Both services get the product's name: Nominatim's usage policy asks every program to name
// itself.
THttpOptions Options()
{
    // Copies the connect timeout, the overall timeout and the byte limit from the settings as they
    // stand when the request is built.
    const TGeocodingSettings& s = GeocodingSettings();
    THttpOptions o;
    o.ConnectTimeout = s.ConnectTimeout;
    o.Timeout = s.Timeout;
    o.MaxBytes = s.MaxBytes;
    return o;
}

TGeocodeResult Geocode(TGeocoder service, const QString& url, const THttpOptions& options)
{
    // A single URL is fetched, and the first reply is read as the answer.
    const std::vector<THttpReply> replies = HttpGetAll({ url }, options);
    return ReadGeocodeReply(service, replies.front());
}

} // namespace

TGeocodingSettings& GeocodingSettings()
{
    // The lambda runs once, on the first call, and later calls share the same object; the Google
    // key comes from the environment variable QUINDLE_GOOGLE_MAPS_KEY.
    static TGeocodingSettings settings = [] {
        TGeocodingSettings s;
        s.BuiltInKey = qEnvironmentVariable("QUINDLE_GOOGLE_MAPS_KEY");
        return s;
    }();
    return settings;
}

QString GeocodingUrl(TGeocoder service, const QString& place, const QString& key)
{
    const TGeocodingSettings& s = GeocodingSettings();
    // Google gets the key as a parameter. Nominatim takes no key and is asked for one match only.
    if (service == TGeocoder::Google)
        return s.GoogleUrl
            + QStringLiteral("/maps/api/geocode/json?address=%1&key=%2").arg(Encoded(place), Encoded(key));
    return s.NominatimUrl + QStringLiteral("/search?q=%1&format=json&limit=1").arg(Encoded(place));
}

TGeocodeResult ReadGeocodeReply(TGeocoder service, const THttpReply& reply)
{
    // A transport error comes back as the error text. A status other than 200 gives a default
    // result with no error filled in.
    if (!reply.Error.isEmpty())
        return Failed(reply.Error);
    if (reply.Status != 200)
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.Body, &error);
    if (error.error != QJsonParseError::NoError)
        return Failed(error.errorString());
    if (service == TGeocoder::Nominatim) {
        // An empty array answers an undefined element at index 0, so Place finds no coordinates
        // and the result is a miss without an error.
        const QJsonObject first = document.array().at(0).toObject();
        return Place(first.value(QLatin1String("lat")), first.value(QLatin1String("lon")));
    }
    // Any level missing on the way to results[0].geometry.location yields an empty object, and the
    // result is the same plain miss.
    const QJsonObject location = document.object()
                                     .value(QLatin1String("results"))
                                     .toArray()
                                     .at(0)
                                     .toObject()
                                     .value(QLatin1String("geometry"))
                                     .toObject()
                                     .value(QLatin1String("location"))
                                     .toObject();
    return Place(location.value(QLatin1String("lat")), location.value(QLatin1String("lng")));
}

void GeocodeAsync(TGeocoder service, const QString& place, const QString& key, QObject* context,
    std::function<void(const TGeocodeResult&)> done)
{
    // The promise is shared with the pool task. The watcher is owned by context, so if context is
    // destroyed first, the watcher goes with it and done never runs. The finished signal, and so
    // done, is delivered in the watcher's thread.
    auto promise = std::make_shared<QPromise<TGeocodeResult>>();
    auto* watcher = new QFutureWatcher<TGeocodeResult>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(promise->future());
    // The URL and the options are computed here on the caller's thread, inside the capture list
    // below, before the task is queued.
    promise->start();
    QThreadPool::globalInstance()->start(
        [promise, service, url = GeocodingUrl(service, place, key), options = Options()] {
            promise->addResult(Geocode(service, url, options));
            promise->finish();
        });
}

} // namespace zor
