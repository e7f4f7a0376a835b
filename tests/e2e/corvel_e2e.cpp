// SPDX-License-Identifier: MIT
#include "process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Starts the program at CORVEL_PATH as a child process for each run and checks its output, error
// text, exit status and the place where it leaves its input. Plain runs give the child a whole
// input at once, an InputFile keeps one file offset across runs, and a Terminal types on a
// pseudo-terminal while the child waits.
const std::string corvel = CORVEL_PATH;

using e2e::Stdin;
using e2e::Stdout;

TEST(Corvel, WritesTheEntryAtThePositionAndNothingElse)
{
    // An octal escape takes at most three digits, so "4\03299" is a 4, the Ctrl-Z byte and then
    // "99", which must not join the number.
    const struct {
        std::string input;
        std::string output;
    } cases[] = {
        // input                 output
        {"1", "5"},
        {"2\n", "7"},
        {"3", "11"},
        {"4\r\n", "23"},
        {"8", "107"},
        {"12", "263"},
        {"500", "69827"},
        {"501", "69899"},
        {" \t\r\n\n  010\r\n", "107"}, // octal
        {"0xC", "263"},                // hexadecimal
        {"+4 99", "23"},
        {"4.9", "23"},
        {"4\03299", "23"},
        {std::string(1000, ' ') + "4", "23"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        // Runs the input from a file and from a pipe and expects both outcomes to agree, so the
        // checks below on the returned file outcome cover both.
        e2e::Outcome outcome = e2e::run_from_file_and_pipe(corvel, c.input);
        EXPECT_EQ(outcome.out, c.output);
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.exit_status, 0);
    }
}

TEST(Corvel, WritesNothingAndFailsWithoutAnEntryToWrite)
{
    // 501 is the last position with an entry, so 502 fails; 2147483648 is one above the largest
    // 32-bit int. "\0324" is Ctrl-Z before a 4, so the input ends without a number.
    const std::string inputs[] = {"0", "502", "-1", "2147483648", "abc", "-", "", "  \r\n", "\0324"};
    for (const auto& input : inputs) {
        SCOPED_TRACE(testing::PrintToString(input));
        e2e::Outcome outcome = e2e::run(corvel, input);
        EXPECT_EQ(outcome.out, "");
        EXPECT_NE(outcome.err, "");
        EXPECT_EQ(outcome.exit_status, 1);
    }
}

TEST(Corvel, LeavesARedirectedFileJustAfterThePosition)
{
    const struct {
        std::string contents;
        std::string rest; // what the next program of the command group reads
    } cases[] = {
        // contents                         rest
        {"4\r\nnext\r\n", "\r\nnext\r\n"},
        {"\r\n\r\n 12 tail", " tail"},
        {std::string(700, '\n') + "8x", "x"},
        {"3\032after", "\032after"},
        {"  -x", "-x"}, // a failed read gives back what it took
        {"  0xg", "0xg"},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.contents));
        // The child's standard input shares this descriptor's offset, so rest() starts where the
        // program left it: after "\r\n\r\n 12" that is offset 7, leaving " tail".
        e2e::InputFile file(c.contents);
        file.run(corvel);
        EXPECT_EQ(file.rest(), c.rest);
    }
}

TEST(Corvel, TwoRunsOnOneFileReadOneNumberEach)
{
    e2e::InputFile file("1\r\n2\r\n");
    EXPECT_EQ(file.run(corvel).out, "5");
    // This run starts at offset 1, skips the first line end and stops after the 2.
    EXPECT_EQ(file.run(corvel).out, "7");
    EXPECT_EQ(file.rest(), "\r\n");
}

TEST(Corvel, AReaderThatLeavesEarlyIsNoFailure)
{
    // The pipe's read end is closed before the child starts, and SIGPIPE has its default action
    // there, so a zero signal shows that the program survives the broken pipe.
    e2e::Outcome outcome = e2e::run(corvel, "4", Stdin::pipe, Stdout::reader_gone);
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.err, "");
}

TEST(Corvel, LostOutputFailsTheRun)
{
    for (Stdout out : {Stdout::closed, Stdout::full_device}) {
        e2e::Outcome outcome = e2e::run(corvel, "4", Stdin::file, out);
        EXPECT_EQ(outcome.signal, 0);
        EXPECT_EQ(outcome.exit_status, 1);
        EXPECT_NE(outcome.err, "");
    }
}

TEST(Corvel, AClosedStandardInputHasNoPosition)
{
    e2e::Outcome outcome = e2e::run(corvel, "", Stdin::closed);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.exit_status, 1);
}

TEST(Corvel, ReadsATypedPosition)
{
    e2e::Terminal terminal(corvel);
    terminal.type("4");
    EXPECT_TRUE(terminal.stays_quiet()); // the number may go on
    terminal.type("\r\n");
    e2e::Outcome outcome = terminal.finish();
    EXPECT_EQ(outcome.out, "23");
    EXPECT_EQ(outcome.exit_status, 0);
}

TEST(Corvel, CtrlZOnATerminalDropsOnlyTheRestOfTheLine)
{
    // From a pipe the same bytes end at the Ctrl-Z, and position 1 is read.
    EXPECT_EQ(e2e::run(corvel, "1\0329\r\n2\r\n").out, "5");

    // The line end stays, so the number ends with its line: no other line
    // is needed, and none joins it.
    e2e::Terminal terminal(corvel);
    // The terminal raises no signals for typed keys, so Ctrl-Z reaches the program as a plain
    // byte.
    terminal.type("4\0329\r\n");
    EXPECT_EQ(terminal.wait_for("23"), "23");
    e2e::Outcome outcome = terminal.finish();
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(outcome.err, "");
}

TEST(Corvel, AnswersANumberEndedByACarriageReturnAtOnce)
{
    // Raw typing: Enter sends a lone CR, and nothing follows it until the
    // answer has come.
    e2e::Terminal terminal(corvel);
    terminal.type("4\r");
    EXPECT_EQ(terminal.wait_for("23"), "23");
    EXPECT_EQ(terminal.finish().exit_status, 0);
}

TEST(Corvel, CtrlZAtTheStartOfATypedLineEndsTheInput)
{
    e2e::Terminal terminal(corvel);
    terminal.type("\r\n\0324\r\n");
    // Nothing more is typed and the terminal stays open, so the program has to end on the Ctrl-Z
    // itself.
    e2e::Outcome outcome = terminal.finish();
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.exit_status, 1);
}

} // namespace
