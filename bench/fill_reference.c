// SPDX-License-Identifier: MIT
/* What corvel's whole run is measured against: the same fill with one plain
   trial division at a time, then one read and one write. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "plain_fill.h"

int main(void)
{
    double table[501];
    int fill_count = plain_fill(table);

    char text[512 + 1];
    ssize_t got = read(0, text, 512);
    text[got > 0 ? got : 0] = '\0';
    int position = atoi(text);
    if (position < 1 || position > fill_count) return 1;
    int length = snprintf(text, sizeof text, "%g", table[position - 1]);
    return write(1, text, (size_t)length) == length ? 0 : 1;
}
