#pragma once

#include "drawing/Zor.VclExport.h"
#include "rtl/Zor.Error.h"
#include "rtl/Zor.Label.h"
#include "rtl/Zor.Types.h"

#include <cstdint>

// What the diagram imports share to keep a drawing on the largest paper a label holds
// (TZORMeasure::MaxLength). An import plans its drawing before it changes the label, at 1:1 with
// its texts at full size. A drawing that does not fit is drawn at the least drawing scale at
// which it does, with its texts reduced in proportion (never below the least font height an
// element holds), so that the page shows the same drawing smaller. A drawing that does not fit
// even at the greatest drawing scale is refused, and the label stays as it was.
namespace zor {

// Where a planned drawing reaches, base units: its right and bottom edges, and the margins the
// paper keeps right of it and below it.
struct QUINDLE_VCL_EXPORT TDrawingExtent {
    int64_t Right = 0;
    int64_t Bottom = 0;
    int64_t MarginRight = 0;
    int64_t MarginBottom = 0;
};

// Paper micrometres that hold `length` base units at the drawing scale (at least 1).
int64_t OnPaper(int64_t length, int64_t scale);

// The paper (micrometres) that holds the drawing with its margins at the drawing scale.
QUINDLE_VCL_EXPORT TZORPto PaperFor(const TDrawingExtent& extent, int32_t scale);

// A text height `factor` times `height` millimetres, never below the least font height.
QUINDLE_VCL_EXPORT float ReducedFont(float height, double factor);

// The least scale from `from` up to the greatest drawing scale at which the drawing fits the
// largest paper; 0 when none does.
QUINDLE_VCL_EXPORT int32_t FitScale(const TDrawingExtent& extent, int32_t from);

// The refusal of a drawing that fits no scale, naming its size at 1:1 and the largest paper in
// units, and the greatest scale.
QUINDLE_VCL_EXPORT EZORError TooLarge(const TDrawingExtent& extent, TZORUnits units);

// A plan and the scale it was made for.
template <class TPlan> struct TFitted {
    int32_t Scale = 1;
    TPlan Plan;
};

// Plans a drawing and finds its scale, changing no label. plan(measuring, factor) plans it with
// its texts `factor` times their size, measured on elements owned by `measuring`, a label of the
// drawing scale being tried, and gives a plan with Extent(). First at 1:1 with the texts at full
// size; where the drawing does not fit, at the least scale at which it would, with the texts
// reduced by 1 / scale, then at the next while the reduced texts need more (their widths are
// whole micrometres, and none is smaller than the least font height). Raises "DiagramTooLarge"
// when the greatest drawing scale does not hold it, with its sizes in units (the label's).
template <class F> auto FitPlan(TZORUnits units, F plan)
{
    TZORBaseLabel measuring;
    using TPlan = decltype(plan(measuring, 1.0));
    TFitted<TPlan> fitted { 1, plan(measuring, 1.0) };
    for (;;) {
        const int32_t next = FitScale(fitted.Plan.Extent(), fitted.Scale);
        if (next == 0)
            throw TooLarge(fitted.Plan.Extent(), units);
        if (next == fitted.Scale)
            return fitted;
        fitted.Scale = next;
        measuring.Measure().SetDrawScale(next);
        fitted.Plan = plan(measuring, 1.0 / double(next));
    }
}

} // namespace zor
