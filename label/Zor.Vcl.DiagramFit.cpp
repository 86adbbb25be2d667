/*
 * Fits a planned drawing onto the largest paper. OnPaper divides a length by the scale and rounds
 * up; PaperFor and FitScale apply it to the extent plus its margins; TooLarge reports the 1:1 size
 * when no scale fits.
 */
#include "Zor.Vcl.DiagramFit.h"

#include "rtl/Zor.Measure.h"
#include "rtl/Zor.Msg.h"
#include "rtl/Zor.Text.h"
#include "rtl/Zor.Utils.h"

#include <algorithm>

int64_t zor::OnPaper(int64_t length, int64_t scale)
{
    // Division rounded up for positive lengths: 10 at scale 3 gives 3 + 1 = 4, 9 gives 3.
    return length / scale + (length % scale > 0 ? 1 : 0);
}

namespace {

// The least scale at which `length` base units fit the largest paper.
int64_t LeastScale(int64_t length)
{
    return zor::OnPaper(length, TZORMeasure::MaxLength);
}

} // namespace

TZORPto zor::PaperFor(const TDrawingExtent& extent, int32_t scale)
{
    // A scale below 1 is taken as 1, so the division never meets zero.
    const int64_t s = std::max(scale, 1);
    return { OnPaper(extent.Right + extent.MarginRight, s), OnPaper(extent.Bottom + extent.MarginBottom, s) };
}

float zor::ReducedFont(float height, double factor)
{
    return std::max(float(double(height) * factor), TZORBasePara::MinFontHeight);
}

int32_t zor::FitScale(const TDrawingExtent& extent, int32_t from)
{
    // The scale must hold both directions: if the width needs 3 and the height 5, from 2 gives 5.
    const int64_t least = std::max({ int64_t { from }, LeastScale(extent.Right + extent.MarginRight),
        LeastScale(extent.Bottom + extent.MarginBottom) });
    // A needed scale above the greatest drawing scale gives 0, which FitPlan turns into TooLarge.
    return least <= TZORMeasure::MaxDrawScale ? int32_t(least) : 0;
}

EZORError zor::TooLarge(const TDrawingExtent& extent, TZORUnits units)
{
    const TZORPto paper = PaperFor(extent, 1);
    return Error(QStringLiteral("DiagramTooLarge"), LengthText(paper.X, units), LengthText(paper.Y, units),
        LengthText(TZORMeasure::MaxLength, units), QString::number(TZORMeasure::MaxDrawScale));
}
