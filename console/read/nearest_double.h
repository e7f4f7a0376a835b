// SPDX-License-Identifier: MIT
// The double a decimal value reads as, worked out in integer arithmetic
// alone, so that every processor gives the same bits however it computes
// doubles: the value rounded once to a 53-bit significand, ties to even,
// with no bound on its exponent; then +0 where that lies below 2^-1022 (no
// subnormal double is ever produced, and no negative zero) and an infinity
// of the value's sign where it lies beyond the largest double.
#pragma once

#include "decimal.h"

#include <cstdint>
#include <optional>

namespace console {

// significand * 10^power, for a significand other than 0, decided from the
// first 128 bits of the power of ten. Nothing where the value lies too near
// a point halfway between two doubles for those bits to tell the side (a
// value they hold exactly is told, a tie to even), or where the power lies
// beyond the table's: the exact form decides those.
std::optional<double> nearest_double_fast(std::uint64_t significand, int power, bool negative);

// The largest magnitude of the power of ten the exact form takes: beyond it,
// a value of the digits a read takes is long an infinity or a zero.
inline constexpr int exact_power_limit = 340;

// The parts' value exactly, for a significand other than 0 and an exponent
// of magnitude at most exact_power_limit.
double nearest_double_exact(const ExactDecimal& parts);

} // namespace console
