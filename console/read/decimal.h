// SPDX-License-Identifier: MIT
// The decimal parts of a real-number text as a read takes it, and the one
// conversion of them into the double the reader stores.
#pragma once

#include "source.h"

#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>

namespace console {

// The most digits a 64-bit significand holds, whatever they are.
inline constexpr int significand_digit_limit = 19;

// A text's value exactly: every digit a read can take is kept, the first
// significand_digit_limit in the significand and the rest in the extra
// digits. The value is (significand * 10^extra_digits + extra) * 10^exponent,
// negated when `negative`; a text of at most 19 digits has no extra ones,
// and the fast form of the conversion takes it straight.
struct ExactDecimal {
    std::uint64_t significand = 0;
    std::uint32_t extra = 0; // at most 9 digits
    int extra_digits = 0;
    int exponent = 0;
    bool negative = false;
};

// Every digit but the leading zeros takes a place of its own, and a read
// takes at most real_text_limit characters.
inline constexpr int extra_digit_limit = 9;
static_assert(real_text_limit <= significand_digit_limit + extra_digit_limit,
              "the extra digits hold all a read can take");

// The double a text of these parts reads as: the nearest one, ties to
// even; +0 where that lies below 2^-1022 (whatever the sign), an infinity
// of the text's sign beyond the largest double, and a zero of its sign for
// a text of zeros. Worked out in integer arithmetic alone, the same on
// every processor.
double nearest_double_in_integers(const ExactDecimal& parts);

#if FLT_EVAL_METHOD == 0
// Powers of ten that are doubles exactly.
inline constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// For each power of ten from 10^-22 to 10^22, what a significand is
// multiplied by and then divided by: one of them that power's magnitude, the
// other 1; then the same for a negative text, the multiplier negated.
struct OneOperation {
    double multiplier;
    double divisor;
};
inline constexpr std::size_t one_operation_powers = 45;
inline constexpr auto one_operations = [] {
    std::array<OneOperation, 2 * one_operation_powers> operations{};
    for (std::size_t i = 0; i < one_operation_powers; ++i) {
        operations[i] =
            i < 22 ? OneOperation{1.0, exact_powers_of_ten[22 - i]} : OneOperation{exact_powers_of_ten[i - 22], 1.0};
        operations[one_operation_powers + i] = {-operations[i].multiplier, operations[i].divisor};
    }
    return operations;
}();
#endif

// Whether one operation decides the double a text of these digits reads
// as, as it does for most texts: a significand of at most 53 bits and a
// power of ten that is a double exactly, multiplied or divided and rounded
// once. Only where doubles are computed in doubles: wider registers would
// round twice.
constexpr bool one_operation_decides(std::uint64_t significand, int power)
{
#if FLT_EVAL_METHOD == 0
    return significand <= std::uint64_t{1} << 53 && power >= -22 && power <= 22;
#else
    static_cast<void>(significand);
    static_cast<void>(power);
    return false;
#endif
}

// The double where one operation decides it.
inline double nearest_double_in_one_operation(std::uint64_t significand, int power, bool negative)
{
#if FLT_EVAL_METHOD == 0
    // Multiplied and divided both, by 1 where the other decides, which is
    // exact, and by a multiplier of the text's sign, which rounds as its
    // magnitude would: a stream of reads mixes the sides of the point and
    // the signs, and no branch need foresee either.
    const OneOperation& operation = one_operations[static_cast<std::size_t>(power + 22) +
                                                   one_operation_powers * static_cast<std::size_t>(negative)];
    return static_cast<double>(significand) * operation.multiplier / operation.divisor;
#else
    static_cast<void>(significand);
    static_cast<void>(power);
    static_cast<void>(negative);
    return 0.0;
#endif
}

// The same, inline where one operation decides it.
inline double nearest_double(const ExactDecimal& parts)
{
    if (parts.extra_digits == 0 && one_operation_decides(parts.significand, parts.exponent))
        return nearest_double_in_one_operation(parts.significand, parts.exponent, parts.negative);
    return nearest_double_in_integers(parts);
}

// nearest_double_in_integers of parts with no extra digits, taken by value
// and out of line: a caller that mostly needs one operation keeps nothing
// in memory for the others.
double nearest_double_of_digits(std::uint64_t significand, int exponent, bool negative);

} // namespace console
