// SPDX-License-Identifier: MIT
// The taking rules of the two read operations, over any Source: which
// characters a number may have, where it ends, what a failed read stores.
#pragma once

#include "console/console.h"
#include "decimal.h"
#include "source.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace console {

inline constexpr std::size_t integer_text_limit = 15;
inline constexpr std::size_t real_text_limit = 28;

static_assert(integer_text_limit <= put_back_limit && real_text_limit <= put_back_limit,
              "a scanner may give back its whole number text");

struct ScanOutcome {
    ReadStatus status;
    bool stop_input; // the read failed or met the end of input
};

constexpr bool is_digit_in_base(int c, int base)
{
    if (base == 8) return c >= '0' && c <= '7';
    if (base == 16) return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    return is_digit(c); // base 10, or still open
}

constexpr std::int32_t saturate(std::uint64_t magnitude, bool negative)
{
    constexpr std::uint64_t max = std::numeric_limits<std::int32_t>::max();
    if (negative) {
        if (magnitude > max + 1) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    return magnitude > max ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(magnitude);
}

template <Source In> ScanOutcome scan_integer(In& in, std::int32_t& value)
{
    if (!in.skip_whitespace()) return {ReadStatus::failed_unchanged, true};

    char text[integer_text_limit];
    std::size_t taken = 0;
    std::size_t sign_length = 0;
    int base = 0; // 0 while the text has not decided it
    std::size_t digits_start = 0;
    std::size_t digit_count = 0;
    bool met_end = false;

    while (taken < integer_text_limit) {
        int c = in.peek();
        if (c == end_of_input) {
            met_end = true;
            break;
        }
        if (taken == 0 && is_sign(c)) {
            sign_length = 1;
        } else if (base == 0 && taken == sign_length + 1 && text[taken - 1] == '0') {
            if (c == 'x' || c == 'X') {
                base = 16;
                digits_start = taken + 1;
                digit_count = 0; // the 0 in front of the x is no digit
            } else {
                base = 8;
                if (!is_digit_in_base(c, base)) break;
                ++digit_count;
            }
        } else if (is_digit_in_base(c, base)) {
            if (digit_count == 0 && base != 16) digits_start = taken;
            ++digit_count;
        } else {
            break;
        }
        in.take();
        text[taken++] = static_cast<char>(c);
    }

    if (digit_count == 0) {
        while (taken > 0) in.put_back(text[--taken]);
        value = 0;
        return {ReadStatus::failed_stored, true};
    }

    // At most 15 characters: the magnitude always fits in 64 bits.
    std::uint64_t magnitude = 0;
    std::from_chars(text + digits_start, text + taken, magnitude, base == 0 ? 10 : base);
    value = saturate(magnitude, sign_length == 1 && text[0] == '-');
    if (taken == integer_text_limit) return {ReadStatus::failed_stored, true};
    return {ReadStatus::ok, met_end};
}

template <Source In> ScanOutcome scan_real(In& in, double& value)
{
    if (!in.skip_whitespace()) return {ReadStatus::failed_unchanged, true};

    char text[real_text_limit];
    std::size_t taken = 0;
    bool seen_point = false;
    bool seen_mark = false;
    std::size_t mantissa_digits = 0;
    std::size_t exponent_digits = 0;
    bool met_end = false;

    while (taken < real_text_limit) {
        int c = in.peek();
        if (c == end_of_input) {
            met_end = true;
            break;
        }
        if (is_sign(c)) {
            // First character, or directly after the mark (several in a row).
            if (taken != 0 && !(seen_mark && exponent_digits == 0)) break;
        } else if (c == '.') {
            if (seen_point || seen_mark) break;
            seen_point = true;
        } else if (is_exponent_mark(c)) {
            if (seen_mark) break;
            seen_mark = true;
        } else if (is_digit(c)) {
            ++(seen_mark ? exponent_digits : mantissa_digits);
        } else {
            break;
        }
        in.take();
        text[taken++] = static_cast<char>(c);
    }

    // A mark with no exponent digit gives back its last character.
    if (seen_mark && exponent_digits == 0) in.put_back(text[--taken]);

    bool failed = mantissa_digits == 0 || taken == real_text_limit;
    if (taken == 0) return {ReadStatus::failed_unchanged, true};
    value = real_from_text(std::string_view(text, taken));
    if (failed) return {ReadStatus::failed_stored, true};
    return {ReadStatus::ok, met_end};
}

} // namespace console
