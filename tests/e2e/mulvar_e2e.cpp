// SPDX-License-Identifier: MIT
#include "process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string mulvar = MULVAR_PATH;

TEST(Mulvar, EchoesTwoWholeNumbersInDecimal)
{
    const struct {
        std::string input;
        std::string output;
    } cases[] = {
        // input                           output (both values)
        {"12 34\n", "12\r\n34\r\n"},
        {"12\n34\n", "12\r\n34\r\n"},
        {"12\r\n34\r\n", "12\r\n34\r\n"},
        {"\n\n \t 12 \t\r\n\r\n  34", "12\r\n34\r\n"},
        {"-5 +7", "-5\r\n7\r\n"},
        {"010 0x1F", "8\r\n31\r\n"},
        {"08 5", "0\r\n8\r\n"},
        {"1 2 3", "1\r\n2\r\n"},
        {"2147483648 -2147483649", "2147483647\r\n-2147483648\r\n"},
        {"0xFFFFFFFF -0x10", "2147483647\r\n-16\r\n"},
        {"3.7 9", "3\r\n0\r\n"}, // the point is no number: 0 is stored
        {"7 x", "7\r\n0\r\n"},
        {"-0 00", "0\r\n0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        e2e::Outcome outcome = e2e::run_from_file_and_pipe(mulvar, c.input);
        EXPECT_EQ(outcome.out, c.output);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.exit_status, 0);
    }
}

TEST(Mulvar, WritesNothingForAValueNeverRead)
{
    const struct {
        std::string input;
        std::string output;
    } cases[] = {
        // input       output
        {"", ""},
        {" \r\n ", ""},
        {"42", "42\r\n"},
        {"42 \n", "42\r\n"},
        {"abc 5", "0\r\n"}, // the first read stores 0 and stops the input
        {"123456789012345 6", "2147483647\r\n"},
        {"1\x1a 2", "1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        e2e::Outcome outcome = e2e::run(mulvar, c.input);
        EXPECT_EQ(outcome.out, c.output);
        EXPECT_NE(outcome.err, "");
        EXPECT_EQ(outcome.exit_status, 1);
    }
}

TEST(Mulvar, CtrlZOnATerminal)
{
    const struct {
        std::vector<std::string> typed; // one read of the terminal each
        std::string output;
        int status;
    } cases[] = {
        // typed                                              output         status
        // A Ctrl-Z in mid-line drops the rest, but the line end ends the 12.
        {{"12\03234\n", "56\n"}, "12\r\n56\r\n", 0},
        // The second read of the line begins with the Ctrl-Z.
        {{"3" + std::string(511, ' ') + "\0329\n", "7\n", "8\n"}, "3\r\n", 1},
        // Ctrl-D hands over the 5 alone; the next read begins with Ctrl-Z.
        {{"5\x04", "\x1a\n", "7\n", "8\n"}, "5\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        e2e::Terminal terminal(mulvar, e2e::Typing::lines);
        for (const auto& line : c.typed) terminal.type(line);
        e2e::Outcome outcome = terminal.finish();
        EXPECT_EQ(outcome.out, c.output);
        EXPECT_EQ(outcome.exit_status, c.status);
        EXPECT_EQ(outcome.err.empty(), c.status == 0);
    }
}

TEST(Mulvar, TwoRunsOnOneFileEchoAllFourNumbers)
{
    e2e::InputFile file("1 2\r\n3\r\n4\r\nrest");
    EXPECT_EQ(file.run(mulvar).out, "1\r\n2\r\n");
    EXPECT_EQ(file.rest(), "\r\n3\r\n4\r\nrest");
    EXPECT_EQ(file.run(mulvar).out, "3\r\n4\r\n");
    EXPECT_EQ(file.rest(), "\r\nrest");
}

} // namespace
