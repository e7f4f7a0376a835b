// SPDX-License-Identifier: MIT
// Arbitrary 64-bit patterns through the real-number text: the text must
// follow its grammar and, read back, lie within what the two roundings
// (18 digits to 17, then 17 to the text's precision by the next digit)
// allow. The first 18 digits by either path, and whether more follow, must
// equal those of the exact expansion, for the pattern itself and for its
// significand as a subnormal.
#include "console/write/number_text.h"

#include "console/tests/write/exact_expansion.h"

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

std::string number(int n) { return std::to_string(n); }
constexpr int digits = console::real_text_digits;
// Exponent form: at most `digits` digits, trailing zeros removed, three-digit exponent.
const std::regex exponent_text(digits == 1 ? R"(-?[1-9]e[+-][0-9]{3})"
                                           : R"(-?[1-9](\.[0-9]{0,)" + number(digits - 2) + R"(}[1-9])?e[+-][0-9]{3})");
// Plain form: a whole part without leading zeros, or 0. and up to three zeros.
const std::regex plain_text(R"(-?([1-9][0-9]{0,)" + number(digits - 1) + R"(}(\.[0-9]*[1-9])?|0\.0{0,3}[1-9][0-9]*))");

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

// Both paths against the exact expansion.
void require_exact_digits(std::uint64_t bits)
{
    std::uint64_t fraction = bits & 0x000FFFFFFFFFFFFFu;
    int biased = static_cast<int>(bits >> 52 & 0x7FF);
    if (biased == 0x7FF || (biased == 0 && fraction == 0)) return;
    console::reference::Expansion exact = biased == 0
        ? console::reference::exact_expansion(0, fraction, -1074)
        : console::reference::exact_expansion(0, fraction | 0x0010000000000000u, biased - 1075);
    auto count = static_cast<std::size_t>(console::leading_digit_count);
    std::string first = (exact.digits + std::string(count, '0')).substr(0, count);
    bool more = exact.digits.size() > count;

    double magnitude = std::bit_cast<double>(bits & 0x7FFFFFFFFFFFFFFFu);
    console::LeadingDigits slow = console::leading_digits_exact(magnitude);
    require(std::to_string(slow.digits) == first && slow.power == exact.power && slow.more == more);
    if (std::optional<console::LeadingDigits> fast = console::leading_digits_fast(magnitude))
        require(fast->digits == slow.digits && fast->power == slow.power && fast->more == slow.more);
    if (std::optional<console::LeadingDigits> near_one = console::leading_digits_near_one(magnitude))
        require(near_one->digits == slow.digits && near_one->power == slow.power && near_one->more == slow.more);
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

    require_exact_digits(bits);
    require_exact_digits(bits & 0x000FFFFFFFFFFFFFu); // the significand as a subnormal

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
    bool exponent_form = text.find('e') != std::string::npos;
    require(std::regex_match(text, exponent_form ? exponent_text : plain_text));
    require(significant_digits(text) <= static_cast<std::size_t>(digits));
    require((text[0] == '-') == (value < 0));

    // The exponent form is for powers of ten below -4 and from `digits` up.
    std::size_t start = text[0] == '-' ? 1 : 0;
    double back = 0.0;
    auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), back);
    require(error == std::errc() && end == text.data() + text.size());
    if (exponent_form) {
        int power = std::atoi(text.c_str() + text.find('e') + 1);
        require(power < -4 || power >= digits);
    } else {
        require(back >= 1e-4 && back < static_cast<double>(console::ten_to_the(digits)));
    }

    // Within half a unit of the last digit, and a little for the first
    // rounding and for reading back into a double.
    double magnitude = std::fabs(value);
    double half_unit = 5.0000001 / static_cast<double>(console::ten_to_the(digits));
    double allowed = magnitude * half_unit + std::numeric_limits<double>::denorm_min();
    require(std::fabs(back - magnitude) <= allowed);
    // A normal value written and read back writes the same text again.
    if (magnitude >= std::numeric_limits<double>::min()) require(format(value < 0 ? -back : back) == text);
    return 0;
}
