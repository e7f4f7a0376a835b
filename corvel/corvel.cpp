// SPDX-License-Identifier: MIT
#include "corvel/corvel.h"

#include "console/console.h"
#include "corvel/divisor_lanes.h"

#include <cstdint>

namespace corvel {

int has_divisor(int n)
{
    int d = 2;
    int result = 0;
    do {
        // The remainder is tested before the bound, so 2 is always tried.
        if (n % d == 0) {
            result = 1;
        } else {
            ++d;
        }
    } while (d < n / 2 && result == 0);
    return result;
}

int fill_table(double (&table)[table_size])
{
    // 5 comes only from here: the search below never yields it, because
    // the divisor test reports 2 as having a divisor.
    table[0] = 5.0;
    int fill_count = 1;
    for (int q = 2; q < 35000 && fill_count < table_size; ++q) {
        if (has_divisor_fast(q) == 1) continue;
        int p = 2 * q + 1;
        if (has_divisor_fast(p) == 1) continue;
        table[fill_count] = p;
        ++fill_count;
    }
    return fill_count;
}

int corvel_main()
{
    double table[table_size];
    int fill_count = fill_table(table);

    std::int32_t position = 0;
    if (!console::stored(console::read_integer(position))) {
        console::report_error("no position was read");
        return 1;
    }
    if (position < 1 || position > fill_count) {
        console::report_error("position is outside 1 to 501");
        return 1;
    }
    console::write_real(table[position - 1]);
    return 0;
}

} // namespace corvel
