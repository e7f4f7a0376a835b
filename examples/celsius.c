// SPDX-License-Identifier: MIT
// Reads temperatures in degrees Fahrenheit until the input ends (or holds
// something that is not a number) and writes each in degrees Celsius.
#include <console/console_c.h>

static int celsius_main(void)
{
    double fahrenheit = 0.0;
    while (console_read_real(&fahrenheit) == CONSOLE_READ_OK) {
        console_write_real(fahrenheit);
        console_write_text(" F = ");
        console_write_real((fahrenheit - 32.0) * 5.0 / 9.0);
        console_write_text(" C");
        console_end_line();
    }
    return 0;
}

int main(void) { return console_run("celsius", celsius_main); }
