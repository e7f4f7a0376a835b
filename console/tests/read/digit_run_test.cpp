// SPDX-License-Identifier: MIT
// Digits found and converted a word at a time, against a byte at a time.
#include "console/read/digit_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace console {
namespace {

// The digits at the start of `bytes`, one at a time.
LongDigitRun plain_run(const unsigned char* bytes, int limit)
{
    LongDigitRun run{0, 0};
    while (run.count < limit && bytes[run.count] >= '0' && bytes[run.count] <= '9')
        run.value = run.value * 10 + (bytes[run.count++] - '0');
    return run;
}

TEST(DigitRun, CountsAndConvertsTheLeadingDigits)
{
    const struct {
        std::string bytes; // sixteen of them
        int count;
        std::uint64_t value;
    } cases[] = {
        // bytes                     count  value
        {"1234567890123456", 16, 1234567890123456},
        {"9999999999999999", 16, 9999999999999999},
        {"12345678 1234567", 8, 12345678},
        {"123456789 abcdef", 9, 123456789},
        {"0000000000000007", 16, 7},
        {"7/////////////// ", 1, 7},
        {"::::::::::::::::", 0, 0},
        {std::string("4\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 1, 4},
        {"\xb1\xb2\xb3\xb4\xb5\xb6\xb7\xb8\xb1\xb2\xb3\xb4\xb5\xb6\xb7\xb8", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        LongDigitRun run = long_digit_run(reinterpret_cast<const unsigned char*>(c.bytes.data()));
        EXPECT_EQ(run.count, c.count);
        EXPECT_EQ(run.value, c.value);
    }
}

TEST(DigitRun, AgreesWithOneByteAtATime)
{
    // Digits mixed with the bytes around them in value, the top bit, zero.
    const unsigned char alphabet[] = {'0', '1', '5', '8', '9', '/', ':', ' ', 0, 0x30 | 0x80, 0x39 | 0x80, 0xFF, 'e'};
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        unsigned char bytes[16];
        int digits_first = static_cast<int>(random() % 17);
        for (int k = 0; k < 16; ++k)
            bytes[k] = k < digits_first ? static_cast<unsigned char>('0' + random() % 10)
                                        : alphabet[random() % std::size(alphabet)];
        LongDigitRun expected = plain_run(bytes, 16);
        LongDigitRun run = long_digit_run(bytes);
        ASSERT_EQ(run.count, expected.count) << i;
        ASSERT_EQ(run.value, expected.value) << i;
        DigitRun short_run = digit_run(bytes);
        ASSERT_EQ(short_run.count, plain_run(bytes, 8).count) << i;
        ASSERT_EQ(short_run.value, plain_run(bytes, 8).value) << i;
    }
}

} // namespace
} // namespace console
