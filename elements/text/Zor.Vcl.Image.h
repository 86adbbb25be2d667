#pragma once

#include "drawing/Zor.VclExport.h"
#include "elements/Zor.Vcl.Element.h"
#include "rtl/Zor.BaseDraw.h"
#include "rtl/Zor.F2d.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>

namespace zor {

// The name a colour filter shows under: "None", "Grayscale", "Black and White"; empty for a
// value that names no filter.
QUINDLE_VCL_EXPORT QString ImageFilterName(TZORImgFilter filter);

} // namespace zor

// Image (type code 16). The picture is the embedded one when the element holds one, else the
// file, on screen and on paper alike; a bound image prints the label's data picture. A file is
// read by the one reader of picture files (zor::ReadPictureFile: a regular file, never a FIFO
// or a device, of at most 64 MB). A picture decodes into as much memory as one covering the
// label at the finest resolution takes. A picture that cannot be read or does not decode is
// told to the label's OnInfoMsg (through the draw context) with the reason, and nothing but the
// editor's data marker is drawn.
class QUINDLE_VCL_EXPORT TZORImage : public TZORBaseImage, public TZORElementIO<TZORImage> {
public:
    using TZORBaseImage::TZORBaseImage;

    // An image that embeds its file's picture and holds no bytes yet takes the picture's PNG
    // encoding here, on the label's thread: drawing never changes the element. Nothing is told
    // here (the element may not have its ID yet): a picture missing is told by the first draw.
    void CalcValues(int16_t aFlag) override;
    // The screen decodes the picture once (again when the model asks for it) and keeps it, with
    // its turned and filtered form, for every thread that draws the element.
    void Draw(TZORBaseDraw& D) const override;
    void Print(TZORBaseDraw& D) const override;

private:
    // The screen's picture: decoded, and turned and filtered as last shown.
    struct TScreenPicture {
        QImage Decoded;
        QImage Shown;
    };
    // The screen's picture as the model's source now gives it; what does not decode is told
    // through D once, not at every repaint.
    TScreenPicture ScreenPicture(const TZORBaseDraw& D) const;

    mutable std::mutex fMutex; // guards the members below
    mutable QImage LImage;
    mutable QImage fShown;
    mutable int fShownKey = -1;
    mutable std::optional<uint32_t> fDecodedVersion; // the model's picture version LImage holds
    TZORTold fTold; // why the picture last decoded did not, already told
};
