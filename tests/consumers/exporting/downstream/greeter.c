// SPDX-License-Identifier: MIT
// Greets through the greeting library, inside the console layer's run.
#include <console/console_c.h>

void consumer_library_greet(void);

static int greet(void)
{
    consumer_library_greet();
    return 0;
}

int main(void) { return console_run("greeter", greet); }
