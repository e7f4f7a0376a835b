// SPDX-License-Identifier: MIT
// A real-number text's decimal parts into the nearest double: from the
// first 128 bits of the power of ten, and by big integers where those
// cannot decide.
#include "decimal.h"

#include "nearest_double.h"

#include <bit>
#include <limits>

namespace console {
namespace {

// Beyond these powers of the significand's last digit a value is an
// infinity or zero whatever its digits: doubles end near 1.8e308, and a
// significand below 10^19 times 10^-328 lies below 1e-309, below 2^-1022
// even once rounded.
constexpr int overflow_power = 308;
constexpr int underflow_power = -328;

static_assert(-underflow_power + extra_digit_limit <= exact_power_limit && overflow_power <= exact_power_limit,
              "the exact conversion takes every value the fast one leaves");

} // namespace

double nearest_double_in_integers(const ExactDecimal& parts)
{
    const bool negative = parts.negative;
    if (parts.significand == 0) return negative ? -0.0 : 0.0;
    // The power of the significand's last digit.
    const int power = parts.exponent + parts.extra_digits;
    if (power > overflow_power)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (power < underflow_power) return 0.0;

    if (parts.extra_digits == 0) {
        if (auto value = nearest_double_fast(parts.significand, power, negative)) return *value;
    } else {
        // The value lies between the significand and one more in its last
        // place; where both ends round alike, so does all between them.
        auto low = nearest_double_fast(parts.significand, power, negative);
        auto high = nearest_double_fast(parts.significand + 1, power, negative);
        if (low && high && std::bit_cast<std::uint64_t>(*low) == std::bit_cast<std::uint64_t>(*high)) return *low;
    }
    return nearest_double_exact(parts);
}

double nearest_double_of_digits(std::uint64_t significand, int exponent, bool negative)
{
    ExactDecimal parts;
    parts.significand = significand;
    parts.exponent = exponent;
    parts.negative = negative;
    return nearest_double_in_integers(parts);
}

} // namespace console
