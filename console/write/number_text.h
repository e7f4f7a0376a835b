// SPDX-License-Identifier: MIT
// The text of numbers on output. Both formatters write into the caller's
// buffer and return the length; nothing is zero-terminated.
#pragma once

#include <cstddef>
#include <cstdint>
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

// In whole-number arithmetic, for magnitudes from 2^-33 (about 1.2e-10) up
// to but not including 2^60 (about 1.2e18); nothing for any other.
std::optional<LeadingDigits> leading_digits_fast(double magnitude);

// From the whole exact decimal expansion, for every finite magnitude above
// zero.
LeadingDigits leading_digits_exact(double magnitude);

} // namespace console
