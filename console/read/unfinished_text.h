// SPDX-License-Identifier: MIT
// Whether a scan would take every one of some characters, the last that
// are held ready, into its number text and then look for the next: the
// characters a read of the device must go on from, where the read-ahead
// may carry them to the front of that read (ReadAhead::carry_unfinished_text).
#pragma once

#include "char_class.h"
#include "source.h"

#include <cstdint>
#include <span>

namespace console {

// A sign and digits, shorter than the 15-character limit: decimal ones, or
// a 0 and octal ones, as a 0 first makes the text octal and an 8 or a 9
// then ends it. (A hexadecimal text goes on by the slow path.)
inline bool unfinished_text(std::span<const unsigned char> chars, const std::int32_t*)
{
    std::size_t i = !chars.empty() && is_sign(chars[0]);
    const bool octal = i < chars.size() && chars[i] == '0';
    while (i < chars.size() && is_digit_in_base(chars[i], octal ? 8 : 10)) ++i;
    return i == chars.size() && chars.size() < integer_text_limit;
}

// A sign, digits with at most one point, a mark, any signs and digits after
// it, shorter than the 28-character limit.
inline bool unfinished_text(std::span<const unsigned char> chars, const double*)
{
    std::size_t i = !chars.empty() && is_sign(chars[0]);
    auto digits = [&] {
        while (i < chars.size() && is_digit(chars[i])) ++i;
    };
    digits();
    if (i < chars.size() && chars[i] == '.') {
        ++i;
        digits();
    }
    if (i < chars.size() && is_exponent_mark(chars[i])) {
        ++i;
        while (i < chars.size() && is_sign(chars[i])) ++i;
        digits();
    }
    return i == chars.size() && chars.size() < real_text_limit;
}

} // namespace console
