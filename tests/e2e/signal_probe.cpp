// SPDX-License-Identifier: MIT
// A host with a SIGPIPE handler of its own that uses the operations before
// run and in run's frame: the handler stays installed throughout, and a
// reader that left makes the output stop quietly. Standard error tells how
// often the handler ran.
#include "console/console.h"

#include <csignal>
#include <cstdio>

namespace {

volatile std::sig_atomic_t signals = 0;

void count_signal(int) { signals = signals + 1; }

void check_handler(const char* when)
{
    struct sigaction now {};
    sigaction(SIGPIPE, nullptr, &now);
    if (now.sa_handler != count_signal) std::fprintf(stderr, "the handler was replaced %s\n", when);
}

int entry()
{
    console::write_text("in run");
    console::end_line();
    check_handler("inside run");
    return 0;
}

} // namespace

int main()
{
    std::signal(SIGPIPE, count_signal);
    console::write_text("before run, ");
    check_handler("by the operations");
    int status = console::run("signal_probe", entry);
    check_handler("after run");
    std::fprintf(stderr, "signals: %d\n", static_cast<int>(signals));
    return status;
}
