// SPDX-License-Identifier: MIT
// The real-number pass and the decimal conversion: the parts a text is read
// into, and the value a read stores, rounded correctly for every text a
// read takes, by every way a scanner takes it.
#include "console/read/decimal.h"
#include "console/read/nearest_double.h"
#include "console/read/real_text.h"
#include "console/read/scan.h"
#include "double_rounding_texts.h"
#include "exact_reference.h"
#include "string_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace console {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// What a read of `text`, at the start of the input, stores and takes.
struct Read {
    double value;
    std::string taken;
};

// The read by each way a scanner takes a text: a character at a time, and
// from the characters held ready with `room` spaces after the text (a byte
// at a time where fewer than sixteen are left) and with more room than any
// text needs (many digits at once). Every way must store and take the same.
Read read_real(const std::string& text, std::size_t room = 1)
{
    auto read = [&](auto in, const std::string& input) {
        double value = std::numeric_limits<double>::quiet_NaN();
        scan_real(in, value);
        return Read{value, input.substr(0, input.size() - in.rest().size())};
    };
    const Read by_character = read(CharacterSource(text), text);
    for (const std::string& input : {text + std::string(room, ' '), text + std::string(48, ' ')}) {
        const Read held = read(StringSource(input), input);
        EXPECT_TRUE(same_bits(held.value, by_character.value))
            << held.value << " held, room " << input.size() - text.size();
        EXPECT_EQ(held.taken, by_character.taken);
    }
    return by_character;
}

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
        {"2225073858507201259574e-329", min_normal},
        // Below 2^-1022 and below the 53-bit rounding point: +0, although the
        // nearest double would be 2^-1022.
        {"2225073858507201259573e-329", 0.0},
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
        double value = read_real(c.text).value;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value)) << value;
    }
}

// A string as the pass's cursor, bounded as a read is.
class TextAt {
public:
    explicit TextAt(std::string_view text) : text_(text.substr(0, real_text_limit)) {}
    int peek() const { return position_ < text_.size() ? static_cast<unsigned char>(text_[position_]) : end_of_input; }
    void take() { ++position_; }
    std::size_t position() const { return position_; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

TEST(RealText, FillsThePartsAsItTakesTheText)
{
    const struct {
        std::string text;
        std::size_t taken; // before a mark's last character is given back
        bool give_back;
        bool mantissa_digit;
        bool negative;
        std::uint64_t significand;
        std::uint32_t extra;
        int extra_digits;
        int exponent;
    } cases[] = {
        // text           taken  back   digit  neg    significand             extra   e.d.  exponent
        {"120", 3, false, true, false, 120, 0, 0, 0},
        {"-00.0050e2x", 10, false, true, true, 50, 0, 0, -2},
        {"+.5", 3, false, true, false, 5, 0, 0, -1},
        {"5.", 2, false, true, false, 5, 0, 0, 0},
        {"1.2.3", 3, false, true, false, 12, 0, 0, -1},
        {"1e-07", 5, false, true, false, 1, 0, 0, -7},
        {"3e", 2, true, true, false, 3, 0, 0, 0},
        {"3e+x", 3, true, true, false, 3, 0, 0, 0},
        {"1e+-5", 5, false, true, false, 1, 0, 0, 0}, // two signs: no exponent
        {"-0.000", 6, false, true, true, 0, 0, 0, -3},
        {"-e5", 3, false, false, false, 0, 0, 0, 0},
        {".", 1, false, false, false, 0, 0, 0, 0},
        {"", 0, false, false, false, 0, 0, 0, 0},
        // Every digit a read takes is kept: 19 in the significand, the rest beyond.
        {"0001234567890123456789012345", 28, false, true, false, 1234567890123456789, 12345, 6, 0},
        {"-98765432109876543210.987654", 28, false, true, true, 9876543210987654321u, 987654, 7, -6},
        {"1234567890123456789012345678", 28, false, true, false, 1234567890123456789, 12345678, 9, 0},
        // Exponents saturate, keeping their side.
        {"1e99999999999999999999999", 25, false, true, false, 1, 0, 0, 99'999},
        {"1.5e-9999999", 12, false, true, false, 15, 0, 0, -100'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextAt at(c.text);
        RealText text = take_real_text(at);
        EXPECT_EQ(at.position(), c.taken);
        EXPECT_EQ(text.give_back, c.give_back);
        EXPECT_EQ(text.mantissa_digit, c.mantissa_digit);
        if (!c.mantissa_digit) continue; // the parts mean nothing: the value is +0
        EXPECT_EQ(text.parts.negative, c.negative);
        EXPECT_EQ(text.parts.significand, c.significand);
        EXPECT_EQ(text.parts.extra, c.extra);
        EXPECT_EQ(text.parts.extra_digits, c.extra_digits);
        EXPECT_EQ(text.parts.exponent, c.exponent);
    }
}

// The slack a source lets the held form look at behind its characters may
// hold anything, digits and points too: a text that reaches the end of the
// characters is never taken there, and one that ends before it is taken as
// without slack.
TEST(HeldReal, LooksIntoTheSlackButTakesNothingFromIt)
{
    for (std::string text : {"1", "-12.5", "123456789012345", "0.000123", "1.5e3", "9.9e-9", ".5", "77."}) {
        for (const char* slack : {"7777777777777777777777777777777777777777",
                                  "5.555555555555555.55555555555555555e5555",
                                  ".5555555555555555555555555555555555555",
                                  "e+55555555555555555555555555555555555555",
                                  "-5e5",
                                  "E5"}) {
            SCOPED_TRACE(text + " before " + slack);
            std::string held = text + slack;
            auto bytes = [&](std::size_t count) {
                return std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(held.data()), count);
            };
            const std::size_t slack_size = held.size() - text.size();
            EXPECT_FALSE(held_real(bytes(text.size()), slack_size).has_value());
            held = text + " " + slack;
            auto taken = held_real(bytes(text.size() + 1), slack_size);
            ASSERT_TRUE(taken.has_value());
            EXPECT_EQ(taken->length, text.size());
            EXPECT_TRUE(same_bits(taken->value, reference::real_from_text(text)));
        }
    }
}

// Values halfway between two doubles that a read can take whole: 2^53 + 1
// and its halves, (2^53 + 1) * 2^-k lying halfway between 2^(53-k) and the
// double above it, with up to 27 digits; each also a step below and above
// in the last digit. Only the exact form decides these.
TEST(RealFromText, HalfwayPointsAndTheirNeighboursRoundExactly)
{
    std::string digits = "9007199254740993"; // 2^53 + 1
    int point = 16;                          // digits before the point
    for (int k = 0; k <= 11; ++k) {
        // value = (2^53 + 1) / 2^k, exactly; ties go to the even 2^(53-k).
        std::string halfway = digits.substr(0, point) + "." + digits.substr(point);
        const double even = std::ldexp(1.0, 53 - k);
        const double odd = even + std::ldexp(1.0, 1 - k);
        std::string below = digits;
        for (std::size_t i = below.size(); i-- > 0;) {
            if (below[i] != '0') {
                --below[i];
                break;
            }
            below[i] = '9';
        }
        const struct {
            std::string text;
            double value;
        } cases[] = {
            {halfway, even},
            {below.substr(0, point) + "." + below.substr(point) + "9", even},
            {halfway + "1", odd},
        };
        for (const auto& c : cases) {
            if (c.text.size() >= real_text_limit) continue;
            SCOPED_TRACE(c.text);
            EXPECT_TRUE(same_bits(read_real(c.text).value, c.value)) << read_real(c.text).value;
            EXPECT_TRUE(same_bits(reference::real_from_text(c.text), c.value));
        }
        // Halve: the digits times 5, one more after the point.
        int carry = 0;
        std::string next(digits.size() + 1, '0');
        for (std::size_t i = digits.size(); i-- > 0;) {
            int product = (digits[i] - '0') * 5 + carry;
            next[i + 1] = static_cast<char>('0' + product % 10);
            carry = product / 10;
        }
        next[0] = static_cast<char>('0' + carry);
        if (next[0] == '0') {
            next.erase(0, 1);
            --point;
        }
        digits = next;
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
    // Held ready with every room from one byte to twenty behind the text,
    // so that the pass's digit runs meet the end of the characters at
    // every place.
    std::size_t room = 0;
    for (const std::string& text : conversion_texts()) {
        if (text.empty()) continue; // the read would go on to what follows
        SCOPED_TRACE(text);
        room = room % 20 + 1;
        Read read = read_real(text, room);
        if (read.taken.empty()) continue;
        ASSERT_TRUE(same_bits(read.value, reference::real_from_text(read.taken))) << read.value;
    }
}

// Texts a conversion that rounds twice on the way gets wrong (as one done in
// 80-bit registers does), each with the bits it reads as: by every path,
// and the reference agrees.
TEST(RealFromText, RoundsOnceWhereRoundingTwiceGivesAnotherDouble)
{
    for (const auto& [text, bits] : double_rounding::texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read_real(text).value), bits);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(reference::real_from_text(text)), bits);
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
            EXPECT_EQ(std::bit_cast<std::uint64_t>(read_real(text).value), std::bit_cast<std::uint64_t>(expected));
            if (auto fast = nearest_double_fast(nearby, c.power, false)) {
                EXPECT_EQ(std::bit_cast<std::uint64_t>(*fast), std::bit_cast<std::uint64_t>(expected));
            }
        }
    }
    // Values the table's bits hold exactly are told, ties to the even
    // significand.
    for (const auto& [significand, power, expected] : {std::tuple{9007199254740993u, 0, 9007199254740992.0},
                                                       {9007199254740995u, 0, 9007199254740996.0},
                                                       {18014398509481989u, 0, 18014398509481988.0},
                                                       {8u, 23, 8e23},
                                                       {9007199254740993u, 10, 9007199254740993e10}}) {
        const std::optional<double> fast = nearest_double_fast(significand, power, false);
        ASSERT_TRUE(fast.has_value()) << significand << "e" << power;
        EXPECT_EQ(*fast, expected) << significand << "e" << power;
    }
    EXPECT_FALSE(nearest_double_fast(1, -343, false).has_value());
    EXPECT_FALSE(nearest_double_fast(1, 310, false).has_value());
}

} // namespace
} // namespace console
