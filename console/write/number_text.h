// SPDX-License-Identifier: MIT
// The text of numbers on output: the integer text, then the real text and
// its steps in turn: the first 18 digits of the magnitude (from a product
// with a 128-bit power of ten, else in exact big-number arithmetic), rounded
// to the real text's precision, laid out. The formatters write into the
// caller's buffer and return the length; nothing is zero-terminated.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace console {

// The significant digits of the real text; everything below that depends on
// the precision is derived from this one name.
inline constexpr int real_text_digits = 6;
static_assert(real_text_digits >= 1 && real_text_digits <= 16, "the rounding keeps 17 digits and one more");

// 10^power for a power from 0 to 19, the powers of ten a 64-bit number holds.
constexpr std::uint64_t ten_to_the(int power)
{
    std::uint64_t result = 1;
    while (power-- > 0) result *= 10;
    return result;
}

inline constexpr std::size_t integer_text_capacity = 11; // "-2147483648"
// The exponent form is the longest: a sign, the digits, the point and "e+308".
inline constexpr std::size_t real_text_capacity = real_text_digits + 7;

// real_text_digits significant digits, plain or exponent form by the size of
// the number, a three-digit exponent, and four texts for infinities and NaNs.
// `out` has real_text_capacity bytes, which may be written beyond the text.
std::size_t format_real(double value, char* out);

// The first 18 significant digits of a finite magnitude m above zero, cut
// off rather than rounded, the power of ten of the first, and whether any
// digit after them is not zero:
// digits * 10^(power - 17) <= m < (digits + 1) * 10^(power - 17), with
// equality on the left exactly when `more` is false.
struct LeadingDigits {
    std::uint64_t digits; // from 10^17 up to 10^18 - 1
    int power;
    bool more;
};

inline constexpr int leading_digit_count = 18;

// A positive number high * 2^64 + low with the top bit of `high` set, times
// 2^binary_power.
struct PowerOfTen {
    std::uint64_t high;
    std::uint64_t low;
    int binary_power;
};

// 10^power, for a power from -290 to 341 (all the digits of a double need),
// less than 3 units of the last place below the exact power: every 28th
// power rounded down, times a power of five, rounded down again.
PowerOfTen power_of_ten(int power);

// From the product of the significand with a 128-bit power of ten, in 64-bit
// integer arithmetic, for every finite magnitude above zero; nothing in the
// rare cases where that product lies too close below a whole number to tell
// the 18th digit (none is known: the chance is about 2^-64 a value).
std::optional<LeadingDigits> leading_digits_fast(double magnitude);

// The same exactly, from one product of two words, for a magnitude whose first
// digit's power is from -10 to 17 (mostly: the estimate of that power may
// be one low); nothing for the others.
std::optional<LeadingDigits> leading_digits_near_one(double magnitude);

// In exact big-number arithmetic, for every finite magnitude above zero.
LeadingDigits leading_digits_exact(double magnitude);

// The integer text is defined here, so that it compiles into the pending
// output's append.

namespace integer_text {

// "00" to "99", two digits at a time, the first digit in the low byte.
inline constexpr auto digit_pairs = [] {
    std::array<std::uint16_t, 100> pairs{};
    for (unsigned i = 0; i < 100; ++i) pairs[i] = static_cast<std::uint16_t>(('0' + i / 10) | ('0' + i % 10) << 8);
    return pairs;
}();

// 10^n for n from 1 to 9, and 0 in the place of 10^0, so that zero counts
// as one digit.
inline constexpr std::uint32_t powers_of_ten_from_0[] = {
    0, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

} // namespace integer_text

// Writes all integer_text_capacity bytes of `out`; the text is the first
// ones, as many as it returns.
inline std::size_t format_integer(std::int32_t value, char* out)
{
    using integer_text::digit_pairs;
    using integer_text::powers_of_ten_from_0;
    // Without a branch on the sign or the number of digits, which differ
    // from number to number, nor a copy through memory that reads back what
    // was just stored in pieces: all ten digits in two words, byte i of the
    // text in bits 8i up, moved down over the leading zeros, then stored
    // byte by byte (which compilers join into wider stores).
    std::uint32_t sign = 0u - (static_cast<std::uint32_t>(value) >> 31); // all ones for a negative value
    std::uint32_t magnitude = (static_cast<std::uint32_t>(value) ^ sign) - sign;
    std::size_t negative = sign & 1;

    // About log10(2) = 1233 / 4096 digits a bit, then one more from 10^that up.
    unsigned estimate = static_cast<unsigned>(std::bit_width(magnitude | 1) * 1233) >> 12;
    unsigned count = estimate + (magnitude >= powers_of_ten_from_0[estimate] ? 1 : 0);

    std::uint32_t high = magnitude / 100000000; // digits 0 and 1 of the ten
    std::uint32_t low = magnitude % 100000000;
    std::uint32_t upper = low / 10000; // digits 2 to 5
    std::uint32_t lower = low % 10000; // 6 to 9
    std::uint64_t first = std::uint64_t{digit_pairs[high]} | std::uint64_t{digit_pairs[upper / 100]} << 16 |
        std::uint64_t{digit_pairs[upper % 100]} << 32 | std::uint64_t{digit_pairs[lower / 100]} << 48;
    std::uint64_t last = digit_pairs[lower % 100];

    // Down by the leading zeros' bits: within two words for up to 7 of
    // them, from the last word alone for 8 or 9 (numbers of 1 or 2 digits).
    unsigned drop = 8 * (10 - count);
    std::uint64_t near = first >> (drop & 63) | (last << 1 << (63 - (drop & 63)));
    std::uint64_t far = last >> (drop & 63);
    std::uint64_t only_last = 0 - std::uint64_t{drop >= 64 ? 1u : 0u};
    std::uint64_t head = (far & only_last) | (near & ~only_last);
    std::uint64_t tail = far & ~only_last;

    out[0] = '-';
    char* text = out + negative;
    for (unsigned i = 0; i < 8; ++i) text[i] = static_cast<char>(head >> (8 * i));
    text[8] = static_cast<char>(tail);
    text[9] = static_cast<char>(tail >> 8);
    return count + negative;
}

// The real text's digits, real_text_digits of them, and the power of ten of
// the first.
struct RoundedDigits {
    std::uint32_t digits; // from 10^(real_text_digits - 1) up to 10^real_text_digits - 1
    int power;
};

// The two roundings: the 18th digit rounds half up to 17 digits, then the
// next digit after the kept ones rounds half up; later digits are not looked
// at. A carry out of the first digit leaves 1 and zeros, one power higher.
RoundedDigits round_leading_digits(LeadingDigits leading);

// The magnitude's text: plain form for powers from -4 up to one below the
// number of digits, exponent form for the others; trailing zeros after the
// point are dropped, and the point with them. At most real_text_capacity - 1
// characters, "1.23457e+308"; up to 8 bytes of `out` may be written beyond
// a shorter text.
std::size_t lay_out_rounded_digits(RoundedDigits rounded, char* out);

} // namespace console
