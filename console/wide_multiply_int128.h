// SPDX-License-Identifier: MIT
// multiply_in_halves where the compiler has a 128-bit integer (64-bit
// processors, mostly): one multiply instruction, or two, in place of four
// and the sums of their halves. The same product, exactly.
#pragma once

#if defined(__SIZEOF_INT128__)

#include "wide_multiply.h"

#include <cstdint>

namespace console {

constexpr Product multiply_int128(std::uint64_t a, std::uint64_t b)
{
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
}

} // namespace console

#endif
