#include "scan.h"

#include <charconv>
#include <limits>

namespace console {
namespace {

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

// Largest double below 2^-1022 that still rounds up to 2^-1022 at 53
// significant bits is just under this value: the midpoint between 2^-1022 and
// 2^-1022 - 2^-1075. Its first 60 significant digits, truncated; a text of at
// most 28 characters can never equal it, so comparing digit strings decides.
constexpr std::string_view min_normal_threshold_digits =
    "222507385850720125957382125702076802007701776340698873928837";
constexpr int min_normal_threshold_exponent = -308; // of the first digit

// Significant digits and the power of ten of the first of them, for a text
// that forms a decimal number: optional sign, digits with one optional point,
// optional exponent with digits.
struct DecimalDigits {
    char digits[real_text_limit];
    std::size_t count = 0;
    long long first_digit_exponent = 0;
};

DecimalDigits significant_digits(std::string_view number)
{
    DecimalDigits result;
    std::size_t i = is_sign(number[0]) ? 1 : 0;
    long long point_shift = -1; // power of ten of the digit just before the point
    bool seen_point = false;
    long long digit_position = 0; // digits of the mantissa seen so far
    long long first_position = -1;
    for (; i < number.size() && !is_exponent_mark(number[i]); ++i) {
        if (number[i] == '.') {
            seen_point = true;
            point_shift = digit_position - 1;
            continue;
        }
        if (first_position < 0 && number[i] != '0') first_position = digit_position;
        if (first_position >= 0) result.digits[result.count++] = number[i];
        ++digit_position;
    }
    if (!seen_point) point_shift = digit_position - 1;
    long long exponent = 0;
    if (i < number.size()) {
        std::size_t j = i + 1;
        bool negative = number[j] == '-';
        if (is_sign(number[j])) ++j;
        for (; j < number.size(); ++j) {
            // Saturate: any exponent this large already decides the outcome.
            if (exponent < 100000) exponent = exponent * 10 + (number[j] - '0');
        }
        if (negative) exponent = -exponent;
    }
    result.first_digit_exponent = point_shift - first_position + exponent;
    return result;
}

// Whether a number that converted to exactly 2^-1022 still lies below the
// point where rounding to 53 bits would reach 2^-1022.
bool below_min_normal_rounding(const DecimalDigits& value)
{
    if (value.first_digit_exponent != min_normal_threshold_exponent)
        return value.first_digit_exponent < min_normal_threshold_exponent;
    std::string_view digits(value.digits, value.count);
    std::string_view threshold = min_normal_threshold_digits.substr(0, digits.size());
    // A shorter string that matches the threshold's start is below it, since
    // the threshold goes on with non-zero digits.
    return digits <= threshold;
}

} // namespace

double real_from_text(std::string_view text)
{
    // Longest leading part that forms a number.
    std::size_t i = 0;
    if (i < text.size() && is_sign(text[i])) ++i;
    bool seen_point = false;
    std::size_t digits = 0;
    for (; i < text.size(); ++i) {
        if (is_digit(text[i])) {
            ++digits;
        } else if (text[i] == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
    }
    if (digits == 0) return 0.0;
    std::size_t end = i;
    if (i < text.size() && is_exponent_mark(text[i])) {
        std::size_t j = i + 1;
        if (j < text.size() && is_sign(text[j])) ++j;
        if (j < text.size() && is_digit(text[j])) {
            while (j < text.size() && is_digit(text[j])) ++j;
            end = j;
        }
    }
    std::string_view number = text.substr(0, end);
    bool negative = number[0] == '-';

    DecimalDigits significant = significant_digits(number);
    if (significant.count == 0) return negative ? -0.0 : 0.0;

    // from_chars takes no "+", and converts to the nearest double.
    std::string_view unsigned_number = is_sign(number[0]) ? number.substr(1) : number;
    double magnitude = 0.0;
    auto [ptr, error] = std::from_chars(unsigned_number.data(), unsigned_number.data() + unsigned_number.size(),
                                        magnitude);
    if (error == std::errc::result_out_of_range) {
        if (significant.first_digit_exponent < 0) return 0.0;
        magnitude = std::numeric_limits<double>::infinity();
    } else if (magnitude < std::numeric_limits<double>::min()) {
        return 0.0; // no subnormal value is ever produced, and no negative zero
    } else if (magnitude == std::numeric_limits<double>::min() && below_min_normal_rounding(significant)) {
        return 0.0;
    }
    return negative ? -magnitude : magnitude;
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
