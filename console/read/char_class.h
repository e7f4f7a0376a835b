// SPDX-License-Identifier: MIT
// The character classes of the number texts. No byte from 128 to 255, and
// no byte 0, belongs to any of them.
#pragma once

namespace console {

// Tab, line feed, vertical tab, form feed, carriage return, space.
constexpr bool is_whitespace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_sign(int c) { return c == '+' || c == '-'; }
constexpr bool is_exponent_mark(int c) { return c == 'e' || c == 'E'; }

// The value of a digit in `base` (8, 10 or 16); `base` for a byte that is
// no digit in it.
constexpr int digit_value(int c, int base)
{
    int value = base;
    if (is_digit(c)) value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : base;
}
constexpr bool is_digit_in_base(int c, int base) { return digit_value(c, base) < base; }

} // namespace console
