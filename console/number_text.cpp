#include "number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace console {
namespace {

constexpr std::uint64_t sign_bit = 0x8000000000000000u;
constexpr std::uint64_t exponent_bits = 0x7FF0000000000000u;
constexpr std::uint64_t quiet_bit = 0x0008000000000000u;
constexpr std::uint64_t fraction_bits = 0x000FFFFFFFFFFFFFu;

// Enough for every significant digit of any double's exact expansion, so the
// conversion below never rounds.
constexpr int exact_precision = 767;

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

// Adds one to the last of `count` digits, carrying to the left. Returns true
// when the carry runs out of the first digit, which leaves "1" and zeros.
bool round_up(char* digits, std::size_t count)
{
    for (std::size_t i = count; i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits[0] = '1';
    return true;
}

} // namespace

std::size_t format_integer(std::int32_t value, char* out)
{
    return static_cast<std::size_t>(std::to_chars(out, out + integer_text_capacity, value).ptr - out);
}

std::size_t format_real(double value, char* out)
{
    // Decided on the bits alone: on 32-bit x86 any floating-point load of a
    // signalling NaN would quiet it first.
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    if ((bits & exponent_bits) == exponent_bits) return format_special(bits, out);
    if ((bits & ~sign_bit) == 0) {
        out[0] = '0'; // the sign of a zero is never shown
        return 1;
    }
    bool negative = (bits & sign_bit) != 0;
    double magnitude = std::bit_cast<double>(bits & ~sign_bit);

    // The exact decimal expansion, as "d.ddd...e+XX".
    char exact[exact_precision + 16];
    char* end = std::to_chars(exact, exact + sizeof exact, magnitude, std::chars_format::scientific,
                              exact_precision)
                    .ptr;
    char* mark = static_cast<char*>(std::memchr(exact, 'e', static_cast<std::size_t>(end - exact)));
    int power = 0; // of the first digit
    std::from_chars(mark[1] == '+' ? mark + 2 : mark + 1, end, power);

    // First stage: the first 18 digits, rounded half up to 17.
    char digits[18];
    digits[0] = exact[0];
    std::memcpy(digits + 1, exact + 2, 17);
    if (digits[17] >= '5' && round_up(digits, 17)) ++power;

    // Second stage: from those 17 to 6, looking only at the seventh digit.
    if (digits[6] >= '5' && round_up(digits, 6)) ++power;

    std::size_t length = 0;
    if (negative) out[length++] = '-';
    std::size_t last = 6; // one past the last digit worth writing
    while (last > 1 && digits[last - 1] == '0') --last;

    if (power < -4 || power >= 6) {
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

} // namespace console
