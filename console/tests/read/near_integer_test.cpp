// SPDX-License-Identifier: MIT
// The whole-number read of one pass, every form of it, against a reading
// of the same bytes a character at a time: what it takes, and that it
// takes exactly the texts it is meant to.
#include "console/read/near_integer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace console {
namespace {

constexpr std::size_t room = 32; // what the tests hold: the reach and more

// What a plain decimal reading of `bytes` gives, a character at a time:
// the whitespace, a sign, the digits; and whether the one-pass form is to
// take it (a few whitespace bytes, a first digit from 1 to 9 or a lone 0
// before no x, under 15 characters, an end among the `held` bytes), or,
// where it is not, to report that the sign and digits run on to the end
// of the bytes held, under 15 of them, and the whitespace in front.
struct Expected {
    bool taken;
    std::size_t length;
    std::int32_t value;
    bool runs_on = false;
    std::size_t whitespace = 0;
};

Expected read_plainly(const unsigned char* bytes, std::size_t held)
{
    std::size_t i = 0;
    while (bytes[i] == ' ' || (bytes[i] >= 9 && bytes[i] <= 13)) ++i;
    const std::size_t skipped = i;
    const bool negative = bytes[i] == '-';
    if (bytes[i] == '-' || bytes[i] == '+') ++i;
    const std::size_t first_digit = i;
    long long magnitude = 0;
    // At most 17 digits, well within the 64 bits; the texts taken have fewer.
    while (bytes[i] >= '0' && bytes[i] <= '9' && i - skipped < 18) magnitude = magnitude * 10 + (bytes[i++] - '0');
    const std::size_t length = i - skipped;
    const bool lone_zero = i == first_digit + 1 && bytes[first_digit] == '0' && bytes[i] != 'x' && bytes[i] != 'X';
    const bool taken = skipped < 8 && ((bytes[first_digit] >= '1' && bytes[first_digit] <= '9') || lone_zero) &&
        length < 15 && i < held;
    if (!taken) {
        // A 0 first makes the text octal, and an 8 or a 9 ends it there.
        bool octal_ends = false;
        if (bytes[first_digit] == '0')
            for (std::size_t k = first_digit; k < i && k < held; ++k) octal_ends |= bytes[k] == '8' || bytes[k] == '9';
        const bool runs_on = skipped < 8 && skipped < held && i >= held && held - skipped < 15 && !octal_ends;
        return {false, 0, 0, runs_on, runs_on ? skipped : 0};
    }
    long long value = negative ? -magnitude : magnitude;
    if (value > 2147483647) value = 2147483647;
    if (value < -2147483647 - 1) value = -2147483647 - 1;
    return {true, i, static_cast<std::int32_t>(value)};
}

// Every form this build has.
template <typename Check> void for_each_form(Check check)
{
    {
        SCOPED_TRACE("words");
        check(near_integer_words);
    }
#if defined(__SSE2__)
    {
        SCOPED_TRACE("SSE2");
        check(near_integer_sse2);
    }
#endif
}

void expect_as_read_plainly(const std::string& text, std::size_t held)
{
    std::string bytes = text;
    bytes.resize(room, '\xFF');
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    Expected expected = read_plainly(data, held);
    for_each_form([&](auto form) {
        NearInteger near = form(data, held);
        ASSERT_EQ(near.length != 0, expected.taken) << testing::PrintToString(text) << " held " << held;
        if (!expected.taken) {
            ASSERT_EQ(near.runs_on, expected.runs_on) << testing::PrintToString(text) << " held " << held;
            if (near.runs_on) {
                EXPECT_EQ(near.whitespace, expected.whitespace) << testing::PrintToString(text);
            }
            return;
        }
        EXPECT_EQ(near.length, expected.length) << testing::PrintToString(text);
        EXPECT_EQ(near.value, expected.value) << testing::PrintToString(text);
    });
}

// Every form looks at no more than the reach, whatever it finds there: a
// buffer of exactly that many bytes of its own, so that a sanitizer build
// sees any look beyond it.
TEST(NearInteger, LooksNoFurtherThanItsReach)
{
    for (std::string text : {"\t\t\t\t\t\t\t+1",
                             "       -123456789012345",
                             "\n\n\n\n\n\n\n9999999999999999",
                             "+1234567890123456789012",
                             "        7"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        text.resize(near_integer_reach, ' ');
        const std::unique_ptr<unsigned char[]> bytes(new unsigned char[near_integer_reach]);
        std::copy(text.begin(), text.end(), bytes.get());
        for_each_form([&](auto form) {
            Expected expected = read_plainly(bytes.get(), near_integer_reach);
            NearInteger near = form(bytes.get(), near_integer_reach);
            EXPECT_EQ(near.length, expected.length);
            EXPECT_EQ(near.value, expected.value);
        });
    }
}

TEST(NearInteger, TakesThePlainDecimalTextsAlone)
{
    const struct {
        std::string text;
        std::size_t length; // 0: not taken
        std::int32_t value;
    } cases[] = {
        // text                          length  value
        {"42 ", 2, 42},
        {" 7\n", 2, 7},
        {"\r\n-5 ", 4, -5},
        {"+9,", 2, 9},
        {"\t\v\f\r\n  1 ", 8, 1}, // seven whitespace bytes
        {"        1 ", 0, 0},     // eight
        {"2147483647 ", 10, 2147483647},
        {"2147483648 ", 10, 2147483647},
        {"-2147483648 ", 11, -2147483647 - 1},
        {"-2147483649 ", 11, -2147483647 - 1},
        {"99999999999999 ", 14, 2147483647}, // 14 characters
        {"-9999999999999 ", 14, -2147483647 - 1},
        {"123456789012345 ", 0, 0}, // the 15-character limit
        {"-12345678901234 ", 0, 0},
        {"1234567890123456", 0, 0}, // digits to the last byte looked at
        {"12345678 ", 8, 12345678}, // a word of digits, then none
        {"123456789 ", 9, 123456789},
        {"0 ", 1, 0}, // a lone 0, whatever its base
        {"-0 ", 2, 0},
        {"+0\n", 2, 0},
        {"0.5", 1, 0},
        {"010 ", 0, 0}, // octal and hexadecimal: elsewhere
        {"08 ", 0, 0},
        {"0x1F ", 0, 0},
        {"0X1F ", 0, 0},
        {"0x ", 0, 0},
        {"-0x1 ", 0, 0},
        {"00 ", 0, 0},
        {"- 5", 0, 0},
        {"+", 0, 0},
        {"--5 ", 0, 0},
        {"+-5 ", 0, 0},
        {"x1 ", 0, 0},
        {"3.7", 1, 3},
        {"12abc", 2, 12},
        {"7/", 1, 7},
        {"7:", 1, 7},
        {"1\xb0", 1, 1}, // '0' with the top bit
        {"5\xb9", 1, 5},
        {std::string("8\0", 2), 1, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::string bytes = c.text;
        bytes.resize(room, '\xFF');
        for_each_form([&](auto form) {
            NearInteger near = form(reinterpret_cast<const unsigned char*>(bytes.data()), c.text.size());
            EXPECT_EQ(near.length, c.length);
            if (c.length != 0) {
                EXPECT_EQ(near.value, c.value);
            }
        });
        expect_as_read_plainly(c.text, c.text.size());
    }
}

TEST(NearInteger, TakesOnlyATextThatEndsAmongTheCharactersHeld)
{
    // The bytes after those held may hold anything: digits that would go
    // on with the number, or a byte that would end it.
    for (std::string text : {"123", " -45", "\r\n98765432", "1234567890123"}) {
        for (char after : {'7', ' ', '\xFF'}) {
            std::string bytes = text + std::string(room - text.size(), after);
            for (std::size_t held = 0; held <= text.size() + 1; ++held) {
                SCOPED_TRACE(testing::PrintToString(text) + " held " + std::to_string(held) + " then " +
                             testing::PrintToString(after));
                expect_as_read_plainly(bytes, held);
                for_each_form([&](auto form) {
                    NearInteger near = form(reinterpret_cast<const unsigned char*>(bytes.data()), held);
                    // Taken once the byte after the text is held, and only then.
                    if (held > text.size()) {
                        EXPECT_EQ(near.length, after == '7' ? 0 : text.size());
                    } else {
                        EXPECT_EQ(near.length, 0u);
                    }
                });
            }
        }
    }
}

TEST(NearInteger, AgreesWithAPlainReading)
{
    // Whitespace, signs, digits and the bytes around them in value.
    const unsigned char others[] = {' ', '\t', '\n', '\r', '\v', '\f', 8, 14,   31,   33,   '+',  '-',
                                    '/', ':',  'x',  'X',  '.',  'e',  0, 0x80, 0xA0, 0xB0, 0xB9, 0xFF};
    std::mt19937 random(27);
    for (int i = 0; i < 300000; ++i) {
        unsigned char bytes[room];
        std::size_t k = 0;
        const std::size_t spaces = random() % 10;
        for (; k < spaces; ++k) bytes[k] = others[random() % 6];
        if (random() % 3 == 0) bytes[k++] = random() % 2 == 0 ? '-' : '+';
        const std::size_t digits = random() % 17;
        for (std::size_t d = 0; d < digits && k < room; ++d)
            bytes[k++] =
                static_cast<unsigned char>('0' + (d == 0 && random() % 8 != 0 ? 1 + random() % 9 : random() % 10));
        for (; k < room; ++k) bytes[k] = others[random() % std::size(others)];
        const std::size_t held = random() % 2 == 0 ? room : random() % 24;
        const std::string text(reinterpret_cast<const char*>(bytes), room);
        expect_as_read_plainly(text, held);
        if (HasFatalFailure()) return;
    }
}

} // namespace
} // namespace console
