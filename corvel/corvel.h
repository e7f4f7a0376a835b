// SPDX-License-Identifier: MIT
// corvel: a table of the primes p = 2q + 1 whose q is prime too, for q from
// 2 below 35000, and the entry at the position read from standard input.
#pragma once

namespace corvel {

// 1 when a trial divisor divides n, 0 when none does. Divisor 2 is always
// tried before the bound is looked at, so 2 itself counts as having one.
int has_divisor(int n);

inline constexpr int table_size = 501;

// Fills the table in increasing order and returns how many entries it holds.
int fill_table(double (&table)[table_size]);

int corvel_main();

} // namespace corvel
