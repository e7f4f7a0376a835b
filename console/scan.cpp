#include "scan.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace console {
namespace {

static_assert(integer_text_limit <= put_back_limit && real_text_limit <= put_back_limit,
              "a scanner may give back its whole number text");

bool is_whitespace(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_sign(int c) { return c == '+' || c == '-'; }
bool is_exponent_mark(int c) { return c == 'e' || c == 'E'; }

bool is_digit_in_base(int c, int base)
{
    if (base == 8) return c >= '0' && c <= '7';
    if (base == 16) return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    return is_digit(c); // base 10, or still open
}

// Consumes leading whitespace; false when the input ends first.
bool skip_whitespace(Source& in)
{
    while (is_whitespace(in.peek())) in.take();
    return in.peek() != end_of_input;
}

std::int32_t saturate(std::uint64_t magnitude, bool negative)
{
    constexpr std::uint64_t max = std::numeric_limits<std::int32_t>::max();
    if (negative) {
        if (magnitude > max + 1) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude));
    }
    return magnitude > max ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(magnitude);
}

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

double real_from_text(std::string_view text)
{
    DecimalNumber number = parse_decimal(text);
    if (number.digit_count == 0) return number.negative && number.end > 0 ? -0.0 : 0.0;
    const double infinity = number.negative ? -std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::infinity();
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

ScanOutcome scan_integer(Source& in, std::int32_t& value)
{
    if (!skip_whitespace(in)) return {ReadStatus::failed_unchanged, true};

    char text[integer_text_limit];
    std::size_t taken = 0;
    std::size_t sign_length = 0;
    int base = 0; // 0 while the text has not decided it
    std::size_t digits_start = 0;
    std::size_t digit_count = 0;
    bool met_end = false;

    while (taken < integer_text_limit) {
        int c = in.peek();
        if (c == end_of_input) {
            met_end = true;
            break;
        }
        if (taken == 0 && is_sign(c)) {
            sign_length = 1;
        } else if (base == 0 && taken == sign_length + 1 && text[taken - 1] == '0') {
            if (c == 'x' || c == 'X') {
                base = 16;
                digits_start = taken + 1;
                digit_count = 0; // the 0 in front of the x is no digit
            } else {
                base = 8;
                if (!is_digit_in_base(c, base)) break;
                ++digit_count;
            }
        } else if (is_digit_in_base(c, base)) {
            if (digit_count == 0 && base != 16) digits_start = taken;
            ++digit_count;
        } else {
            break;
        }
        in.take();
        text[taken++] = static_cast<char>(c);
    }

    if (digit_count == 0) {
        while (taken > 0) in.put_back(text[--taken]);
        value = 0;
        return {ReadStatus::failed_stored, true};
    }

    // At most 15 characters: the magnitude always fits in 64 bits.
    std::uint64_t magnitude = 0;
    std::from_chars(text + digits_start, text + taken, magnitude, base == 0 ? 10 : base);
    value = saturate(magnitude, sign_length == 1 && text[0] == '-');
    if (taken == integer_text_limit) return {ReadStatus::failed_stored, true};
    return {ReadStatus::ok, met_end};
}

ScanOutcome scan_real(Source& in, double& value)
{
    if (!skip_whitespace(in)) return {ReadStatus::failed_unchanged, true};

    char text[real_text_limit];
    std::size_t taken = 0;
    bool seen_point = false;
    bool seen_mark = false;
    std::size_t mantissa_digits = 0;
    std::size_t exponent_digits = 0;
    bool met_end = false;

    while (taken < real_text_limit) {
        int c = in.peek();
        if (c == end_of_input) {
            met_end = true;
            break;
        }
        if (is_sign(c)) {
            // First character, or directly after the mark (several in a row).
            if (taken != 0 && !(seen_mark && exponent_digits == 0)) break;
        } else if (c == '.') {
            if (seen_point || seen_mark) break;
            seen_point = true;
        } else if (is_exponent_mark(c)) {
            if (seen_mark) break;
            seen_mark = true;
        } else if (is_digit(c)) {
            ++(seen_mark ? exponent_digits : mantissa_digits);
        } else {
            break;
        }
        in.take();
        text[taken++] = static_cast<char>(c);
    }

    // A mark with no exponent digit gives back its last character.
    if (seen_mark && exponent_digits == 0) in.put_back(text[--taken]);

    bool failed = mantissa_digits == 0 || taken == real_text_limit;
    if (taken == 0) return {ReadStatus::failed_unchanged, true};
    value = real_from_text(std::string_view(text, taken));
    if (failed) return {ReadStatus::failed_stored, true};
    return {ReadStatus::ok, met_end};
}

} // namespace console
