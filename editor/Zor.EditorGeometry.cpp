/*
 * Converts between editor surface pixels, base micrometres and the label's display unit, using
 * resolution, zoom (ZScale), drawing scale and the paper origin X0/Y0. Results in whole pixels
 * pass through ToPixel, and base results are rounded before being scaled.
 */
#include "Zor.EditorGeometry.h"

#include "rtl/Zor.Utils.h"

#include <algorithm>
#include <limits>

namespace {

// Rounds, then clamps to the int32 range, so an out-of-range value such as 3e9 saturates to
// 2147483647 instead of wrapping.
int32_t ToPixel(double v)
{
    const int64_t r = zor::Round(v);
    return int32_t(
        std::clamp<int64_t>(r, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

double TZOREditorGeometry::UnitsPerInch(TZORUnits u)
{
    return zor::MicrometresPerInch / double(zor::UnitMicrometres(u));
}

int64_t TZOREditorGeometry::BaseMMX(int32_t px) const
{
    // Rounds before multiplying by Scale, so the result is always a multiple of it. Example: DPIX
    // 96, zoom 1, Scale 1 and a pixel 96 right of X0 give 25400 µm.
    return zor::Round((px - X0()) * zor::MicrometresPerInch / (DPIX * double(ZScale))) * Scale;
}

int64_t TZOREditorGeometry::BaseMMY(int32_t py) const
{
    return zor::Round((py - Y0()) * zor::MicrometresPerInch / (DPIY * double(ZScale))) * Scale;
}

int32_t TZOREditorGeometry::ScreenMMX(int64_t base) const
{
    // The inverse of BaseMMX: zoom multiplies and Scale divides.
    return ToPixel(double(base) * DPIX * double(ZScale) / (Scale * zor::MicrometresPerInch)) + X0();
}

int32_t TZOREditorGeometry::ScreenMMY(int64_t base) const
{
    return ToPixel(double(base) * DPIY * double(ZScale) / (Scale * zor::MicrometresPerInch)) + Y0();
}

double TZOREditorGeometry::BaseToScreenX(int64_t base) const
{
    // Zoom and origin are left out here.
    return double(base) * DPIX / (Scale * zor::MicrometresPerInch);
}

double TZOREditorGeometry::BaseToScreenY(int64_t base) const
{
    return double(base) * DPIY / (Scale * zor::MicrometresPerInch);
}

int32_t TZOREditorGeometry::CoordDX(double value, bool withOffset) const
{
    return ToPixel(value * DPIX * double(ZScale) / (Scale * K())) + (withOffset ? X0() : 0);
}

int32_t TZOREditorGeometry::CoordDY(double value, bool withOffset) const
{
    return ToPixel(value * DPIY * double(ZScale) / (Scale * K())) + (withOffset ? Y0() : 0);
}

int32_t TZOREditorGeometry::DrawDMMX(double value, bool withOffset) const
{
    return ToPixel(value * double(ZScale)) + (withOffset ? X0() : 0);
}

int32_t TZOREditorGeometry::DrawDMMY(double value, bool withOffset) const
{
    return ToPixel(value * double(ZScale)) + (withOffset ? Y0() : 0);
}

double TZOREditorGeometry::WorldX(int32_t px, bool withOffset) const
{
    return (px - (withOffset ? X0() : 0)) * K() * Scale / (DPIX * double(ZScale));
}

double TZOREditorGeometry::WorldY(int32_t py, bool withOffset) const
{
    return (py - (withOffset ? Y0() : 0)) * K() * Scale / (DPIY * double(ZScale));
}

double TZOREditorGeometry::CoordX(int32_t px) const
{
    // Ignores zoom and the drawing scale.
    return px * 25.4 / DPIX;
}

double TZOREditorGeometry::FX() const
{
    return DPIX * double(ZScale) / K();
}

double TZOREditorGeometry::FY() const
{
    return DPIY * double(ZScale) / K();
}

int64_t TZOREditorGeometry::BaseMM(double value) const
{
    return zor::SetValue(value, Units);
}

// Integer division truncates toward zero, and only a remainder above half a step rounds up. With
// step 100: 149 → 100, 150 → 100, 151 → 200, and -151 → -100, since its remainder is -51.
int64_t TZOREditorGeometry::GridRound(int64_t v, int64_t step)
{
    if (step <= 0)
        return v;
    int64_t n = v / step;
    if (v % step > step / 2)
        ++n;
    return n * step;
}
