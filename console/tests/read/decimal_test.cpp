// SPDX-License-Identifier: MIT
// The decimal conversion: a number text's value, rounded correctly whatever
// its length, and the parts it is read into.
#include "console/read/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>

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

} // namespace
} // namespace console
