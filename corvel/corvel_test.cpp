// SPDX-License-Identifier: MIT
#include "corvel/corvel.h"
#include "corvel/plain_fill.h"

#include <gtest/gtest.h>

namespace corvel {
namespace {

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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(has_divisor(c.n), c.result);
    }
}

// Several divisors at a time in floating point: the same verdict for every
// number the fill asks about, and a little beyond, as this processor runs
// it (eight lanes where x86 has AVX2) and as processors without AVX2 do.
TEST(HasDivisor, AgreesWithOneDivisorAtATime)
{
    for (auto divisor_test : {has_divisor, has_divisor_without_avx2}) {
        SCOPED_TRACE(divisor_test == has_divisor ? "as run" : "without AVX2");
        int differing = 0;
        for (int n = 2; n <= 70001; ++n) {
            if (divisor_test(n) != plain_has_divisor(n) && ++differing <= 10) ADD_FAILURE() << "n = " << n;
        }
        EXPECT_EQ(differing, 0);
    }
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
