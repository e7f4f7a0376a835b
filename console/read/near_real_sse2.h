// SPDX-License-Identifier: MIT
// near_real with SSE2 (every x86-64, and 32-bit x86 builds that ask for
// it): the 32 bytes from the text's first character on in two registers,
// the marks of the digits and the points from compares of them; the
// digits, the point taken out, converted in place as the first of sixteen,
// the zeros after them then divided out.
#pragma once

#if defined(__SSE2__)

#include "near_real.h"

#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

namespace console {

// As near_real_digits_words: the digits as they stand before the point and
// as they stand one byte further on after it, joined lane by lane.
inline std::uint64_t near_real_digits_sse2(const unsigned char* digits, std::size_t whole, std::size_t count)
{
    static constexpr unsigned char kept_then_not[32] = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    static constexpr unsigned char values_then_not[32] = {
        0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
    const __m128i before_point = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept_then_not + 16 - whole));
    const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits + 1));
    __m128i values = _mm_or_si128(_mm_and_si128(before_point, at), _mm_andnot_si128(before_point, after));
    // A digit's low four bits are its value.
    values = _mm_and_si128(values, _mm_loadu_si128(reinterpret_cast<const __m128i*>(values_then_not + 16 - count)));
    static_assert(near_real_digit_limit == 16);
    return sixteen_digits_value_sse2(values, count);
}

// The bytes of `chars` that are digits or points, and those that are points.
inline void mark_digits_and_points(__m128i chars, unsigned& digits_or_points, unsigned& points)
{
    // '0' to '9' turned into the ten lowest signed bytes, -128 to -119, in
    // one step that moves every other byte elsewhere.
    const __m128i lowest = _mm_xor_si128(chars, _mm_set1_epi8(static_cast<char>(0xB0)));
    const __m128i digits = _mm_cmplt_epi8(lowest, _mm_set1_epi8(static_cast<char>(0x8A)));
    const __m128i point = _mm_cmpeq_epi8(chars, _mm_set1_epi8('.'));
    digits_or_points = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(digits, point)));
    points = static_cast<unsigned>(_mm_movemask_epi8(point));
}

// As near_real_words.
inline NearReal near_real_sse2(const unsigned char* bytes, std::size_t held)
{
    using namespace near_real_detail;
    const std::size_t skipped = whitespace_in_front<near_real_whitespace_limit + 1>(bytes);
    if (skipped > near_real_whitespace_limit) return {0, 0.0};
    const unsigned char* text = bytes + skipped;
    unsigned first_kept = 0;
    unsigned first_points = 0;
    unsigned second_kept = 0;
    unsigned second_points = 0;
    mark_digits_and_points(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text)), first_kept, first_points);
    mark_digits_and_points(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16)), second_kept, second_points);
    // The ends: the 32 bytes' marks flipped, but for a sign first, and the
    // bit beyond them, in one step after the marks.
    const std::uint64_t kept = first_kept | std::uint64_t{second_kept} << 16;
    const std::uint64_t flips = made_ahead(std::uint64_t{0x1FFFFFFFF} ^ std::uint64_t{is_sign(text[0])});
    const TextMarks marks{kept ^ flips, first_points | std::uint64_t{second_points} << 16};
    return near_real_text(bytes, held, skipped, marks, near_real_digits_sse2);
}

} // namespace console

#endif
