// SPDX-License-Identifier: MIT
// A C program over the console layer: a whole number and a real number read
// in its syntax, written back on one line.
#include <console/console_c.h>

#include <stdint.h>

static int echo_main(void)
{
    int32_t whole = 0;
    double real = 0.0;
    if (console_read_integer(&whole) != CONSOLE_READ_OK || console_read_real(&real) == CONSOLE_READ_FAILED_UNCHANGED) {
        console_report_error("expected a whole number and a real number");
        return 1;
    }
    console_write_integer(whole);
    console_write_text(" ");
    console_write_real(real);
    console_end_line();
    return 0;
}

int main(void) { return console_run("c_consumer", echo_main); }
