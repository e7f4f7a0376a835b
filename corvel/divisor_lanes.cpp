// SPDX-License-Identifier: MIT
#include "corvel/divisor_lanes.h"

#include "corvel/corvel.h"

// Lanes only where the target has vector instructions for them; every other
// build (x87-only 32-bit x86, Arm without NEON, s390x, RISC-V) would turn
// each lane into a scalar division and is faster with the plain loop.
#if defined(__SSE2__) || defined(__ARM_NEON)
#define CORVEL_LANES 1
#endif
// Eight lanes where an x86-64 processor has AVX2, but not on Windows, where
// the compiler cannot align 32-byte vectors kept on the stack. The
// benchmarks build the program without them too, to run it on a processor
// with AVX2 as processors without it do.
#if defined(__x86_64__) && !defined(_WIN32) && !defined(CORVEL_WITHOUT_AVX2)
#define CORVEL_EIGHT_LANES 1
#endif

#ifdef CORVEL_LANES

#include <array>
#include <bit>

namespace corvel {
namespace {

// 1 when some d from the one given up to but not including n / 2 divides n,
// trying one at a time.
int has_divisor_from(int n, int d)
{
    for (; d < n / 2; ++d) {
        if (n % d == 0) return 1;
    }
    return 0;
}

// Trial divisors in single-precision lanes: four, and eight for AVX2.
typedef float Floats4 __attribute__((vector_size(16)));
typedef int Ints4 __attribute__((vector_size(16)));
#ifdef CORVEL_EIGHT_LANES
typedef float Floats8 __attribute__((vector_size(32)));
typedef int Ints8 __attribute__((vector_size(32)));
#endif

// The lanes are exact below 2^24, where every whole number is a float.
constexpr int lanes_limit = 1 << 24;

// The divisor test with lanes of the given width, sixteen divisors a step.
// A lane finds a divisor when the quotient n / d, rounded to a whole number,
// times d gives n again: both factors are whole, so the product is exact
// below 2^24 and cannot come out as n above it, and a yes always means that
// d divides n, however the division rounded. When d divides n the quotient
// is found as long as the division is less than 1/2 off, which single
// precision is by far for every n below 2^24, and so is a division
// approximated as fast-math builds do. A step may try a few divisors past
// the first that divides n; the verdict is the same.
template <typename Floats, typename Ints> [[gnu::always_inline]] inline int has_divisor_in_lanes(int n)
{
    if (n >= lanes_limit) return has_divisor(n);
    // 2 is tried before the bound is looked at.
    if (n % 2 == 0) return 1;

    // Then 3 up to but not including n / 2: in steps while every divisor of
    // the step is below that bound, then the few left one at a time.
    const int bound = n / 2;
    constexpr int lanes = sizeof(Floats) / sizeof(float);
    constexpr int vectors = 16 / lanes;
    const Floats dividend = Floats{} + static_cast<float>(n);
    Floats divisors[vectors];
    for (int i = 0; i < 16; ++i) divisors[i / lanes][i % lanes] = static_cast<float>(3 + i);
    int d = 3;
    for (; d + 16 <= bound; d += 16) {
        Ints found = {};
        for (Floats& divisor : divisors) {
            const Floats nearest =
                __builtin_convertvector(__builtin_convertvector(dividend / divisor + 0.5f, Ints), Floats);
            found |= nearest * divisor == dividend;
            divisor += 16;
        }
        // Looked at as 64-bit pieces, which every processor can test.
        long long any = 0;
        for (long long piece : std::bit_cast<std::array<long long, sizeof found / 8>>(found)) any |= piece;
        if (any != 0) return 1;
    }
    return has_divisor_from(n, d);
}

#ifdef CORVEL_EIGHT_LANES
[[gnu::target("avx2")]] int has_divisor_in_eight_lanes(int n) { return has_divisor_in_lanes<Floats8, Ints8>(n); }
#endif

} // namespace

int has_divisor_fast_without_avx2(int n) { return has_divisor_in_lanes<Floats4, Ints4>(n); }

int has_divisor_fast(int n)
{
#ifdef CORVEL_EIGHT_LANES
    if (__builtin_cpu_supports("avx2")) return has_divisor_in_eight_lanes(n);
#endif
    return has_divisor_fast_without_avx2(n);
}

} // namespace corvel

#else

namespace corvel {

int has_divisor_fast_without_avx2(int n) { return has_divisor(n); }
int has_divisor_fast(int n) { return has_divisor(n); }

} // namespace corvel

#endif
