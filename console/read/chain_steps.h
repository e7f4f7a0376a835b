// SPDX-License-Identifier: MIT
// For the steps from one read's place to the next one's, which a stream of
// reads waits on one after the other: a value made ahead of what it is
// combined with, and the place of a word's lowest bit set in one step.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace console {

// `value` as it is, its steps hidden from the compiler, so that they are
// not folded into what follows it (the compiler would otherwise fold a
// constant into a value that arrives late, one step more after it).
template <typename T> T made_ahead(T value)
{
#if defined(__GNUC__)
    __asm__("" : "+r"(value));
#endif
    return value;
}

// The place of the lowest bit set in `word`, which is not 0. On x86-64 as a
// count of the full width: GCC widens its 32-bit count by one step more.
// (rep bsf is tzcnt where the processor has it, and bsf, the same for a
// word that is not 0, where it has not.)
inline std::size_t lowest_bit_place(std::uint64_t word)
{
#if defined(__GNUC__) && defined(__x86_64__)
    std::uint64_t place;
    __asm__("rep bsfq %1, %0" : "=r"(place) : "r"(word) : "cc");
    return place;
#else
    return static_cast<std::size_t>(std::countr_zero(word));
#endif
}

} // namespace console
