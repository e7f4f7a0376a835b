// SPDX-License-Identifier: MIT
#include "braxen/share.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

namespace braxen {
namespace {

constexpr std::uint64_t sign_bit = 0x8000000000000000u;
constexpr std::uint64_t exponent_bits = 0x7FF0000000000000u;
constexpr std::uint64_t fraction_bits = 0x000FFFFFFFFFFFFFu;
constexpr std::uint64_t hidden_bit = 0x0010000000000000u; // 2^52
constexpr std::uint64_t infinity_bits = exponent_bits;
// The same on every processor, whatever its own default NaN is.
constexpr std::uint64_t default_nan_bits = 0xFFF8000000000000u;

// A finite non-zero magnitude as significand × 2^exponent, the significand
// a whole number from 2^52 to below 2^53.
struct Scaled {
    std::uint64_t significand;
    int exponent;
};

Scaled scaled(std::uint64_t bits)
{
    std::uint64_t fraction = bits & fraction_bits;
    int biased = static_cast<int>((bits & exponent_bits) >> 52);
    if (biased != 0) return {fraction | hidden_bit, biased - 1075};
    int shift = std::countl_zero(fraction) - 11; // a subnormal's top bit up to 2^52
    return {fraction << shift, -1074 - shift};
}

// x >> shift rounded to nearest, ties to even; `sticky` says that non-zero
// bits were already cut off below x. Shifts of 64 and more leave nothing but
// what rounding gives.
std::uint64_t shift_rounding(std::uint64_t x, int shift, bool sticky)
{
    if (shift <= 0) return x;
    if (shift > 64) return 0;
    std::uint64_t kept = shift == 64 ? 0 : x >> shift;
    std::uint64_t rest = shift == 64 ? x : x & ((std::uint64_t{1} << shift) - 1);
    std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;
    return kept;
}

// Keeps the top 53 bits of significand × 2^exponent, rounding once.
Scaled round_to_53_bits(std::uint64_t significand, int exponent, bool sticky)
{
    int shift = static_cast<int>(std::bit_width(significand)) - 53;
    Scaled rounded{shift_rounding(significand, shift, sticky), exponent + shift};
    if (rounded.significand == 2 * hidden_bit) { // the carry made a 54th bit
        rounded.significand = hidden_bit;
        ++rounded.exponent;
    }
    return rounded;
}

// The exact product of two 53-bit significands, 106 bits, rounded to 53.
// Four 32-bit partial products, so that no 128-bit type is needed.
Scaled product(Scaled a, Scaled b)
{
    std::uint64_t a_low = a.significand & 0xFFFFFFFFu, a_high = a.significand >> 32;
    std::uint64_t b_low = b.significand & 0xFFFFFFFFu, b_high = b.significand >> 32;
    std::uint64_t low = a_low * b_low;
    std::uint64_t middle = a_high * b_low + a_low * b_high + (low >> 32); // below 2^54
    std::uint64_t high = a_high * b_high + (middle >> 32);                // below 2^42
    low = (middle << 32) | (low & 0xFFFFFFFFu);
    // Both significands are at least 2^52, so the product is at least 2^104
    // and `high` holds its top 41 or 42 bits. Bring the top 64 bits into one
    // word; what falls off below counts only as sticky.
    int drop = static_cast<int>(std::bit_width(high));
    // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult): drop is 41 or 42, never 0
    std::uint64_t top = (high << (64 - drop)) | (low >> drop);
    bool sticky = (low & ((std::uint64_t{1} << drop) - 1)) != 0;
    return round_to_53_bits(top, a.exponent + b.exponent + drop, sticky);
}

// value / 100, rounded once to 53 bits.
Scaled divided_by_100(Scaled value)
{
    // 10 more bits keep the quotient above 55 bits, so that guard bit and
    // remainder together decide the rounding.
    std::uint64_t numerator = value.significand << 10;
    return round_to_53_bits(numerator / 100, value.exponent - 10, numerator % 100 != 0);
}

// The bits of the double nearest value: infinity beyond the largest one, and
// one more rounding below the normal range, to the subnormal grid.
std::uint64_t double_bits(Scaled value)
{
    int biased = value.exponent + 1075;
    if (biased >= 2047) return infinity_bits;
    if (biased >= 1) return (static_cast<std::uint64_t>(biased) << 52) | (value.significand & fraction_bits);
    // A multiple of 2^-1074; a carry into 2^52 lands on the least normal
    // double, whose bits are the same.
    return shift_rounding(value.significand, 1 - biased, false);
}

} // namespace

double share(double d, double percentage)
{
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    // Where the processor computes doubles as doubles, their own product and
    // quotient are the ones meant while both stay clear of the ends of the
    // normal range: a bound one binade above its bottom, so that no value
    // rounded near it could have been subnormal.
    constexpr double clear_of_the_bottom = 0x1p-1021;
    double plain_product = d * percentage;
    double plain_quotient = plain_product / 100.0;
    if (std::fabs(plain_product) >= clear_of_the_bottom && std::fabs(plain_product) <= DBL_MAX &&
        std::fabs(plain_quotient) >= clear_of_the_bottom)
        return plain_quotient;
#endif
    std::uint64_t d_bits = std::bit_cast<std::uint64_t>(d);
    std::uint64_t percentage_bits = std::bit_cast<std::uint64_t>(percentage);
    if (std::isnan(d)) return d;
    if (std::isnan(percentage)) return percentage;
    std::uint64_t sign = (d_bits ^ percentage_bits) & sign_bit;
    bool d_infinite = std::isinf(d), percentage_infinite = std::isinf(percentage);
    if ((d_infinite && percentage == 0.0) || (d == 0.0 && percentage_infinite))
        return std::bit_cast<double>(default_nan_bits);
    if (d_infinite || percentage_infinite) return std::bit_cast<double>(sign | infinity_bits);
    if (d == 0.0 || percentage == 0.0) return std::bit_cast<double>(sign);

    // Whole-number arithmetic on the significands, so that every rounding is
    // the one meant, whatever precision the processor computes doubles in.
    Scaled quotient = divided_by_100(product(scaled(d_bits & ~sign_bit), scaled(percentage_bits & ~sign_bit)));
    return std::bit_cast<double>(sign | double_bits(quotient));
}

} // namespace braxen
