// SPDX-License-Identifier: MIT
/* Standard input for the references as the programs read it: one read of at
   most 512 bytes whenever the bytes read are used up. */
#include <unistd.h>

static unsigned char input[512];
static size_t input_length;
static size_t input_position;

/* The next byte, or -1 at the end of the input. */
static int next_byte(void)
{
    if (input_position == input_length) {
        ssize_t got = read(0, input, sizeof input);
        if (got <= 0) return -1;
        input_length = (size_t)got;
        input_position = 0;
    }
    return input[input_position++];
}
