// SPDX-License-Identifier: MIT
#include "process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string braxen = BRAXEN_PATH;

using e2e::Stdout;

const std::string count_prompt = "please type in number of repitions\r\n";
const std::string d_prompt = "please type in d\r\n";
const std::string percent_prompt = "Percent\r\n";

// What braxen shows for these result lines.
std::string transcript(const std::vector<std::string>& results)
{
    std::string shown = count_prompt;
    for (const auto& result : results) shown += d_prompt + percent_prompt + result + "\r\n";
    return shown;
}

TEST(Braxen, WritesTheNegatedShareOfEveryRepetition)
{
    const struct {
        std::string input;
        std::vector<std::string> results;
    } cases[] = {
        // input                                  result lines
        {"1\n200\n15\n", {"-30"}},
        {"2\r\n50\r\n50\r\n50\r\n50\r\n", {"-25", "-25"}},
        {"1 -80 25", {"20"}},
        {"1 80 -25", {"20"}},
        {"1 0 15", {"0"}},
        {"1 -0 15", {"0"}},
        {"1 1 33.3333333", {"-0.333333"}},
        {"1 1e307 1000", {"-1e+308"}},
        {"1 1e308 200", {"-1.#INF"}},
        {"1 1e999 50", {"-1.#INF"}},
        {"1 -1e999 50", {"1.#INF"}},
        {"1 1e999 0", {"-1.#IND"}},
        {"1 0 1e999", {"-1.#IND"}},
        {"1 1e-300 1e-10", {"-1e-312"}},
        {"1 3 1e-400", {"0"}},
        {"1 123456.5 100", {"-123457"}},
        {"1 1 0.00001", {"-1e-007"}},
        {"0.5 4 50", {"-2"}},
        {"2.5 1 1 2 2 3 3", {"-0.01", "-0.04", "-0.09"}},
        {"3 1 1 2 2 3 3 4 4", {"-0.01", "-0.04", "-0.09"}},
        {"0 5 5", {}},
        {"-2 5 5", {}},
        {"-1e999 5 5", {}},
        // A value that fails but is stored still counts as read.
        {"1 5 -", {"0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        e2e::Outcome outcome = e2e::run_from_file_and_pipe(braxen, c.input);
        EXPECT_EQ(outcome.out, transcript(c.results));
        EXPECT_EQ(outcome.err, "");
        EXPECT_EQ(outcome.exit_status, 0);
    }
}

// Values whose text lies exactly halfway between two six-digit results,
// read with one count and a percentage of 100: the side the nearest double
// lies on decides the last digit. A conversion that rounds twice on the way
// (one done in 80-bit registers) reads each as the double on the other side.
TEST(Braxen, ReadsAValueAtASixthDigitHalfwayAsItsNearestDouble)
{
    const struct {
        std::string d;
        std::string percentage;
        std::string result;
    } cases[] = {
        // d                    percentage  result
        {"4317975000000000e15", "100", "-4.31798e+030"},
        {"515014500e19", "100", "-5.15014e+027"},
        {"54994550e19", "100", "-5.49946e+026"},
        {"705142500000e16", "-100", "7.05143e+027"},
        {"6328875000.000e24", "100", "-6.32887e+033"},
        {"9.193065e25", "100", "-9.19307e+025"},
        {"9193065e19", "100", "-9.19307e+025"},
        {"91930650000000000000000000", "100", "-9.19307e+025"},
        {"19966850000000e13", "100", "-1.99668e+026"},
        {"23483250000000e22", "100", "-2.34832e+035"},
        {"3167585000000000e18", "100", "-3.16759e+033"},
        {"7754185000000000e20", "100", "-7.75418e+035"},
        {"54310350000e16", "100", "-5.43104e+026"},
        {"3460735000000000e18", "100", "-3.46073e+033"},
        {"38585150e21", "100", "-3.85851e+028"},
        {"647005500000e21", "100", "-6.47006e+032"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        e2e::Outcome outcome = e2e::run_from_file_and_pipe(braxen, "1\n" + c.d + "\n" + c.percentage + "\n");
        EXPECT_EQ(outcome.out, transcript({c.result}));
        EXPECT_EQ(outcome.exit_status, 0);
    }
}

TEST(Braxen, StopsAtTheFirstValueThatWasNeverRead)
{
    const struct {
        std::string input;
        std::string output;
    } cases[] = {
        // input         output
        {"", count_prompt},
        {"abc", count_prompt},
        {"1", count_prompt + d_prompt},
        {"2 1 1", transcript({"-0.01"}) + d_prompt},
        {"1 7", count_prompt + d_prompt + percent_prompt},
        {"1 - 5", count_prompt + d_prompt + percent_prompt}, // "-" reads as 0 and stops the input
        {"1 7x 5", count_prompt + d_prompt + percent_prompt},
        {"1e999 1 1 2 2", transcript({"-0.01", "-0.04"}) + d_prompt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        e2e::Outcome outcome = e2e::run(braxen, c.input);
        EXPECT_EQ(outcome.out, c.output);
        EXPECT_NE(outcome.err, "");
        EXPECT_EQ(outcome.exit_status, 1);
    }
}

TEST(Braxen, StopsRepeatingOnceItsOutputGoesNowhere)
{
    // An endless count and far more input than a short run needs: the first
    // prompt reaches nobody, so nothing is read and a later reader of the
    // file starts at the count.
    std::string values;
    for (int i = 0; i < 100000; ++i) values += " 1 1";
    const std::string lost = "braxen: output was lost: standard output could not be written: ";
    const struct {
        Stdout out;
        int status;
        std::string err;
    } cases[] = {
        // standard output     status  standard error
        {Stdout::reader_gone, 0, ""},
        {Stdout::full_device, 1, lost + "No space left on device\n"},
        {Stdout::closed, 1, lost + "Bad file descriptor\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.out));
        e2e::InputFile file("1e999" + values);
        e2e::Outcome outcome = file.run(braxen, c.out);
        EXPECT_EQ(outcome.signal, 0);
        EXPECT_EQ(outcome.exit_status, c.status);
        EXPECT_EQ(outcome.err, c.err);
        EXPECT_EQ(file.rest(), "1e999" + values);
    }
}

TEST(Braxen, StopsAtTheFirstHandOverItsReaderMissed)
{
    // An endless count: only the reader's leaving ends the run, with no read
    // after the line that nobody took, so a later reader of the file starts
    // right after the last value asked for.
    const std::string input = "1e999 1 1 2 2 3 3";
    const struct {
        std::string taken; // what the reader takes before it leaves
        std::string rest;  // where a later reader of the file starts
    } cases[] = {
        // taken                                          rest
        {"", input},
        {count_prompt, " 1 1 2 2 3 3"},
        {count_prompt + d_prompt, " 1 2 2 3 3"},
        {count_prompt + d_prompt + percent_prompt, " 2 2 3 3"},
        {transcript({"-0.01"}), " 2 2 3 3"},
        {transcript({"-0.01"}) + d_prompt, " 2 3 3"},
        {transcript({"-0.01", "-0.04"}), " 3 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.taken));
        e2e::InputFile file(input);
        e2e::Outcome from_file = file.run_until_reader_leaves(braxen, c.taken.size());
        e2e::Outcome from_pipe = e2e::run_until_reader_leaves(braxen, input, e2e::Stdin::pipe, c.taken.size());
        for (const e2e::Outcome& outcome : {from_file, from_pipe}) {
            EXPECT_EQ(outcome.out, c.taken);
            EXPECT_EQ(outcome.err, "");
            EXPECT_EQ(outcome.signal, 0);
            EXPECT_EQ(outcome.exit_status, 0);
        }
        EXPECT_EQ(file.rest(), c.rest);
    }
}

TEST(Braxen, ShowsEveryPromptBeforeWaitingForItsAnswer)
{
    const struct {
        std::string shown; // on the screen before the answer is typed
        std::string answer;
    } steps[] = {
        {count_prompt, "2\r\n"},
        {d_prompt, "200\r\n"},
        {percent_prompt, "15\r\n"},
        {"-30\r\n" + d_prompt, "50\r\n"},
        {percent_prompt, "15\r\n"},
    };
    e2e::Terminal terminal(braxen);
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::PrintToString(step.answer));
        EXPECT_EQ(terminal.wait_for(step.shown), step.shown);
        EXPECT_TRUE(terminal.stays_quiet()); // waiting for the answer
        terminal.type(step.answer);
    }
    e2e::Outcome outcome = terminal.finish();
    EXPECT_EQ(outcome.out, "-7.5\r\n");
    EXPECT_EQ(outcome.exit_status, 0);
}

TEST(Braxen, ATypedCtrlZEndsTheNumberBeforeIt)
{
    e2e::Terminal terminal(braxen);
    terminal.wait_for(count_prompt);
    terminal.type("1\r\n");
    terminal.wait_for(d_prompt);
    terminal.type("2\0327\r\n");
    EXPECT_EQ(terminal.wait_for(percent_prompt), percent_prompt);
    terminal.type("5\r\n");
    e2e::Outcome outcome = terminal.finish();
    EXPECT_EQ(outcome.out, "-0.1\r\n");
    EXPECT_EQ(outcome.exit_status, 0);
}

TEST(Braxen, ALineBeginningWithCtrlZEndsTypedInput)
{
    e2e::Terminal terminal(braxen);
    terminal.wait_for(count_prompt);
    terminal.type("1\r\n");
    terminal.wait_for(d_prompt);
    terminal.type("\x1a\r\n");
    e2e::Outcome outcome = terminal.finish();
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.exit_status, 1);
}

} // namespace
