// SPDX-License-Identifier: MIT
// Adds two whole numbers read in the console layer's syntax.
#include <console/console.h>

#include <cstdint>

namespace {

int add_main()
{
    std::int32_t a = 0;
    std::int32_t b = 0;
    console::read_integer(a);
    console::read_integer(b);
    console::write_integer(a + b);
    console::end_line();
    return 0;
}

} // namespace

int main() { return console::run("consumer", add_main); }
