// SPDX-License-Identifier: MIT
#include "corvel/corvel.h"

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
// has_divisor is what a verdict means; the fast form must give the same
// one. Where the build has no lanes it is has_divisor itself. These tests
// are built once more without the AVX2 lanes (without_avx2.*), so that a
// processor with AVX2 tries the lanes of those without it too.
const DivisorTest divisor_tests[] = {
    {"plain", has_divisor},
    {"fast, in the lanes chosen here", has_divisor_fast},
};

// Whether each n up to `last` is composite, by the sieve of Eratosthenes:
// a reference that shares no step with trial division.
std::vector<char> composite_up_to(int last)
{
    std::vector<char> composite(static_cast<std::size_t>(last) + 1, 0);
    for (int i = 2; i * i <= last; ++i) {
        if (composite[i] == 0) {
            for (int multiple = i * i; multiple <= last; multiple += i) composite[multiple] = 1;
        }
    }
    return composite;
}

TEST(HasDivisor, RunsInTheFastestLanesTheBuildHolds)
{
#if defined(CORVEL_AVX2_LANES)
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "this processor has no AVX2: its lanes are not tried here";
    EXPECT_EQ(lanes_in_use(), Lanes::avx2);
#elif defined(__SSE2__)
    EXPECT_EQ(lanes_in_use(), Lanes::sse2);
#elif defined(__ARM_NEON)
    EXPECT_EQ(lanes_in_use(), Lanes::neon);
#else
    EXPECT_EQ(lanes_in_use(), Lanes::none);
#endif
}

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
// exactly for 2 and for the composite numbers, and the fast form gives
// has_divisor's verdict.
TEST(HasDivisor, EveryFormAgreesWithThePlainOneUpTo70001)
{
    constexpr int last = 70001;
    const std::vector<char> composite = composite_up_to(last);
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

// The fill by the sieve: 5 first, then every prime p = 2q + 1 whose q is a
// prime from 3 on (has_divisor counts 2 as having a divisor), until the
// table is full.
TEST(FillTable, MatchesTheSieve)
{
    const std::vector<char> composite = composite_up_to(2 * 35000 + 1);
    constexpr std::size_t entries = table_size;
    std::vector<double> expected = {5};
    for (int q = 3; q < 35000 && expected.size() < entries; ++q) {
        if (composite[q] == 0 && composite[2 * q + 1] == 0) expected.push_back(2 * q + 1);
    }
    ASSERT_EQ(expected.size(), entries);

    double table[table_size];
    ASSERT_EQ(fill_table(table), table_size);
    for (int i = 0; i < table_size; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i], expected[i]);
    }
}

} // namespace
} // namespace corvel
