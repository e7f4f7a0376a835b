// SPDX-License-Identifier: MIT
// The integer text; then the real text: infinities, NaNs and zeros by their
// bits, and for any other magnitude its first 18 digits, from a product with
// a power of ten where that decides them and in exact big-number arithmetic
// where it does not, which the header's two steps round and lay out. Only
// integer arithmetic makes the digits, so every processor writes the same.
#include "number_text.h"

#include "console/big_number.h"
#include "console/wide_multiply.h"

#include <array>
#include <bit>
#include <cstring>

namespace console {
namespace {

constexpr std::uint64_t sign_bit = 0x8000000000000000u;
constexpr std::uint64_t exponent_bits = 0x7FF0000000000000u;
constexpr std::uint64_t quiet_bit = 0x0008000000000000u;
constexpr std::uint64_t fraction_bits = 0x000FFFFFFFFFFFFFu;
constexpr std::uint64_t hidden_bit = 0x0010000000000000u;

} // namespace

namespace {

std::size_t copy_text(const char* text, char* out)
{
    std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return length;
}

std::size_t format_special(std::uint64_t bits, char* out)
{
    bool negative = (bits & sign_bit) != 0;
    std::uint64_t fraction = bits & fraction_bits;
    const char* text = "1.#INF";
    if (fraction == quiet_bit && negative) {
        text = "1.#IND"; // the default NaN of invalid arithmetic
    } else if ((fraction & quiet_bit) != 0) {
        text = "1.#QNAN";
    } else if (fraction != 0) {
        text = "1.#SNAN";
    }
    std::size_t length = 0;
    if (negative) out[length++] = '-';
    return length + copy_text(text, out + length);
}

} // namespace

namespace {

// A finite magnitude above zero as significand * 2^exponent, the significand
// from 2^52 up to 2^53 - 1 (a subnormal's moved up, its exponent down).
struct Binary {
    std::uint64_t significand;
    int exponent;
};

Binary decompose(double magnitude)
{
    std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    auto biased = static_cast<int>(bits >> 52);
    std::uint64_t fraction = bits & fraction_bits;
    if (biased != 0) return {fraction | hidden_bit, biased - 1075};
    int shift = std::countl_zero(fraction) - 11;
    return {fraction << shift, -1074 - shift};
}

// The power of ten of the first digit of a magnitude from 2^binary_power up
// to 2^(binary_power + 1): floor(binary_power * log10(2)), or one more.
// 78913 / 2^18 is log10(2) closely enough for every binary power a double
// has (the tests try each).
int first_power_estimate(int binary_power) { return (binary_power * 78913) >> 18; }

// 5^0 to 5^27, the powers of five that fit in 64 bits.
constexpr auto powers_of_five = [] {
    std::array<std::uint64_t, 28> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 5;
    }
    return powers;
}();

// Enough 32-bit words for a significand times any power of five a double's
// digits need (at most 2^53 * 5^341, 845 bits) and for 2^1052, from which
// the smallest power of ten of the table below is divided.
using DigitNumber = BigNumber<36>;

constexpr PowerOfTen top_128_bits(DigitNumber number, int binary_power)
{
    int shift = number.bit_length() - 128;
    if (shift >= 0) {
        number.shift_right(shift);
    } else {
        number.shift_left(-shift);
    }
    DigitNumber high = number;
    high.shift_right(64);
    return {high.low_64(), number.low_64(), binary_power + shift};
}

// Every 28th power of ten from 10^-308 to 10^336, each rounded down, so that
// 10^s for any s a double needs (from -290 to 341) is one of them times
// 5^r * 2^r with r from 0 to 27.
constexpr int table_step = 28;
constexpr int table_first = -11; // 10^(28 * -11) = 10^-308
constexpr auto every_28th_power_of_ten = [] {
    std::array<PowerOfTen, 24> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        int power = table_step * (table_first + static_cast<int>(i));
        if (power >= 0) {
            DigitNumber five_to_the(1);
            five_to_the.multiply_by_power_of_five(power);
            table[i] = top_128_bits(five_to_the, power);
        } else {
            // 2^place / 5^-power keeps at least 128 bits, as 5 < 2^3.
            int place = 128 + 3 * -power;
            DigitNumber quotient(1);
            quotient.shift_left(place);
            quotient.divide_by_power_of_five(-power);
            table[i] = top_128_bits(quotient, power - place);
        }
    }
    return table;
}();

// A table entry times 5^r, the 192-bit product cut to its top 128 bits. Both
// cuts take less than one unit of the last place, and the second sees a
// factor 5^r / 2^(bits dropped) below 2: the result lies less than 3 units
// of its last place below the exact power.
constexpr PowerOfTen extend(int power)
{
    int remainder = ((power % table_step) + table_step) % table_step;
    const PowerOfTen& entry =
        every_28th_power_of_ten[static_cast<std::size_t>((power - remainder) / table_step - table_first)];
    if (remainder == 0) return entry;
    std::uint64_t five_to_the = powers_of_five[static_cast<std::size_t>(remainder)];
    Product low = multiply(entry.low, five_to_the);
    Product high = multiply(entry.high, five_to_the);
    std::uint64_t middle = high.low + low.high;
    std::uint64_t top = high.high + (middle < low.high ? 1 : 0);
    // top is at least 2 (the entry is at least 2^127, 5^r at least 5), so
    // the shift is from 0 to 62 places.
    int shift = std::countl_zero(top);
    if (shift == 0) return {top, middle, entry.binary_power + remainder + 64};
    return {top << shift | middle >> (64 - shift),
            middle << shift | low.low >> (64 - shift),
            entry.binary_power + remainder + 64 - shift};
}

// Every power a double's digits need, made from the 24 above when the
// library is compiled (15 KB), so that a number costs one look-up.
constexpr int first_power = -290;
constexpr auto powers_of_ten = [] {
    std::array<PowerOfTen, 341 - first_power + 1> table{};
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = extend(first_power + static_cast<int>(i));
    return table;
}();

} // namespace

PowerOfTen power_of_ten(int power) { return powers_of_ten[static_cast<std::size_t>(power - first_power)]; }

namespace {

// Whether magnitude * 10^scale is a whole number, for the magnitude
// significand * 2^exponent.
bool is_whole(Binary binary, int scale)
{
    // = significand * 5^scale * 2^(exponent + scale): 5^scale is odd.
    int twos = std::countr_zero(binary.significand);
    if (scale >= 0) return binary.exponent + scale + twos >= 0;
    // = significand * 2^(exponent - t) / 5^t: the significand, below 2^53,
    // holds 5^t only for t up to 22.
    int t = -scale;
    if (binary.exponent - t + twos < 0 || t > 22) return false;
    return binary.significand % powers_of_five[static_cast<std::size_t>(t)] == 0;
}

// 18 digits from the whole number floor(magnitude * 10^(17 - power)), which
// is from 10^17 up to 2 * 10^18, and whether that product was whole.
LeadingDigits cut_to_eighteen_digits(std::uint64_t whole_part, int power, bool whole)
{
    constexpr std::uint64_t ten_to_the_18 = ten_to_the(leading_digit_count);
    if (whole_part < ten_to_the_18) return {whole_part, power, !whole};
    return {whole_part / 10, power + 1, !whole || whole_part % 10 != 0};
}

} // namespace

RoundedDigits round_leading_digits(LeadingDigits leading)
{
    // Both roundings in one division, so that the text waits on one product
    // rather than three: rounding to 17 digits, cutting to the kept ones and
    // the one after, then rounding that one off is
    // floor((floor(floor((d + 5) / 10) / 10^k) + 5) / 10) for k = 16 - kept,
    // and floors of whole numbers nest: floor((d + 5 + 5 * 10^(k + 1)) / 10^(k + 2)).
    // A carry out of the 17 digits then carries on out of the kept ones, so
    // the one test below sees both.
    constexpr std::uint64_t cut = ten_to_the(leading_digit_count - real_text_digits);
    auto kept = static_cast<std::uint32_t>((leading.digits + 5 + cut / 2) / cut);
    int power = leading.power;
    if (kept == ten_to_the(real_text_digits)) {
        kept /= 10;
        ++power;
    }
    return {kept, power};
}

namespace {

// The plain form from 1 up, where the digits and the point fit in one word:
// byte i of the word is character i of the text, stored byte by byte (which
// compilers join into one store), all eight bytes.
std::size_t lay_out_whole_part_first(RoundedDigits rounded, char* out)
{
    constexpr auto count = static_cast<unsigned>(real_text_digits);
    // Two digits at a time from the last, the first alone for an odd count;
    // each pair divided out of the digits themselves, so that the pairs do
    // not wait on one another.
    std::uint64_t word = 0;
    std::uint32_t place = 1; // at most 10^6: this form is for fewer than 8 digits
    for (unsigned pair = 0; 2 * pair + 2 <= count; ++pair, place *= 100)
        word |= std::uint64_t{integer_text::digit_pairs[rounded.digits / place % 100]} << (8 * (count - 2 - 2 * pair));
    if constexpr (count % 2 == 1) word |= '0' + rounded.digits / place;
    // The digits up to the last that is no '0' (the first never is one).
    constexpr std::uint64_t zeros = 0x3030303030303030u >> (8 * (8 - count));
    auto last = static_cast<unsigned>(std::bit_width(word ^ zeros) + 7) / 8;
    auto whole = static_cast<unsigned>(rounded.power) + 1;
    std::uint64_t whole_digits = word & ((std::uint64_t{1} << (8 * whole)) - 1);
    std::uint64_t text = whole_digits;
    std::size_t length = whole;
    if (last > whole) {
        std::uint64_t fraction = (word >> (8 * whole)) & ((std::uint64_t{1} << (8 * (last - whole))) - 1);
        text |= std::uint64_t{'.'} << (8 * whole) | fraction << (8 * (whole + 1));
        length = last + 1;
    }
    for (unsigned byte = 0; byte < 8; ++byte) out[byte] = static_cast<char>(text >> (8 * byte));
    return length;
}

// Every other form, a digit at a time. Out of line, so that the one above
// needs no frame for the digits kept here.
[[gnu::noinline]] std::size_t lay_out_digit_by_digit(RoundedDigits rounded, char* out)
{
    constexpr auto count = static_cast<std::size_t>(real_text_digits);
    char digits[count];
    std::uint32_t rest = rounded.digits;
    for (std::size_t i = count; i-- > 0; rest /= 10) digits[i] = static_cast<char>('0' + rest % 10);
    std::size_t last = count; // one past the last digit worth writing
    while (last > 1 && digits[last - 1] == '0') --last;

    int power = rounded.power;
    std::size_t length = 0;
    if (power < -4 || power >= real_text_digits) {
        out[length++] = digits[0];
        if (last > 1) {
            out[length++] = '.';
            std::memcpy(out + length, digits + 1, last - 1);
            length += last - 1;
        }
        int magnitude = power < 0 ? -power : power;
        out[length++] = 'e';
        out[length++] = power < 0 ? '-' : '+';
        out[length++] = static_cast<char>('0' + magnitude / 100);
        out[length++] = static_cast<char>('0' + magnitude / 10 % 10);
        out[length++] = static_cast<char>('0' + magnitude % 10);
        return length;
    }

    if (power < 0) {
        out[length++] = '0';
        out[length++] = '.';
        for (int i = -1; i > power; --i) out[length++] = '0';
        std::memcpy(out + length, digits, last);
        return length + last;
    }

    std::size_t whole = static_cast<std::size_t>(power) + 1;
    std::memcpy(out + length, digits, whole);
    length += whole;
    if (last > whole) {
        out[length++] = '.';
        std::memcpy(out + length, digits + whole, last - whole);
        length += last - whole;
    }
    return length;
}

} // namespace

std::size_t lay_out_rounded_digits(RoundedDigits rounded, char* out)
{
    // One word holds the digits and the point only for fewer than 8 digits.
    if constexpr (real_text_digits < 8) {
        if (rounded.power >= 0 && rounded.power < real_text_digits) return lay_out_whole_part_first(rounded, out);
    }
    return lay_out_digit_by_digit(rounded, out);
}

std::optional<LeadingDigits> leading_digits_fast(double magnitude)
{
    // The digits are floor(V) for V = magnitude * 10^scale, which lies from
    // 10^17 up to 2 * 10^18 (below 2^61); the power of ten comes as P * 2^e,
    // P of 128 bits less than 3 units below it, so the product
    // significand * P * 2^(exponent + e) is less than 3 * 2^-127 * V, below
    // 2^-64, under V. Its whole part is floor(V) unless its fraction lies
    // that close below 1: then V may be whole or have crossed into the next
    // whole number. Which of these holds when V is whole is known from the
    // bits, so only a fraction from 1 - 2^-64 up, with V not whole, is left
    // undecided here.
    Binary binary = decompose(magnitude);
    int power = first_power_estimate(binary.exponent + 52);
    int scale = leading_digit_count - 1 - power;
    PowerOfTen ten = power_of_ten(scale);

    // significand * P, 181 bits in three words, and the place of the point:
    // the product is from 2^179 up to 2^181 and V from 2^56 up to 2^61, so
    // the point lies 119 to 124 bits up, always inside the middle word.
    Product low = multiply(binary.significand, ten.low);
    Product high = multiply(binary.significand, ten.high);
    std::uint64_t middle = low.high + high.low;
    std::uint64_t top = high.high + (middle < low.high ? 1 : 0);
    int point = -(binary.exponent + ten.binary_power);
    int above = 128 - point; // bits of the middle word above the point

    std::uint64_t whole_part = top << above | middle >> (64 - above);
    // The first 64 bits of the fraction.
    std::uint64_t fraction_top = middle << above | low.low >> (64 - above);

    bool whole = is_whole(binary, scale);
    if (whole) {
        // V is whole and less than 2^-64 above the product, so the product
        // is V or its fraction is above 1 - 2^-64: then V is the next whole
        // number.
        if (fraction_top != 0) ++whole_part;
    } else if (fraction_top == ~std::uint64_t{0}) {
        return std::nullopt;
    }
    return cut_to_eighteen_digits(whole_part, power, whole);
}

namespace {

// Exact and with one product where the scale 17 - power is from 0 to 27:
// then V = significand * 5^scale * 2^(exponent + scale), and the first two
// factors, below 2^53 and 2^63, multiply to at most 116 bits. Inline in
// format_real: from a call its 24 bytes would come back through memory, and
// the text would wait on that store and load.
[[gnu::always_inline]] inline std::optional<LeadingDigits> near_one_digits(double magnitude)
{
    Binary binary = decompose(magnitude);
    int power = first_power_estimate(binary.exponent + 52);
    int scale = leading_digit_count - 1 - power;
    if (scale < 0 || scale >= static_cast<int>(powers_of_five.size())) return std::nullopt;
    Product product = multiply(binary.significand, powers_of_five[static_cast<std::size_t>(scale)]);
    // V is at least 10^17, above 2^56, and the product below 2^116, so
    // fewer than 60 bits go (the last test is for the analyser). With none
    // to go V is whole and below 2^61, the product's low word alone.
    int shift = -(binary.exponent + scale);
    if (shift <= 0) return cut_to_eighteen_digits(product.low << -shift, power, true);
    if (shift >= 64) return std::nullopt;
    std::uint64_t whole_part = product.high << (64 - shift) | product.low >> shift;
    bool whole = (product.low & ((std::uint64_t{1} << shift) - 1)) == 0;
    return cut_to_eighteen_digits(whole_part, power, whole);
}

} // namespace

std::optional<LeadingDigits> leading_digits_near_one(double magnitude) { return near_one_digits(magnitude); }

LeadingDigits leading_digits_exact(double magnitude)
{
    // floor(significand * 2^exponent * 10^scale), in whole numbers: times
    // 5^scale and 2^(exponent + scale) for a scale from 0 up, otherwise
    // times 2^(exponent + scale) and divided by 5^-scale. Each step that
    // drops a remainder tells that V was not whole.
    Binary binary = decompose(magnitude);
    int power = first_power_estimate(binary.exponent + 52);
    int scale = leading_digit_count - 1 - power;
    DigitNumber number(binary.significand);
    bool dropped = false;
    int twos = binary.exponent + scale;
    if (scale >= 0) {
        number.multiply_by_power_of_five(scale);
        if (twos >= 0) {
            number.shift_left(twos);
        } else {
            dropped = number.shift_right(-twos);
        }
    } else {
        // Divided last, so that no bit is lost before the division.
        if (twos >= 0) {
            number.shift_left(twos);
            dropped = number.divide_by_power_of_five(-scale);
        } else {
            dropped = number.divide_by_power_of_five(-scale);
            dropped |= number.shift_right(-twos);
        }
    }
    return cut_to_eighteen_digits(number.low_64(), power, !dropped);
}

std::size_t format_real(double value, char* out)
{
    // Decided on the bits alone: on 32-bit x86 any floating-point load of a
    // signalling NaN would quiet it first. The builtin, unlike std::bit_cast,
    // takes no reference to the argument, which would make a stack-protected
    // build copy it through the x87 stack.
    std::uint64_t bits = __builtin_bit_cast(std::uint64_t, value);
    if ((bits & exponent_bits) == exponent_bits) return format_special(bits, out);
    if ((bits & ~sign_bit) == 0) {
        out[0] = '0'; // the sign of a zero is never shown
        return 1;
    }

    double magnitude = std::bit_cast<double>(bits & ~sign_bit);
    std::optional<LeadingDigits> leading = near_one_digits(magnitude);
    if (!leading) leading = leading_digits_fast(magnitude);
    RoundedDigits rounded = round_leading_digits(leading ? *leading : leading_digits_exact(magnitude));

    std::size_t length = 0;
    if ((bits & sign_bit) != 0) out[length++] = '-';
    return length + lay_out_rounded_digits(rounded, out + length);
}

} // namespace console
