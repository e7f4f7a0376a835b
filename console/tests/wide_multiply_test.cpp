// SPDX-License-Identifier: MIT
// The 128-bit product, every form this build has, against a long
// multiplication of 16-bit digits: the values whose halves carry most, and
// random ones.
#include "console/wide_multiply.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

namespace console {
namespace {

// a * b as eight 16-bit digits, the lowest first, then as two words.
Product long_multiplication(std::uint64_t a, std::uint64_t b)
{
    std::array<std::uint64_t, 8> digits{};
    for (int i = 0; i < 4; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < 4; ++j) {
            // The sum cannot overflow: at most 0xFFFF + 0xFFFF * 0xFFFF + 0xFFFF = 0xFFFFFFFF, so
            // the carry out of it is again at most 0xFFFF.
            const std::uint64_t sum = digits[i + j] + (a >> 16 * i & 0xFFFF) * (b >> 16 * j & 0xFFFF) + carry;
            digits[i + j] = sum & 0xFFFF;
            carry = sum >> 16;
        }
        // Earlier rows reach no further than digit i + 3, so this one is still zero and takes the
        // row's last carry without passing 16 bits.
        digits[i + 4] += carry;
    }
    Product product{0, 0};
    for (int k = 0; k < 4; ++k) {
        // Each digit is below 2^16, so the shifted digits don't overlap and OR joins them.
        product.low |= digits[k] << 16 * k;
        product.high |= digits[k + 4] << 16 * k;
    }
    return product;
}

void expect_every_form(std::uint64_t a, std::uint64_t b)
{
    const Product expected = long_multiplication(a, b);
    auto expect = [&](Product got, const char* form) {
        EXPECT_EQ(got.high, expected.high) << form << ": " << a << " * " << b;
        EXPECT_EQ(got.low, expected.low) << form << ": " << a << " * " << b;
    };
    // A mismatch doesn't end the test, so one pair of factors shows every form that gets it wrong.
    expect(multiply_in_halves(a, b), "halves");
    expect(multiply(a, b), "chosen");
#if defined(__SIZEOF_INT128__)
    expect(multiply_int128(a, b), "128-bit");
#endif
}

TEST(WideMultiply, AgreesWithALongMultiplication)
{
    const std::uint64_t edges[] = {0,
                                   1,
                                   0xFFFFFFFF,
                                   0x100000000,
                                   0xFFFFFFFFFFFFFFFF,
                                   0xFFFFFFFF00000000,
                                   0x8000000000000000,
                                   0x8000000080000000,
                                   10000000000000000000u,
                                   0xCCCCCCCCCCCCCCCD};
    // Both orders of each pair are tried; 0x100000000 by itself, for one, gives high 1 and low 0.
    for (std::uint64_t a : edges)
        for (std::uint64_t b : edges) expect_every_form(a, b);
    std::mt19937_64 random(20270103);
    // The shift of 0 to 63 bits gives second factors of every length, not just those near 64 bits.
    for (int i = 0; i < 100000; ++i) expect_every_form(random(), random() >> (random() % 64));
    // (2^64 - 1)^2 = 2^128 - 2^65 + 1, hence high 2^64 - 2 and low 1; this also keeps multiply
    // usable in constant expressions.
    static_assert(multiply(0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF).high == 0xFFFFFFFFFFFFFFFE);
    static_assert(multiply(0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFF).low == 1);
}

} // namespace
} // namespace console
