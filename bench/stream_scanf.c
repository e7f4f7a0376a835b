// SPDX-License-Identifier: MIT
/* The same stream as stream_console.cpp through scanf, with a 512-byte
   buffer on standard input, so that it makes the same reads. */
#include <stdint.h>
#include <stdio.h>

int main(void)
{
    static char input[512];
    setvbuf(stdin, input, _IOFBF, sizeof input);
    long count = 0;
#ifdef READ_REALS
    double value = 0;
    double sum = 0;
    while (scanf("%lf", &value) == 1) {
        sum += value;
        ++count;
    }
    printf("%ld\n%.6g\n", count, sum);
#else
    int value = 0;
    uint32_t sum = 0;
    while (scanf("%d", &value) == 1) {
        sum += (uint32_t)value;
        ++count;
    }
    printf("%ld\n%d\n", count, (int32_t)sum);
#endif
    return 0;
}
