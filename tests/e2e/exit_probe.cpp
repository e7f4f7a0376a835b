// SPDX-License-Identifier: MIT
// A program whose entry function ends the process with std::exit inside
// console::run: the end steps still run, once, and tell of a failure as run
// would; the status is exit's.
#include "console/console.h"

#include <cstdint>
#include <cstdlib>

namespace {

int exit_early()
{
    std::int32_t value = 0;
    console::read_integer(value);
    console::write_integer(value);
    console::write_text(" before exit");
    std::exit(3);
}

} // namespace

int main() { return console::run("exit_probe", exit_early); }
