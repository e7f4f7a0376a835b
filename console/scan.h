// The taking rules of the two read operations, over any Source: which
// characters a number may have, where it ends, what a failed read stores.
#pragma once

#include "console/console.h"
#include "source.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

inline constexpr std::size_t integer_text_limit = 15;
inline constexpr std::size_t real_text_limit = 28;

struct ScanOutcome {
    ReadStatus status;
    bool stop_input; // the read failed or met the end of input
};

ScanOutcome scan_integer(Source& in, std::int32_t& value);
ScanOutcome scan_real(Source& in, double& value);

// Enough significant digits to round any text exactly: no double, and no
// point halfway between two doubles, has more than 769 of them, so the
// digits kept and a mark for a non-zero digit beyond them decide it.
inline constexpr std::size_t significant_digit_capacity = 800;

// The longest leading part of a text that forms a decimal number (optional
// sign, digits with at most one point, an exponent only with a digit), read
// once into what its value is made from. Bounded whatever the text's length.
struct DecimalNumber {
    std::size_t end = 0; // length of that part; 0 when no part forms a number
    bool negative = false;
    char digits[significant_digit_capacity]; // from the first non-zero digit on
    std::size_t digit_count = 0;             // 0 for a zero
    bool more_digits = false;                // a non-zero digit beyond those kept
    long long first_digit_power = 0;         // the power of ten of digits[0]
};

DecimalNumber parse_decimal(std::string_view text);

// The value of a real-number text as the reader takes it: that of its
// longest leading part that forms a decimal number, +0 when there is none.
double real_from_text(std::string_view text);

} // namespace console
