/*
 * Holds a label layer's named field table and its background-image path lookup, and guards the
 * size setters so no stored font height, pen width or image margin becomes NaN or infinite.
 */
#include "Zor.Layer.h"

#include "Zor.Data.h"

#include <algorithm>
#include <cmath>

using zor::Field;

TZORLayer::TZORLayer(const QString& name)
    : fName(name)
{
}

const TZORFields<TZORLayer>& TZORLayer::Fields()
{
    using L = TZORLayer;
    // Built once on the first call and shared by every caller, so the returned reference stays
    // valid for the whole run.
    static const TZORFields<L> fields {
        Field<L, &L::fName>("Name"),
        Field<L, &L::fFontName>("FontName"),
        Field<L, &L::fFontHeight>("FontHeight"),
        Field<L, &L::fFontColor>("FontColor"),
        Field<L, &L::fBold>("Bold"),
        Field<L, &L::fItalic>("Italic"),
        Field<L, &L::fPenWidth>("PenWidth"),
        Field<L, &L::fColor>("Color"),
        Field<L, &L::fBackColor>("BackColor"),
        Field<L, &L::fOptions>("Options"),
        Field<L, &L::fFileImg>("FileImg"),
        Field<L, &L::fImgBytes>("ImgBytes"),
        Field<L, &L::fKeepBytes>("KeepBytes"),
        Field<L, &L::fImgMarLeft>("ImgMarLeft"),
        Field<L, &L::fImgMarTop>("ImgMarTop"),
        Field<L, &L::fImgMarRight>("ImgMarRight"),
        Field<L, &L::fImgMarBottom>("ImgMarBottom"),
        Field<L, &L::fUnderline>("Underline", 3102),
        Field<L, &L::fFillColor>("FillColor", 3102),
        Field<L, &L::fLineType>("LineType", 3102),
    };
    return fields;
}

QString TZORLayer::BackImagePath(const QString& folder) const
{
    // Only the file name is used here; any image bytes play no part in the path.
    return zor::PicturePathIn(folder, fFileImg);
}

// Sizes are kept finite, so that the layer always saves.
void TZORLayer::SetFontHeight(float h)
{
    // Zero, negative, NaN and infinite heights are all ignored, so SetFontHeight(-1) on a new
    // layer leaves 3.5.
    if (h > 0.0f && std::isfinite(h))
        fFontHeight = h;
}

void TZORLayer::SetPenWidth(float w)
{
    // Negative widths clamp to 0 (for example, -0.5 gives 0), while NaN or infinity leaves the
    // width unchanged.
    if (std::isfinite(w))
        fPenWidth = std::max(w, 0.0f);
}

float TZORLayer::ImgMargin(float v)
{
    // Unlike the setters above, a non-finite margin becomes 0 instead of keeping the old value.
    return std::isfinite(v) ? v : 0.0f;
}
