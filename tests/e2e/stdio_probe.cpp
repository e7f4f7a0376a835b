// SPDX-License-Identifier: MIT
// A host that writes with stdio as well as through the layer, in run's
// frame: every byte of both reaches standard output, and a failure to
// deliver the host's own counts as lost output. SIGPIPE, at its default,
// is ignored only for run's length.
#include "console/console.h"

#include <csignal>
#include <cstdint>
#include <cstdio>

namespace {

bool sigpipe_is(void (*disposition)(int))
{
    struct sigaction now {};
    sigaction(SIGPIPE, nullptr, &now);
    return now.sa_handler == disposition;
}

// A first value of 0 leaves the layer's own text out.
int entry()
{
    std::int32_t with_layer = 1;
    console::read_integer(with_layer);
    std::printf("a\n");
    if (with_layer != 0) {
        console::write_text("b");
        console::end_line();
    }
    std::printf("c\n");
    if (!sigpipe_is(SIG_IGN)) std::fputs("SIGPIPE is not ignored inside run\n", stderr);
    return 0;
}

} // namespace

int main()
{
    int status = console::run("stdio_probe", entry);
    if (!sigpipe_is(SIG_DFL)) std::fputs("SIGPIPE is not at its default after run\n", stderr);
    return status;
}
