// SPDX-License-Identifier: MIT
#include "corvel/corvel.h"

#include "console/console.h"

#include <array>
#include <bit>
#include <cstdint>

namespace corvel {

namespace {

// Eight lanes at a time where x86 has AVX2, but not on Windows, where the
// compiler cannot align 32-byte vectors kept on the stack.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define CORVEL_EIGHT_LANES 1
#endif
// Builds for 32-bit x86 that do floating point in x87 registers: there each
// lane is a scalar division, and each conversion to an integer changes the
// rounding mode twice.
#if defined(__i386__) && !defined(__SSE2_MATH__)
#define CORVEL_X87 1
#endif

// 1 when some d from the one given up to but not including n / 2 divides n,
// trying one at a time.
int has_divisor_from(int n, int d)
{
    for (; d < n / 2; ++d) {
        if (n % d == 0) return 1;
    }
    return 0;
}

// Trial divisors in single-precision lanes: four, which the compiler turns
// into one vector instruction per operation where the processor has such
// vectors and into four scalar ones where it has not, and eight for AVX2.
typedef float Floats4 __attribute__((vector_size(16)));
typedef int Ints4 __attribute__((vector_size(16)));
#ifdef CORVEL_EIGHT_LANES
typedef float Floats8 __attribute__((vector_size(32)));
typedef int Ints8 __attribute__((vector_size(32)));
#endif

// The divisor test with lanes of the given width, sixteen divisors a step.
// A lane finds a divisor when the quotient n / d, rounded to a whole number,
// times d gives n again: both factors are whole, so the product is exact
// below 2^24 and cannot come out as n above it, and a yes always means that
// d divides n, however the division rounded. When d divides n the quotient
// is found as long as the division is less than 1/2 off, which single
// precision is by far for every n below 2^24, and so is a division carried
// out in wider x87 registers or approximated as fast-math builds do. A step
// may try a few divisors past the first that divides n; the verdict is the
// same.
template <typename Floats, typename Ints> [[gnu::always_inline]] inline int has_divisor_in_lanes(int n)
{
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
// g++ inlines the lanes only into a function that does its scalar
// arithmetic where they do, which on x87 builds it must be told.
#if defined(CORVEL_X87) && !defined(__clang__)
#define CORVEL_AVX2 "avx2,fpmath=387"
#else
#define CORVEL_AVX2 "avx2"
#endif
[[gnu::target(CORVEL_AVX2)]] int has_divisor_in_eight_lanes(int n) { return has_divisor_in_lanes<Floats8, Ints8>(n); }
#endif

} // namespace

int has_divisor_without_avx2(int n)
{
#ifdef CORVEL_X87
    if (n % 2 == 0) return 1;
    return has_divisor_from(n, 3);
#else
    return has_divisor_in_lanes<Floats4, Ints4>(n);
#endif
}

int has_divisor(int n)
{
#ifdef CORVEL_EIGHT_LANES
    if (__builtin_cpu_supports("avx2")) return has_divisor_in_eight_lanes(n);
#endif
    return has_divisor_without_avx2(n);
}

int fill_table(double (&table)[table_size])
{
    // 5 comes only from here: the search below never yields it, because
    // has_divisor reports 2 as having a divisor.
    table[0] = 5.0;
    int fill_count = 1;
    for (int q = 2; q < 35000 && fill_count < table_size; ++q) {
        if (has_divisor(q) == 1) continue;
        int p = 2 * q + 1;
        if (has_divisor(p) == 1) continue;
        table[fill_count] = p;
        ++fill_count;
    }
    return fill_count;
}

int corvel_main()
{
    double table[table_size];
    int fill_count = fill_table(table);

    std::int32_t position = 0;
    if (!console::stored(console::read_integer(position))) {
        console::report_error("no position was read");
        return 1;
    }
    if (position < 1 || position > fill_count) {
        console::report_error("position is outside 1 to 501");
        return 1;
    }
    console::write_real(table[position - 1]);
    return 0;
}

} // namespace corvel
