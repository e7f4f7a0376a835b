// SPDX-License-Identifier: MIT
// near_integer with SSE2 (every x86-64, and 32-bit x86 builds that ask for
// it): the sixteen bytes from the number's first character on in one
// register, its length from one compare of them, its digits converted in
// place as the first of sixteen (sixteen_digits_value_sse2, which the
// real-number pass shares), the zeros after them then divided out.
#pragma once

#if defined(__SSE2__)

#include "chain_steps.h"
#include "near_integer.h"

#include <cstddef>
#include <cstdint>
#include <emmintrin.h>

namespace console {

// The value of `count` digits, 1 to 16, as the first `count` of sixteen
// digit values a byte, the first in the lowest place and 0 after them:
// pairs, fours and eights combined in place, the zeros after the digits
// then divided out.
inline std::uint64_t sixteen_digits_value_sse2(__m128i values, std::size_t count)
{
    // Each pair of bytes, a + 256 b, times 2561 = 10 * 256 + 1: bits 8 to 15
    // of the product are 10 a + b, no more than 99.
    __m128i tens = _mm_set1_epi16(2561);
#if defined(__GNUC__)
    // One multiply, which the compiler would otherwise make four shifts and
    // adds: in a stream of real reads those cost more than the multiply.
    __asm__("" : "+x"(tens));
#endif
    __m128i pairs = _mm_srli_epi16(_mm_mullo_epi16(values, tens), 8);
    __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(1 << 16 | 100));
    __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32(1 << 16 | 10000));
#if defined(__x86_64__) || defined(_M_X64)
    // The first eight digits' value (lane 0) times 10^8 into a 64-bit lane,
    // the last eight's (lane 1) shifted down beside it, and both added
    // there: fewer steps than taking each out first.
    const __m128i scaled = _mm_mul_epu32(eights, _mm_set1_epi32(100000000));
    const auto sixteen =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_add_epi64(scaled, _mm_srli_epi64(eights, 32))));
#else
    auto high = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights));
    auto low = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
    const std::uint64_t sixteen = std::uint64_t{high} * 100000000 + low;
#endif
    return divide_by_power_of_ten(sixteen, 16 - count);
}

// As near_integer_words.
inline NearInteger near_integer_sse2(const unsigned char* bytes, std::size_t held)
{
    const auto [skipped, text, sign_found] = near_text_start(bytes);
    if (skipped == 8) return {0, 0};
    // Made once, in one register: GCC would otherwise set it again from the
    // compare's flags for each use, integer operations that a stream of
    // reads, bound by those, pays for.
    const std::size_t sign_length = made_ahead(sign_found);

    // The digits, '0' to '9', in one compare: with 0xB0 exclusive-ored in,
    // they and no other bytes are 0x80 to 0x89, below -118 as signed bytes.
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i digits = _mm_cmplt_epi8(_mm_xor_si128(chars, _mm_set1_epi8(static_cast<char>(0xB0))),
                                          _mm_set1_epi8(static_cast<char>(0x8A)));
    // The text's length: its digits from the sign on, the sign counted as
    // one; at most 16. The bytes that end it are the mask's zeros flipped,
    // a sign's place not, and the bit above the mask's sixteen: one step
    // after the mask, its operand made before the mask is there.
    const std::size_t length = lowest_bit_place(static_cast<unsigned>(_mm_movemask_epi8(digits)) ^
                                                made_ahead(0x1FFFFu ^ static_cast<unsigned>(sign_length)));
    if (!near_text_taken(text, sign_length, length, skipped, held)) return near_integer_not_taken(text, skipped, held);
#if defined(__GNUC__)
    // A text taken starts with a digit or a sign, each a character of it, so
    // its length is not 0: told, so that the caller's test for nothing
    // taken goes.
    if (length == 0) __builtin_unreachable();
#endif

    // The digits alone, loaded again from the first, as the first of
    // sixteen, the first in the lowest place (a digit's low four bits are
    // its value).
    static constexpr unsigned char kept_then_not[32] = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::size_t count = length - sign_length;
    __m128i values =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + sign_length)), _mm_set1_epi8(0x0F));
    values = _mm_and_si128(values, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kept_then_not + 16 - count)));
    return {skipped + length, signed_value(sixteen_digits_value_sse2(values, count), text[0] == '-'), false, skipped};
}

} // namespace console

#endif
