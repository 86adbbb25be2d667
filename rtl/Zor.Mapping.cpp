/*
 * Plans the tiles of a Web-Mercator map and builds their URLs. LoadMap parses the two coordinate
 * texts, projects the centre to world pixels at the current zoom, and walks every tile that
 * overlaps the width × height window around it. For each tile it records the URL from TileUrl and
 * the tile's offset in the composed image. TileUrl fills the template of the provider that
 * fProvider indexes, taking the host from fBaseUrl when one is set. SetProvider and SetZoom keep
 * fProvider and fZoom in range, which the table lookup and the bit shifts rely on.
 */
#include "Zor.Mapping.h"

#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

struct TProvider {
    const char* Name;
    // Kept apart from Path so that TileUrl can put a base URL in its place and keep the rest.
    const char* Host; // scheme and host, replaced by the base URL
    const char* Path; // the rest of the template
};

// Indexed by TZORMapProvider. The Spanish services answer the same Web-Mercator grid through
// their WMTS "GoogleMapsCompatible" tile matrix set.
constexpr TProvider Providers[TZORMapping::ProviderCount] = {
    { "OpenStreetMap", "https://tile.openstreetmap.org", "/{z}/{x}/{y}.png" },
    { "CartoDB", "https://a.basemaps.cartocdn.com", "/light_all/{z}/{x}/{y}.png" },
    { "ESRI", "https://server.arcgisonline.com",
        "/ArcGIS/rest/services/World_Imagery/MapServer/tile/{z}/{y}/{x}" },
    { "OpenTopo", "https://a.tile.opentopomap.org", "/{z}/{x}/{y}.png" },
    { "SIGPAC", "https://sigpac-hubcloud.es",
        "/wmts?service=WMTS&request=GetTile&version=1.0.0&layer=recinto&style=default"
        "&tilematrixset=GoogleMapsCompatible&format=image/png&tilematrix={z}&tilerow={y}&tilecol={x}" },
    { "IGN - Mapa Base", "https://www.ign.es",
        "/wmts/ign-base?service=WMTS&request=GetTile&version=1.0.0&layer=IGNBaseTodo&style=default"
        "&tilematrixset=GoogleMapsCompatible&format=image/jpeg&tilematrix={z}&tilerow={y}&tilecol={x}" },
    { "IGN - Ortofoto PNOA", "https://www.ign.es",
        "/wmts/pnoa-ma?service=WMTS&request=GetTile&version=1.0.0&layer=OI.OrthoimageCoverage&style=default"
        "&tilematrixset=GoogleMapsCompatible&format=image/jpeg&tilematrix={z}&tilerow={y}&tilecol={x}" },
    { "Google Maps - Road", "https://mt1.google.com", "/vt/lyrs=m&x={x}&y={y}&z={z}" },
    { "Google Maps - Satellite", "https://mt1.google.com", "/vt/lyrs=s&x={x}&y={y}&z={z}" },
    { "Google Maps - Terrain", "https://mt1.google.com", "/vt/lyrs=p&x={x}&y={y}&z={z}" },
    { "Google Maps - Hybrid", "https://mt1.google.com", "/vt/lyrs=y&x={x}&y={y}&z={z}" },
    { "Here Maps - Normal", "https://maps.hereapi.com", "/v3/base/mc/{z}/{x}/{y}/png?apiKey={key}" },
    { "Carto - Dark Matter", "https://a.basemaps.cartocdn.com", "/dark_all/{z}/{x}/{y}.png" },
    { "Carto - Voyager", "https://a.basemaps.cartocdn.com", "/rastertiles/voyager/{z}/{x}/{y}.png" },
};

bool IsProvider(int32_t p)
{
    return p >= 0 && p < TZORMapping::ProviderCount;
}

// Floor division for tile indices, which are negative left of and above the world's origin.
int64_t FloorDiv(int64_t a, int64_t b)
{
    // C++ division truncates toward zero, so one is taken off when the remainder is nonzero and
    // the signs differ. FloorDiv(-1, 256): -1 / 256 = 0, the remainder is -1, the signs differ, so
    // the result is -1. FloorDiv(-256, 256) is -1 with no correction.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// The place in world pixels at zoom z (Web Mercator).
struct TWorldPoint {
    double X;
    double Y;
};

TWorldPoint WorldPixel(double latitude, double longitude, int32_t z)
{
    // The world is 256 · 2^z pixels wide and tall: 256 at zoom 0. Longitude -180 maps to X = 0 and
    // +180 to X = world. Latitude 0 gives Y = world / 2. Near MaxLatitude, asinh(tan) nears π and
    // Y nears 0.
    const double world = double(TZORMapping::TileSize) * double(int64_t(1) << z);
    const double lat = latitude * std::numbers::pi / 180.0;
    return { (longitude + 180.0) / 360.0 * world,
        (1.0 - std::asinh(std::tan(lat)) / std::numbers::pi) / 2.0 * world };
}

} // namespace

QString TZORMapping::ProviderName(int32_t p)
{
    return IsProvider(p) ? QString::fromLatin1(Providers[p].Name) : QString();
}

void TZORMapping::SetProvider(int32_t p)
{
    // An out-of-range number leaves the current provider as it is; nothing tells the caller.
    if (IsProvider(p))
        fProvider = p;
}

void TZORMapping::SetZoom(int32_t z)
{
    // The clamp keeps 1 << fZoom within 2^20 in WorldPixel and TileUrl.
    fZoom = std::clamp(z, 0, MaxZoom);
}

bool TZORMapping::ParseCoordinate(const QString& text, double& value)
{
    QString t = text.trimmed();
    // Every comma becomes a point, so "1,234.5" turns into "1.234.5", which the C locale rejects.
    // Using the C locale keeps the result independent of the system locale.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // Infinite or NaN results are refused even when the text parses. On failure, value is left
    // untouched.
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString TZORMapping::TileUrl(int64_t x, int64_t y) const
{
    const int64_t n = int64_t(1) << fZoom;
    // A y of a row above or below the world gives an empty URL, which marks a planned tile beyond
    // the poles.
    if (y < 0 || y >= n || !IsProvider(fProvider))
        return {};
    const TProvider& p = Providers[fProvider];
    QString url = (fBaseUrl.isEmpty() ? QString::fromLatin1(p.Host) : fBaseUrl) + QString::fromLatin1(p.Path);
    url.replace(QLatin1String("{z}"), QString::number(fZoom));
    // x wraps around the world. At zoom 2 (n = 4), x = -1 gives (-1 + 4) % 4 = 3, and x = 5 gives
    // 1.
    url.replace(QLatin1String("{x}"), QString::number(((x % n) + n) % n));
    url.replace(QLatin1String("{y}"), QString::number(y));
    // Templates without {key} are unaffected.
    url.replace(QLatin1String("{key}"), QString::fromLatin1(QUrl::toPercentEncoding(fKey)));
    return url;
}

bool TZORMapping::LoadMap(const QString& latitude, const QString& longitude, int32_t width, int32_t height)
{
    double lat = 0.0, lon = 0.0;
    // Everything is validated before any member changes, so a false return leaves the previous
    // plan and place intact.
    if (!ParseCoordinate(latitude, lat) || !ParseCoordinate(longitude, lon) || std::abs(lat) > MaxLatitude
        || std::abs(lon) > 180.0 || width < 1 || height < 1 || width > MaxImageSide || height > MaxImageSide
        || !IsProvider(fProvider))
        return false;
    const TWorldPoint centre = WorldPixel(lat, lon, fZoom);
    // A width of 500 puts the left edge 250 pixels left of the centre pixel.
    const int64_t left = int64_t(std::floor(centre.X)) - width / 2;
    const int64_t top = int64_t(std::floor(centre.Y)) - height / 2;
    std::vector<TZORTileInfo> tiles;
    // With top = -10 and height = 300, rows run from FloorDiv(-10, 256) = -1 to FloorDiv(289, 256)
    // = 1. Row -1 lies beyond the pole and gets an empty URL.
    for (int64_t ty = FloorDiv(top, TileSize); ty <= FloorDiv(top + height - 1, TileSize); ++ty)
        for (int64_t tx = FloorDiv(left, TileSize); tx <= FloorDiv(left + width - 1, TileSize); ++tx)
            tiles.push_back({ TileUrl(tx, ty), int32_t(tx * TileSize - left), int32_t(ty * TileSize - top) });
    fTiles = std::move(tiles);
    fWidth = width;
    fHeight = height;
    fLatitude = lat;
    fLongitude = lon;
    fBusy = true;
    return true;
}

int32_t TZORMapping::ScaleAt96Dpi() const
{
    // At zoom 0 this is 2π · 6378137 / 256 ≈ 156543 m per pixel. At zoom 15 on the equator that
    // gives ≈ 4.777 m per pixel, over 0.0254 / 96 m of paper, for a scale of about 1:18056.
    constexpr double EquatorMetresPerPixel = 2 * std::numbers::pi * 6378137.0 / TileSize; // at zoom 0
    constexpr double PaperMetresPerPixel = 0.0254 / 96;
    const double ground
        = EquatorMetresPerPixel * std::cos(fLatitude * std::numbers::pi / 180.0) / std::ldexp(1.0, fZoom);
    const double scale = std::round(ground / PaperMetresPerPixel);
    // A non-finite scale gives 1, and any other value is held within 1 to INT32_MAX.
    return std::isfinite(scale) ? int32_t(std::clamp(scale, 1.0, double(INT32_MAX))) : 1;
}

TZORTileInfo TZORMapping::GetTile(int32_t t) const
{
    // An index out of range gives a default tile: an empty URL at (0, 0).
    return t >= 0 && t < GetTileCount() ? fTiles[size_t(t)] : TZORTileInfo {};
}

QString TZORMapping::FileNameFor(const QString& latitude, const QString& longitude, int32_t zoom)
{
    const auto clean = [](const QString& text) {
        QString out;
        for (const QChar c : text)
            if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
                out += c;
        return out;
    };
    // The zoom is written as given, without clamping.
    return clean(latitude) + QLatin1Char('_') + clean(longitude) + QLatin1Char('_') + QString::number(zoom)
        + QLatin1String(".png");
}
