// SPDX-License-Identifier: MIT
// A decimal value to the nearest double in integer arithmetic: the fast
// form multiplies the significand by a 128-bit power of ten from a table
// made at compile time and rounds wherever the product's error cannot move
// the value across a halfway point; the exact form divides big integers.
#include "nearest_double.h"

#include "console/big_number.h"
#include "console/wide_multiply.h"
#include "digit_run.h"

#include <algorithm>
#include <bit>

namespace console {
namespace {

constexpr std::uint64_t hidden_bit = std::uint64_t{1} << 52;

// significand * 2^binary_power, with 2^52 <= significand <= 2^53 (the upper
// end where rounding carried), into a double.
double pack(std::uint64_t significand, int binary_power, bool negative)
{
    if (significand == 2 * hidden_bit) {
        significand = hidden_bit;
        ++binary_power;
    }
    const int biased_exponent = binary_power + 52 + 1023;
    if (biased_exponent < 1) return 0.0; // below 2^-1022, whatever the sign
    std::uint64_t bits = biased_exponent > 2046 ? std::uint64_t{0x7FF} << 52
                                                : std::uint64_t(biased_exponent) << 52 | (significand - hidden_bit);
    bits |= static_cast<std::uint64_t>(negative) << 63;
    return std::bit_cast<double>(bits);
}

// Room for every number the exact form makes: the digits times the power
// of ten, or the power of ten a quotient of 57 bits is divided from.
using ExactNumber = BigNumber<((significand_digit_limit + extra_digit_limit + exact_power_limit) * 3322 / 1000 + 128) /
                              32>; // log2(10) < 3.322

// 5^power as a 128-bit significand, truncated: 5^power lies in
// [significand, significand + 1) * 2^(binary_power - 127), with
// 2^127 <= significand < 2^128.
struct PowerOfFive {
    std::uint64_t high;
    std::uint64_t low;
    int binary_power;
};

// Beyond these powers of the last digit of 19, a value is long an infinity
// or a zero; the callers decide those before they get here.
constexpr int first_table_power = -342;
constexpr int last_table_power = 309;
constexpr std::size_t table_size = last_table_power - first_table_power + 1;

// The powers of five the table holds whole: 5^55 < 2^128 < 5^56.
constexpr int last_whole_power = 55;

constexpr PowerOfFive first_bits(ExactNumber number, int binary_power)
{
    // Cut to 128 bits, or, from 5^0 to 5^55, which fit in them, shifted up
    // to fill them.
    const int first = number.bit_length() - 128;
    if (first >= 0) {
        number.shift_right(first);
    } else {
        number.shift_left(-first);
    }
    return {number.bits_from(64), number.bits_from(0), binary_power};
}

constexpr auto make_powers_of_five()
{
    struct {
        PowerOfFive entries[table_size];
    } table{};
    // Positive powers exactly; negative ones as 2^scale / 5^n, rounded down,
    // which rounded down again to 128 bits is 5^-n rounded down.
    ExactNumber power(1);
    for (int q = 0; q <= last_table_power; ++q) {
        table.entries[q - first_table_power] = first_bits(power, power.bit_length() - 1);
        power.multiply_add(5, 0);
    }
    constexpr int scale = 1024; // 5^342 < 2^795: leaves more than 128 bits
    ExactNumber reciprocal(1);
    reciprocal.shift_left(scale);
    for (int q = -1; q >= first_table_power; --q) {
        reciprocal.divide(5);
        table.entries[q - first_table_power] = first_bits(reciprocal, reciprocal.bit_length() - 1 - scale);
    }
    return table;
}

constexpr auto powers_of_five = make_powers_of_five();

} // namespace

std::optional<double> nearest_double_fast(std::uint64_t significand, int power, bool negative)
{
    if (power < first_table_power || power > last_table_power) return std::nullopt;
    const PowerOfFive& five = powers_of_five.entries[power - first_table_power];
    // value = significand * 5^power * 2^power. The shifted significand
    // (top bit set) times the truncated 128 bits of 5^power, without its
    // last 64 bits, is the value's first 128 bits less under 2 units: each
    // of the two truncations takes away less than one.
    const int leading_zeros = std::countl_zero(significand);
    const std::uint64_t shifted = significand << leading_zeros;
    const Product upper = multiply(shifted, five.high);
    const Product lower = multiply(shifted, five.low);
    const std::uint64_t low = upper.low + lower.high;
    const std::uint64_t high = upper.high + (low < lower.high); // at least 2^62

    // 53 bits of high are the significand; the rest of high and low decide
    // the rounding, unless the value lies within the 2 units of the point
    // halfway to the next significand.
    const int rest_bits = 10 + static_cast<int>(high >> 63);
    const std::uint64_t half = std::uint64_t{1} << (rest_bits - 1);
    const std::uint64_t rest = high & ((std::uint64_t{1} << rest_bits) - 1);
    // Where the table holds 5^power whole and the product lost no bit,
    // high and low are the value itself, and a point halfway is a tie: to
    // the even significand, as an integer of 54 bits or more often is.
    const bool exact = power >= 0 && power <= last_whole_power && lower.low == 0;
    const bool odd = ((high >> rest_bits) & 1) != 0;
    // Without branches on the side: a stream of values takes either at
    // random.
    const bool round_up = (rest > half) | ((rest == half) & ((low != 0) | (exact & odd)));
    const bool near_half = (rest == half && low == 0) | (rest == half - 1 && low > ~std::uint64_t{0} - 2);
    if (near_half && !exact) return std::nullopt;
    const int binary_power = rest_bits + 1 + five.binary_power - leading_zeros + power;
    return pack((high >> rest_bits) + round_up, binary_power, negative);
}

double nearest_double_exact(const ExactDecimal& parts)
{
    ExactNumber numerator(parts.significand);
    numerator.multiply_add(static_cast<std::uint32_t>(decimal_powers[parts.extra_digits]), parts.extra);
    const int power = parts.exponent;
    const bool negative = parts.negative;
    ExactNumber denominator(1);
    if (power >= 0)
        numerator.multiply_by_power_of_ten(power);
    else
        denominator.multiply_by_power_of_ten(-power);

    // Scaled by 2^scale, the quotient lies in [2^54, 2^56): its bits below
    // the 53 kept and whether any remainder is left decide the rounding.
    const int scale = denominator.bit_length() - numerator.bit_length() + 55;
    if (scale > 0)
        numerator.shift_left(scale);
    else
        denominator.shift_left(-scale);
    denominator.shift_left(56);
    std::uint64_t quotient = 0;
    for (int bit = 56; bit >= 0; --bit) {
        quotient <<= 1;
        if (numerator.at_least(denominator)) {
            numerator.subtract(denominator);
            quotient |= 1;
        }
        denominator.shift_right(1);
    }
    const bool remainder = !numerator.is_zero();

    const int dropped = 64 - std::countl_zero(quotient) - 53; // 2 or 3
    const std::uint64_t significand = quotient >> dropped;
    const std::uint64_t rest = quotient & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    const bool round_up = rest > half || (rest == half && (remainder || (significand & 1) != 0));
    return pack(significand + round_up, dropped - scale, negative);
}

} // namespace console
