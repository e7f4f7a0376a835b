// SPDX-License-Identifier: MIT
// Reads whole numbers until the input ends (or holds something that is not
// a number) and writes how many there were and the largest.
#include <console/console.h>
#include <console/version.h>

#include <cstdint>

static_assert(CONSOLE_VERSION_MAJOR == 1, "written for version 1 of the console layer");

namespace {

int largest_main()
{
    std::int32_t count = 0;
    std::int32_t largest = 0;
    std::int32_t value = 0;
    while (console::read_integer(value) == console::ReadStatus::ok) {
        if (count == 0 || value > largest) {
            largest = value;
        }
        ++count;
    }
    if (count == 0) {
        console::report_error("no number was read");
        return 1;
    }
    console::write_text("largest of ");
    console::write_integer(count);
    console::write_text(": ");
    console::write_integer(largest);
    console::end_line();
    return 0;
}

} // namespace

int main() { return console::run("largest", largest_main); }
