// SPDX-License-Identifier: MIT
/* What braxen's whole run is measured against: the same system calls (one
   read of at most 512 bytes whenever the bytes read are used up, one write
   per line) with strtod for the numbers and "%.6g" for the result. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "reference_input.h"

static int is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/* Skips whitespace, gathers the number's characters and converts them;
   0 at the end of the input. */
static int read_real(double* value)
{
    int c = next_byte();
    while (is_space(c)) c = next_byte();
    if (c < 0) return 0;
    char text[32];
    size_t length = 0;
    while (c >= 0 && !is_space(c) && length < sizeof text - 1) {
        text[length++] = (char)c;
        c = next_byte();
    }
    text[length] = '\0';
    *value = strtod(text, NULL);
    return 1;
}

static void write_line(const char* text)
{
    char line[64];
    size_t length = strlen(text);
    memcpy(line, text, length);
    memcpy(line + length, "\r\n", 2);
    if (write(1, line, length + 2) < 0) exit(1);
}

int main(void)
{
    double repetitions = 0;
    write_line("please type in number of repitions");
    if (!read_real(&repetitions)) return 1;
    for (double counter = 0; counter < repetitions; counter += 1) {
        double d = 0;
        double percentage = 0;
        write_line("please type in d");
        if (!read_real(&d)) return 1;
        write_line("Percent");
        if (!read_real(&percentage)) return 1;
        char result[32];
        snprintf(result, sizeof result, "%.6g", -(d * percentage / 100));
        write_line(result);
    }
    return 0;
}
