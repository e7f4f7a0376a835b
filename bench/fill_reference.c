// SPDX-License-Identifier: MIT
/* What corvel's whole run is measured against: the same fill with one plain
   trial division at a time, then one read and one write. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static int has_divisor(int n)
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

int main(void)
{
    double table[501];
    int fill_count = 1;
    table[0] = 5.0;
    for (int q = 2; q < 35000 && fill_count < 501; ++q) {
        if (has_divisor(q) == 1) continue;
        int p = 2 * q + 1;
        if (has_divisor(p) == 1) continue;
        table[fill_count++] = p;
    }

    char text[512 + 1];
    ssize_t got = read(0, text, 512);
    text[got > 0 ? got : 0] = '\0';
    int position = atoi(text);
    if (position < 1 || position > fill_count) return 1;
    int length = snprintf(text, sizeof text, "%g", table[position - 1]);
    return write(1, text, (size_t)length) == length ? 0 : 1;
}
