// SPDX-License-Identifier: MIT
#include "mulvar/mulvar.h"

#include "console/console.h"

#include <cstdint>

namespace mulvar {

int mulvar_main()
{
    // Both reads come before any output.
    std::int32_t first = 0;
    std::int32_t second = 0;
    bool first_read = console::stored(console::read_integer(first));
    bool second_read = console::stored(console::read_integer(second));

    if (first_read) {
        console::write_integer(first);
        console::end_line();
    }
    // A failed first read stops the input, so a second value implies a first.
    if (second_read) {
        console::write_integer(second);
        console::end_line();
    }
    if (!second_read) {
        console::report_error(first_read ? "the second value was never read" : "no value was read");
        return 1;
    }
    return 0;
}

} // namespace mulvar
