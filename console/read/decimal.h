// SPDX-License-Identifier: MIT
// The decimal parts of a real-number text as a read takes it, and the one
// conversion of them into the double the reader stores.
#pragma once

#include "source.h"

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
// a text of zeros.
double nearest_double(const ExactDecimal& parts);

} // namespace console
