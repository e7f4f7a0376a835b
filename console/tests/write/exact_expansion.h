// SPDX-License-Identifier: MIT
// Every decimal digit of a whole number of up to 128 bits times a power of
// two, the slow way that shares nothing with the number text's arithmetic:
// in base 10^9, built up bit by bit, then doubled, or multiplied by fives
// with the point moved left, never divided. The tests and the write fuzzer
// hold the leading digits and the table of powers of ten against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace console::reference {

// The value digits[0].digits[1]digits[2]... * 10^power, with no leading
// zero and no trailing one.
struct Expansion {
    std::string digits;
    int power = 0;
};

namespace detail {

// limbs (least significant first, each below 10^9) times `factor`, plus `add`.
inline void multiply_add(std::vector<std::uint32_t>& limbs, std::uint32_t factor, std::uint32_t add)
{
    std::uint64_t carry = add;
    for (std::uint32_t& limb : limbs) {
        std::uint64_t value = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(value % 1000000000u);
        carry = value / 1000000000u;
    }
    while (carry != 0) {
        limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
        carry /= 1000000000u;
    }
}

} // namespace detail

// (high * 2^64 + low) * 2^binary_exponent, for a number above zero.
inline Expansion exact_expansion(std::uint64_t high, std::uint64_t low, int binary_exponent)
{
    std::vector<std::uint32_t> limbs{0};
    for (int bit = 127; bit >= 0; --bit) {
        std::uint64_t word = bit >= 64 ? high : low;
        detail::multiply_add(limbs, 2, static_cast<std::uint32_t>(word >> (bit % 64) & 1));
    }
    // n * 2^-k = n * 5^k / 10^k.
    int point_moved = 0;
    for (int left = binary_exponent; left > 0; left -= 16)
        detail::multiply_add(limbs, 1u << (left < 16 ? left : 16), 0);
    for (int left = -binary_exponent; left > 0; left -= 8) {
        std::uint32_t factor = 1;
        for (int i = 0; i < (left < 8 ? left : 8); ++i) factor *= 5;
        detail::multiply_add(limbs, factor, 0);
        point_moved += left < 8 ? left : 8;
    }

    std::string text = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        std::string limb = std::to_string(limbs[i]);
        text += std::string(9 - limb.size(), '0') + limb;
    }
    Expansion result;
    result.power = static_cast<int>(text.size()) - 1 - point_moved;
    result.digits = text.substr(0, text.find_last_not_of('0') + 1);
    return result;
}

} // namespace console::reference
