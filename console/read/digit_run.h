// SPDX-License-Identifier: MIT
// The decimal digits at the start of eight or sixteen bytes, found and
// converted all at once in 64-bit words, so that a number's length costs no
// branch.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace console {

// 10^0 to 10^19, the powers of ten a 64-bit number holds.
inline constexpr std::array<std::uint64_t, 20> decimal_powers = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& value : powers) {
        value = power;
        power *= 10;
    }
    return powers;
}();

// The value of eight digit values, one a byte, the first in the lowest
// place: pairs, fours and the eight combined, in three products.
constexpr std::uint64_t eight_digits_value(std::uint64_t values)
{
    values = values * 10 + (values >> 8);
    return ((values & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
            ((values >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
        32;
}

struct DigitRun {
    int count;           // digits before the first byte that is none, 0 to 8
    std::uint32_t value; // their value
};

// The eight bytes from `bytes` on as one word, the first byte in the lowest
// place on any processor.
inline std::uint64_t first_byte_lowest(const unsigned char* bytes)
{
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) swapped |= (word >> 8 * i & 0xFF) << 8 * (7 - i);
        word = swapped;
    }
    return word;
}

// Which of the eight bytes of `marks` is the first with its top bit set,
// where no other bit is: 0 to 7, or 8 when none is. With a bit of its own
// for none, so that no processor needs a branch or a test for a zero.
inline int first_marked_byte(std::uint64_t marks)
{
    return (std::countr_zero(marks >> 7 | std::uint64_t{1} << 63) + 1) / 8;
}

// Looks at exactly the eight bytes from `bytes` on.
inline DigitRun digit_run(const unsigned char* bytes)
{
    std::uint64_t word = first_byte_lowest(bytes);
    // Each byte less '0': a digit leaves 0 to 9, and a byte of 0 to 9 plus
    // 0x76 stays below 0x80. A borrow or carry only moves to higher places,
    // past the first byte that is no digit, which it cannot hide.
    std::uint64_t values = word - 0x3030303030303030;
    std::uint64_t others = (values | (values + 0x7676767676767676)) & 0x8080808080808080;
    int count = std::countr_zero(others) / 8; // 8 when all are digits
    // The digits to the highest places, with zeros in front of them (in two
    // steps: none may shift by all 64 bits).
    values = values << (32 - 4 * count) << (32 - 4 * count);
    return {count, static_cast<std::uint32_t>(eight_digits_value(values))};
}

struct LongDigitRun {
    int count;           // 0 to 16
    std::uint64_t value; // below 10^16
};

// Looks at exactly the sixteen bytes from `bytes` on.
inline LongDigitRun long_digit_run(const unsigned char* bytes)
{
    DigitRun high = digit_run(bytes);
    DigitRun low = digit_run(bytes + 8);
    // The second eight count only behind eight digits: a mask rather than a
    // branch, which numbers of 1 to 10 digits would mispredict often.
    std::uint32_t behind_eight = 0u - static_cast<std::uint32_t>(high.count >> 3);
    auto low_count = static_cast<int>(static_cast<std::uint32_t>(low.count) & behind_eight);
    std::uint64_t low_value = low.value & behind_eight;
    return {high.count + low_count, high.value * decimal_powers[low_count] + low_value};
}

// The same, the second eight converted only behind eight digits. Unlike a
// whole number's, a real's digits split at the point, so either side mostly
// has fewer than eight: the branch costs less than converting eight bytes
// for nothing (the real stream takes 9 % less time so).
inline LongDigitRun long_digit_run_branching(const unsigned char* bytes)
{
    DigitRun high = digit_run(bytes);
    if (high.count < 8) return {high.count, high.value};
    DigitRun low = digit_run(bytes + 8);
    return {8 + low.count, high.value * decimal_powers[low.count] + low.value};
}

} // namespace console
