// SPDX-License-Identifier: MIT
// The taking rules of both scanners over a plain string: what each read
// takes, stores and leaves unread.
#include "console/read/scan.h"
#include "string_source.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace console {
namespace {

constexpr auto ok = ReadStatus::ok;
constexpr auto failed_stored = ReadStatus::failed_stored;
constexpr auto failed_unchanged = ReadStatus::failed_unchanged;

constexpr std::int32_t untouched = 777; // what a variable holds before the read
constexpr std::int32_t int_max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int_min = std::numeric_limits<std::int32_t>::min();

// A case through each way a scanner takes a text: the text held ready whole
// (its common forms in one pass), a character at a time, and, where the text
// does not end the input, with more behind it than any number needs (the
// held forms that take many digits at once).
template <typename Case, typename Scan> void check_every_way(const Case& c, Scan scan)
{
    auto check = [&](auto in, const std::string& unread) {
        decltype(c.value) value = untouched;
        ScanOutcome outcome = scan(in, value);
        if constexpr (std::is_same_v<decltype(value), double>) {
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value)) << value;
        } else {
            EXPECT_EQ(value, c.value);
        }
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.stop_input, c.stops);
        EXPECT_EQ(in.rest(), unread);
    };
    {
        SCOPED_TRACE("held ready");
        check(StringSource(c.input), c.unread);
    }
    {
        SCOPED_TRACE("a character at a time");
        check(CharacterSource(c.input), c.unread);
    }
    if (!c.stops) {
        SCOPED_TRACE("with more behind it");
        const std::string more(64, ' ');
        std::string input = c.input + more;
        check(StringSource(input), c.unread + more);
    }
}

struct IntegerCase {
    std::string input;
    std::int32_t value;
    ReadStatus status;
    bool stops;
    std::string unread;
};

TEST(ScanInteger, TakesTheLongestTextTheRulesAllow)
{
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
        {"-9999999999999\n", int_min, ok, false, "\n"},
        {"-0 ", 0, ok, false, " "},
        {"0\r\n", 0, ok, false, "\r\n"},
        {"77\r\n", 77, ok, false, "\r\n"},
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
        SCOPED_TRACE(testing::PrintToString(c.input));
        check_every_way(c, [](auto& in, std::int32_t& value) { return scan_integer(in, value); });
    }
}

TEST(ScanInteger, ReadsOnWhereTheLastNumberEnded)
{
    StringSource in("08 -0x1a\n");
    std::int32_t value = 0;
    EXPECT_EQ(scan_integer(in, value).status, ok);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(scan_integer(in, value).status, ok);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(scan_integer(in, value).status, ok);
    EXPECT_EQ(value, -26);
}

struct RealCase {
    std::string input;
    double value;
    ReadStatus status;
    bool stops;
    std::string unread;
};

constexpr double untouched_real = 777.0;
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(ScanReal, TakesTheLongestTextTheRulesAllow)
{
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
        {"-12\r\n", -12.0, ok, false, "\r\n"},
        {"1234567890123456.5 ", 1234567890123456.5, ok, false, " "},
        {"0.12345678901234567 ", 0.12345678901234567, ok, false, " "},
        {"12345678901234567890123 ", 12345678901234567890123.0, ok, false, " "},
        {"1.5E-00000003x", 0.0015, ok, false, "x"},
        {"6.02214076e23 ", 6.02214076e23, ok, false, " "},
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
        {"E+", 0.0, failed_stored, true, "+"}, // the sign goes back, the mark stays taken
        // Nothing that can start a number: the variable is left alone.
        {"abc", untouched_real, failed_unchanged, true, "abc"},
        {"e\n", untouched_real, failed_unchanged, true, "e\n"},
        {"", untouched_real, failed_unchanged, true, ""},
        {"  \r\n ", untouched_real, failed_unchanged, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        check_every_way(c, [](auto& in, double& value) { return scan_real(in, value); });
    }
}

} // namespace
} // namespace console
