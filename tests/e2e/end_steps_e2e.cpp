// SPDX-License-Identifier: MIT
// The end steps where console::run does not end the program: a program that
// never calls it, and one that leaves it through std::exit. Either way the
// pending output leaves and a file on standard input is handed back.
#include "process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string no_run_probe = NO_RUN_PROBE_PATH;
const std::string exit_probe = EXIT_PROBE_PATH;

using e2e::Stdin;
using e2e::Stdout;

TEST(EndSteps, RunAtExitForAProgramWithoutRun)
{
    e2e::InputFile file("4 5");
    e2e::Outcome from_file = file.run(no_run_probe);
    EXPECT_EQ(from_file.out, "read 4");
    EXPECT_EQ(from_file.err, "reported before run\n");
    EXPECT_EQ(from_file.exit_status, 0);
    EXPECT_EQ(file.rest(), " 5");

    e2e::Outcome from_pipe = e2e::run(no_run_probe, "4 5", Stdin::pipe);
    EXPECT_EQ(from_pipe.out, "read 4");
    EXPECT_EQ(from_pipe.exit_status, 0);

    // Only run tells of a failure and sets the status.
    e2e::Outcome lost = e2e::run(no_run_probe, "4 5", Stdin::file, Stdout::full_device);
    EXPECT_EQ(lost.err, "reported before run\n");
    EXPECT_EQ(lost.exit_status, 0);
}

TEST(EndSteps, RunAtExitForAProgramThatLeavesRunThroughExit)
{
    e2e::InputFile file("4 5");
    e2e::Outcome outcome = file.run(exit_probe);
    EXPECT_EQ(outcome.out, "4 before exit");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.exit_status, 3);
    EXPECT_EQ(file.rest(), " 5");

    // Inside run's frame a failure is still told; the status stays exit's.
    e2e::Outcome lost = e2e::run(exit_probe, "4 5", Stdin::file, Stdout::full_device);
    EXPECT_EQ(lost.err, "exit_probe: output was lost: standard output could not be written: No space left on device\n");
    EXPECT_EQ(lost.exit_status, 3);
    e2e::Outcome closed = e2e::run(exit_probe, "4 5", Stdin::file, Stdout::closed);
    EXPECT_EQ(closed.err, "exit_probe: output was lost: standard output could not be written: Bad file descriptor\n");
    EXPECT_EQ(closed.exit_status, 3);
}

} // namespace
