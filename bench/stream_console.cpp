// SPDX-License-Identifier: MIT
// A stream of numbers through the console layer, read until a read fails,
// then their count and their sum: the program side of the integer and real
// stream rows of whole_runs.sh (READ_REALS chooses the reals).
#include <console/console.h>

#include <cstdint>

namespace {

int read_stream()
{
    std::int32_t count = 0;
#ifdef READ_REALS
    double value = 0;
    double sum = 0;
    while (console::read_real(value) == console::ReadStatus::ok) {
        sum += value;
        ++count;
    }
    console::write_integer(count);
    console::end_line();
    console::write_real(sum);
#else
    std::int32_t value = 0;
    std::uint32_t sum = 0; // modulo 2^32, as the references add
    while (console::read_integer(value) == console::ReadStatus::ok) {
        sum += static_cast<std::uint32_t>(value);
        ++count;
    }
    console::write_integer(count);
    console::end_line();
    console::write_integer(static_cast<std::int32_t>(sum));
#endif
    console::end_line();
    return 0;
}

} // namespace

int main() { return console::run("stream", read_stream); }
