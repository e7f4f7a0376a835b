// SPDX-License-Identifier: MIT
/* corvel's fill done plainly, one trial division at a time, in C that C++
   compiles too: what the tests check the program's divisor test against,
   and what its whole run is measured against. */
#ifndef CORVEL_PLAIN_FILL_H
#define CORVEL_PLAIN_FILL_H

static int plain_has_divisor(int n)
{
    int d = 2;
    int result = 0;
    do {
        if (n % d == 0) {
            result = 1;
        } else {
            ++d;
        }
    } while (d < n / 2 && result == 0);
    return result;
}

/* Fills the 501 entries and returns how many it filled. */
static int plain_fill(double table[501])
{
    int fill_count = 1;
    table[0] = 5.0;
    for (int q = 2; q < 35000 && fill_count < 501; ++q) {
        if (plain_has_divisor(q) == 1) continue;
        int p = 2 * q + 1;
        if (plain_has_divisor(p) == 1) continue;
        table[fill_count++] = p;
    }
    return fill_count;
}

#endif
