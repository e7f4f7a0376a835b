// SPDX-License-Identifier: MIT
#include "corvel/corvel.h"

#include "console/console.h"

#include <cstdint>

namespace corvel {

// Trial divisors in vectors of four lanes. The compiler makes one vector
// instruction of each operation where the processor has them and four
// scalar ones where it has not.
typedef float FloatLanes __attribute__((vector_size(16)));
typedef int IntLanes __attribute__((vector_size(16)));
typedef long long PairLanes __attribute__((vector_size(16)));

int has_divisor(int n)
{
    // 2 is tried before the bound is looked at.
    if (n % 2 == 0) return 1;

    // Then 3 up to but not including n / 2; lanes from that bound on are
    // left out of the verdict. For 0 < n < 2^24 and d >= 2 the quotient
    // n / d rounds to a whole number exactly when d divides n: a whole
    // quotient is exact, and any other lies at least 1/d from a whole
    // number, while rounding to single precision moves it by at most
    // n / (d * 2^24) < 1/d; a first rounding to a wider precision, as in x87
    // registers, adds far too little to change that. Truncating to an
    // integer and back tells whether it is whole without rounding again.
    const int bound = n / 2;
    const FloatLanes dividend = FloatLanes{} + static_cast<float>(n);
    const FloatLanes below = FloatLanes{} + static_cast<float>(bound);
    // Eight divisors a step, in two vectors, so that one test of the verdict
    // serves both; it is looked at as two 64-bit halves.
    FloatLanes d[2] = {{3, 4, 5, 6}, {7, 8, 9, 10}};
    for (int first = 3; first < bound; first += 8) {
        IntLanes found = {};
        for (FloatLanes& divisor : d) {
            FloatLanes quotient = dividend / divisor;
            FloatLanes truncated = __builtin_convertvector(__builtin_convertvector(quotient, IntLanes), FloatLanes);
            found |= (quotient == truncated) & (divisor < below);
            divisor += 8;
        }
        PairLanes halves = reinterpret_cast<PairLanes>(found);
        if ((halves[0] | halves[1]) != 0) return 1;
    }
    return 0;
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
