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

} // namespace
} // namespace corvel
