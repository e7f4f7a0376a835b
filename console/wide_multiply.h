// SPDX-License-Identifier: MIT
// The full 128-bit product of two 64-bit words: from their 32-bit halves,
// the same steps on every processor, with no wider integer type and no
// floating point; or in one step where the compiler has a 128-bit integer.
#pragma once

#include <cstdint>

namespace console {

struct Product {
    std::uint64_t high;
    std::uint64_t low;
};

constexpr Product multiply_in_halves(std::uint64_t a, std::uint64_t b)
{
    constexpr std::uint64_t half = 0xFFFFFFFFu;
    std::uint64_t low_low = (a & half) * (b & half);
    std::uint64_t low_high = (a & half) * (b >> 32);
    std::uint64_t high_low = (a >> 32) * (b & half);
    std::uint64_t high_high = (a >> 32) * (b >> 32);
    std::uint64_t middle = (low_low >> 32) + (low_high & half) + (high_low & half);
    return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32), (middle << 32) | (low_low & half)};
}

} // namespace console

// The same with a 128-bit integer, where the compiler has one.
#include "wide_multiply_int128.h"

namespace console {

constexpr Product multiply(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    return multiply_int128(a, b);
#else
    return multiply_in_halves(a, b);
#endif
}

} // namespace console
