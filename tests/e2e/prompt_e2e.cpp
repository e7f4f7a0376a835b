// SPDX-License-Identifier: MIT
#include "process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string probe = PROMPT_PROBE_PATH;

// The probe writes each line with a bare LF but CR LF is expected here: 100 lines of 12 bytes,
// 1200 in all.
std::string lines_of_digits()
{
    std::string text;
    for (int i = 0; i < 100; ++i) text += "0123456789\r\n";
    return text;
}

TEST(Console, APromptWithoutLineEndIsShownBeforeTheRead)
{
    e2e::Terminal terminal(probe);
    EXPECT_EQ(terminal.wait_for("position? "), "position? ");
    EXPECT_TRUE(terminal.stays_quiet());
    terminal.type("42\r\n");
    e2e::Outcome outcome = terminal.finish();
    // Typed bytes are not echoed, so this 42 is the probe's own; wait_for already took the prompt.
    EXPECT_EQ(outcome.out, "42" + lines_of_digits() + "2.5");
    EXPECT_EQ(outcome.exit_status, 0);
}

TEST(Console, LongTextLeavesWholeAndEndsWithoutALineEnd)
{
    // No line end follows the 7: the pipe's closing ends the number.
    e2e::Outcome outcome = e2e::run(probe, "7");
    EXPECT_EQ(outcome.out, "position? 7" + lines_of_digits() + "2.5");
}

} // namespace
