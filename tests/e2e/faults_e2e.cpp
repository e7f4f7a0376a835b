// SPDX-License-Identifier: MIT
// Bad input and platform faults: every run ends by itself, is never killed
// by a signal, exits with the status the rules give, and writes exactly the
// output the rules give.
#include "process.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <set>
#include <string>

namespace {

const std::string braxen = BRAXEN_PATH;
const std::string corvel = CORVEL_PATH;
const std::string mulvar = MULVAR_PATH;

using e2e::Stdin;
using e2e::Stdout;

const std::string count_prompt = "please type in number of repitions\r\n";
const std::string repetition_prompts = "please type in d\r\nPercent\r\n";

void expect_clean_end(const e2e::Outcome& outcome, int status)
{
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exit_status, status);
}

TEST(Faults, StandardInputThatGivesNothing)
{
    const struct {
        const std::string& program;
        std::string output; // before the first read that finds no value
    } programs[] = {{corvel, ""}, {braxen, count_prompt}, {mulvar, ""}};
    for (Stdin in : {Stdin::directory, Stdin::null_device, Stdin::closed}) {
        for (const auto& p : programs) {
            SCOPED_TRACE(p.program + " with input kind " + std::to_string(static_cast<int>(in)));
            e2e::Outcome outcome = e2e::run(p.program, "", in);
            expect_clean_end(outcome, 1);
            EXPECT_EQ(outcome.out, p.output);
            EXPECT_NE(outcome.err, "");
        }
    }
}

TEST(Faults, StandardOutputThatTakesNothing)
{
    const struct {
        const std::string& program;
        std::string input;
    } programs[] = {{corvel, "4"}, {braxen, "2 1 1 2 2"}, {mulvar, "1 2"}};
    for (const auto& p : programs) {
        SCOPED_TRACE(p.program);
        for (Stdout out : {Stdout::closed, Stdout::full_device}) {
            e2e::Outcome outcome = e2e::run(p.program, p.input, Stdin::file, out);
            expect_clean_end(outcome, 1);
            EXPECT_NE(outcome.err, "");
        }
        // A reader that leaves chose to stop: no failure.
        e2e::Outcome outcome = e2e::run(p.program, p.input, Stdin::file, Stdout::reader_gone);
        expect_clean_end(outcome, 0);
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(Faults, NonBlockingStandardStreamsAreWaitedFor)
{
    // Nothing to read yet is not the end of the input.
    e2e::Outcome echoed = e2e::run(mulvar, "12 34", Stdin::slow_nonblocking_pipe);
    expect_clean_end(echoed, 0);
    EXPECT_EQ(echoed.out, "12\r\n34\r\n");

    // A full pipe is not a failed one: far more output than a pipe holds.
    std::string input = "5000";
    for (int i = 0; i < 5000; ++i) input += " 1 2";
    e2e::Outcome outcome = e2e::run(braxen, input, Stdin::file, Stdout::slow_nonblocking_pipe);
    expect_clean_end(outcome, 0);
    EXPECT_EQ(outcome.out.size(), count_prompt.size() + 5000 * (repetition_prompts.size() + 7)); // "-0.02\r\n"
}

// Bytes that number texts are made of, and bytes that they are not.
std::string random_input(std::mt19937& random)
{
    static const std::string common = "0123456789+-.eExX \t\r\n\x1a";
    std::uniform_int_distribution<int> length(0, 1500);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> any_byte(0, 255);
    std::uniform_int_distribution<std::size_t> common_byte(0, common.size() - 1);
    std::string input;
    for (int n = length(random); n > 0; --n)
        input += kind(random) < 8 ? common[common_byte(random)] : static_cast<char>(any_byte(random));
    return input;
}

const char* const real_text = R"((-?(1\.#(INF|IND|QNAN|SNAN)|[0-9.]+(e[+-][0-9]{3})?)))";

TEST(Faults, RandomBytesThroughEveryProgram)
{
    std::mt19937 random(20261221);
    const std::regex braxen_output("(" + count_prompt + ")((please type in d\r\nPercent\r\n)" + real_text +
                                   "\r\n)*(please type in d\r\n(Percent\r\n)?)?");
    const std::regex mulvar_output("(-?[0-9]+\r\n){0,2}");
    const std::regex corvel_output("[0-9]*");

    const struct {
        const std::string& program;
        const std::regex& grammar;
        int runs;
    } programs[] = {{braxen, braxen_output, 150}, {mulvar, mulvar_output, 150}, {corvel, corvel_output, 8}};
    for (const auto& p : programs) {
        for (int run = 0; run < p.runs; ++run) {
            std::string input = random_input(random);
            SCOPED_TRACE(p.program + " on " + testing::PrintToString(input));
            e2e::Outcome outcome = e2e::run_from_file_and_pipe(p.program, input);
            EXPECT_EQ(outcome.signal, 0);
            EXPECT_TRUE(outcome.exit_status == 0 || outcome.exit_status == 1);
            EXPECT_TRUE(std::regex_match(outcome.out, p.grammar));
            // Failing runs say why; successful ones say nothing.
            EXPECT_EQ(outcome.err.empty(), outcome.exit_status == 0);
        }
    }
}

} // namespace
