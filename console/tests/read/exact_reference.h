// SPDX-License-Identifier: MIT
// What a real-number text reads as, decided another way than the reader
// decides it, for the tests and the read fuzzer to hold the reader against:
// the text's digits compared, as decimal digit strings, with every digit of
// the points halfway between neighbouring 53-bit values. The C library's
// conversion only gives the first guess, which the comparisons then prove
// or correct; nothing here is shared with the reader.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace console::reference {

// A positive decimal value: its digits with no zero in front or behind,
// and the power of ten of the first.
struct Decimal {
    std::string digits;
    long long first_power = 0;
};

inline int compare(const Decimal& a, const Decimal& b)
{
    if (a.first_power != b.first_power) return a.first_power < b.first_power ? -1 : 1;
    // With no zeros behind, a string that is a start of the other is the smaller.
    int order = a.digits.compare(b.digits);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// significand * 2^power exactly, for a significand other than 0: a whole
// number in base 10^9, times 2^power, or times 5^-power and then 10^power.
inline Decimal exact_decimal(std::uint64_t significand, int power)
{
    constexpr std::uint64_t base = 1'000'000'000;
    std::vector<std::uint64_t> limbs; // lowest first
    for (; significand != 0; significand /= base) limbs.push_back(significand % base);
    auto multiply = [&](std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (std::uint64_t& limb : limbs) {
            carry += limb * factor;
            limb = carry % base;
            carry /= base;
        }
        for (; carry != 0; carry /= base) limbs.push_back(carry % base);
    };
    for (int left = std::abs(power); left > 0; left -= 13) {
        int step = std::min(left, 13); // 5^13 and 2^13 times a limb stay within 64 bits
        std::uint64_t factor = 1;
        for (int i = 0; i < step; ++i) factor *= power > 0 ? 2 : 5;
        multiply(factor);
    }
    std::string digits = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        std::string limb = std::to_string(limbs[i]);
        digits += std::string(9 - limb.size(), '0') + limb;
    }
    Decimal value;
    value.first_power = static_cast<long long>(digits.size()) - 1 + std::min(power, 0);
    digits.erase(digits.find_last_not_of('0') + 1);
    value.digits = digits;
    return value;
}

struct Text {
    bool negative = false;
    bool is_number = false; // some leading part forms a decimal number
    Decimal magnitude;      // no digits for a zero
};

// The longest leading part of the text that forms a decimal number: an
// optional sign, digits with at most one point and at least one digit, and
// an exponent only where a digit follows the mark and its optional sign.
inline Text parse(std::string_view text)
{
    Text result;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) result.negative = text[i++] == '-';
    std::string digits;
    long long point = -1;
    for (; i < text.size(); ++i) {
        if (text[i] == '.' && point < 0) {
            point = static_cast<long long>(digits.size());
        } else if (text[i] >= '0' && text[i] <= '9') {
            digits += text[i];
        } else {
            break;
        }
    }
    if (digits.empty()) return result;
    result.is_number = true;
    if (point < 0) point = static_cast<long long>(digits.size());
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negative = j < text.size() && text[j] == '-';
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
            exponent = std::min(exponent * 10 + (text[j] - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
    }
    std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return result;
    result.magnitude.first_power = point - 1 - static_cast<long long>(first) + exponent;
    digits.erase(digits.find_last_not_of('0') + 1);
    result.magnitude.digits = digits.substr(first);
    return result;
}

// What a read stores for the text: the value rounded once to 53 bits, ties
// to even, with no bound on the exponent; +0 where that lies below 2^-1022,
// an infinity beyond the largest double; a text of a zero keeps its sign,
// and one that forms no number gives +0.
inline double real_from_text(std::string_view text)
{
    const Text number = parse(text);
    if (!number.is_number) return 0.0;
    const double sign = number.negative ? -1.0 : 1.0;
    const Decimal& value = number.magnitude;
    if (value.digits.empty()) return sign * 0.0;
    if (value.first_power > 400) return sign * HUGE_VAL;
    if (value.first_power < -400) return 0.0;

    // A 53-bit value significand * 2^power, 2^52 <= significand < 2^53, and
    // the ones on either side of it.
    constexpr std::uint64_t smallest = std::uint64_t{1} << 52;
    constexpr std::uint64_t largest = (std::uint64_t{1} << 53) - 1;
    std::string guess_text = "0." + value.digits + "e" + std::to_string(value.first_power + 1);
    double guess = std::strtod(guess_text.c_str(), nullptr);
    std::uint64_t significand = largest;
    int power = 971; // the largest double
    if (guess < 0x1p-1022) {
        significand = smallest;
        power = -1074; // 2^-1022
    } else if (guess <= 0x1.fffffffffffffp1023) {
        std::uint64_t bits = std::bit_cast<std::uint64_t>(guess);
        significand = (bits & (smallest - 1)) | smallest;
        power = static_cast<int>(bits >> 52) - 1075;
    }
    for (int step = 0; step < 64; ++step) {
        Decimal below = significand == smallest ? exact_decimal(4 * significand - 1, power - 2)
                                                : exact_decimal(2 * significand - 1, power - 1);
        Decimal above = exact_decimal(2 * significand + 1, power - 1);
        int to_below = compare(value, below);
        int to_above = compare(value, above);
        bool down = to_below < 0 || (to_below == 0 && significand % 2 == 1);
        bool up = to_above > 0 || (to_above == 0 && significand % 2 == 1);
        if (down) {
            if (significand == smallest && power == -1074) return 0.0;
            if (significand == smallest) {
                significand = largest;
                --power;
            } else {
                --significand;
            }
            if (to_below == 0) break; // the even one of a tie
        } else if (up) {
            if (significand == largest && power == 971) return sign * HUGE_VAL;
            if (significand == largest) {
                significand = smallest;
                ++power;
            } else {
                ++significand;
            }
            if (to_above == 0) break;
        } else {
            break;
        }
        // A guess that far off is no guess: say so loudly.
        if (step == 63) return std::nan("");
    }
    return sign * std::ldexp(static_cast<double>(significand), power);
}

} // namespace console::reference
