// SPDX-License-Identifier: MIT
// The forms most number texts have, taken in one pass straight from the
// characters a source holds ready, with the same result as the taking
// rules a character at a time. Nothing wherever the rules need a closer
// look; the character path decides those.
#pragma once

#include "char_class.h"
#include "decimal.h"
#include "digit_run.h"
#include "source.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace console {

// A value beyond 32 bits gives the nearest end of the range.
constexpr std::int32_t saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A number text the taking rules end among the characters a source holds
// ready, and what it gives.
template <typename Value> struct TakenText {
    std::size_t length;
    Value value;
};

// A whole number in one pass over the characters held ready, where the
// taking rules end it there: an optional sign, then decimal digits, a 0 and
// octal digits, or 0x and hexadecimal digits. Nothing wherever they need a
// closer look: no digit after the 0x, a text that reaches the 15-character
// limit, one that reaches the end of `chars` and may go on beyond it.
inline std::optional<TakenText<std::int32_t>> held_integer(std::span<const unsigned char> chars)
{
    const std::size_t size = chars.size();
    if (size == 0) return std::nullopt;
    const unsigned char first = chars[0];
    std::size_t i = static_cast<std::size_t>((first == '-') | (first == '+'));
    if (i + 1 >= size) return std::nullopt;
    const std::size_t limit = std::min(size, integer_text_limit);
    std::int64_t magnitude = 0; // at most 14 digits in any base: well within 64 bits
    if (chars[i] == '0') {
        // The 0 is a digit in base 8 and none in base 16.
        const bool hexadecimal = chars[i + 1] == 'x' || chars[i + 1] == 'X';
        const int base = hexadecimal ? 16 : 8;
        i += hexadecimal ? 2 : 1;
        const std::size_t digits_start = i;
        for (int digit; i < limit && (digit = digit_value(chars[i], base)) < base; ++i)
            magnitude = magnitude * base + digit;
        if (i == limit || (hexadecimal && i == digits_start)) return std::nullopt;
    } else if (is_digit(chars[i]) && size - i >= 16) {
        // Room for more digits than the limit allows: all at once.
        LongDigitRun run = long_digit_run(chars.data() + i);
        magnitude = static_cast<std::int64_t>(run.value);
        i += static_cast<std::size_t>(run.count);
        if (i >= integer_text_limit) return std::nullopt;
    } else if (is_digit(chars[i])) {
        for (; i < limit && is_digit(chars[i]); ++i) magnitude = magnitude * 10 + (chars[i] - '0');
        if (i == limit) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return TakenText<std::int32_t>{i, saturate(first == '-' ? -magnitude : magnitude)};
}

template <BufferedSource In> bool take_held_integer(In& in, std::int32_t& value)
{
    auto taken = held_integer(in.buffered());
    if (!taken) return false;
    in.consume(taken->length);
    value = taken->value;
    return true;
}

// The real-number text most texts are, in one pass over the characters held
// ready: an optional sign, digits with at most one point, at least one
// digit, then maybe an exponent mark, at most one sign and digits. Nothing
// wherever the taking rules need a closer look: no mantissa digit, a mark
// with no digit directly after it or its sign, a text that reaches the
// 28-character limit, one that reaches the end of `chars` and may go on.
// A byte at a time; held_real below takes most texts in a few steps.
constexpr std::optional<TakenText<FastDecimal>> held_real_bytewise(std::span<const unsigned char> chars)
{
    constexpr std::size_t kept_digit_limit = 19; // the most a 64-bit significand holds
    const std::size_t size = chars.size();
    std::size_t i = 0;
    FastDecimal parts;
    if (i < size && is_sign(chars[i])) parts.negative = chars[i++] == '-';

    std::size_t kept_digits = 0; // from the first non-zero one on
    bool seen_digit = false;
    auto add_digit = [&](unsigned char c, bool after_point) {
        seen_digit = true;
        if (kept_digits == kept_digit_limit) {
            parts.exact = false;
            return;
        }
        if (after_point) --parts.exponent;
        if (parts.significand == 0 && c == '0') return;
        parts.significand = parts.significand * 10 + (c - '0');
        ++kept_digits;
    };
    for (; i < size && is_digit(chars[i]); ++i) add_digit(chars[i], false);
    if (i < size && chars[i] == '.')
        for (++i; i < size && is_digit(chars[i]); ++i) add_digit(chars[i], true);
    if (!seen_digit) return std::nullopt;

    if (i < size && is_exponent_mark(chars[i])) {
        std::size_t j = i + 1;
        bool negative = j < size && chars[j] == '-';
        if (j < size && is_sign(chars[j])) ++j;
        if (j == size || !is_digit(chars[j])) return std::nullopt;
        int exponent = 0; // saturates where any value is long an infinity or a zero
        for (; j < size && is_digit(chars[j]); ++j) exponent = std::min(exponent * 10 + (chars[j] - '0'), 99'999);
        parts.exponent += negative ? -exponent : exponent;
        i = j;
    }
    if (i >= real_text_limit || i == size) return std::nullopt;
    return TakenText<FastDecimal>{i, parts};
}

// The same, with the digits on either side of the point and those of the
// exponent each taken at once, where the characters held ready leave room
// for the longest text so taken and the byte after it: a sign, 16 digits, a
// point, 16 digits, a mark, a sign and 8 digits.
inline std::optional<TakenText<FastDecimal>> held_real(std::span<const unsigned char> chars)
{
    if (chars.size() < 48) return held_real_bytewise(chars);
    static constexpr std::uint64_t powers_of_ten[] = {1,
                                                      10,
                                                      100,
                                                      1000,
                                                      10000,
                                                      100000,
                                                      1000000,
                                                      10000000,
                                                      100000000,
                                                      1000000000,
                                                      10000000000,
                                                      100000000000,
                                                      1000000000000,
                                                      10000000000000,
                                                      100000000000000,
                                                      1000000000000000,
                                                      10000000000000000};
    const unsigned char first = chars[0];
    std::size_t i = static_cast<std::size_t>((first == '-') | (first == '+'));
    LongDigitRun whole = long_digit_run(chars.data() + i);
    i += static_cast<std::size_t>(whole.count);
    LongDigitRun fraction{0, 0};
    if (chars[i] == '.') {
        fraction = long_digit_run(chars.data() + i + 1);
        i += 1 + static_cast<std::size_t>(fraction.count);
    }
    // Digits that may go on beyond those looked at.
    if (whole.count == 16 || fraction.count == 16) return held_real_bytewise(chars);
    if (whole.count + fraction.count == 0) return std::nullopt;

    FastDecimal parts;
    parts.negative = first == '-';
    // Beyond 19 digits the significand wraps, and is no longer exact.
    parts.significand = whole.value * powers_of_ten[fraction.count] + fraction.value;
    parts.exact = whole.count + fraction.count <= 19;
    parts.exponent = -fraction.count;
    if (is_exponent_mark(chars[i])) {
        std::size_t j = i + 1;
        const unsigned char sign = chars[j];
        j += static_cast<std::size_t>((sign == '-') | (sign == '+'));
        DigitRun exponent = digit_run(chars.data() + j);
        if (exponent.count == 0) return std::nullopt;
        if (exponent.count == 8) return held_real_bytewise(chars);
        auto magnitude = static_cast<int>(exponent.value);
        parts.exponent += sign == '-' ? -magnitude : magnitude;
        i = j + static_cast<std::size_t>(exponent.count);
    }
    if (i >= real_text_limit) return std::nullopt;
    return TakenText<FastDecimal>{i, parts};
}

template <BufferedSource In> bool take_held_real(In& in, double& value)
{
    std::span<const unsigned char> chars = in.buffered();
    auto taken = held_real(chars);
    if (!taken) return false;
    value = real_from_parts(taken->value, {reinterpret_cast<const char*>(chars.data()), taken->length});
    in.consume(taken->length);
    return true;
}

// The held form of each type a read takes.
template <BufferedSource In> bool take_held(In& in, std::int32_t& value) { return take_held_integer(in, value); }
template <BufferedSource In> bool take_held(In& in, double& value) { return take_held_real(in, value); }

} // namespace console
