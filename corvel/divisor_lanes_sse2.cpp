// SPDX-License-Identifier: MIT
// The divisor test in SSE2 lanes, eight 16-bit divisors a vector, where the
// target has SSE2 (every x86-64, and 32-bit x86 built for it).
#include "corvel/divisor_lanes_driver.h"

#if defined(__SSE2__)

#include <emmintrin.h>

namespace corvel::lanes {
namespace {

// Trial divisors in 16-bit lanes, with the arithmetic of whole numbers; a
// cast to the intrinsics' types keeps the bits.
typedef unsigned short Shorts8 __attribute__((vector_size(16)));
constexpr int vectors = step / 8;
constexpr Shorts8 offsets = {0, 1, 2, 3, 4, 5, 6, 7};

// All ones in the 16-bit lanes whose divisor divides n, for the eight
// divisors whose 1/d are at `reciprocal`.
__m128i divide_eight(__m128 dividend, __m128i low_bits, const float* reciprocal, Shorts8 divisors)
{
    __m128i low = _mm_cvttps_epi32(dividend * _mm_loadu_ps(reciprocal) + 0.5f);
    __m128i high = _mm_cvttps_epi32(dividend * _mm_loadu_ps(reciprocal + 4) + 0.5f);
    return _mm_cmpeq_epi16(_mm_mullo_epi16(_mm_packs_epi32(low, high), (__m128i)divisors), low_bits);
}

class Sse2Step {
public:
    explicit Sse2Step(int n)
        : dividend_(_mm_set1_ps(static_cast<float>(n))), low_bits_(_mm_set1_epi16(static_cast<short>(n)))
    {
        for (int v = 0; v < vectors; ++v) divisors_[v] = offsets + static_cast<unsigned short>(first_divisor + 8 * v);
    }

    [[gnu::always_inline]] bool finds_divisor(const float* reciprocal, int count) const
    {
        __m128i found = _mm_setzero_si128();
#pragma GCC unroll 4
        for (int v = 0; v < vectors; ++v, reciprocal += 8) {
            __m128i divides = divide_eight(dividend_, low_bits_, reciprocal, divisors_[v]);
            if (count < step)
                divides &= _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(count - 8 * v)), (__m128i)offsets);
            found |= divides;
        }
        return _mm_movemask_epi8(found) != 0;
    }

    [[gnu::always_inline]] void next()
    {
#pragma GCC unroll 4
        for (Shorts8& divisor : divisors_) divisor += static_cast<unsigned short>(step);
    }

private:
    __m128 dividend_;
    __m128i low_bits_;
    Shorts8 divisors_[vectors];
};

} // namespace

int has_divisor_in_sse2_lanes(int n) { return has_divisor_in<Sse2Step>(n); }

} // namespace corvel::lanes

#endif
