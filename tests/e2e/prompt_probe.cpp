// SPDX-License-Identifier: MIT
// A tiny program over the console layer for what no real program does:
// a prompt with no line end before a read, and text longer than the
// pending buffer.
#include "console/console.h"

#include <cstdint>

namespace {

int probe_main()
{
    console::write_text("position? ");
    std::int32_t value = 0;
    console::read_integer(value);
    console::write_integer(value);
    for (int i = 0; i < 100; ++i) console::write_text("0123456789\n");
    console::write_real(2.5);
    return 0;
}

} // namespace

int main() { return console::run("prompt_probe", probe_main); }
