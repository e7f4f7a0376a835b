// SPDX-License-Identifier: MIT
// A shared library of a user's own with the console layer inside it: the
// static library must be position-independent for it to link.
#include <console/console_c.h>

void consumer_library_greet(void)
{
    console_write_text("hello");
    console_end_line();
}
