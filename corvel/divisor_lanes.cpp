// SPDX-License-Identifier: MIT
#include "corvel/divisor_lanes.h"

#include "corvel/corvel.h"

// Lanes only where the target has vector instructions for them; every other
// build (x87-only 32-bit x86, Arm without NEON, s390x, RISC-V) would turn
// each lane into scalar work and is faster with the plain loop.
#if defined(__SSE2__)
#define CORVEL_SSE2_LANES 1
#include <immintrin.h>
// Sixteen lanes where an x86-64 processor has AVX2, but not on Windows,
// where the compiler cannot align 32-byte vectors kept on the stack. The
// benchmarks build the program without them too, to run it on a processor
// with AVX2 as processors without it do.
#if defined(__x86_64__) && !defined(_WIN32) && !defined(CORVEL_WITHOUT_AVX2)
#define CORVEL_AVX2_LANES 1
#endif
#elif defined(__ARM_NEON)
#define CORVEL_NEON_LANES 1
#include <arm_neon.h>
#endif

#if defined(CORVEL_SSE2_LANES) || defined(CORVEL_NEON_LANES)

#include <cstdint>

namespace corvel {
namespace {

// Every trial division of has_divisor, d from 2 up to but not including
// n / 2, stopping at the first d that divides n; only each division is done
// another way, many at a time. A lane finds k, the whole number nearest to
// n / d, as n × (1/d) + 1/2 in single precision cut to a whole number: each
// rounding is off by at most 2^-23 of its result, whatever the rounding
// mode, so for n up to 70,001 (n / d below 2^15) the product is within 2^-7
// of n / d, and k = n / d exactly when d divides n. Then d divides n exactly
// when k × d = n. As k is within 0.51 of n / d, k × d - n lies within
// 0.51 × d of 0, less than 2^15 for every d below n / 2, so its low 16 bits
// alone tell whether it is 0: the lanes multiply k and d (below 2^16) in
// 16 bits, eight or sixteen at a time. Every yes is an exact product, never
// a rounding.
constexpr int lanes_limit = 70002;    // larger n go to has_divisor
constexpr int first_lane_divisor = 3; // 2 is tried first, alone
constexpr int step = 32;              // trial divisors a step

// 1/d rounded to a float, from d = 3 on, up to the end of a step that
// starts below the largest bound, lanes_limit / 2.
struct Reciprocals {
    alignas(64) float of[lanes_limit / 2 + step];
};
constexpr Reciprocals reciprocals = [] {
    Reciprocals r{};
    for (int i = 0; i < lanes_limit / 2 + step; ++i) r.of[i] = 1.0f / static_cast<float>(first_lane_divisor + i);
    return r;
}();

const float* reciprocals_from(int d) { return &reciprocals.of[d - first_lane_divisor]; }

#ifdef CORVEL_SSE2_LANES

// Trial divisors in 16-bit lanes, with the arithmetic of whole numbers; a
// cast to the intrinsics' types keeps the bits.
typedef unsigned short Shorts8 __attribute__((vector_size(16)));
constexpr int sse2_vectors = step / 8;
constexpr Shorts8 sse2_offsets = {0, 1, 2, 3, 4, 5, 6, 7};

// All ones in the 16-bit lanes whose divisor divides n, for the eight
// divisors whose 1/d are at `reciprocal`.
__m128i divide_eight(__m128 dividend, __m128i low_bits, const float* reciprocal, Shorts8 divisors)
{
    __m128i low = _mm_cvttps_epi32(dividend * _mm_loadu_ps(reciprocal) + 0.5f);
    __m128i high = _mm_cvttps_epi32(dividend * _mm_loadu_ps(reciprocal + 4) + 0.5f);
    return _mm_cmpeq_epi16(_mm_mullo_epi16(_mm_packs_epi32(low, high), (__m128i)divisors), low_bits);
}

// The lanes of a step, whose divisors run from d on, that found a divisor of
// n; only the first `count` of the step's divisors are looked at.
[[gnu::always_inline]] inline __m128i sse2_step(__m128 dividend, __m128i low_bits, int d,
                                                const Shorts8 (&divisors)[sse2_vectors], int count)
{
    __m128i found = _mm_setzero_si128();
#pragma GCC unroll 4
    for (int v = 0; v < sse2_vectors; ++v) {
        __m128i divides = divide_eight(dividend, low_bits, reciprocals_from(d + 8 * v), divisors[v]);
        if (count < step)
            divides &= _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(count - 8 * v)), (__m128i)sse2_offsets);
        found |= divides;
    }
    return found;
}

// Whole steps while every divisor of the step is below the bound, then one
// step of the divisors left, if any.
int has_divisor_in_sse2_lanes(int n)
{
    if (n >= lanes_limit) return has_divisor(n);
    if (n % 2 == 0) return 1;
    const int bound = n / 2;
    const __m128 dividend = _mm_set1_ps(static_cast<float>(n));
    const __m128i low_bits = _mm_set1_epi16(static_cast<short>(n));
    Shorts8 divisors[sse2_vectors];
    for (int v = 0; v < sse2_vectors; ++v)
        divisors[v] = sse2_offsets + static_cast<unsigned short>(first_lane_divisor + 8 * v);
    int d = first_lane_divisor;
    for (; d + step <= bound; d += step) {
        if (_mm_movemask_epi8(sse2_step(dividend, low_bits, d, divisors, step)) != 0) return 1;
#pragma GCC unroll 4
        for (Shorts8& divisor : divisors) divisor += static_cast<unsigned short>(step);
    }
    return d < bound && _mm_movemask_epi8(sse2_step(dividend, low_bits, d, divisors, bound - d)) != 0 ? 1 : 0;
}

#endif

#ifdef CORVEL_AVX2_LANES

typedef unsigned short Shorts16 __attribute__((vector_size(32)));
constexpr int avx2_vectors = step / 16;
// _mm256_packs_epi32 packs within each 128-bit half: its 16-bit lanes hold
// the first vector's lanes 0-3, the second's 0-3, the first's 4-7, the
// second's 4-7. The divisors follow the same order.
constexpr Shorts16 avx2_offsets = {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15};

[[gnu::target("avx2")]] __m256i divide_sixteen(__m256 dividend, __m256i low_bits, const float* reciprocal,
                                               Shorts16 divisors)
{
    __m256i low = _mm256_cvttps_epi32(dividend * _mm256_loadu_ps(reciprocal) + 0.5f);
    __m256i high = _mm256_cvttps_epi32(dividend * _mm256_loadu_ps(reciprocal + 8) + 0.5f);
    return _mm256_cmpeq_epi16(_mm256_mullo_epi16(_mm256_packs_epi32(low, high), (__m256i)divisors), low_bits);
}

[[gnu::target("avx2")]] [[gnu::always_inline]] inline __m256i
avx2_step(__m256 dividend, __m256i low_bits, int d, const Shorts16 (&divisors)[avx2_vectors], int count)
{
    __m256i found = _mm256_setzero_si256();
#pragma GCC unroll 2
    for (int v = 0; v < avx2_vectors; ++v) {
        __m256i divides = divide_sixteen(dividend, low_bits, reciprocals_from(d + 16 * v), divisors[v]);
        if (count < step)
            divides &= _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(count - 16 * v)), (__m256i)avx2_offsets);
        found |= divides;
    }
    return found;
}

// As the SSE2 form, sixteen divisors a vector.
[[gnu::target("avx2")]] int has_divisor_in_avx2_lanes(int n)
{
    if (n >= lanes_limit) return has_divisor(n);
    if (n % 2 == 0) return 1;
    const int bound = n / 2;
    const __m256 dividend = _mm256_set1_ps(static_cast<float>(n));
    const __m256i low_bits = _mm256_set1_epi16(static_cast<short>(n));
    Shorts16 divisors[avx2_vectors];
    for (int v = 0; v < avx2_vectors; ++v)
        divisors[v] = avx2_offsets + static_cast<unsigned short>(first_lane_divisor + 16 * v);
    int d = first_lane_divisor;
    for (; d + step <= bound; d += step) {
        const __m256i found = avx2_step(dividend, low_bits, d, divisors, step);
        if (!_mm256_testz_si256(found, found)) return 1;
#pragma GCC unroll 4
        for (Shorts16& divisor : divisors) divisor += static_cast<unsigned short>(step);
    }
    if (d >= bound) return 0;
    const __m256i found = avx2_step(dividend, low_bits, d, divisors, bound - d);
    return _mm256_testz_si256(found, found) ? 0 : 1;
}

#endif

#ifdef CORVEL_NEON_LANES

constexpr int neon_vectors = step / 8;
constexpr std::uint16_t neon_offsets[8] = {0, 1, 2, 3, 4, 5, 6, 7};

uint16x8_t divide_eight(float32x4_t dividend, uint16x8_t low_bits, const float* reciprocal, uint16x8_t divisors)
{
    const float32x4_t half = vdupq_n_f32(0.5f);
    uint32x4_t low = vcvtq_u32_f32(vaddq_f32(vmulq_f32(dividend, vld1q_f32(reciprocal)), half));
    uint32x4_t high = vcvtq_u32_f32(vaddq_f32(vmulq_f32(dividend, vld1q_f32(reciprocal + 4)), half));
    uint16x8_t quotients = vcombine_u16(vmovn_u32(low), vmovn_u32(high));
    return vceqq_u16(vmulq_u16(quotients, divisors), low_bits);
}

[[gnu::always_inline]] inline uint16x8_t neon_step(float32x4_t dividend, uint16x8_t low_bits, int d,
                                                   const uint16x8_t (&divisors)[neon_vectors], int count)
{
    uint16x8_t found = vdupq_n_u16(0);
#pragma GCC unroll 4
    for (int v = 0; v < neon_vectors; ++v) {
        uint16x8_t divides = divide_eight(dividend, low_bits, reciprocals_from(d + 8 * v), divisors[v]);
        if (count < step) {
            // Below 0 once the divisors left are all in earlier vectors.
            const int16x8_t left = vdupq_n_s16(static_cast<std::int16_t>(count - 8 * v));
            const int16x8_t offsets = vreinterpretq_s16_u16(vld1q_u16(neon_offsets));
            divides = vandq_u16(divides, vcltq_s16(offsets, left));
        }
        found = vorrq_u16(found, divides);
    }
    return found;
}

bool any_lane(uint16x8_t found)
{
    return vget_lane_u64(vreinterpret_u64_u16(vorr_u16(vget_low_u16(found), vget_high_u16(found))), 0) != 0;
}

// As the SSE2 form.
int has_divisor_in_neon_lanes(int n)
{
    if (n >= lanes_limit) return has_divisor(n);
    if (n % 2 == 0) return 1;
    const int bound = n / 2;
    const float32x4_t dividend = vdupq_n_f32(static_cast<float>(n));
    const uint16x8_t low_bits = vdupq_n_u16(static_cast<std::uint16_t>(n));
    const uint16x8_t step_size = vdupq_n_u16(static_cast<std::uint16_t>(step));
    uint16x8_t divisors[neon_vectors];
    for (int v = 0; v < neon_vectors; ++v)
        divisors[v] =
            vaddq_u16(vld1q_u16(neon_offsets), vdupq_n_u16(static_cast<std::uint16_t>(first_lane_divisor + 8 * v)));
    int d = first_lane_divisor;
    for (; d + step <= bound; d += step) {
        if (any_lane(neon_step(dividend, low_bits, d, divisors, step))) return 1;
#pragma GCC unroll 4
        for (uint16x8_t& divisor : divisors) divisor = vaddq_u16(divisor, step_size);
    }
    return d < bound && any_lane(neon_step(dividend, low_bits, d, divisors, bound - d)) ? 1 : 0;
}

#endif

} // namespace

#ifdef CORVEL_SSE2_LANES

int has_divisor_fast_without_avx2(int n) { return has_divisor_in_sse2_lanes(n); }

int has_divisor_fast(int n)
{
#ifdef CORVEL_AVX2_LANES
    if (__builtin_cpu_supports("avx2")) return has_divisor_in_avx2_lanes(n);
#endif
    return has_divisor_in_sse2_lanes(n);
}

#else

int has_divisor_fast_without_avx2(int n) { return has_divisor_in_neon_lanes(n); }
int has_divisor_fast(int n) { return has_divisor_in_neon_lanes(n); }

#endif

} // namespace corvel

#else

namespace corvel {

int has_divisor_fast_without_avx2(int n) { return has_divisor(n); }
int has_divisor_fast(int n) { return has_divisor(n); }

} // namespace corvel

#endif
