// SPDX-License-Identifier: MIT
// A number text into its decimal parts, then into the nearest double, with
// the rule for values below the smallest normal one.
#include "decimal.h"

#include "nearest_double.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstring>
#include <limits>

namespace console {
namespace {

// Beyond these powers of the first digit a value is an infinity or zero
// whatever its digits: doubles end near 1.8e308, and anything below 1e-308
// lies below 2^-1022 even once rounded.
constexpr long long overflow_power = 308;
constexpr long long underflow_power = -309;

// Where an exponent saturates: any one this large already decides the outcome,
// even after the shift of the digits of the longest text memory can hold.
constexpr long long exponent_saturation = 100'000'000'000'000'000;

static_assert(significant_digit_capacity + 1 <= exact_digit_limit &&
                  static_cast<long long>(significant_digit_capacity) - underflow_power <= exact_power_limit,
              "the exact conversion takes every number parse_decimal keeps");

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

// The first 19 digits, as many as a 64-bit significand holds whatever they are.
constexpr std::size_t fast_digit_limit = 19;

double nearest_double(const DecimalNumber& number)
{
    if (number.digit_count == 0) return number.negative && number.end > 0 ? -0.0 : 0.0;
    if (number.first_digit_power > overflow_power)
        return number.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (number.first_digit_power < underflow_power) return 0.0;

    const std::size_t kept = std::min(number.digit_count, fast_digit_limit);
    std::uint64_t significand = 0;
    for (std::size_t i = 0; i < kept; ++i)
        significand = significand * 10 + static_cast<std::uint64_t>(number.digits[i] - '0');
    const auto power = static_cast<int>(number.first_digit_power - static_cast<long long>(kept - 1));
    const bool dropped = number.more_digits ||
        std::any_of(number.digits + kept, number.digits + number.digit_count, [](char digit) { return digit != '0'; });
    if (!dropped) {
        if (auto value = nearest_double_fast(significand, power, number.negative)) return *value;
    } else {
        // The value lies between the kept digits and one more in their last
        // place; where both ends round alike, so does all between them.
        auto low = nearest_double_fast(significand, power, number.negative);
        auto high = nearest_double_fast(significand + 1, power, number.negative);
        if (low && high && std::bit_cast<std::uint64_t>(*low) == std::bit_cast<std::uint64_t>(*high)) return *low;
    }

    // A last non-zero digit stands for any beyond those kept: no double, and
    // no point halfway between two, has as many digits as are kept.
    char digits[significant_digit_capacity + 1];
    std::memcpy(digits, number.digits, number.digit_count);
    std::size_t count = number.digit_count;
    if (number.more_digits) digits[count++] = '1';
    return nearest_double_exact(std::string_view(digits, count),
                                static_cast<int>(number.first_digit_power - static_cast<long long>(count - 1)),
                                number.negative);
}

#if FLT_EVAL_METHOD == 0
// Powers of ten that are doubles exactly.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t exact_significand_limit = std::uint64_t{1} << 53;
#endif

} // namespace

double real_from_text(std::string_view text) { return nearest_double(parse_decimal(text)); }

double real_from_parts(const DecimalParts& parts, std::string_view text)
{
    if (!parts.exact) return real_from_text(text);
    if (parts.significand == 0) return parts.negative ? -0.0 : 0.0;
#if FLT_EVAL_METHOD == 0
    // A significand of at most 53 bits and a power of ten that is a double
    // exactly: one multiplication or division, rounded once, is the nearest
    // double. Only where doubles are computed in doubles: wider registers
    // would round twice.
    if (parts.significand <= exact_significand_limit && parts.exponent >= -22 && parts.exponent <= 22) {
        auto significand = static_cast<double>(parts.significand);
        double magnitude = parts.exponent < 0 ? significand / exact_powers_of_ten[-parts.exponent]
                                              : significand * exact_powers_of_ten[parts.exponent];
        return parts.negative ? -magnitude : magnitude;
    }
#endif
    if (auto value = nearest_double_fast(parts.significand, parts.exponent, parts.negative)) return *value;
    return real_from_text(text);
}

} // namespace console
