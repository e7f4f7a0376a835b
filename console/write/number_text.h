// SPDX-License-Identifier: MIT
// The text of numbers on output: the integer text, then the real text and
// its steps in turn: the first 18 digits of the magnitude (in whole-number
// arithmetic where it reaches, else from the exact expansion), rounded to
// six, laid out. The formatters write into the caller's buffer and return
// the length; nothing is zero-terminated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace console {

inline constexpr std::size_t integer_text_capacity = 11; // "-2147483648"
inline constexpr std::size_t real_text_capacity = 16;    // "-1.23457e+308" and the like

std::size_t format_integer(std::int32_t value, char* out);

// Six significant digits, plain or exponent form by the size of the number,
// a three-digit exponent, and four texts for infinities and NaNs.
std::size_t format_real(double value, char* out);

// The first 18 significant digits of a finite magnitude m above zero, cut
// off rather than rounded, and the power of ten of the first:
// digits * 10^(power - 17) <= m < (digits + 1) * 10^(power - 17).
struct LeadingDigits {
    std::uint64_t digits; // from 10^17 up to 10^18 - 1
    int power;
};

inline constexpr std::uint64_t ten_to_the_17 = 100000000000000000u;

// In whole-number arithmetic, for magnitudes from 2^-33 (about 1.2e-10) up
// to but not including 2^60 (about 1.2e18); nothing for any other.
std::optional<LeadingDigits> leading_digits_fast(double magnitude);

// From the whole exact decimal expansion, for every finite magnitude above
// zero.
LeadingDigits leading_digits_exact(double magnitude);

// The last two steps are defined here for the tests to call one at a time,
// each with internal linkage, so format_real still compiles them into
// itself: built as position-independent code, the library would call an
// exported function of its own through the symbol table instead.

// Six significant digits and the power of ten of the first.
struct SixDigits {
    std::uint32_t digits; // from 100000 up to 999999
    int power;
};

// The two roundings: the 18th digit rounds half up to 17 digits, then the
// seventh of those rounds half up to six; later digits are not looked at. A
// carry out of the first digit leaves 1 and zeros, one power higher.
static inline SixDigits round_to_six_digits(LeadingDigits leading)
{
    int power = leading.power;
    std::uint64_t seventeen = (leading.digits + 5) / 10;
    if (seventeen == ten_to_the_17) {
        seventeen /= 10;
        ++power;
    }
    auto six = static_cast<std::uint32_t>((seventeen / 10000000000u + 5) / 10);
    if (six == 1000000) {
        six /= 10;
        ++power;
    }
    return {six, power};
}

// The magnitude's text: plain form for powers from -4 up to 5, exponent
// form for the others; trailing zeros after the point are dropped, and the
// point with them. At most 12 characters, "1.23457e+308".
static inline std::size_t lay_out_six_digits(SixDigits six, char* out)
{
    char digits[6];
    for (std::uint32_t rest = six.digits, i = 6; i-- > 0; rest /= 10) digits[i] = static_cast<char>('0' + rest % 10);
    std::size_t last = 6; // one past the last digit worth writing
    while (last > 1 && digits[last - 1] == '0') --last;

    int power = six.power;
    std::size_t length = 0;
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
