/*
 * Pins down, character by character, the text that format_integer and format_real give for chosen
 * values. Both write into a caller's buffer and return a length, so two small helpers turn that
 * into strings to compare. Real numbers are given as values where rounding and layout matter, and
 * as raw bits where infinities and NaNs must be told apart.
 */
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace console {
namespace {

// The string is built from the returned length, so the buffer needs no terminating zero.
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

double from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

TEST(FormatInteger, WritesPlainDecimal)
{
    EXPECT_EQ(integer_text(0), "0");
    EXPECT_EQ(integer_text(7), "7");
    EXPECT_EQ(integer_text(-30), "-30");
    EXPECT_EQ(integer_text(std::numeric_limits<std::int32_t>::max()), "2147483647");
    // The magnitude 2147483648 does not fit in an int32_t, so a formatter that simply negates the
    // value would overflow here.
    EXPECT_EQ(integer_text(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

// The form is chosen after rounding to six digits: 999999.5 becomes 1e+006, while 9.9999951e-5
// rounds up to 0.0001 and stays plain. Plain form covers powers of ten from -4 to 5; exponents
// have at least three digits, and trailing zeros are dropped.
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

// A zero fraction is an infinity. Otherwise the top fraction bit separates QNAN from SNAN, and the
// sign is kept. Only the exact pattern 0xFFF8000000000000 reads IND; one more bit set makes it
// -1.#QNAN.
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
        {0x7FF0000000000001, "1.#SNAN"},
        {0xFFF4000000000000, "-1.#SNAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(real_text(from_bits(c.bits)), c.text);
    }
}

} // namespace
} // namespace console
