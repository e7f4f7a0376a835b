#include "corvel/corvel.h"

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

} // namespace
} // namespace corvel
