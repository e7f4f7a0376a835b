// SPDX-License-Identifier: MIT
// The real-number read most reads are, in one pass: the few whitespace
// bytes in front of the number and a text of the common shape, an optional
// sign, at most sixteen digits with at most one point among them (or a 0
// and a point in front of sixteen), and an optional exponent of a mark, a
// sign and a few digits. The same result as the whitespace skip and the
// taking rules; nothing wherever they need a closer look.
//
// A stream of reads waits on each one's length, the next read's start, so
// the mantissa's end is found from marks of the bytes' classes, a bit a
// byte, in a few steps with no branch on its length; the digits' value is
// worked out apart from it, nothing waiting on it but the conversion.
#pragma once

#include "chain_steps.h"
#include "char_class.h"
#include "decimal.h"
#include "digit_run.h"
#include "near_integer.h"
#include "real_text.h"
#include "source.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace console {

// The whitespace bytes the pass takes in front of the number, and the most
// digits its mantissa may have.
inline constexpr std::size_t near_real_whitespace_limit = 3;
inline constexpr std::size_t near_real_digit_limit = 16;

// How many bytes near_real looks at, at most: the whitespace in front and
// the 32 from the text's first character on that its marks are made of. (A
// mantissa of its shape ends by the 19th of those, and the exponent's digits
// read at once after it by the 29th.)
inline constexpr std::size_t near_real_reach = near_real_whitespace_limit + 32;

// The longest text of the shape, a sign, the digits, a point, a mark, a
// sign and seven digits, is shorter than any a read stops at its limit;
// with a 0 in front it may reach the limit, which the pass then leaves.
static_assert(1 + near_real_digit_limit + 1 + 2 + 7 < real_text_limit);

// A number text taken with the whitespace in front of it: `length` counts
// both, and is 0 when nothing is taken; `whitespace` counts the bytes in
// front. Where nothing is taken only because the text runs on to the end
// of the characters held, its first character among them, `runs_on` is
// true and `whitespace` counts the bytes in front of it: a scan would take
// every character held from there on and then need the next read of the
// device (unfinished_text.h).
struct NearReal {
    std::size_t length;
    double value;
    bool runs_on = false;
    std::size_t whitespace = 0;
};

namespace near_real_detail {

// The top bit of each byte of `marks` (the first byte in the lowest place),
// gathered into the eight low bits, the first byte's lowest. No bit may be
// set but the top ones: no two of the shifted copies then overlap.
constexpr std::uint64_t gathered(std::uint64_t marks) { return (marks >> 7) * 0x0102040810204080 >> 56; }

// The top bit set in each of the eight bytes of `word` that is `byte`, and
// no other bit: each byte on its own, with no carry into the next.
constexpr std::uint64_t byte_marks(std::uint64_t word, unsigned char byte)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t low_bits = 0x7F * ones;
    const std::uint64_t differences = word ^ (byte * ones);
    return ~(((differences & low_bits) + low_bits) | differences) & ~low_bits;
}

// The marks of the 32 bytes from the text's first character on that a form
// makes: bit k for byte k.
struct TextMarks {
    // The bytes that are neither digits nor points, but for a sign first,
    // and a bit beyond those the form looked at, which ends any text there.
    std::uint64_t ends;
    std::uint64_t points;
};

} // namespace near_real_detail

// What every form of near_real takes, from the marks of the bytes from the
// text's first character on, after `skipped` whitespace bytes (at most
// near_real_whitespace_limit), where `held` characters are held ready;
// `digits_value(digits, whole, count)` gives the value of the `count`
// digits from `digits` on, a point behind the first `whole` of them,
// whatever the bytes after them. Nothing for a text with no digit, more
// than near_real_digit_limit (but for a 0 and a point in front of that
// many), two points, an exponent mark without an exponent digit or with
// two signs or with eight digits or more, one that reaches the limit of
// real_text_limit characters, or one that does not end among the
// characters held.
//
// Every place counts from the text's first character, so that the text's
// end waits on no step but the marks' own.
template <typename DigitsValue>
NearReal near_real_text(const unsigned char* bytes, std::size_t held, std::size_t skipped,
                        near_real_detail::TextMarks marks, DigitsValue digits_value)
{
    // The mantissa: the digits and points from the sign on, a sign counting
    // only as the text's first character.
    const unsigned char* text = bytes + skipped;
    const auto start = static_cast<std::size_t>(is_sign(text[0]));
    const std::size_t mantissa_end = lowest_bit_place(marks.ends);
    const std::uint64_t end_bit = std::uint64_t{1} << mantissa_end;
    const std::uint64_t points = marks.points & (end_bit - 1);
    const auto point_at = static_cast<std::size_t>(std::countr_zero(points | end_bit));
    std::size_t first = start; // the first digit of the value
    std::size_t whole = point_at - start;
    std::size_t digits = mantissa_end - start - static_cast<std::size_t>(point_at != mantissa_end);
    if ((points & (points - 1)) != 0) return {0, 0.0};
    if (digits - 1 >= near_real_digit_limit) {
        // A 0 and a point in front of as many digits as the value takes, as
        // fractions are often written: the 0 weighs nothing.
        if (digits != near_real_digit_limit + 1 || whole != 1 || text[start] != '0') return {0, 0.0};
        first = start + 1;
        whole = 0;
        digits = near_real_digit_limit;
    }

    std::size_t end = mantissa_end;
    int exponent = 0;
    if ((text[end] | 0x20) == 'e') {
        const unsigned char after_mark = text[end + 1];
        const auto sign = static_cast<std::size_t>(is_sign(after_mark));
        const DigitRun run = digit_run(text + end + 1 + sign);
        // (Only a signed text of a 0 and a point in front of sixteen
        // digits, with a signed exponent of seven digits, reaches the
        // limit.)
        if (run.count == 0 || run.count == 8 || end + 1 + sign + static_cast<std::size_t>(run.count) >= real_text_limit)
            return {0, 0.0};
        const int magnitude = std::min(static_cast<int>(run.value), real_text_detail::exponent_saturation);
        exponent = after_mark == '-' ? -magnitude : magnitude;
        end += 1 + sign + static_cast<std::size_t>(run.count);
    }
    if (skipped + end >= held) return {0, 0.0, skipped < held, skipped};

    // As nearest_double converts the text's parts: no extra digits.
    const std::uint64_t significand = digits_value(text + first, whole, digits);
    const int power = exponent - static_cast<int>(digits - whole);
    const bool negative = text[0] == '-';
    if (one_operation_decides(significand, power))
        return {skipped + end, nearest_double_in_one_operation(significand, power, negative), false, skipped};
    return {skipped + end, nearest_double_of_digits(significand, power, negative), false, skipped};
}

// The value of `count` digits (1 to near_real_digit_limit) from `digits`
// on, a point behind the first `whole` of them (`whole` <= `count`): in
// 64-bit words, on any processor. Each word of the digits as they stand
// before the point and as they stand one byte further on after it, joined;
// then as eight digits, with zeros after the last, the zeros divided out.
inline std::uint64_t near_real_digits_words(const unsigned char* digits, std::size_t whole, std::size_t count)
{
    constexpr std::uint64_t zeros = 0x3030303030303030;
    auto below = [](std::size_t bytes) { return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << 8 * bytes) - 1; };
    auto joined = [&](std::size_t from) {
        const std::uint64_t before_point = below(whole > from ? whole - from : 0);
        return (first_byte_lowest(digits + from) & before_point) |
            (first_byte_lowest(digits + from + 1) & ~before_point);
    };
    const std::uint64_t high = (joined(0) ^ zeros) & below(count);
    const std::uint64_t low = (joined(8) ^ zeros) & (count > 8 ? below(count - 8) : 0);
    const std::uint64_t sixteen = eight_digits_value(high) * 100000000 + eight_digits_value(low);
    return divide_by_power_of_ten(sixteen, near_real_digit_limit - count);
}

// In 64-bit words, on any processor. Looks at the near_real_reach bytes
// from `bytes` on, of which the first `held` are the characters held ready,
// and takes only a text that ends among those (the rest may hold anything).
inline NearReal near_real_words(const unsigned char* bytes, std::size_t held)
{
    using namespace near_real_detail;
    const std::size_t skipped = whitespace_in_front<near_real_whitespace_limit + 1>(bytes);
    if (skipped > near_real_whitespace_limit) return {0, 0.0};
    TextMarks marks{std::uint64_t{1} << 32, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::uint64_t word = first_byte_lowest(bytes + skipped + 8 * i);
        const std::uint64_t points = byte_marks(word, '.');
        marks.ends |= gathered(non_digit_marks(word) & ~points) << 8 * i;
        marks.points |= gathered(points) << 8 * i;
    }
    marks.ends &= ~std::uint64_t{is_sign(bytes[skipped])};
    return near_real_text(bytes, held, skipped, marks, near_real_digits_words);
}

} // namespace console

// The same with SSE2, where the processor has it.
#include "near_real_sse2.h"

namespace console {

inline NearReal near_real(const unsigned char* bytes, std::size_t held)
{
#if defined(__SSE2__)
    return near_real_sse2(bytes, held);
#else
    return near_real_words(bytes, held);
#endif
}

} // namespace console
