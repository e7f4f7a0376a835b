// SPDX-License-Identifier: MIT
// The double a decimal value reads as, worked out in integer arithmetic
// alone, so that every processor gives the same bits however it computes
// doubles: the value rounded once to a 53-bit significand, ties to even,
// with no bound on its exponent; then +0 where that lies below 2^-1022 (no
// subnormal double is ever produced, and no negative zero) and an infinity
// of the value's sign where it lies beyond the largest double.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace console {

// significand * 10^power, for a significand other than 0, decided from the
// first 128 bits of the power of ten. Nothing where the value lies too near
// a point halfway between two doubles for those bits to tell the side, or
// where the power lies beyond the table's: the exact form decides those.
std::optional<double> nearest_double_fast(std::uint64_t significand, int power, bool negative);

// The longest digit string, and the largest magnitude of its power, that
// the exact form takes.
inline constexpr std::size_t exact_digit_limit = 801;
inline constexpr int exact_power_limit = 1'200;

// digits * 10^power exactly, for a string of at most exact_digit_limit
// decimal digits whose first is not 0, and |power| <= exact_power_limit.
double nearest_double_exact(std::string_view digits, int power, bool negative);

} // namespace console
