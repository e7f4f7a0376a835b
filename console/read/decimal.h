// SPDX-License-Identifier: MIT
// The decimal conversion behind a real-number read: a number text, once
// taken, into the double the reader stores.
#pragma once

#include "char_class.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

// Enough significant digits to round any text exactly: no double, and no
// point halfway between two doubles, has more than 769 of them, so the
// digits kept and a mark for a non-zero digit beyond them decide it.
inline constexpr std::size_t significant_digit_capacity = 800;

// The exact form of a text's value: the longest leading part of a text
// that forms a decimal number (optional sign, digits with at most one
// point, an exponent only with a digit), every significant digit of it kept
// up to the capacity. Bounded whatever the text's length.
struct ExactDecimal {
    std::size_t end = 0; // length of that part; 0 when no part forms a number
    bool negative = false;
    char digits[significant_digit_capacity]; // from the first non-zero digit on
    std::size_t digit_count = 0;             // 0 for a zero
    bool more_digits = false;                // a non-zero digit beyond those kept
    long long first_digit_power = 0;         // the power of ten of digits[0]
};

ExactDecimal parse_decimal(std::string_view text);

// The value of a real-number text as the reader takes it: that of its
// longest leading part that forms a decimal number, +0 when there is none.
double real_from_text(std::string_view text);

// The fast form, as a scanner reads it in its one pass over the characters
// held ready: the value of `text` is significand * 10^exponent, negated
// when `negative`, where `exact`; otherwise the significand lost digits.
struct FastDecimal {
    std::uint64_t significand = 0;
    int exponent = 0;
    bool negative = false;
    bool exact = true;
};

// The same value as real_from_text(text), from the parts where they give
// it directly.
double real_from_parts(const FastDecimal& parts, std::string_view text);

} // namespace console
