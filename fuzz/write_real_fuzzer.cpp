// SPDX-License-Identifier: MIT
// Arbitrary 64-bit patterns through the real-number text: the text must
// follow its grammar and, read back, lie within what the two roundings
// (18 digits to 17, then 17 to 6 by the seventh digit) allow. The first 18
// digits from whole-number arithmetic must equal those of the exact
// expansion, for the pattern itself and for the same significand moved
// into the range that arithmetic covers.
#include "console/write/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <regex>
#include <string>

namespace {

void require(bool condition)
{
    if (!condition) std::abort();
}

const std::regex special_text(R"(-?1\.#(INF|QNAN|SNAN)|-1\.#IND)");
// Exponent form: at most six digits, trailing zeros removed, three-digit exponent.
const std::regex exponent_text(R"(-?[1-9](\.[0-9]{0,4}[1-9])?e[+-][0-9]{3})");
// Plain form: a whole part without leading zeros, or 0. and up to three zeros.
const std::regex plain_text(R"(-?([1-9][0-9]{0,5}(\.[0-9]*[1-9])?|0\.0{0,3}[1-9][0-9]*))");

std::size_t significant_digits(const std::string& text)
{
    std::size_t count = 0;
    bool started = false;
    for (char c : text) {
        if (c == 'e') break;
        if (c >= '1' && c <= '9') started = true;
        if (started && c >= '0' && c <= '9') ++count;
    }
    return count;
}

void require_fast_digits_exact(double magnitude)
{
    std::optional<console::LeadingDigits> fast = console::leading_digits_fast(magnitude);
    if (!fast) return;
    console::LeadingDigits exact = console::leading_digits_exact(magnitude);
    require(fast->digits == exact.digits && fast->power == exact.power);
}

std::string format(double value)
{
    char out[console::real_text_capacity];
    return {out, console::format_real(value, out)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8) return 0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    double value = std::bit_cast<double>(bits);
    std::string text = format(value);

    // Binary powers -33 to 59: the whole range of the fast digits.
    std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFFu;
    std::uint64_t moved_power = 990 + (bits >> 52 & 0x7FF) % 93;
    double moved = std::bit_cast<double>(moved_power << 52 | fraction);
    require(console::leading_digits_fast(moved).has_value());
    require_fast_digits_exact(moved);

    if (!std::isfinite(value)) {
        require(std::regex_match(text, special_text));
        require((text[0] == '-') == std::signbit(value));
        require(std::isinf(value) == text.ends_with("INF"));
        return 0;
    }
    if (value == 0.0) {
        require(text == "0");
        return 0;
    }
    require_fast_digits_exact(std::fabs(value));

    bool exponent_form = text.find('e') != std::string::npos;
    require(std::regex_match(text, exponent_form ? exponent_text : plain_text));
    require(significant_digits(text) <= 6);
    require((text[0] == '-') == (value < 0));

    // The exponent form is for powers of ten below -4 and from 6 up.
    std::size_t start = text[0] == '-' ? 1 : 0;
    double back = 0.0;
    auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), back);
    require(error == std::errc() && end == text.data() + text.size());
    if (exponent_form) {
        int power = std::atoi(text.c_str() + text.find('e') + 1);
        require(power < -4 || power >= 6);
    } else {
        require(back >= 1e-4 && back < 1e6);
    }

    // Within half a unit of the sixth digit, and a little for the first
    // rounding and for reading back into a double.
    double magnitude = std::fabs(value);
    double allowed = magnitude * 5.0000001e-6 + std::numeric_limits<double>::denorm_min();
    require(std::fabs(back - magnitude) <= allowed);
    // A normal value written and read back writes the same text again.
    if (magnitude >= std::numeric_limits<double>::min()) require(format(value < 0 ? -back : back) == text);
    return 0;
}
