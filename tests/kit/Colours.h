#pragma once

#include "rtl/Zor.Types.h"

#include <QColor>

// The colours the tests paint with and look for: as the model holds them (ARGB) and as pixels
// hold them.
namespace zor::test {

inline constexpr TAlphaColor Black { 0xFF000000 };
inline constexpr TAlphaColor White { 0xFFFFFFFF };
inline constexpr TAlphaColor Red { 0xFFFF0000 };
inline constexpr TAlphaColor Green { 0xFF00A000 };
inline constexpr TAlphaColor Blue { 0xFF0000FF };

inline const QColor QRed(255, 0, 0);
inline const QColor QBlue(0, 0, 255);
inline const QColor Grey(0x80, 0x80, 0x80);
inline const QColor Silver(0xC0, 0xC0, 0xC0);

} // namespace zor::test
