#pragma once

#include <cstdint>

namespace zor::test {

// Base units (micrometres) in a millimetre: the model's lengths written as millimetres.
inline constexpr int64_t MM = 1000;

} // namespace zor::test
