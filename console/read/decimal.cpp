// SPDX-License-Identifier: MIT
// A number text into its decimal parts, then into the nearest double, with
// the rule for values below the smallest normal one.
#include "decimal.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace console {
namespace {

// The digits of a number as one whole number, with a last non-zero digit
// standing for any beyond those kept, and the power of ten of the last one;
// with room behind them for a carry and the exponent of the number text.
struct DigitString {
    char text[significant_digit_capacity + 2 + 24];
    std::size_t count = 0;
    long long last_power = 0;
};

DigitString digit_string(const DecimalNumber& number)
{
    DigitString result;
    std::memcpy(result.text, number.digits, number.digit_count);
    result.count = number.digit_count;
    if (number.more_digits) result.text[result.count++] = '1';
    result.last_power = number.first_digit_power - static_cast<long long>(result.count - 1);
    return result;
}

void double_digits(DigitString& number)
{
    int carry = 0;
    for (std::size_t i = number.count; i-- > 0;) {
        int twice = (number.text[i] - '0') * 2 + carry;
        number.text[i] = static_cast<char>('0' + twice % 10);
        carry = twice / 10;
    }
    if (carry != 0) {
        std::memmove(number.text + 1, number.text, number.count);
        number.text[0] = '1';
        ++number.count;
    }
}

// The nearest double, subnormal values included. Writes the exponent behind
// the digits.
std::errc convert(DigitString& number, double& value)
{
    char* end = number.text + number.count;
    *end++ = 'e';
    end = std::to_chars(end, number.text + sizeof number.text, number.last_power).ptr;
    return std::from_chars(number.text, end, value).ec;
}

// Beyond these powers of the first digit a value is an infinity or zero
// whatever its digits: doubles end near 1.8e308 and 4.9e-324.
constexpr long long overflow_power = 400;
constexpr long long underflow_power = -400;

// Where an exponent saturates: any one this large already decides the outcome,
// even after the shift of the digits of the longest text memory can hold.
constexpr long long exponent_saturation = 100'000'000'000'000'000;

} // namespace

DecimalNumber parse_decimal(std::string_view text)
{
    DecimalNumber number;
    std::size_t i = 0;
    if (i < text.size() && is_sign(text[i])) number.negative = text[i++] == '-';

    bool seen_point = false;
    bool seen_digit = false;
    long long integer_digits = 0; // mantissa digits before the point
    long long leading_zeros = 0;  // mantissa digits before the first non-zero one
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.' && !seen_point) {
            seen_point = true;
            continue;
        }
        if (!is_digit(c)) break;
        seen_digit = true;
        if (!seen_point) ++integer_digits;
        if (number.digit_count == 0 && c == '0') {
            ++leading_zeros;
        } else if (number.digit_count < significant_digit_capacity) {
            number.digits[number.digit_count++] = c;
        } else if (c != '0') {
            number.more_digits = true;
        }
    }
    if (!seen_digit) return number;
    number.end = i;

    long long exponent = 0;
    if (i < text.size() && is_exponent_mark(text[i])) {
        std::size_t j = i + 1;
        bool negative = j < text.size() && text[j] == '-';
        if (j < text.size() && is_sign(text[j])) ++j;
        if (j < text.size() && is_digit(text[j])) {
            for (; j < text.size() && is_digit(text[j]); ++j)
                exponent = std::min(exponent * 10 + (text[j] - '0'), exponent_saturation);
            if (negative) exponent = -exponent;
            number.end = j;
        }
    }
    number.first_digit_power = integer_digits - 1 - leading_zeros + exponent;
    return number;
}

namespace {

// The value at the edges of the doubles, where a conversion rounded to the
// nearest double does not decide it: a zero, what lies too near or below
// 2^-1022, what lies beyond the largest double.
double real_from_text_exactly(std::string_view text)
{
    DecimalNumber number = parse_decimal(text);
    if (number.digit_count == 0) return number.negative && number.end > 0 ? -0.0 : 0.0;
    const double infinity =
        number.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (number.first_digit_power > overflow_power) return infinity;
    if (number.first_digit_power < underflow_power) return 0.0;

    DigitString digits = digit_string(number);
    double magnitude = 0.0;
    if (convert(digits, magnitude) == std::errc::result_out_of_range)
        return number.first_digit_power < 0 ? 0.0 : infinity;
    // No subnormal value is ever produced, and no negative zero.
    if (magnitude < std::numeric_limits<double>::min()) return 0.0;
    if (magnitude == std::numeric_limits<double>::min()) {
        // Rounded to 53 bits, the value may still lie below 2^-1022, where
        // the doubles have too few bits to tell. Twice the value lies where
        // they have all 53, and doubling moves the halfway point with it.
        double_digits(digits);
        double twice = 0.0;
        convert(digits, twice);
        if (twice < 2 * std::numeric_limits<double>::min()) return 0.0;
    }
    return number.negative ? -magnitude : magnitude;
}

#if FLT_EVAL_METHOD == 0
// Powers of ten that are doubles exactly.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t exact_significand_limit = std::uint64_t{1} << 53;
#endif

} // namespace

double real_from_text(std::string_view text)
{
    // The standard conversion takes the same syntax but for a "+" in front,
    // and also "inf" and "nan", which are no numbers here.
    std::size_t start = !text.empty() && text[0] == '+' ? 1 : 0;
    std::size_t first = !text.empty() && is_sign(text[0]) ? 1 : 0;
    if (first == text.size() || !(is_digit(text[first]) || text[first] == '.')) return real_from_text_exactly(text);
    double value = 0.0;
    auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // A value above 2^-1022 is right: the text's lies above it too, where
    // the doubles have all 53 bits. Zeros, values at or below it and
    // infinities are decided exactly.
    if (result.ec != std::errc{} || !(std::fabs(value) > std::numeric_limits<double>::min()) || std::isinf(value))
        return real_from_text_exactly(text);
    return value;
}

double real_from_parts(const DecimalParts& parts, std::string_view text)
{
    if (parts.exact && parts.significand == 0) return parts.negative ? -0.0 : 0.0;
#if FLT_EVAL_METHOD == 0
    // A significand of at most 53 bits and a power of ten that is a double
    // exactly: one multiplication or division, rounded once, is the nearest
    // double. Only where doubles are computed in doubles: wider registers
    // would round twice.
    if (parts.exact && parts.significand <= exact_significand_limit && parts.exponent >= -22 && parts.exponent <= 22) {
        auto significand = static_cast<double>(parts.significand);
        double magnitude = parts.exponent < 0 ? significand / exact_powers_of_ten[-parts.exponent]
                                              : significand * exact_powers_of_ten[parts.exponent];
        return parts.negative ? -magnitude : magnitude;
    }
#endif
    return real_from_text(text);
}

} // namespace console
