// SPDX-License-Identifier: MIT
// The integer text; then the real text: infinities, NaNs and zeros by their
// bits, and for any other magnitude its first 18 digits by either path,
// which the header's two steps round and lay out.
#include "number_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

namespace console {
namespace {

constexpr std::uint64_t sign_bit = 0x8000000000000000u;
constexpr std::uint64_t exponent_bits = 0x7FF0000000000000u;
constexpr std::uint64_t quiet_bit = 0x0008000000000000u;
constexpr std::uint64_t fraction_bits = 0x000FFFFFFFFFFFFFu;
constexpr std::uint64_t hidden_bit = 0x0010000000000000u;

} // namespace

std::size_t format_integer(std::int32_t value, char* out)
{
    return static_cast<std::size_t>(std::to_chars(out, out + integer_text_capacity, value).ptr - out);
}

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
    std::optional<LeadingDigits> fast = leading_digits_fast(magnitude);
    SixDigits six = round_to_six_digits(fast ? *fast : leading_digits_exact(magnitude));

    std::size_t length = 0;
    if ((bits & sign_bit) != 0) out[length++] = '-';
    return length + lay_out_six_digits(six, out + length);
}

namespace {

// Enough for every significant digit of any double's exact expansion, so the
// conversion below never rounds.
constexpr int exact_precision = 767;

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

// The 128-bit product of two 64-bit numbers, from 32-bit halves so that
// every processor computes it the same way.
struct Product {
    std::uint64_t high;
    std::uint64_t low;
};

Product multiply(std::uint64_t a, std::uint64_t b)
{
    constexpr std::uint64_t half = 0xFFFFFFFFu;
    std::uint64_t low_low = (a & half) * (b & half);
    std::uint64_t low_high = (a & half) * (b >> 32);
    std::uint64_t high_low = (a >> 32) * (b & half);
    std::uint64_t high_high = (a >> 32) * (b >> 32);
    std::uint64_t middle = (low_low >> 32) + (low_high & half) + (high_low & half);
    return {high_high + (low_high >> 32) + (high_low >> 32) + (middle >> 32), (middle << 32) | (low_low & half)};
}

// The product shifted right by 1 to 63 places, when what is left fits in
// 64 bits.
std::uint64_t shift_right(Product product, int places)
{
    return (product.high << (64 - places)) | (product.low >> places);
}

} // namespace

std::optional<LeadingDigits> leading_digits_fast(double magnitude)
{
    // magnitude = significand * 2^(binary_power - 52), with 2^binary_power <= magnitude < 2^(binary_power + 1).
    std::uint64_t bits = std::bit_cast<std::uint64_t>(magnitude);
    int binary_power = static_cast<int>(bits >> 52 & 0x7FF) - 1023;
    std::uint64_t significand = (bits & fraction_bits) | hidden_bit;

    // The power of ten of the first digit is floor(binary_power * log10(2))
    // or one more; 78913 / 2^18 is log10(2) closely enough for every binary
    // power a double has. Subnormals and most other magnitudes lie outside
    // the powers of five at hand.
    int power = (binary_power * 78913) >> 18;
    int scale = 17 - power; // digits = floor(magnitude * 10^scale)
    if (scale < 0 || scale >= static_cast<int>(powers_of_five.size())) return std::nullopt;

    // magnitude * 10^scale = significand * 5^scale * 2^(binary_power - 52 + scale),
    // so the whole part is the product shifted, exactly. Over this range the
    // shift runs from 58 places right to 7 places left, and a left shift
    // only ever moves a product below 2^64.
    Product product = multiply(significand, powers_of_five[static_cast<std::size_t>(scale)]);
    int shift = binary_power - 52 + scale;
    std::uint64_t digits = shift >= 0 ? product.low << shift : shift_right(product, -shift);
    if (digits >= 10 * ten_to_the_17) {
        digits /= 10; // floor(floor(x) / 10) is floor(x / 10)
        ++power;
    }
    return LeadingDigits{digits, power};
}

LeadingDigits leading_digits_exact(double magnitude)
{
    // The exact decimal expansion, as "d.ddd...e+XX".
    char exact[exact_precision + 16];
    char* end =
        std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific, exact_precision).ptr;
    char* mark = static_cast<char*>(std::memchr(exact, 'e', static_cast<std::size_t>(end - exact)));
    LeadingDigits leading{static_cast<std::uint64_t>(exact[0] - '0'), 0};
    for (const char* digit = exact + 2; digit < exact + 19; ++digit)
        leading.digits = leading.digits * 10 + static_cast<std::uint64_t>(*digit - '0');
    std::from_chars(mark[1] == '+' ? mark + 2 : mark + 1, end, leading.power);
    return leading;
}

} // namespace console
