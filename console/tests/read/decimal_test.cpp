// SPDX-License-Identifier: MIT
// The decimal conversion: a number text's value, rounded correctly whatever
// its length, and the parts it is read into.
#include "console/read/decimal.h"
#include "console/read/nearest_double.h"
#include "console/read/scan.h"
#include "double_rounding_texts.h"
#include "exact_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace console {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(RealFromText, RoundsCorrectlyAndNeverGivesASubnormal)
{
    const double min_normal = std::numeric_limits<double>::min();
    const double max = std::numeric_limits<double>::max();
    const struct {
        const char* text;
        double value;
    } cases[] = {
        // text                                   value
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740992.0}, // halfway: ties to even
        {"9007199254740995", 9007199254740996.0},
        {"1.7976931348623157e308", max},
        {"1.797693134862315807e308", max},      // just below the overflow point
        {"1.797693134862315808e308", infinity}, // just above it
        {"-1.797693134862315808e308", -infinity},
        {"2.2250738585072014e-308", min_normal},
        // Below 2^-1022, but rounds to it at 53 bits.
        {"2.22507385850720126e-308", min_normal},
        {"2.225073858507201259573822e-308", min_normal},
        // Below 2^-1022 and below the 53-bit rounding point: +0, although the
        // nearest double would be 2^-1022.
        {"2.225073858507201259573821e-308", 0.0},
        {"2.2250738585072012e-308", 0.0},
        {"2.2250738585072011e-308", 0.0},
        {"-2.2250738585072012e-308", 0.0},
        {"4.9e-324", 0.0},
        {"2.225073858507201e-308", 0.0},
        {"22250738585072014e-324", min_normal},
        {"0.00000000000000000001e330", infinity},
        {"100000000000000000000e-345", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"-.", 0.0},
        {"e5", 0.0},
        {"-.e5", 0.0},
        {"-.5e", -0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = real_from_text(c.text);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value)) << value;
    }
}

TEST(ParseDecimal, ReadsTheNumberPartOnce)
{
    const struct {
        std::string text;
        std::size_t end;
        bool negative;
        std::string digits;
        long long first_digit_power; // looked at only when there are digits
    } cases[] = {
        // text            end  negative  digits  first-digit power
        {"120", 3, false, "120", 2},
        {"-00.0050e2x", 10, true, "50", -1},
        {"+.5", 3, false, "5", -1},
        {"5.", 2, false, "5", 0},
        {"1.2.3", 3, false, "12", 0},
        {"1e-07", 5, false, "1", -7},
        {"3e", 1, false, "3", 0},
        {"3e+x", 1, false, "3", 0},
        {"-0.000", 6, true, "", 0},
        {"-e5", 0, true, "", 0},
        {".", 0, false, "", 0},
        {"", 0, false, "", 0},
        // Exponents too large to hold saturate, but keep their side.
        {"1e99999999999999999999999", 25, false, "1", 100'000'000'000'000'000},
        {"1e-99999999999999999999999", 26, false, "1", -100'000'000'000'000'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DecimalNumber number = parse_decimal(c.text);
        EXPECT_EQ(number.end, c.end);
        EXPECT_EQ(number.negative, c.negative);
        EXPECT_EQ(std::string(number.digits, number.digit_count), c.digits);
        EXPECT_FALSE(number.more_digits);
        if (number.digit_count > 0) {
            EXPECT_EQ(number.first_digit_power, c.first_digit_power);
        }
    }
}

TEST(ParseDecimal, KeepsABoundedNumberOfDigitsAndMarksTheRest)
{
    const std::string many = "0.000" + std::string(significant_digit_capacity, '7');
    DecimalNumber number = parse_decimal(many + "000");
    EXPECT_EQ(number.digit_count, significant_digit_capacity);
    EXPECT_FALSE(number.more_digits); // only zeros beyond
    EXPECT_EQ(number.first_digit_power, -4);
    number = parse_decimal(many + "0001e3");
    EXPECT_EQ(number.digit_count, significant_digit_capacity);
    EXPECT_TRUE(number.more_digits);
    EXPECT_EQ(number.first_digit_power, -1);
    EXPECT_EQ(number.end, many.size() + 6);
}

// 2^-1022 - 2^-1076, halfway between 2^-1022 and the 53-bit value below it,
// in all its digits: (2^54 - 1) * 5^1076 / 10^1076, first digit at 10^-308.
std::string min_normal_halfway_digits()
{
    std::string digits = std::to_string((std::uint64_t{1} << 54) - 1);
    std::reverse(digits.begin(), digits.end());
    for (int i = 0; i < 1076; ++i) {
        int carry = 0;
        for (char& digit : digits) {
            int product = (digit - '0') * 5 + carry;
            digit = static_cast<char>('0' + product % 10);
            carry = product / 10;
        }
        if (carry != 0) digits += static_cast<char>('0' + carry);
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

TEST(RealFromText, TextsOfAnyLengthRoundExactly)
{
    const double min_normal = std::numeric_limits<double>::min();
    const std::string halfway = min_normal_halfway_digits();
    ASSERT_EQ(halfway.size(), 769u);
    auto near_min_normal = [](const std::string& digits) {
        return digits.substr(0, 1) + "." + digits.substr(1) + "e-308";
    };
    std::string below_halfway = halfway;
    below_halfway.back() = '4';
    const std::string half_past_one = "1.00000000000000011102230246251565404236316680908203125";

    const struct {
        std::string text;
        double value;
    } cases[] = {
        // text                                                  value
        {std::string(40, '9'), 1e40},
        {"0." + std::string(1000, '0') + "1", 0.0},
        {std::string(1000, '1') + "e-1000", 0.11111111111111111},
        // Digits far beyond those kept still decide the rounding.
        {half_past_one, 1.0}, // halfway: ties to even
        {half_past_one + std::string(2000, '0') + "1", 1.0000000000000002},
        // Around the point where rounding to 53 bits reaches 2^-1022.
        {near_min_normal(halfway), min_normal}, // halfway: ties to even
        {near_min_normal(below_halfway), 0.0},
        {near_min_normal(halfway + std::string(1000, '0') + "1"), min_normal},
        {near_min_normal(halfway.substr(0, 60) + "7"), min_normal},
        {near_min_normal(halfway.substr(0, 60) + "5" + std::string(900, '9')), 0.0},
        {std::string("-") + near_min_normal(below_halfway), 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 70));
        double value = real_from_text(c.text);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value)) << value;
    }
}

// Texts in the reader's syntax: random ones of every shape, and the edges
// of the fast paths and of the doubles.
std::vector<std::string> conversion_texts()
{
    // Around 2^53 and 2^64, the largest exact powers of ten, 2^-1022, the
    // smallest subnormal, 4 * 2^-1022, the largest double; zeros, long ones,
    // and texts that are no number or only start as one.
    std::istringstream edges("9007199254740992 9007199254740993 9007199254740994 9007199254740995 "
                             "900719925474099.3 18446744073709551615 18446744073709551616 "
                             "1234567890123456789 12345678901234567890 1e22 1e23 9.999999999999999e22 "
                             "1e-22 1e-23 123456789012345e-22 4.9e-324 2.2250738585072014e-308 "
                             "2.2250738585072011e-308 2.2250738585072012e-308 8.9e-308 "
                             "8.900295434028806e-308 8.900295434028807e-308 1.7976931348623157e308 "
                             "1.7976931348623159e308 0 -0 +0 0.0e999 -0.000e-999 00000000000000000000001 "
                             "0.00000000000000000000000001 - + . -. e5 -e5 1e 1e+ 1e+-5 1.2.3 5. .5 -.5e-1");
    std::vector<std::string> texts(std::istream_iterator<std::string>(edges), {});
    std::mt19937_64 random(20261221);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<std::uint64_t>(n)); };
    auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += static_cast<char>('0' + below(10));
        return text;
    };
    for (int i = 0; i < 60000; ++i) {
        std::string text = below(4) == 0 ? "-" : below(8) == 0 ? "+" : "";
        text += digits(below(18));
        if (below(6) != 0) text += "." + digits(below(18));
        if (below(3) == 0) {
            text += below(2) == 0 ? "e" : "E";
            text += below(3) == 0 ? "-" : below(3) == 0 ? "+" : "";
            text += std::to_string(below(below(5) == 0 ? 400 : 30));
        }
        texts.push_back(text.substr(0, 27));
    }
    // Doubles written with as many digits as set them apart, and fewer;
    // some near 2^-1022 and the largest double.
    for (int i = 0; i < 30000; ++i) {
        double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) continue;
        if (i % 3 == 0) value = std::ldexp(1.0 + static_cast<double>(below(1000)) / 1000, -1022 - below(3) + below(3));
        char text[40];
        std::snprintf(text, sizeof text, "%.*g", 15 + below(3), value);
        texts.emplace_back(text);
    }
    return texts;
}

TEST(RealFromText, AgreesWithTheExactConversionEveryWay)
{
    // Each text through the conversion of a taken text, and through the
    // parts a scanner reads it into, with the characters held ready ending
    // just after it (a byte at a time) and far beyond it (all at once).
    for (const std::string& text : conversion_texts()) {
        SCOPED_TRACE(text);
        auto same_bits = [](double a, double b) {
            return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
        };
        ASSERT_TRUE(same_bits(real_from_text(text), reference::real_from_text(text))) << real_from_text(text);

        std::string held = text + " ";
        auto bytes = [](const std::string& chars) {
            return std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(chars.data()), chars.size());
        };
        auto bytewise = plain_real_bytewise(bytes(held));
        held += std::string(48, ' ');
        auto at_once = plain_real(bytes(held));
        ASSERT_EQ(bytewise.has_value(), at_once.has_value());
        if (!at_once) continue;
        ASSERT_EQ(bytewise->length, at_once->length);
        std::string taken = text.substr(0, at_once->length);
        for (const DecimalParts& parts : {bytewise->value, at_once->value})
            ASSERT_TRUE(same_bits(real_from_parts(parts, taken), reference::real_from_text(taken)))
                << real_from_parts(parts, taken);
    }
}

// Texts a conversion that rounds twice on the way gets wrong (as one done in
// 80-bit registers does), each with the bits it reads as: by every path,
// and the reference agrees.
TEST(RealFromText, RoundsOnceWhereRoundingTwiceGivesAnotherDouble)
{
    for (const auto& [text, bits] : double_rounding::texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(real_from_text(text)), bits);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(reference::real_from_text(text)), bits);
        std::string held = std::string(text) + std::string(48, ' ');
        std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(held.data()), held.size());
        for (auto taken : {plain_real_bytewise(bytes.first(std::strlen(text) + 1)), plain_real(bytes)}) {
            ASSERT_TRUE(taken.has_value());
            EXPECT_EQ(std::bit_cast<std::uint64_t>(real_from_parts(taken->value, text)), bits);
        }
    }
}

// The fast form either decides a value rightly or leaves it to the exact
// one: on values at and around the points halfway between doubles, where
// its 128 bits are least sure, and at the ends of its table.
TEST(NearestDouble, FastFormDecidesRightlyOrNotAtAll)
{
    const struct {
        std::uint64_t significand;
        int power;
    } cases[] = {
        // significand           power
        {9007199254740993u, 0}, // 2^53 + 1: halfway
        {9007199254740995u, 0},
        {18014398509481985u, 0}, // 2^54 + 1: a quarter past
        {1u, -342},
        {1u, 309},
        {17976931348623157u, 292},  // the largest double
        {17976931348623159u, 292},  // just past the halfway point beyond it
        {22250738585072014u, -324}, // 2^-1022
        {22250738585072011u, -324},
        {1000000000000000000u, -327},
        {10000000000000000000u, 0},
        {18446744073709551615u, 0},
        {18446744073709551615u, -342},
        {18446744073709551615u, 309},
        {4317975000000000u, 15},
        {515014500u, 19},
    };
    for (const auto& c : cases) {
        for (std::uint64_t nearby = c.significand - 2; nearby != c.significand + 3; ++nearby) {
            if (nearby == 0) continue;
            std::string text = std::to_string(nearby) + "e" + std::to_string(c.power);
            SCOPED_TRACE(text);
            double expected = reference::real_from_text(text);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(real_from_text(text)), std::bit_cast<std::uint64_t>(expected));
            if (auto fast = nearest_double_fast(nearby, c.power, false)) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(*fast), std::bit_cast<std::uint64_t>(expected));
            }
        }
    }
    EXPECT_FALSE(nearest_double_fast(9007199254740993u, 0, false).has_value()); // an exact tie
    EXPECT_FALSE(nearest_double_fast(1, -343, false).has_value());
    EXPECT_FALSE(nearest_double_fast(1, 310, false).has_value());
}

} // namespace
} // namespace console
