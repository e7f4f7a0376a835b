// SPDX-License-Identifier: MIT
// The divisor test in AVX2 lanes, sixteen 16-bit divisors a vector. Built
// with AVX2 on for x86-64 (but Windows, whose compilers cannot align 32-byte
// vectors kept on the stack), and run only where the processor has it.
#include "corvel/divisor_lanes_driver.h"

#if defined(__AVX2__) && defined(__x86_64__)

#include <immintrin.h>

namespace corvel::lanes {
namespace {

typedef unsigned short Shorts16 __attribute__((vector_size(32)));
constexpr int vectors = step / 16;
// _mm256_packs_epi32 packs within each 128-bit half: its 16-bit lanes hold
// the first vector's lanes 0-3, the second's 0-3, the first's 4-7, the
// second's 4-7. The divisors follow the same order.
constexpr Shorts16 offsets = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15};

__m256i divide_sixteen(__m256 dividend, __m256i low_bits, const float* reciprocal, Shorts16 divisors)
{
    __m256i low = _mm256_cvttps_epi32(dividend * _mm256_loadu_ps(reciprocal) + 0.5f);
    __m256i high = _mm256_cvttps_epi32(dividend * _mm256_loadu_ps(reciprocal + 8) + 0.5f);
    return _mm256_cmpeq_epi16(_mm256_mullo_epi16(_mm256_packs_epi32(low, high), (__m256i)divisors), low_bits);
}

// As the SSE2 step, sixteen divisors a vector.
class Avx2Step {
public:
    explicit Avx2Step(int n)
        : dividend_(_mm256_set1_ps(static_cast<float>(n))), low_bits_(_mm256_set1_epi16(static_cast<short>(n)))
    {
        for (int v = 0; v < vectors; ++v) divisors_[v] = offsets + static_cast<unsigned short>(first_divisor + 16 * v);
    }

    [[gnu::always_inline]] bool finds_divisor(const float* reciprocal, int count) const
    {
        __m256i found = _mm256_setzero_si256();
#pragma GCC unroll 2
        for (int v = 0; v < vectors; ++v, reciprocal += 16) {
            __m256i divides = divide_sixteen(dividend_, low_bits_, reciprocal, divisors_[v]);
            if (count < step)
                divides &= _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(count - 16 * v)), (__m256i)offsets);
            found |= divides;
        }
        return !_mm256_testz_si256(found, found);
    }

    [[gnu::always_inline]] void next()
    {
#pragma GCC unroll 4
        for (Shorts16& divisor : divisors_) divisor += static_cast<unsigned short>(step);
    }

private:
    __m256 dividend_;
    __m256i low_bits_;
    Shorts16 divisors_[vectors];
};

} // namespace

int has_divisor_in_avx2_lanes(int n) { return has_divisor_in<Avx2Step>(n); }

} // namespace corvel::lanes

#endif
