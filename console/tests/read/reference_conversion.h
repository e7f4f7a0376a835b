// SPDX-License-Identifier: MIT
// A second conversion of a real-number text, the slow exact way, for the
// tests and the read fuzzer to hold the reader's conversion against: every
// digit of the text rebuilt into one string for std::from_chars, and where
// the value lands on 2^-1022, the same done on twice the digits.
#pragma once

#include "console/read/decimal.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>
#include <system_error>

namespace console::reference {

// The digits of a number as one whole number, with a last non-zero digit
// standing for any beyond those kept, and the power of ten of the last one;
// with room behind them for a carry and the exponent of the number text.
struct DigitString {
    char text[significant_digit_capacity + 2 + 24];
    std::size_t count = 0;
    long long last_power = 0;
};

inline DigitString digit_string(const DecimalNumber& number)
{
    DigitString result;
    std::memcpy(result.text, number.digits, number.digit_count);
    result.count = number.digit_count;
    if (number.more_digits) result.text[result.count++] = '1';
    result.last_power = number.first_digit_power - static_cast<long long>(result.count - 1);
    return result;
}

inline void double_digits(DigitString& number)
{
    int carry = 0;
    for (std::size_t i = number.count; i-- > 0;) {
        int twice = (number.text[i] - '0') * 2 + carry;
        number.text[i] = static_cast<char>('0' + twice % 10);
        carry = twice / 10;
    }
    if (carry != 0) {
        std::memmove(number.text + 1, number.text, number.count);
        number.text[0] = '1';
        ++number.count;
    }
}

// The nearest double, subnormal values included.
inline std::errc convert(DigitString number, double& value)
{
    char* end = number.text + number.count;
    *end++ = 'e';
    end = std::to_chars(end, number.text + sizeof number.text, number.last_power).ptr;
    return std::from_chars(number.text, end, value).ec;
}

// What real_from_text gives: the value of the longest leading part of the
// text that forms a decimal number, +0 when none does; an infinity beyond
// the largest double; +0 for a value below 2^-1022 once rounded to 53 bits.
inline double real_from_text(std::string_view text)
{
    DecimalNumber number = parse_decimal(text);
    if (number.digit_count == 0) return number.negative && number.end > 0 ? -0.0 : 0.0;
    const double infinity =
        number.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // Far enough out, an infinity or a zero whatever the digits.
    if (number.first_digit_power > 400) return infinity;
    if (number.first_digit_power < -400) return 0.0;

    DigitString digits = digit_string(number);
    double magnitude = 0.0;
    if (convert(digits, magnitude) == std::errc::result_out_of_range)
        return number.first_digit_power < 0 ? 0.0 : infinity;
    if (magnitude < std::numeric_limits<double>::min()) return 0.0;
    if (magnitude == std::numeric_limits<double>::min()) {
        // Twice the value lies where doubles have all 53 bits.
        double_digits(digits);
        double twice = 0.0;
        convert(digits, twice);
        if (twice < 2 * std::numeric_limits<double>::min()) return 0.0;
    }
    return number.negative ? -magnitude : magnitude;
}

} // namespace console::reference
