// SPDX-License-Identifier: MIT
// The integer and real texts, then each step of the real one: the leading
// digits by either path, the rounding, the layout.
#include "console/write/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace console {
namespace {

std::string real_text(double value)
{
    char out[real_text_capacity];
    return {out, format_real(value, out)};
}

std::string integer_text(std::int32_t value)
{
    char out[integer_text_capacity];
    return {out, format_integer(value, out)};
}

// The text of a double made straight from its bits, without passing a
// function's return value, which on 32-bit x86 goes through the x87 stack.
std::string real_text_of_bits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    char out[real_text_capacity];
    return {out, format_real(value, out)};
}

// Whether a signalling NaN reaches a function that takes a double by value
// unchanged. Where the caller copies the argument through the x87 stack
// (32-bit x86 without optimisation), the copy quiets it before any code of
// the callee's can look at it.
bool signalling_nan_survives_a_call()
{
    std::uint64_t (*volatile bits_inside)(double) = [](double x) { return std::bit_cast<std::uint64_t>(x); };
    const std::uint64_t signalling = 0x7FF0000000000001;
    double value;
    std::memcpy(&value, &signalling, sizeof value);
    return bits_inside(value) == signalling;
}

TEST(FormatInteger, WritesPlainDecimal)
{
    EXPECT_EQ(integer_text(0), "0");
    EXPECT_EQ(integer_text(7), "7");
    EXPECT_EQ(integer_text(-30), "-30");
    EXPECT_EQ(integer_text(std::numeric_limits<std::int32_t>::max()), "2147483647");
    EXPECT_EQ(integer_text(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(FormatReal, WritesSixSignificantDigitsInPlainOrExponentForm)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        // value                     text
        {30.0, "30"},
        {-30.0, "-30"},
        {2.5, "2.5"},
        {2.0 / 3.0, "0.666667"},
        {-2.0 / 3.0, "-0.666667"},
        {1.5e7, "1.5e+007"},
        {0.00001, "1e-005"},
        {0.0001, "0.0001"},
        {1e100, "1e+100"},
        {1e-100, "1e-100"},
        {123456.0, "123456"},
        {1234567.0, "1.23457e+006"},
        {999999.0, "999999"},
        {999999.5, "1e+006"},
        {999999.4, "999999"},
        {0.000123456789, "0.000123457"},
        {0.00099999951, "0.001"},
        {9.9999951e-5, "0.0001"},
        {9.99999e-5, "9.99999e-005"},
        {69899.0, "69899"},
        {100.0, "100"},
        {0.1, "0.1"},
        {std::numeric_limits<double>::max(), "1.79769e+308"},
        {-std::numeric_limits<double>::max(), "-1.79769e+308"},
        {std::numeric_limits<double>::min(), "2.22507e-308"},
        {std::numeric_limits<double>::denorm_min(), "4.94066e-324"},
        {-0.333333333, "-0.333333"},
        // The seventh digit alone decides: an exact 5 rounds away from zero.
        {1.25, "1.25"},
        // Stored as 0.12345649999999999679...: 17 digits carry it to ...5.
        {0.1234565, "0.123457"},
        {-0.1234565, "-0.123457"},
        {2.5e-6 + 1e-12, "2.5e-006"},
        {1234565.0, "1.23457e+006"}, // exactly ...5: away from zero
        {-1234565.0, "-1.23457e+006"},
        {1234575.0, "1.23458e+006"},
        {1234564.9999999998, "1.23456e+006"},
        // Stored as 0.99999999999999999881...e-14: the 18th digit carries
        // out of the first, one power up.
        {1e-14, "1e-014"},
        {1e98, "1e+098"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(real_text(c.value), c.text);
    }
}

TEST(FormatReal, NeverShowsTheSignOfAZero)
{
    EXPECT_EQ(real_text(0.0), "0");
    EXPECT_EQ(real_text(-0.0), "0");
}

TEST(FormatReal, WritesInfinitiesAndNansByTheirBits)
{
    const struct {
        std::uint64_t bits;
        const char* text;
    } cases[] = {
        // bits                    text
        {0x7FF0000000000000, "1.#INF"},
        {0xFFF0000000000000, "-1.#INF"},
        {0xFFF8000000000000, "-1.#IND"},
        {0x7FF8000000000000, "1.#QNAN"},
        {0xFFF8000000000001, "-1.#QNAN"},
        {0x7FFFFFFFFFFFFFFF, "1.#QNAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(real_text_of_bits(c.bits), c.text);
    }
}

TEST(FormatReal, WritesSignallingNansByTheirBits)
{
    // Quieted in transit, not by the formatter.
    if (!signalling_nan_survives_a_call()) GTEST_SKIP() << "a signalling NaN passed by value arrives quieted here";
    const struct {
        std::uint64_t bits;
        const char* text;
    } cases[] = {
        // bits                    text
        {0x7FF0000000000001, "1.#SNAN"},
        {0xFFF4000000000000, "-1.#SNAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(real_text_of_bits(c.bits), c.text);
    }
}

TEST(LeadingDigits, AreTheFirstEighteenDigitsCutOff)
{
    const struct {
        double magnitude;
        std::uint64_t digits;
        int power;
    } cases[] = {
        // magnitude         digits                 power
        {0.1, 100000000000000005, -1}, // 0.1000000000000000055511...
        {2.0 / 3.0, 666666666666666629, -1},
        {69899.0, 698990000000000000, 4},
        {1e-5, 100000000000000008, -5}, // 0.0000100000000000000008180305...
        {0x1p-33, 116415321826934814, -10},
        {0x1p60 - 256, 115292150460684672, 18},
        {1e100, 100000000000000001, 100}, // 1.00000000000000001590289110975991804683608085639452813897813e+100
        {std::numeric_limits<double>::denorm_min(), 494065645841246544, -324},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magnitude);
        LeadingDigits exact = leading_digits_exact(c.magnitude);
        EXPECT_EQ(exact.digits, c.digits);
        EXPECT_EQ(exact.power, c.power);
        if (std::optional<LeadingDigits> fast = leading_digits_fast(c.magnitude)) {
            EXPECT_EQ(fast->digits, c.digits);
            EXPECT_EQ(fast->power, c.power);
        }
    }
}

TEST(LeadingDigits, FastPathCoversTwoToTheMinus33UpToTwoToThe60)
{
    EXPECT_FALSE(leading_digits_fast(std::nextafter(0x1p-33, 0.0)));
    EXPECT_TRUE(leading_digits_fast(0x1p-33));
    EXPECT_TRUE(leading_digits_fast(std::nextafter(0x1p60, 0.0)));
    EXPECT_FALSE(leading_digits_fast(0x1p60));
    EXPECT_FALSE(leading_digits_fast(std::numeric_limits<double>::denorm_min()));
    EXPECT_FALSE(leading_digits_fast(std::numeric_limits<double>::max()));
}

// Where a power of ten or a power of two begins, and what lies next to it,
// is where a wrong first power or a lost bit would show.
TEST(LeadingDigits, FastPathAgreesWithTheExactExpansion)
{
    std::vector<double> magnitudes;
    for (int binary_power = -34; binary_power <= 60; ++binary_power) {
        for (std::uint64_t fraction : {std::uint64_t{0},
                                       std::uint64_t{1},
                                       std::uint64_t{0x5555555555555},
                                       std::uint64_t{0xFFFFFFFFFFFFE},
                                       std::uint64_t{0xFFFFFFFFFFFFF}}) {
            magnitudes.push_back(
                std::bit_cast<double>(static_cast<std::uint64_t>(binary_power + 1023) << 52 | fraction));
        }
    }
    for (int power = -11; power <= 19; ++power) {
        double ten = 0;
        std::string text = "1e" + std::to_string(power);
        std::from_chars(text.data(), text.data() + text.size(), ten);
        for (double near : {std::nextafter(ten, 0.0), ten, std::nextafter(ten, 1e300)}) {
            magnitudes.push_back(near);
            magnitudes.push_back(near * 5); // the first digit's other carry
        }
    }
    int fast_count = 0;
    for (double magnitude : magnitudes) {
        std::optional<LeadingDigits> fast = leading_digits_fast(magnitude);
        if (!fast) continue;
        ++fast_count;
        SCOPED_TRACE(magnitude);
        LeadingDigits exact = leading_digits_exact(magnitude);
        EXPECT_EQ(fast->digits, exact.digits);
        EXPECT_EQ(fast->power, exact.power);
    }
    EXPECT_GT(fast_count, 500);
}

TEST(RoundToSixDigits, RoundsTheEighteenthDigitThenTheSeventh)
{
    const struct {
        std::uint64_t digits;
        int power;
        std::uint32_t six;
        int six_power;
    } cases[] = {
        // digits              power  six     six_power
        {100000000000000000, 7, 100000, 7},
        {123456500000000000, 0, 123457, 0}, // the seventh digit 5 rounds up
        {123456499999999994, 0, 123456, 0},
        // The 18th digit carries into the seventh, which then rounds up.
        {123456499999999995, 0, 123457, 0},
        {123456449999999999, 0, 123456, 0},
        // A carry out of the first digit: 1 and zeros, one power higher,
        // from the seventh digit and from the 18th.
        {999999500000000000, 3, 100000, 4},
        {999999999999999995, -2, 100000, -1},
        {999999499999999994, -300, 999999, -300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        SixDigits six = round_to_six_digits({c.digits, c.power});
        EXPECT_EQ(six.digits, c.six);
        EXPECT_EQ(six.power, c.six_power);
    }
}

TEST(LayOutSixDigits, PlainFromTheMinusFourthPowerUpToTheFifthElseExponentForm)
{
    const struct {
        std::uint32_t digits;
        int power;
        const char* text;
    } cases[] = {
        // digits  power  text
        {123456, 0, "1.23456"},
        {100000, 0, "1"},
        {120000, 1, "12"},
        {123450, 2, "123.45"},
        {666667, -1, "0.666667"},
        {100000, -4, "0.0001"},
        {123457, -4, "0.000123457"},
        {100000, 5, "100000"},
        {123456, 5, "123456"},
        {100000, 6, "1e+006"},
        {150000, 7, "1.5e+007"},
        {100000, -5, "1e-005"},
        {100000, 100, "1e+100"},
        {179769, 308, "1.79769e+308"},
        {494066, -324, "4.94066e-324"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char out[real_text_capacity];
        EXPECT_EQ(std::string(out, lay_out_six_digits({c.digits, c.power}, out)), c.text);
    }
}

} // namespace
} // namespace console
