#pragma once

#include "drawing/Zor.GdiPlus.h"
#include "drawing/Zor.Vcl.Types.h"
#include "kit/Colours.h"

// What the drawing tests draw on and with.
namespace zor::test {

// The two passes a drawing function serves: the screen's canvas and the printer's graphics.
enum class TTarget { Screen, Print };

inline const char* Name(TTarget target)
{
    return target == TTarget::Screen ? "screen" : "print";
}

// Black in the printer's graphics.
inline constexpr TGPColor GPBlack = MakeColor(255, 0, 0, 0);

} // namespace zor::test
