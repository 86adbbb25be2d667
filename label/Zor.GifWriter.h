#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace zor {

// The image as a GIF file (GIF89a, one frame, 8 bits). An image of at most 256 colours keeps
// them exactly; a richer one is reduced by median cut to 256. With transparentWhite, pixels of
// exactly opaque white become the transparent index (kept apart from the quantised colours).
// Raises EZORError when giflib fails, or when a side is longer than a GIF file states.
QByteArray EncodeGif(const QImage& image, bool transparentWhite);

// The longest side a GIF file states: its sizes are 16-bit numbers.
inline constexpr int64_t MaxGifSide = 65535;

} // namespace zor
