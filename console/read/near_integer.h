// SPDX-License-Identifier: MIT
// The whole-number read most reads are, in one pass: the few whitespace
// bytes in front of the number and a decimal text, an optional sign and
// digits. The same result as the whitespace skip and the taking rules;
// nothing wherever they need a closer look.
//
// A stream of reads waits on each one's length, the next read's start, so
// that length is found in a few steps from the bytes, with no branch on
// it; the skip, short and regular in most streams, is left to branches the
// processor foresees, and the value to a conversion that nothing waits on.
#pragma once

#include "char_class.h"
#include "digit_run.h"
#include "source.h"
#include "unfinished_text.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace console {

// How many bytes near_integer looks at, at most: seven of whitespace, a
// sign, and the sixteen from the first digit on (the SSE2 form loads them
// again from there).
inline constexpr std::size_t near_integer_reach = 24;

// The top bit set in each of the eight bytes of `word` (the first byte in
// the lowest place) that is no digit, and no other bit. Each byte on its
// own: nothing borrows or carries from one to the next.
inline std::uint64_t non_digit_marks(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t low_bits = 0x7F * ones;
    // A digit leaves 0 to 9, every other byte 10 or more.
    std::uint64_t values = word ^ ('0' * ones);
    return (((values & low_bits) + (0x80 - 10) * ones) | values) & ~low_bits;
}

// 5^-k modulo 2^64, for k from 0 to 16: a multiple of 5^k times it is the
// exact quotient. (Every odd number has such an inverse; each Newton step
// doubles the bits it is right in, from the three in which any odd number
// is its own inverse.)
inline constexpr std::array<std::uint64_t, 17> inverse_powers_of_five = [] {
    std::array<std::uint64_t, 17> inverses{};
    std::uint64_t power = 1;
    for (std::uint64_t& inverse : inverses) {
        std::uint64_t x = power;
        for (int step = 0; step < 5; ++step) x *= 2 - power * x;
        inverse = x;
        power *= 5;
    }
    return inverses;
}();

// `value` / 10^k for a `value` that 10^k divides, k from 0 to 16: a shift
// and a product in place of a division.
constexpr std::uint64_t divide_by_power_of_ten(std::uint64_t value, std::size_t k)
{
    return (value >> k) * inverse_powers_of_five[k];
}

// A number text taken with the whitespace in front of it: `length` counts
// both, and is 0 when nothing is taken; `whitespace` counts the bytes in
// front. Where nothing is taken because a sign and digits shorter than the
// 15-character limit run on to the end of the characters held, `runs_on` is
// true and `whitespace` counts the bytes in front of them: a scan would
// take them all and read on.
struct NearInteger {
    std::size_t length;
    std::int32_t value;
    bool runs_on = false;
    std::size_t whitespace = 0;
};

// Nothing taken, and whether that is for a text from `text` on, after
// `skipped` whitespace bytes, that runs on to the end of the `held`
// characters, as near_integer reports it.
inline NearInteger near_integer_not_taken(const unsigned char* text, std::size_t skipped, std::size_t held)
{
    const bool runs_on = skipped < held && unfinished_text({text, held - skipped}, static_cast<std::int32_t*>(nullptr));
    return {0, 0, runs_on, skipped};
}

// The whitespace bytes in front of the number, below `too_many`; that
// many for more. Each byte's class looked up, one test a byte, so that the
// text's start comes from branches the processor foresees.
template <std::size_t too_many> std::size_t whitespace_in_front(const unsigned char* bytes)
{
    static constexpr std::array<bool, 256> whitespace = [] {
        std::array<bool, 256> classes{};
        for (int c = 0; c < 256; ++c) classes[static_cast<std::size_t>(c)] = is_whitespace(c);
        return classes;
    }();
    std::size_t count = 0;
    while (count < too_many && whitespace[bytes[count]]) ++count;
    return count;
}

// Where the text starts: after the whitespace in front (8 bytes: too
// many to take), with a sign of 1 character or none.
struct NearTextStart {
    std::size_t skipped;
    const unsigned char* text;
    std::size_t sign_length;
};

inline NearTextStart near_text_start(const unsigned char* bytes)
{
    const std::size_t skipped = whitespace_in_front<8>(bytes);
    const unsigned char first = bytes[skipped];
    return {skipped, bytes + skipped, static_cast<std::size_t>((first == '-') | (first == '+'))};
}

// The number of a text with a `magnitude` below 2^53 and its sign, at the
// nearest end of the range beyond it.
constexpr std::int32_t signed_value(std::uint64_t magnitude, bool negative)
{
    const std::uint64_t limit = std::uint64_t{0x7FFFFFFF} + static_cast<std::uint64_t>(negative);
    const std::uint64_t kept = magnitude < limit ? magnitude : limit;
    // The sign by arithmetic, as no compiler then branches on it: the signs
    // of a stream may vary at random.
    const std::uint64_t flip = 0 - static_cast<std::uint64_t>(negative);
    return static_cast<std::int32_t>((kept ^ flip) - flip);
}

// What every form of near_integer takes: a text of `length` characters,
// `sign_length` of them a sign, after `skipped` whitespace bytes, where
// `held` characters are held ready. Nothing but for digits from a first one
// from 1 to 9 (a text with no digit has none either), or a lone 0 that is
// no hexadecimal text's start (its base, 8, gives the same); within the
// 15-character limit; ending among the characters held.
inline bool near_text_taken(const unsigned char* text, std::size_t sign_length, std::size_t length, std::size_t skipped,
                            std::size_t held)
{
    const unsigned char lead = text[sign_length];
    const bool decimal = static_cast<unsigned>(lead - '1') <= 8;
    const bool lone_zero = lead == '0' && length == sign_length + 1 && (text[length] | 0x20) != 'x';
    return (decimal || lone_zero) && length < integer_text_limit && skipped + length < held;
}

// The value of the digits in bytes [from, to) of the sixteen from `text`
// on, with `from` 0 or 1 (a sign in front) and from < to <= 15, every byte
// in [from, to) a digit: in 64-bit words, on any processor. Each word's
// value as eight digits, with zeros after the last, the zeros then divided
// out.
inline std::uint64_t near_digits_value_words(const unsigned char* text, std::size_t from, std::size_t to)
{
    constexpr std::uint64_t zeros = 0x3030303030303030;
    // The bytes below `to`, less the one in front of `from` when there is.
    auto below = [](std::size_t count) { return count >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << 8 * count) - 1; };
    std::uint64_t high = (first_byte_lowest(text) ^ zeros) & below(to) & ~below(from);
    std::uint64_t low = (first_byte_lowest(text + 8) ^ zeros) & (to > 8 ? below(to - 8) : 0);
    std::uint64_t sixteen = eight_digits_value(high) * 100000000 + eight_digits_value(low);
    return divide_by_power_of_ten(sixteen, 16 - to);
}

// In 64-bit words, on any processor. Looks at the near_integer_reach bytes
// from `bytes` on, of which the first `held` are the characters held ready,
// and takes only a text that ends among those (the rest may hold anything).
// Takes nothing after eight whitespace bytes or more, before a text that is
// no sign and digits from 1 to 9 on or a lone 0 (none, an octal or
// hexadecimal one), or where the text reaches the 15-character limit.
inline NearInteger near_integer_words(const unsigned char* bytes, std::size_t held)
{
    const auto [skipped, text, sign_length] = near_text_start(bytes);
    if (skipped == 8) return {0, 0};
    // The text's length: its digits from the sign on, the sign counted as one.
    std::uint64_t ends = non_digit_marks(first_byte_lowest(text)) & ~(std::uint64_t{sign_length} << 7);
    std::uint64_t later_ends = non_digit_marks(first_byte_lowest(text + 8));
    // Eight when the first word holds digits only: then the second counts.
    const auto in_first = static_cast<std::size_t>(first_marked_byte(ends));
    const std::size_t length =
        in_first + (static_cast<std::size_t>(first_marked_byte(later_ends)) & (0 - (in_first >> 3)));
    if (!near_text_taken(text, sign_length, length, skipped, held)) return near_integer_not_taken(text, skipped, held);
    return {skipped + length,
            signed_value(near_digits_value_words(text, sign_length, length), text[0] == '-'),
            false,
            skipped};
}

} // namespace console

// The same with SSE2, where the processor has it.
#include "near_integer_sse2.h"

namespace console {

inline NearInteger near_integer(const unsigned char* bytes, std::size_t held)
{
#if defined(__SSE2__)
    return near_integer_sse2(bytes, held);
#else
    return near_integer_words(bytes, held);
#endif
}

} // namespace console
