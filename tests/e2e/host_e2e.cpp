// SPDX-License-Identifier: MIT
// The layer inside a host program of its own: the host's stdio output, its
// SIGPIPE handler and its threads, each as the layer's header promises.
#include "process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const std::string stdio_probe = STDIO_PROBE_PATH;
const std::string signal_probe = SIGNAL_PROBE_PATH;
const std::string threads_probe = THREADS_PROBE_PATH;

using e2e::Stdin;
using e2e::Stdout;

const std::string lost = "output was lost: standard output could not be written: ";

TEST(Host, StdioOutputIsDeliveredBeforeRunClosesStandardOutput)
{
    const struct {
        std::string input; // 0 leaves the layer's own text out
        Stdout out;
        std::string output;
        std::string err;
        int status;
    } cases[] = {
        // input  standard output     output             standard error                                   status
        {"1", Stdout::pipe, "b\r\na\nc\n", "", 0},
        {"0", Stdout::pipe, "a\nc\n", "", 0},
        {"0", Stdout::full_device, "", "stdio_probe: " + lost + "No space left on device\n", 1},
        {"1", Stdout::full_device, "", "stdio_probe: " + lost + "No space left on device\n", 1},
        {"0", Stdout::reader_gone, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input) + " " + std::to_string(static_cast<int>(c.out)));
        for (Stdin in : {Stdin::file, Stdin::pipe}) {
            e2e::Outcome outcome = e2e::run(stdio_probe, c.input, in, c.out);
            EXPECT_EQ(outcome.out, c.output);
            EXPECT_EQ(outcome.err, c.err);
            EXPECT_EQ(outcome.signal, 0);
            EXPECT_EQ(outcome.exit_status, c.status);
        }
    }
}

TEST(Host, ItsOwnSigpipeHandlerStaysInstalled)
{
    e2e::Outcome outcome = e2e::run(signal_probe, "");
    EXPECT_EQ(outcome.out, "before run, in run\r\n");
    EXPECT_EQ(outcome.err, "signals: 0\n");
    EXPECT_EQ(outcome.exit_status, 0);

    // The handler hears of the reader that left; the layer stops quietly.
    e2e::Outcome gone = e2e::run(signal_probe, "", Stdin::pipe, Stdout::reader_gone);
    EXPECT_EQ(gone.err, "signals: 1\n");
    EXPECT_EQ(gone.signal, 0);
    EXPECT_EQ(gone.exit_status, 0);
}

TEST(Host, TwoThreadsUnderTheCallersLockLoseNoByte)
{
    e2e::Outcome outcome = e2e::run(threads_probe, "");
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out.size(), 200000u * 3 + 2);
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '1'), 200000);
    EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '2'), 400000);
    EXPECT_TRUE(outcome.out.ends_with("\r\n"));
}

} // namespace
