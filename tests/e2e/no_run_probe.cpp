// SPDX-License-Identifier: MIT
// A program over the console layer that never calls console::run: its
// pending output must still leave at a normal exit, and a file on its input
// must still be handed back. It also writes a null text, and reports before
// there is a program name.
#include "console/console.h"

#include <cstdint>

int main()
{
    console::report_error("reported before run");
    console::write_text(nullptr);
    std::int32_t value = 0;
    console::read_integer(value);
    console::write_text("read ");
    console::write_integer(value);
    return 0;
}
