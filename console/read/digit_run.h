// SPDX-License-Identifier: MIT
// The decimal digits at the start of eight or sixteen bytes, found and
// converted all at once in 64-bit words, so that a number's length costs no
// branch.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace console {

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
    // steps: none may shift by all 64 bits); then pairs, fours and the eight
    // combined.
    values = values << (32 - 4 * count) << (32 - 4 * count);
    values = values * 10 + (values >> 8);
    values = ((values & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
              ((values >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
        32;
    return {count, static_cast<std::uint32_t>(values)};
}

struct LongDigitRun {
    int count;           // 0 to 16
    std::uint64_t value; // below 10^16
};

// Looks at exactly the sixteen bytes from `bytes` on.
inline LongDigitRun long_digit_run(const unsigned char* bytes)
{
    static constexpr std::uint64_t powers_of_ten[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    DigitRun high = digit_run(bytes);
    DigitRun low = digit_run(bytes + 8);
    // The second eight count only behind eight digits: a mask rather than a
    // branch, which numbers of 1 to 10 digits would mispredict often.
    std::uint32_t behind_eight = 0u - static_cast<std::uint32_t>(high.count >> 3);
    auto low_count = static_cast<int>(static_cast<std::uint32_t>(low.count) & behind_eight);
    std::uint64_t low_value = low.value & behind_eight;
    return {high.count + low_count, high.value * powers_of_ten[low_count] + low_value};
}

} // namespace console
