// SPDX-License-Identifier: MIT
// 100 MB through the programs: each run ends by itself, writes exactly the
// output the rules give, and holds no more memory than a short one. These
// take seconds, so they carry a label of their own.
#include "process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string braxen = BRAXEN_PATH;
const std::string mulvar = MULVAR_PATH;

const std::string count_prompt = "please type in number of repitions\r\n";
const std::string repetition_prompts = "please type in d\r\nPercent\r\n";

void expect_clean_end(const e2e::Outcome& outcome)
{
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exit_status, 0);
}

// 100 bytes: d and a percentage padded with every kind of whitespace.
std::string hundred_byte_repetition()
{
    std::string record = " \t12.345678901234567890\r\n\v\f+42.50000000000000000000e0\r\n";
    record += std::string(100 - record.size() - 2, ' ') + "\r\n";
    return record;
}

TEST(Faults, HundredMegabytesOfNumbersThroughBraxen)
{
    const int repetitions = 1'000'000;
    std::string input = "1000000\r\n";
    std::string expected = count_prompt;
    input.reserve(input.size() + 100 * repetitions);
    expected.reserve(expected.size() + 40 * repetitions);
    const std::string record = hundred_byte_repetition();
    for (int i = 0; i < repetitions; ++i) {
        input += record;
        expected += repetition_prompts + "-5.24691\r\n";
    }
    e2e::Outcome outcome = e2e::run_measuring_memory(braxen, input);
    expect_clean_end(outcome);
    EXPECT_TRUE(outcome.out == expected) << "output of " << outcome.out.size() << " bytes differs";

    // Memory stays flat however long the input.
    if (e2e::measures_memory()) {
        e2e::Outcome small = e2e::run_measuring_memory(braxen, "10 " + input.substr(9, 1000));
        EXPECT_GT(small.max_rss_kb, 0);
        EXPECT_LT(outcome.max_rss_kb - small.max_rss_kb, 1024);
    }
}

TEST(Faults, HundredMegabytesThroughMulvar)
{
    std::string numbers;
    numbers.reserve(100'000'020);
    for (int i = 0; numbers.size() < 100'000'000; ++i) numbers += std::to_string(i) + " ";
    // Two numbers read, the rest left unread: from a file the position says so.
    e2e::InputFile file(numbers);
    e2e::Outcome outcome = file.run(mulvar);
    expect_clean_end(outcome);
    EXPECT_EQ(outcome.out, "0\r\n1\r\n");
    EXPECT_EQ(file.position(), 3);
    EXPECT_EQ(e2e::run(mulvar, numbers).out, "0\r\n1\r\n");

    // Two numbers behind 100 MB of whitespace: every byte goes through the read-ahead.
    std::string padded(100'000'000, ' ');
    for (std::size_t i = 0; i < padded.size(); i += 7) padded[i] = "\r\n\t\v\f\r\n"[i % 7];
    padded += "-12 0x7fffffff";
    e2e::Outcome far = e2e::run_measuring_memory(mulvar, padded);
    expect_clean_end(far);
    EXPECT_EQ(far.out, "-12\r\n2147483647\r\n");
    if (e2e::measures_memory()) {
        e2e::Outcome near = e2e::run_measuring_memory(mulvar, "-12 0x7fffffff");
        EXPECT_GT(near.max_rss_kb, 0);
        EXPECT_LT(far.max_rss_kb - near.max_rss_kb, 1024);
    }
}

} // namespace
