// SPDX-License-Identifier: MIT
#include "console/scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace console {
namespace {

// Runs the number scans and the text conversions beneath them over tables of texts with the
// results expected of them. The scan tests give each row a new in-memory source and a variable
// preset to 777, then compare the stored value, the status, the stop flag and the text left
// unread. The later tests call parse_decimal and real_from_text directly, for rounding, for the
// edges of the double range and for texts longer than the kept digits. Doubles are compared by
// their bits, so the sign of a zero counts.
constexpr auto ok = ReadStatus::ok;
constexpr auto failed_stored = ReadStatus::failed_stored;
constexpr auto failed_unchanged = ReadStatus::failed_unchanged;

// No row expects 777 as a scanned number, so a stored 0 can be told from a variable left alone.
constexpr std::int32_t untouched = 777; // what a variable holds before the read
// Values out of range clamp to these limits and still count as ok: 2147483648 gives int_max, and
// 0xFFFFFFFF gives int_max as well, not -1.
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();

// The texts are std::string because one row holds a zero byte, at which a plain character pointer
// would end.
struct IntegerCase {
    std::string input;
    std::int32_t value;
    ReadStatus status;
    // Independent of the status: "42" at the end of input is an ok read that still stops the input
    // side.
    bool stops;
    // Includes characters that were taken and then given back, as in "0x 5", which comes back
    // whole.
    std::string unread;
};

// A leading 0 selects octal and 0x hexadecimal, so "08 5" gives 0 and leaves "8 5", while "0779"
// gives 7 * 8 + 7 = 63 and leaves the 9. Sign and prefix count towards the 15 characters:
// "0x0000000000001F" is cut before the F and stores 1.
TEST(ScanInteger, TakesTheLongestTextTheRulesAllow)
{
    // An octal escape takes at most three digits, so "\2005" is the byte 0x80 followed by '5', and
    // "\0005" is a zero byte followed by '5'. The latter needs its length of 2 given, or the
    // string would come out empty.
    const IntegerCase cases[] = {
        // input             value      status            stops  unread
        {"\n\n  \t42\n", 42, ok, false, "\n"},
        {"+7 ", 7, ok, false, " "},
        {"-5 ", -5, ok, false, " "},
        {"\v\f\r 9 ", 9, ok, false, " "},
        {"010 ", 8, ok, false, " "},
        {"0x1F ", 31, ok, false, " "},
        {"0X1f ", 31, ok, false, " "},
        {"-0x10 ", -16, ok, false, " "},
        {"+0x0 ", 0, ok, false, " "},
        {"0 ", 0, ok, false, " "},
        {"08 5", 0, ok, false, "8 5"},
        {"09", 0, ok, false, "9"},
        {"0779", 63, ok, false, "9"},
        {"0xfg", 15, ok, false, "g"},
        {"3.7", 3, ok, false, ".7"},
        {"12abc", 12, ok, false, "abc"},
        {"2147483647 ", int_max, ok, false, " "},
        {"2147483648 ", int_max, ok, false, " "},
        {"-2147483648 ", int_min, ok, false, " "},
        {"-2147483649 ", int_min, ok, false, " "},
        {"0xFFFFFFFF ", int_max, ok, false, " "},
        {"-0xFFFFFFFF ", int_min, ok, false, " "},
        {"99999999999999 ", int_max, ok, false, " "},
        // The end of input ends the number and stops the input side.
        {"42", 42, ok, true, ""},
        {"0x", 0, failed_stored, true, "0x"},
        // 15 characters at most; reaching the limit fails but stores the value.
        {"123456789012345 ", int_max, failed_stored, true, " "},
        {"-00000000000012", -10, failed_stored, true, ""},
        {"0x0000000000001F", 1, failed_stored, true, "F"},
        {"000000000000000789", 0, failed_stored, true, "789"},
        {"-0000000000000789", -7, failed_stored, true, "89"},
        // No digit: 0 is stored and the taken characters go back.
        {"abc", 0, failed_stored, true, "abc"},
        {".5", 0, failed_stored, true, ".5"},
        {"- 5", 0, failed_stored, true, "- 5"},
        {"+", 0, failed_stored, true, "+"},
        {"0x 5", 0, failed_stored, true, "0x 5"},
        {"-0xg", 0, failed_stored, true, "-0xg"},
        {"--5", 0, failed_stored, true, "--5"},
        {"\2005", 0, failed_stored, true, "\2005"},
        {std::string("\0005", 2), 0, failed_stored, true, std::string("\0005", 2)},
        // Nothing but whitespace: the variable is left alone.
        {"", untouched, failed_unchanged, true, ""},
        {" \r\n\t ", untouched, failed_unchanged, true, ""},
    };
    for (const auto& c : cases) {
        // PrintToString escapes control characters, which keeps a failing row of whitespace
        // readable.
        SCOPED_TRACE(testing::PrintToString(c.input));
        StringSource in(c.input);
        // Set again for each row; the failed_unchanged rows rely on finding this value afterwards.
        std::int32_t value = untouched;
        ScanOutcome outcome = scan_integer(in, value);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.stop_input, c.stops);
        EXPECT_EQ(in.rest(), c.unread);
    }
}

TEST(ScanInteger, ReadsOnWhereTheLastNumberEnded)
{
    // One source serves all three reads, so each starts where the one before stopped: "08" yields
    // 0 and leaves the 8, the second read takes that 8, and the third skips the blank and reads
    // -0x1a as -26.
    StringSource in("08 -0x1a\n");
    std::int32_t value = 0;
    EXPECT_EQ(scan_integer(in, value).status, ok);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(scan_integer(in, value).status, ok);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(scan_integer(in, value).status, ok);
    EXPECT_EQ(value, -26);
}

// The sign of a zero in value is part of the expectation: "-0 " keeps its sign as -0.0, but
// "-1e-400 ", too small to hold, gives +0.
struct RealCase {
    std::string input;
    double value;
    ReadStatus status;
    bool stops;
    std::string unread;
};

constexpr double untouched_real = 777.0;
constexpr double infinity = std::numeric_limits<double>::infinity();

// The 28-character limit is judged after characters are given back. 27 digits and an 'e' make 28,
// but the 'e' goes back, so that read is ok. With 26 zeros and "2.5", the 28th character is the
// point, so 2.0 is stored and the 5 stays unread.
TEST(ScanReal, TakesTheLongestTextTheRulesAllow)
{
    // What remains taken decides between the two failures. "e\n" gives back its only character, so
    // nothing is stored; "E+" gives back the sign but keeps the mark, so 0 is stored.
    const RealCase cases[] = {
        // input              value     status            stops  unread
        {"2.5 ", 2.5, ok, false, " "},
        {"\n\t .5 ", 0.5, ok, false, " "},
        {"5. ", 5.0, ok, false, " "},
        {"-1e3 ", -1000.0, ok, false, " "},
        {"1E+2 ", 100.0, ok, false, " "},
        {"+.5e-1 ", 0.05, ok, false, " "},
        {"1.2.3", 1.2, ok, false, ".3"},
        {"1e5e6", 1e5, ok, false, "e6"},
        {"1-2", 1.0, ok, false, "-2"},
        {"7x", 7.0, ok, false, "x"},
        // A mark with no exponent digit gives back its last character.
        {"1e\n", 1.0, ok, false, "e\n"},
        {"1e+ ", 1.0, ok, false, "+ "},
        {"1e+- ", 1.0, ok, false, "- "},
        // Several signs after the mark are taken, but do not form an exponent.
        {"1e+-5 ", 1.0, ok, false, " "},
        {"2e--3x", 2.0, ok, false, "x"},
        // Too large, too small, zero.
        {"1e999 ", infinity, ok, false, " "},
        {"-1e999 ", -infinity, ok, false, " "},
        {"1e99999999999999999999 ", infinity, ok, false, " "},
        {"1e-400 ", 0.0, ok, false, " "},
        {"-1e-400 ", 0.0, ok, false, " "},
        {"2e-308 ", 0.0, ok, false, " "},
        {"-0 ", -0.0, ok, false, " "},
        {"-0.000e5 ", -0.0, ok, false, " "},
        {"0e999999 ", 0.0, ok, false, " "},
        // The end of input ends the number and stops the input side.
        {"3.25", 3.25, ok, true, ""},
        {"1e", 1.0, ok, true, "e"},
        // 28 characters at most; a text that still holds 28 fails but stores.
        {"1234567890123456789012345678", 1234567890123456789012345678.0, failed_stored, true, ""},
        {"12345678901234567890123456789", 1234567890123456789012345678.0, failed_stored, true, "9"},
        {std::string(26, '0') + "2.5", 2.0, failed_stored, true, "5"},
        {"123456789012345678901234567e 1", 123456789012345678901234567.0, ok, false, "e 1"},
        // No mantissa digit: +0 when the text is not empty.
        {"- 1", 0.0, failed_stored, true, " 1"},
        {". ", 0.0, failed_stored, true, " "},
        {"e5 ", 0.0, failed_stored, true, " "},
        {"-e5 ", 0.0, failed_stored, true, " "},
        {"+e ", 0.0, failed_stored, true, "e "},
        // Nothing that can start a number: the variable is left alone.
        {"abc", untouched_real, failed_unchanged, true, "abc"},
        {"e\n", untouched_real, failed_unchanged, true, "e\n"},
        {"E+", 0.0, failed_stored, true, "+"},
        {"", untouched_real, failed_unchanged, true, ""},
        {"  \r\n ", untouched_real, failed_unchanged, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        StringSource in(c.input);
        double value = untouched_real;
        ScanOutcome outcome = scan_real(in, value);
        // A comparison with == would take -0.0 and 0.0 for equal. The value is streamed as well
        // because the bits alone say little in a failure message.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value)) << value;
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.stop_input, c.stops);
        EXPECT_EQ(in.rest(), c.unread);
    }
}

// The two ties round in opposite directions: 2^53 + 1 goes down to 2^53 and 2^53 + 3 goes up to
// 2^53 + 4, so neither plain truncation nor rounding halves up passes both.
TEST(RealFromText, RoundsCorrectlyAndNeverGivesASubnormal)
{
    // The smallest non-zero magnitude expected here. Anything that rounds below it becomes +0,
    // even from a negative text.
    const double min_normal = std::numeric_limits<double>::min();
    const double max = std::numeric_limits<double>::max();
    // The exponent alone must not decide the range: 22250738585072014e-324 has 17 digits, so its
    // first digit stands at 10^(16 - 324) = 10^-308 and the value is still min_normal.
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

// In "-00.0050e2x" the leading zeros are dropped and the trailing one is kept, giving "50". The 5
// stands at 10^-3, and the exponent 2 moves it to 10^-1.
TEST(ParseDecimal, ReadsTheNumberPartOnce)
{
    const struct {
        std::string text;
        // Characters that belong to the number. A mark without exponent digits is not counted, so
        // "3e+x" ends at 1, and "-e5" ends at 0 because no digit follows the sign.
        std::size_t end;
        bool negative;
        // Empty for a zero as well as for no number at all; "-0.000" and "-e5" differ only in end.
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
    // Puts the first kept digit at 10^-4 and fills the capacity exactly, so whatever is appended
    // lies beyond it.
    const std::string many = "0.000" + std::string(significant_digit_capacity, '7');
    DecimalNumber number = parse_decimal(many + "000");
    EXPECT_EQ(number.digit_count, significant_digit_capacity);
    EXPECT_FALSE(number.more_digits); // only zeros beyond
    EXPECT_EQ(number.first_digit_power, -4);
    number = parse_decimal(many + "0001e3");
    EXPECT_EQ(number.digit_count, significant_digit_capacity);
    // The three zeros before the 1 must not hide it: a non-zero digit anywhere beyond the kept
    // ones sets the mark.
    EXPECT_TRUE(number.more_digits);
    EXPECT_EQ(number.first_digit_power, -1);
    // Digits that are not kept still belong to the number, so all six characters of "0001e3"
    // count.
    EXPECT_EQ(number.end, many.size() + 6);
}

// 2^-1022 - 2^-1076, halfway between 2^-1022 and the 53-bit value below it,
// in all its digits: (2^54 - 1) * 5^1076 / 10^1076, first digit at 10^-308.
std::string min_normal_halfway_digits()
{
    std::string digits = std::to_string((std::uint64_t{1} << 54) - 1);
    // Least significant digit first, so that carries run forwards and a new leading digit can
    // simply be appended.
    std::reverse(digits.begin(), digits.end());
    for (int i = 0; i < 1076; ++i) {
        int carry = 0;
        for (char& digit : digits) {
            int product = (digit - '0') * 5 + carry;
            digit = static_cast<char>('0' + product % 10);
            carry = product / 10;
        }
        // The carry is at most 4, since 9 * 5 + 4 = 49, so one digit is enough.
        if (carry != 0) digits += static_cast<char>('0' + carry);
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

TEST(RealFromText, TextsOfAnyLengthRoundExactly)
{
    const double min_normal = std::numeric_limits<double>::min();
    const std::string halfway = min_normal_halfway_digits();
    // The rows below rely on this length: 769 digits over 10^1076 put the first one at 10^(768 -
    // 1076) = 10^-308, the exponent that near_min_normal writes.
    ASSERT_EQ(halfway.size(), 769u);
    // The point goes behind the first digit, so cutting or appending digits at the end changes the
    // value slightly but not its scale.
    auto near_min_normal = [](const std::string& digits) {
        return digits.substr(0, 1) + "." + digits.substr(1) + "e-308";
    };
    std::string below_halfway = halfway;
    // An odd number times a power of five ends in 5, so this lowers only the last of the 769
    // digits. That must turn the result from min_normal into +0.
    below_halfway.back() = '4';
    // Exactly 1 + 2^-53, midway between 1 and the next double, 1 + 2^-52.
    const std::string half_past_one = "1.00000000000000011102230246251565404236316680908203125";

    // The rows cut after 60 digits close in on the halfway point from both sides at the 61st: a 7
    // lands above it, while a 5 stays below however many nines follow.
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
        // Some texts run past 2000 characters, so the trace shows just the start.
        SCOPED_TRACE(c.text.substr(0, 70));
        double value = real_from_text(c.text);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value)) << value;
    }
}

} // namespace
} // namespace console
