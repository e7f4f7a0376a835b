// SPDX-License-Identifier: MIT
// The integer and real texts, then each step of the real one: the leading
// digits by either path, the rounding, the layout.
#include "console/write/number_text.h"

#include "console/tests/write/exact_expansion.h"

#include <gtest/gtest.h>

#include <cfloat>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

// Each number of digits begins and ends somewhere, on either side of zero;
// the reference is the C library's "%d".
TEST(FormatInteger, WritesEveryNumberOfDigitsAsPercentDDoes)
{
    std::vector<std::int32_t> values{
        0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()};
    for (std::int64_t ten = 1; ten <= 1000000000; ten *= 10) {
        for (std::int64_t value : {ten - 1, ten, ten + 1, 2 * ten - 1, 5 * ten, 9 * ten + ten / 2}) {
            if (value > std::numeric_limits<std::int32_t>::max()) continue;
            values.push_back(static_cast<std::int32_t>(value));
            values.push_back(static_cast<std::int32_t>(-value));
        }
    }
    std::uint32_t state = 12345;
    for (int i = 0; i < 2000; ++i) {
        state = state * 1664525u + 1013904223u;
        values.push_back(static_cast<std::int32_t>(state >> (state % 31)));
    }
    for (std::int32_t value : values) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%d", static_cast<int>(value));
        EXPECT_EQ(integer_text(value), expected);
    }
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
    // Quieted in transit, not by the formatter: where doubles are computed
    // in x87 registers, a compiler may copy an argument through them, and
    // the load quiets a signalling NaN.
    if (FLT_EVAL_METHOD != 0 || !signalling_nan_survives_a_call())
        GTEST_SKIP() << "a signalling NaN passed by value arrives quieted here";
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
        bool more;
    } cases[] = {
        // magnitude         digits                 power  more
        {0.1, 100000000000000005, -1, true}, // 0.1000000000000000055511...
        {2.0 / 3.0, 666666666666666629, -1, true},
        {69899.0, 698990000000000000, 4, false},
        {1e-5, 100000000000000008, -5, true}, // 0.0000100000000000000008180305...
        {0x1p-33, 116415321826934814, -10, true},
        {9.999999999999999e-11, 999999999999999907, -11, true}, // below the one-product path
        {1e-10, 100000000000000003, -10, true},
        {0x1p-30, 931322574615478515, -10, true}, // ...5625: the 19th digit a 5
        {1.0, 100000000000000000, 0, false},
        {99999999999999984.0, 999999999999999840, 16, false}, // shifted left, not right
        {1e17, 100000000000000000, 17, false},
        {999999999999999872.0, 999999999999999872, 17, false}, // the last double below 10^18
        {0x1p60 - 256, 115292150460684672, 18, false},
        {0x1p60, 115292150460684697, 18, true}, // 1152921504606846976
        {1e18, 100000000000000000, 18, false},
        {1e100, 100000000000000001, 100, true}, // 1.00000000000000001590289110975991804683608085639452813897813e+100
        {std::numeric_limits<double>::denorm_min(), 494065645841246544, -324, true},
        {1234567890123456.75, 123456789012345675, 15, false}, // the 18th digit an exact 5
        {1125899906842623.875, 112589990684262387, 15, true}, // the 19th: ...3875
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magnitude);
        LeadingDigits exact = leading_digits_exact(c.magnitude);
        EXPECT_EQ(exact.digits, c.digits);
        EXPECT_EQ(exact.power, c.power);
        EXPECT_EQ(exact.more, c.more);
        std::optional<LeadingDigits> fast = leading_digits_fast(c.magnitude);
        ASSERT_TRUE(fast);
        EXPECT_EQ(fast->digits, c.digits);
        EXPECT_EQ(fast->power, c.power);
        EXPECT_EQ(fast->more, c.more);
        // The one-product path, where it decides (about the -10th power up
        // to the 17th).
        std::optional<LeadingDigits> near_one = leading_digits_near_one(c.magnitude);
        if (!near_one) continue;
        EXPECT_EQ(near_one->digits, c.digits);
        EXPECT_EQ(near_one->power, c.power);
        EXPECT_EQ(near_one->more, c.more);
    }
}

// The first 18 digits, and whether a digit that is not zero follows, as the
// exact expansion has them.
LeadingDigits expected_leading_digits(std::uint64_t bits)
{
    std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFF;
    int biased = static_cast<int>(bits >> 52 & 0x7FF);
    reference::Expansion exact = biased == 0
        ? reference::exact_expansion(0, fraction, -1074)
        : reference::exact_expansion(0, fraction | 0x0010000000000000, biased - 1075);
    std::string first = (exact.digits + std::string(leading_digit_count, '0')).substr(0, leading_digit_count);
    return {std::stoull(first), exact.power, exact.digits.size() > static_cast<std::size_t>(leading_digit_count)};
}

// Every path against the exact expansion; returns whether the fast one
// decided.
bool check_leading_digits(std::uint64_t bits)
{
    double magnitude;
    std::memcpy(&magnitude, &bits, sizeof magnitude);
    LeadingDigits expected = expected_leading_digits(bits);
    LeadingDigits exact = leading_digits_exact(magnitude);
    std::optional<LeadingDigits> fast = leading_digits_fast(magnitude);
    EXPECT_EQ(exact.digits, expected.digits) << std::hex << bits;
    EXPECT_EQ(exact.power, expected.power) << std::hex << bits;
    EXPECT_EQ(exact.more, expected.more) << std::hex << bits;
    if (std::optional<LeadingDigits> near_one = leading_digits_near_one(magnitude)) {
        EXPECT_EQ(near_one->digits, expected.digits) << std::hex << bits;
        EXPECT_EQ(near_one->power, expected.power) << std::hex << bits;
        EXPECT_EQ(near_one->more, expected.more) << std::hex << bits;
    }
    if (!fast) return false;
    EXPECT_EQ(fast->digits, expected.digits) << std::hex << bits;
    EXPECT_EQ(fast->power, expected.power) << std::hex << bits;
    EXPECT_EQ(fast->more, expected.more) << std::hex << bits;
    return true;
}

std::uint64_t bits_of(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Where a power of ten or of two begins, and what lies next to it, is where
// a wrong first power, a wrong entry of the table or a lost bit would show;
// the smallest and largest magnitudes and the subnormals test the ends of
// the table and the moved significand.
TEST(LeadingDigits, AgreeWithTheExactExpansionAtPowersAndEnds)
{
    std::vector<std::uint64_t> patterns;
    auto with_neighbours = [&](std::uint64_t bits) { // those that are finite and not zero
        for (std::uint64_t near : {bits - 1, bits, bits + 1})
            if (near != 0 && near < 0x7FF0000000000000) patterns.push_back(near);
    };
    for (int shift = 0; shift < 52; ++shift) with_neighbours(std::uint64_t{1} << shift);    // subnormal powers of two
    for (std::uint64_t biased = 1; biased < 0x7FF; ++biased) with_neighbours(biased << 52); // normal ones
    for (int power = -323; power <= 308; ++power) {
        double ten = 0;
        std::string text = "1e" + std::to_string(power);
        std::from_chars(text.data(), text.data() + text.size(), ten);
        with_neighbours(bits_of(ten));
        with_neighbours(bits_of(ten * 5)); // the first digit's other carry
    }
    for (std::uint64_t bits : {std::uint64_t{0x000FFFFFFFFFFFFF}, // the largest subnormal
                               std::uint64_t{0x7FEFFFFFFFFFFFFF}, // the largest double
                               std::uint64_t{0x0000000000000001}, // the smallest subnormal
                               std::uint64_t{0x0000000000000003},
                               std::uint64_t{0x0000000000012345}})
        with_neighbours(bits);
    for (std::uint64_t bits : patterns) check_leading_digits(bits);
}

// Values whose digits after the 18th run on in zeros or in nines (nines are
// where the product with a power of ten that is a little too small falls
// under the next whole number), or whose 18th or 19th digit is a 5 followed
// by zeros, or a 4 followed by nines, up to a far digit that is not: found
// by a continued-fraction search over the significands of each binary power.
TEST(LeadingDigits, AgreeWithTheExactExpansionWhereTheTailRunsOn)
{
    const std::uint64_t patterns[] = {
        // bits                   18 digits          the digits after them
        0x000000205BA95080, // 686636507494752591 99999999711539212903...
        0x00000020DF37ECA0, // 697541333601845536 00000000075364895374...
        0x00000021D59C5FA6, // 717964911474388375 99999999306945626084...
        0x00000021E631AC05, // 719339500276903209 00000000077720048354...
        0x00000022ED2B6B6A, // 741137666951960882 00000000080075201335...
        0x00000023D31E0AEC, // 760198141561117103 99999999266177721736...
        0x00000023F4252ACF, // 762935833627018555 00000000082430354315...
        0x00000024E2742CEE, // 782689345406996301 00000000016568191832...
        0x00000024FB1EEA34, // 784734000302076228 00000000084785507296...
        0x00000026E82EC1F6, // 825604127125418337 99999999998539392639...
        0x00000027CE216178, // 844664601734574559 99999999184641913040...
        0x00000028100C2863, // 850128500327249247 00000000091850966237...
        0x00000028F62240C0, // 869200460475533684 00000000003249698600...
        0x00000039A70F0B46, // 122338517888948965 50000004081669375220...
        0x0008018AA4D8A99A, // 111337436201412854 99999999940807600774...
        0x0008036900101BCB, // 111438943210069403 00000000008080836989...
        0x000816CACB8E5B3C, // 112491833998381158 99999999999924645876...
        0x000846AD6234F9FA, // 115093101314137880 99999999999998533854...
        0x0008EFADD1393B9D, // 124273795926363096 99999999202279988132...
        0x0009E00F2D0A27FD, // 137331997532019907 49999999926987626967...
        0x000D5EE634D6F2FA, // 185942471377306280 00000000000001494793...
        0x000FC347E233425A, // 219208930892078102 99999999883457864722...
        0x086000BE8A1BCA63, // 242333114710571604 49999999873664639613...
        0x0F510D63FD76FC0C, // 670388465019656534 99999999999995681517...
        0x11A00235A1C8DB36, // 864982698483662141 50000000003185446098...
        0x11A02A4E20270936, // 873445435185156375 00000000000015899808...
        0x1AE2743ECC87CEBD, // 355782894259459168 50000000000000205396...
        0x242014265468DB27, // 110607135584103762 49999999997369413919...
        0x24214EA0793FAFD2, // 119057609031583505 00000000000000007114...
        0x2674888AA83B14EF, // 194134145874626574 99999999999994914044...
        0x2FB01E6D608C7E08, // 543770161436752847 99999999999988181677...
        0x3450DD4029950BB9, // 107465266627251785 99999999999999494634...
        0x345231CE60307DD1, // 115942395461349050 99999999999990164432...
        0x34561F7B22A0E0B1, // 140975715084261278 50000000000000000644...
        0x36A4898409D62631, // 179866913618209581 99999999906823596960...
        0x36A8B23938B64F27, // 216292043748741575 00000000000000162551...
        0x36A9D274CAC916B8, // 226152884485770878 99999999999744896110...
        0x36AAFF38B49BED4E, // 236442482490055973 99999999999981188600...
        0x38F0515F76DED4AC, // 196419130165010609 99999999998638524546...
        0x38F69CF51B5D82D4, // 272195471129117164 49999999999999994187...
        0x3C301CE3FACF7CD4, // 873479549030661952 99999999999953228534...
        0x3C30271A4FAE906B, // 875642073386135624 99999999999093534756...
        0x3C312C390B511230, // 930936394893568986 99999999999999982549...
        0x4DC1327AC5F55C57, // 362215010875731127 50000000000004425975...
        0x4DC68525C606A722, // 474328828595219422 49999999999700408800...
        0x50160407977D73DD, // 637312157022659085 00000000000000041167...
        0x57003502A710E51B, // 121801593886006694 99999999999914860151...
        0x673006171A2FDA63, // 111553330083632885 00000000000611656355...
        0x6981D9A1D2F9A195, // 170792347376499428 50000000000000001214...
        0x6E2031F737594721, // 292706624402450030 49999999999812400475...
        0x72C002C3B4987D5D, // 546612413448305524 99999999050088086700...
        0x7C038FD93F1F5342, // 238296178309629162 99999999999999999869...
        0x4DC3DE005BD620DF, // 418451924220116912 00000000000000000119...
    };
    for (std::uint64_t bits : patterns) EXPECT_TRUE(check_leading_digits(bits)) << std::hex << bits;

    // Exact halves made by construction: odd n / 4 and n / 8 from 10^15 up,
    // whose 18th and 19th digit is a 5 with nothing after it, and odd n
    // times 2^-j for j up to 25 with 18 digits and a few more, the last a 5.
    std::vector<std::uint64_t> made;
    for (std::uint64_t n = 4000000000000001; n < 4000000000000400; n += 2) {
        made.push_back(bits_of(static_cast<double>(n) / 4));
        made.push_back(bits_of(static_cast<double>(n + 4000000000000000) / 8));
    }
    for (int j = 1; j <= 25; ++j) {
        std::uint64_t least = 1;
        for (int i = 0; i < 17; ++i) least *= 10;
        for (int i = 0; i < j; ++i) least = (least + 4) / 5; // the smallest n with 18 digits in n * 5^j
        if (least >= (std::uint64_t{1} << 53)) continue;
        for (std::uint64_t n = least | 1; n < least + 40; n += 2)
            made.push_back(bits_of(std::ldexp(static_cast<double>(n), -j)));
    }
    for (std::uint64_t bits : made) check_leading_digits(bits);
}

// Random patterns over every magnitude, and the same significands moved
// into the subnormals; a fixed seed, so every build tries the same.
TEST(LeadingDigits, AgreeWithTheExactExpansionOnRandomPatterns)
{
    std::uint64_t state = 0x2545F4914F6CDD1D;
    auto next = [&state] { // splitmix64
        std::uint64_t z = (state += 0x9E3779B97F4A7C15);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
        return z ^ (z >> 31);
    };
    int decided = 0;
    const int count = 4000;
    for (int i = 0; i < count; ++i) {
        std::uint64_t bits = next() & 0x7FFFFFFFFFFFFFFF;
        if ((bits >> 52) == 0x7FF) bits ^= std::uint64_t{1} << 62; // finite
        if (bits == 0) continue;
        decided += check_leading_digits(bits) ? 1 : 0;
        std::uint64_t subnormal = bits & 0x000FFFFFFFFFFFFF;
        if (subnormal != 0) check_leading_digits(subnormal);
    }
    EXPECT_GE(decided, count - 2);
}

// The table of powers of ten behind the fast path: each power from the
// one the smallest subnormal needs to the one the largest double needs lies
// from P * 2^e up to but not including (P + 3) * 2^e, P with its top bit set.
TEST(PowerOfTen, LiesLessThanThreeUnitsAboveItsWords)
{
    for (int power = -290; power <= 341; ++power) {
        SCOPED_TRACE(power);
        PowerOfTen ten = power_of_ten(power);
        ASSERT_NE(ten.high >> 63, 0u);
        reference::Expansion below = reference::exact_expansion(ten.high, ten.low, ten.binary_power);
        bool at_most = below.power < power || (below.power == power && below.digits == "1");
        EXPECT_TRUE(at_most) << below.digits << "e" << below.power;
        std::uint64_t low = ten.low + 3;
        reference::Expansion above = reference::exact_expansion(ten.high + (low < 3 ? 1 : 0), low, ten.binary_power);
        bool beyond = above.power > power || (above.power == power && above.digits != "1");
        EXPECT_TRUE(beyond) << above.digits << "e" << above.power;
    }
}

TEST(RoundLeadingDigits, RoundsTheEighteenthDigitThenTheSeventh)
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
        RoundedDigits six = round_leading_digits({c.digits, c.power, true});
        EXPECT_EQ(six.digits, c.six);
        EXPECT_EQ(six.power, c.six_power);
    }
}

TEST(LayOutRoundedDigits, PlainFromTheMinusFourthPowerUpToTheFifthElseExponentForm)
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
        EXPECT_EQ(std::string(out, lay_out_rounded_digits({c.digits, c.power}, out)), c.text);
    }
}

} // namespace
} // namespace console
