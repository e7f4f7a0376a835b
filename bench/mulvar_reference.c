// SPDX-License-Identifier: MIT
/* What mulvar's whole run is measured against: the same reads of at most
   512 bytes, a plain loop over the whitespace, then the two numbers, one
   write per line. */
#include <stdio.h>

#include "reference_input.h"

static int read_integer(int* value)
{
    int c = next_byte();
    while (c == ' ' || (c >= '\t' && c <= '\r')) c = next_byte();
    if (c < '0' || c > '9') return 0;
    *value = 0;
    for (; c >= '0' && c <= '9'; c = next_byte()) *value = *value * 10 + (c - '0');
    return 1;
}

int main(void)
{
    int first = 0;
    int second = 0;
    if (!read_integer(&first) || !read_integer(&second)) return 1;
    char line[16];
    int length = snprintf(line, sizeof line, "%d\r\n", first);
    if (write(1, line, (size_t)length) != length) return 1;
    length = snprintf(line, sizeof line, "%d\r\n", second);
    return write(1, line, (size_t)length) == length ? 0 : 1;
}
