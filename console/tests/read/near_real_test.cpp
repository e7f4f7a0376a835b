// SPDX-License-Identifier: MIT
// The real-number read of one pass, every form of it, against a reading of
// the same bytes a character at a time and the exact conversion of the
// tests: what it takes, the bits it gives, and that it takes exactly the
// texts of its shape.
#include "console/read/near_real.h"

#include "exact_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace console {
namespace {

constexpr std::size_t room = 48; // what the tests hold: the reach and more

bool is_space(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }
bool is_decimal(unsigned char c) { return c >= '0' && c <= '9'; }

// What a plain reading of `bytes` gives, a character at a time, and whether
// the one-pass form is to take it: at most three whitespace bytes, a sign,
// 1 to 16 digits (17 with a 0 before the point) with at most one point and
// no second point after them, an
// optional mark, sign and 1 to 7 digits, under 28 characters, an end among
// the `held` bytes.
struct Expected {
    bool taken;
    std::size_t length;
    std::string text;
};

Expected read_plainly(const unsigned char* bytes, std::size_t size, std::size_t held)
{
    // Beyond the bytes, none that a text has.
    auto at = [&](std::size_t i) { return i < size ? bytes[i] : static_cast<unsigned char>(0xFF); };
    std::size_t i = 0;
    while (is_space(at(i))) ++i;
    const std::size_t skipped = i;
    if (at(i) == '-' || at(i) == '+') ++i;
    // A 0 before the point weighs nothing: sixteen digits may follow it.
    const bool zero_first = at(i) == '0' && at(i + 1) == '.';
    std::size_t digits = 0;
    for (; is_decimal(at(i)); ++i) ++digits;
    if (at(i) == '.') {
        for (++i; is_decimal(at(i)); ++i) ++digits;
    }
    bool shaped = skipped <= 3 && digits >= 1 && digits <= (zero_first ? 17u : 16u) && at(i) != '.';
    if (at(i) == 'e' || at(i) == 'E') {
        ++i;
        if (at(i) == '-' || at(i) == '+') ++i;
        std::size_t exponent_digits = 0;
        for (; is_decimal(at(i)); ++i) ++exponent_digits;
        shaped = shaped && exponent_digits >= 1 && exponent_digits <= 7;
    }
    if (!shaped || i - skipped >= 28 || i >= held) return {false, 0, ""};
    return {true, i, std::string(reinterpret_cast<const char*>(bytes) + skipped, i - skipped)};
}

// Every form this build has.
template <typename Check> void for_each_form(Check check)
{
    {
        SCOPED_TRACE("words");
        check(near_real_words);
    }
#if defined(__SSE2__)
    {
        SCOPED_TRACE("SSE2");
        check(near_real_sse2);
    }
#endif
}

void expect_as_read_plainly(const unsigned char* bytes, std::size_t size, std::size_t held, const std::string& shown)
{
    const Expected expected = read_plainly(bytes, size, held);
    const double value = expected.taken ? reference::real_from_text(expected.text) : 0.0;
    // A text of the shape once every byte is held, that the characters held
    // end inside, its first character among them: it runs on.
    const Expected whole = read_plainly(bytes, size, size);
    const std::size_t whitespace = whole.length - whole.text.size();
    const bool runs_on = whole.taken && whitespace < held && held <= whole.length;
    for_each_form([&](auto form) {
        NearReal near = form(bytes, held);
        ASSERT_EQ(near.runs_on, runs_on) << shown << " held " << held;
        if (runs_on) {
            EXPECT_EQ(near.whitespace, whitespace) << shown << " held " << held;
        }
        ASSERT_EQ(near.length != 0, expected.taken) << shown << " held " << held;
        if (!expected.taken) return;
        EXPECT_EQ(near.length, expected.length) << shown;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(near.value), std::bit_cast<std::uint64_t>(value))
            << shown << ": " << near.value;
    });
}

void expect_as_read_plainly(const std::string& text, std::size_t held, char after = '\xFF')
{
    std::string bytes = text;
    bytes.resize(room, after);
    expect_as_read_plainly(
        reinterpret_cast<const unsigned char*>(bytes.data()), room, held, testing::PrintToString(text));
}

// Every form looks at no more than the reach, whatever it finds there: a
// buffer of exactly that many bytes of its own, so that a sanitizer build
// sees any look beyond it.
TEST(NearReal, LooksNoFurtherThanItsReach)
{
    for (std::string text : {"   -1234567890123456e-1234567",
                             "\t\r\n-.1234567890123456e+7",
                             "   1234567.890123456E5",
                             "   +12345678901234567890123456789012",
                             "   .................................",
                             "   1e",
                             "   -5"}) {
        SCOPED_TRACE(testing::PrintToString(text));
        text.resize(near_real_reach, '7');
        const std::unique_ptr<unsigned char[]> bytes(new unsigned char[near_real_reach]);
        std::copy(text.begin(), text.end(), bytes.get());
        for_each_form([&](auto form) { EXPECT_EQ(form(bytes.get(), near_real_reach).length, 0u); });
        // Ended before the reach: taken, with the same look.
        for (std::size_t end = 4; end < near_real_reach; ++end) {
            std::copy(text.begin(), text.end(), bytes.get());
            bytes[end] = ' ';
            expect_as_read_plainly(bytes.get(), near_real_reach, near_real_reach, text.substr(0, end));
        }
    }
}

TEST(NearReal, TakesTheTextsOfItsShapeAlone)
{
    const struct {
        std::string text;
        std::size_t length; // 0: not taken
    } cases[] = {
        // text                                length
        {"1 ", 1},
        {" -2.5\n", 5},
        {"\r\n+.5 ", 5},
        {"5. ", 2},
        {"-0 ", 2}, // a negative zero
        {"0.000 ", 5},
        {"    1 ", 0}, // four whitespace bytes
        {"\t\t\t1 ", 4},
        {"1234567890123456 ", 16}, // sixteen digits, either side of the point
        {"12345678901234567 ", 0},
        {"1234567890.123456 ", 17},
        {"123456789.01234567 ", 0},
        {".1234567890123456 ", 17},
        {"-.1234567890123456 ", 18},
        {"1234567890123456. ", 17},
        {"0.1234567890123456 ", 18}, // a 0 in front weighs nothing
        {"-0.1234567890123456e-5 ", 22},
        {"-0.1234567890123456e+123456 ", 27},
        {"-0.1234567890123456e+1234567 ", 0}, // the 28-character limit
        {"0.12345678901234567 ", 0},
        {"00.123456789012345 ", 0},
        {"1.1234567890123456 ", 0},
        {"0.1.234567890123456 ", 0},
        {"9007199254740993 ", 16}, // beyond 2^53: the exact conversion
        {"1e5 ", 3},
        {"1E5 ", 3},
        {"1e-5 ", 4},
        {"1e+5 ", 4},
        {"1.5e-0000005 ", 12},
        {"1e1234567 ", 9},  // seven exponent digits, saturated
        {"1e12345678 ", 0}, // eight
        {"-1234567890123456e-1234567 ", 26},
        {"-1234567890123456e+1234567 ", 26},
        {"-.1234567890123456e+123456 ", 26},
        {"-.1234567890123456e+1234567 ", 27}, // the longest text of the shape
        {"1e ", 0},                           // no exponent digit: the mark goes back
        {"1e+ ", 0},
        {"1e- ", 0},
        {"1e+-5 ", 0}, // two signs
        {"1e--5 ", 0},
        {"1ee5 ", 0},
        {"1.e5 ", 4},
        {".e5 ", 0},
        {"-.5e-1 ", 6},
        {". ", 0},
        {"- ", 0},
        {"-. ", 0},
        {"e5 ", 0},
        {"--5 ", 0},
        {"+-5 ", 0},
        {"- 5 ", 0},
        {"1.2.3 ", 0}, // a second point
        {"1..5 ", 0},
        {"12abc", 2},
        {"7/", 1},
        {"7:", 1},
        {"7-", 1},
        {"7e5.5", 3},
        {"1\xb0", 1}, // '0' with the top bit
        {"5\xae", 1}, // '.' with the top bit
        {"5\xe5", 1}, // 'e' with the top bit
        {std::string("8\0", 2), 1},
        {"\x0b\x0c-9 ", 4},
        {"\x08 9", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        std::string bytes = c.text;
        bytes.resize(room, '\xFF');
        for_each_form([&](auto form) {
            EXPECT_EQ(form(reinterpret_cast<const unsigned char*>(bytes.data()), c.text.size()).length, c.length);
        });
        expect_as_read_plainly(c.text, c.text.size());
    }
}

TEST(NearReal, TakesOnlyATextThatEndsAmongTheCharactersHeld)
{
    // The bytes after those held may hold anything: digits, points and
    // marks that would go on with the number, or a byte that would end it.
    // Texts end at every place around the ends of the forms' 16-byte loads.
    for (std::string text : {"1",
                             " -2.5",
                             "\r\n98765.4321",
                             "123456789012345.6",
                             "  -.1234567890123456",
                             "7e5",
                             "-1.5E-3",
                             "1234567890123456e+1234567",
                             "\t1.25e+17"}) {
        for (char after : {'7', '.', 'e', ' ', '\xFF'}) {
            for (std::size_t held = 0; held <= text.size() + 1; ++held) {
                SCOPED_TRACE(testing::PrintToString(text) + " held " + std::to_string(held) + " then " +
                             testing::PrintToString(after));
                expect_as_read_plainly(text, held, after);
            }
        }
    }
    for (std::size_t length = 1; length <= 27; ++length) {
        for (std::size_t point = 0; point <= length; ++point) {
            std::string text(length, '3');
            if (point < length) text[point] = '.';
            text[0] = point == 0 ? '.' : '-';
            for (std::size_t spaces = 0; spaces <= 4; ++spaces) {
                const std::string bytes = std::string(spaces, ' ') + text;
                expect_as_read_plainly(bytes, bytes.size(), ' ');
                expect_as_read_plainly(bytes, bytes.size() + 1, ' ');
            }
        }
    }
}

TEST(NearReal, AgreesWithAPlainReading)
{
    // Whitespace, signs, digits, points, marks and the bytes around them in
    // value.
    const unsigned char others[] = {' ', '\t', '\n', '\r', '\v', '\f', 8,   14,   31,   33,   '+',  '-',  '/',  ':',
                                    'x', 'E',  '.',  'e',  'd',  0,    'f', 0x80, 0xA0, 0xAE, 0xB0, 0xB9, 0xE5, 0xFF};
    std::mt19937 random(28);
    auto digits = [&](unsigned char* bytes, std::size_t& k, std::size_t count) {
        for (std::size_t d = 0; d < count && k < room; ++d)
            bytes[k++] = static_cast<unsigned char>('0' + random() % 10);
    };
    for (int i = 0; i < 300000; ++i) {
        unsigned char bytes[room];
        std::size_t k = 0;
        const std::size_t spaces = random() % 5;
        for (; k < spaces; ++k) bytes[k] = others[random() % 6];
        if (random() % 3 == 0) bytes[k++] = random() % 2 == 0 ? '-' : '+';
        digits(bytes, k, random() % 18);
        if (random() % 4 != 0) bytes[k++] = '.';
        digits(bytes, k, random() % 18);
        if (random() % 3 == 0) {
            bytes[k++] = random() % 2 == 0 ? 'e' : 'E';
            for (std::size_t signs = random() % 4; signs > 1; --signs) bytes[k++] = random() % 2 == 0 ? '-' : '+';
            digits(bytes, k, random() % 9);
        }
        for (; k < room; ++k) bytes[k] = others[random() % std::size(others)];
        const std::size_t held = random() % 2 == 0 ? room : random() % 32;
        expect_as_read_plainly(bytes, room, held, testing::PrintToString(std::string(bytes, bytes + 30)));
        if (HasFatalFailure()) return;
    }
}

} // namespace
} // namespace console
