/*
 * Encodes a QImage as a one-frame GIF through giflib. EncodeGif converts the image to ARGB32, then
 * fills a TIndexed (one palette index per pixel plus the palette) with IndexExactly, or with
 * Quantise when the image has too many colours. With transparentWhite, index 255 is reserved for
 * opaque white pixels. Write streams the indexed image into a QByteArray via the Append callback,
 * and each giflib failure surfaces as zor::Error through Fail.
 */
#include "Zor.GifWriter.h"

#include "rtl/Zor.Msg.h"

#include <QHash>

#include <array>
#include <gif_lib.h>
#include <vector>

namespace {

// The colour map is always written with 256 entries; entries no colour uses stay zero, i.e. black.
constexpr int PaletteSize = 256; // a GIF colour table holds a power of two
constexpr QRgb OpaqueWhite = 0xFFFFFFFFu;

// An image as palette indexes and the colours they stand for.
struct TIndexed {
    std::vector<GifByteType> pixels;
    std::array<GifColorType, PaletteSize> colors {};
    // Stays NO_TRANSPARENT_COLOR unless EncodeGif reserves an index for opaque white.
    int transparent = NO_TRANSPARENT_COLOR;
};

[[noreturn]] void Fail(int code)
{
    throw zor::Error(
        QStringLiteral("FileWrite"), QStringLiteral("GIF"), QString::fromLatin1(GifErrorString(code)));
}

bool IsClear(QRgb rgba, bool transparentWhite)
{
    // Only exactly opaque white counts; a half-transparent white pixel is indexed as a colour.
    return transparentWhite && rgba == OpaqueWhite;
}

// Exact colours, when the image holds few enough of them.
bool IndexExactly(const QImage& image, bool transparentWhite, int room, TIndexed& out)
{
    QHash<QRgb, int> index;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (IsClear(line[x], transparentWhite)) {
                out.pixels.push_back(GifByteType(out.transparent));
                continue;
            }
            // Alpha is forced opaque, so 0x80FF0000 and 0xFFFF0000 share one palette entry; GIF
            // has no partial alpha.
            const QRgb rgb = line[x] | 0xFF000000u;
            auto it = index.constFind(rgb);
            if (it == index.constEnd()) {
                // A new colour with all `room` entries taken ends the attempt, e.g. the 256th
                // distinct colour when room is 255; the caller discards the indexes pushed so far.
                if (index.size() == room)
                    return false;
                const int n = int(index.size());
                out.colors[size_t(n)]
                    = { GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)), GifByteType(qBlue(rgb)) };
                // n is the count before insertion, so entries fill 0, 1, 2 in order of first
                // appearance.
                it = index.insert(rgb, n);
            }
            out.pixels.push_back(GifByteType(*it));
        }
    }
    return true;
}

// Median cut over the whole image; clear pixels then take the index kept for them.
void Quantise(const QImage& image, bool transparentWhite, int room, TIndexed& out)
{
    const size_t n = size_t(image.width()) * size_t(image.height());
    std::vector<GifByteType> r(n), g(n), b(n);
    // giflib writes one index per pixel into this buffer, so it must hold width × height entries
    // first.
    out.pixels.assign(n, 0);
    size_t i = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, ++i) {
            r[i] = GifByteType(qRed(line[x]));
            g[i] = GifByteType(qGreen(line[x]));
            b[i] = GifByteType(qBlue(line[x]));
        }
    }
    // The colour count goes to giflib by pointer, starting at room.
    int size = room;
    if (GifQuantizeBuffer(unsigned(image.width()), unsigned(image.height()), &size, r.data(), g.data(),
            b.data(), out.pixels.data(), out.colors.data())
        != GIF_OK)
        Fail(E_GIF_ERR_NOT_ENOUGH_MEM);
    // The quantiser saw clear pixels as ordinary white; this pass then points them at the
    // transparent index.
    i = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, ++i)
            if (IsClear(line[x], transparentWhite))
                out.pixels[i] = GifByteType(out.transparent);
    }
}

int Append(GifFileType* gif, const GifByteType* data, int length)
{
    // UserData is the QByteArray given to EGifOpen; returning length tells giflib every byte was
    // taken.
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

void Check(int rc, GifFileType* gif)
{
    if (rc != GIF_OK)
        Fail(gif->Error);
}

// Writes the indexed image through giflib into bytes.
void Write(const TIndexed& indexed, int width, int height, QByteArray& bytes)
{
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, Append, &error);
    if (!gif)
        Fail(error);
    ColorMapObject* map = GifMakeMapObject(PaletteSize, indexed.colors.data());
    // Closes the file and frees the map on both the success and the error path, answering GIF_OK
    // or the close error.
    const auto close = [&] {
        int closeError = 0;
        const bool closed = EGifCloseFile(gif, &closeError) == GIF_OK;
        GifFreeMapObject(map);
        return closed ? GIF_OK : closeError;
    };
    try {
        // true asks for GIF89a, which the graphics control extension carrying the transparent
        // index needs.
        EGifSetGifVersion(gif, true);
        Check(EGifPutScreenDesc(gif, width, height, 8, 0, map), gif);
        if (indexed.transparent != NO_TRANSPARENT_COLOR) {
            // Unspecified disposal, no user input, zero delay, and the transparent index.
            GraphicsControlBlock gcb { DISPOSAL_UNSPECIFIED, false, 0, indexed.transparent };
            std::array<GifByteType, 4> extension {};
            EGifGCBToExtension(&gcb, extension.data());
            Check(
                EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(extension.size()), extension.data()), gif);
        }
        // One image covering the whole screen, not interlaced, using the global colour map.
        Check(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr), gif);
        std::vector<GifByteType> line(static_cast<size_t>(width));
        for (int y = 0; y < height; ++y) {
            const auto* row = indexed.pixels.data() + size_t(y) * size_t(width);
            line.assign(row, row + width); // giflib takes a writable line
            Check(EGifPutLine(gif, line.data(), width), gif);
        }
    } catch (...) {
        // On an error path, a failing close is ignored so that the first error propagates.
        close();
        throw;
    }
    // Writing succeeded but closing (the final flush) failed; that still raises.
    if (const int rc = close(); rc != GIF_OK)
        Fail(rc);
}

} // namespace

QByteArray zor::EncodeGif(const QImage& image, bool transparentWhite)
{
    // giflib would write the size cut to 16 bits, a header that does not fit the pixels.
    if (image.width() > MaxGifSide || image.height() > MaxGifSide)
        throw zor::Error(QStringLiteral("FileWrite"), QStringLiteral("GIF"),
            QStringLiteral("a side is longer than %1 pixels").arg(MaxGifSide));
    // ARGB32 lets each scan line be read directly as QRgb values.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    TIndexed indexed;
    // The transparent index is kept apart, so no quantised colour lands on it.
    const int room = transparentWhite ? PaletteSize - 1 : PaletteSize;
    // The last index is the transparent one, matching the room left above.
    if (transparentWhite)
        indexed.transparent = PaletteSize - 1;
    indexed.pixels.reserve(size_t(argb.width()) * size_t(argb.height()));
    if (!IndexExactly(argb, transparentWhite, room, indexed)) {
        // Quantise assigns every pixel itself, so the partial output of the exact attempt is
        // dropped.
        indexed.pixels.clear();
        Quantise(argb, transparentWhite, room, indexed);
    }
    QByteArray bytes;
    Write(indexed, argb.width(), argb.height(), bytes);
    return bytes;
}
