// SPDX-License-Identifier: MIT
#include "corvel/corvel.h"

#include "bench/plain_fill.h"
#include "corvel/divisor_lanes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <iterator>
#include <vector>

namespace corvel {
namespace {

struct DivisorTest {
    const char* name;
    int (*test)(int);
};
// has_divisor is what a verdict means; the other forms must give the same
// one. Where the build has no lanes they are has_divisor itself.
const DivisorTest divisor_tests[] = {
    {"plain", has_divisor},
    {"fast, as this processor runs it", has_divisor_fast},
    {"fast, as processors without AVX2 run it", has_divisor_fast_without_avx2},
};

TEST(HasDivisor, TriesTwoFirstAndStopsBelowHalf)
{
    const struct {
        int n;
        int result;
    } cases[] = {
        // n   result
        {2, 1}, // 2 divides 2: the program treats 2 as not prime
        {3, 0},
        {4, 1},
        {5, 0},
        {7, 0},
        {9, 1},
        {11, 0},
        {25, 1},
        {49, 1},
        {69899, 0},
        {69897, 1},
        // Beyond what the fill asks about: 2 is still tried first, and a
        // bound below 3 tries nothing else.
        {1, 0},
        {0, 1},
        {-1, 0},
        {-9, 0},
        {-10, 1},
        {INT_MIN, 1},
        {INT_MAX - 1, 1},
        {(1 << 24) + 1, 1}, // 97 × 172961, past where every whole number is a float
        {16777259, 0},      // a prime past it
        {16777259 * 3, 1},
    };
    for (const DivisorTest& form : divisor_tests) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << form.name << ", n = " << c.n);
            EXPECT_EQ(form.test(c.n), c.result);
        }
    }
}

// Every n the fill asks about, and a little beyond: has_divisor gives 1
// exactly for 2 and for the composite numbers, and every other form gives
// has_divisor's verdict.
TEST(HasDivisor, EveryFormAgreesWithThePlainOneUpTo70001)
{
    constexpr int last = 70001;
    std::vector<char> composite(last + 1, 0);
    for (int i = 2; i * i <= last; ++i) {
        if (composite[i] == 0) {
            for (int multiple = i * i; multiple <= last; multiple += i) composite[multiple] = 1;
        }
    }
    int differing[std::size(divisor_tests)] = {};
    for (int n = 2; n <= last; ++n) {
        const int plain = has_divisor(n);
        if (plain != (n == 2 || composite[n] != 0 ? 1 : 0) && ++differing[0] <= 10) ADD_FAILURE() << "plain, n = " << n;
        for (std::size_t i = 1; i < std::size(divisor_tests); ++i) {
            if (divisor_tests[i].test(n) != plain && ++differing[i] <= 10)
                ADD_FAILURE() << divisor_tests[i].name << ", n = " << n;
        }
    }
    for (int count : differing) EXPECT_EQ(count, 0);
}

TEST(FillTable, HoldsEveryPrimeTwiceAPrimePlusOne)
{
    double table[table_size];
    ASSERT_EQ(fill_table(table), table_size);
    const double start[] = {5, 7, 11, 23, 47, 59, 83, 107, 167, 179, 227, 263};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(table[i], start[i]);
    EXPECT_EQ(table[499], 69827);
    EXPECT_EQ(table[500], 69899);
    for (int i = 1; i < table_size; ++i) EXPECT_LT(table[i - 1], table[i]);
}

TEST(FillTable, MatchesTheFillOneDivisorAtATime)
{
    double expected[table_size];
    ASSERT_EQ(plain_fill(expected), table_size);

    double table[table_size];
    ASSERT_EQ(fill_table(table), table_size);
    for (int i = 0; i < table_size; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i], expected[i]);
    }
}

} // namespace
} // namespace corvel
