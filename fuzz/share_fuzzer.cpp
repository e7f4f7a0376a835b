// SPDX-License-Identifier: MIT
// Arbitrary bit patterns for d and the percentage through braxen's share,
// against a model in exact whole-number arithmetic: the product rounded once
// to 53 bits with no bound on its exponent, the quotient by 100 rounded once
// to 53 bits, then stored as a double (infinity beyond the largest one, one
// more rounding to the subnormal grid below the normal range), every
// rounding to nearest with ties to even.
#include "braxen/share.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using Wide = unsigned __int128;

void require(bool condition)
{
    if (!condition) std::abort();
}

// A positive value: significand × 2^exponent.
struct Exact {
    Wide significand;
    int exponent;
};

int width(Wide x)
{
    int bits = 0;
    for (; x != 0; x >>= 1) ++bits;
    return bits;
}

// x / 2^shift to nearest, ties to even; `inexact` tells of non-zero bits
// already dropped below x.
Wide divided_by_power_of_two(Wide x, int shift, bool inexact)
{
    if (shift <= 0) return x;
    if (shift >= 128) return 0; // x is below 2^127, less than half the last place
    Wide kept = x >> shift;
    Wide rest = x - (kept << shift);
    Wide half = Wide{1} << (shift - 1);
    if (rest > half || (rest == half && (inexact || (kept & 1) != 0))) ++kept;
    return kept;
}

// Exactly 53 bits of value, rounded once (wider values only).
Exact rounded_to_53_bits(Exact value, bool inexact)
{
    int shift = width(value.significand) - 53;
    if (shift <= 0) return value;
    Exact rounded{divided_by_power_of_two(value.significand, shift, inexact), value.exponent + shift};
    if (width(rounded.significand) > 53) rounded = {rounded.significand >> 1, rounded.exponent + 1};
    return rounded;
}

Exact magnitude(double x)
{
    std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFFu;
    int biased = static_cast<int>(bits >> 52 & 0x7FF);
    if (biased == 0) return {fraction, -1074};
    return {fraction | std::uint64_t{1} << 52, biased - 1075};
}

// The bits of the double for a value of exactly 53 bits.
std::uint64_t stored(Exact value)
{
    // Below the normal range: once more to nearest, to a multiple of 2^-1074.
    if (value.exponent < -1074)
        value = {divided_by_power_of_two(value.significand, -1074 - value.exponent, false), -1074};
    if (value.exponent > 971) return 0x7FF0000000000000u;
    // Subnormal, the least normal binade, and 2^-1022 reached by rounding
    // up all have the significand itself as their bits.
    if (value.exponent == -1074) return static_cast<std::uint64_t>(value.significand);
    std::uint64_t biased = static_cast<std::uint64_t>(value.exponent + 1075);
    return biased << 52 | (static_cast<std::uint64_t>(value.significand) & 0x000FFFFFFFFFFFFFu);
}

std::uint64_t model(double d, double percentage)
{
    std::uint64_t d_bits = std::bit_cast<std::uint64_t>(d);
    std::uint64_t percentage_bits = std::bit_cast<std::uint64_t>(percentage);
    std::uint64_t sign = (d_bits ^ percentage_bits) & 0x8000000000000000u;
    if (std::isnan(d)) return d_bits;
    if (std::isnan(percentage)) return percentage_bits;
    if ((std::isinf(d) && percentage == 0.0) || (d == 0.0 && std::isinf(percentage))) return 0xFFF8000000000000u;
    if (std::isinf(d) || std::isinf(percentage)) return sign | 0x7FF0000000000000u;
    if (d == 0.0 || percentage == 0.0) return sign;

    Exact a = magnitude(d), b = magnitude(percentage);
    Exact product = rounded_to_53_bits({a.significand * b.significand, a.exponent + b.exponent}, false);
    // 64 more bits keep the quotient far above 53 bits, so the remainder
    // needs to tell only whether it was exact.
    Wide numerator = product.significand << 64;
    Exact quotient = rounded_to_53_bits({numerator / 100, product.exponent - 64}, numerator % 100 != 0);
    return sign | stored(quotient);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 16) return 0;
    std::uint64_t d_bits = 0, percentage_bits = 0;
    std::memcpy(&d_bits, data, 8);
    std::memcpy(&percentage_bits, data + 8, 8);
    double d = std::bit_cast<double>(d_bits), percentage = std::bit_cast<double>(percentage_bits);
    require(std::bit_cast<std::uint64_t>(braxen::share(d, percentage)) == model(d, percentage));
    return 0;
}
