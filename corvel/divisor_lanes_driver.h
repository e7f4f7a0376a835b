// SPDX-License-Identifier: MIT
// What the divisor test's lanes share: the range they work in, the table of
// reciprocals and the one loop that drives them. Each instruction set's
// file supplies the step of its lanes and instantiates the loop under its
// own compiler flags; nothing here is code of its own, so no function built
// for one instruction set is ever shared with another.
#pragma once

#include "corvel/corvel.h"

namespace corvel::lanes {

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
inline constexpr int limit = 70002;     // larger n go to has_divisor
inline constexpr int first_divisor = 3; // 2 is tried first, alone
inline constexpr int step = 32;         // trial divisors a step

// 1/d rounded to a float, from d = 3 on, up to the end of a step that
// starts below the largest bound, limit / 2 (divisor_lanes.cpp).
struct Reciprocals {
    alignas(64) float of[limit / 2 + step];
};
extern const Reciprocals reciprocals;

// The loop over the steps of one n. `Step` holds n and the divisors of the
// current step, starting at first_divisor:
// - Step(n) sets them up;
// - finds_divisor(reciprocals, count): whether one of the first `count`
//   divisors of the step divides n, given their reciprocals;
// - next(): moves the divisors on by one step.
// Whole steps while every divisor of the step is below the bound, then one
// step of the divisors left, if any.
template <typename Step> int has_divisor_in(int n)
{
    if (n >= limit) return has_divisor(n);
    if (n % 2 == 0) return 1;
    const int bound = n / 2;
    Step lanes(n);
    int d = first_divisor;
    for (; d + step <= bound; d += step) {
        if (lanes.finds_divisor(&reciprocals.of[d - first_divisor], step)) return 1;
        lanes.next();
    }
    return d < bound && lanes.finds_divisor(&reciprocals.of[d - first_divisor], bound - d) ? 1 : 0;
}

// Each in its own file, compiled only where the target has that set.
int has_divisor_in_sse2_lanes(int n);
int has_divisor_in_avx2_lanes(int n);
int has_divisor_in_neon_lanes(int n);

} // namespace corvel::lanes
