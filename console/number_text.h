// The text of numbers on output. Both formatters write into the caller's
// buffer and return the length; nothing is zero-terminated.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

inline constexpr std::size_t integer_text_capacity = 11; // "-2147483648"
inline constexpr std::size_t real_text_capacity = 16;    // "-1.23457e+308" and the like

std::size_t format_integer(std::int32_t value, char* out);

// Six significant digits, plain or exponent form by the size of the number,
// a three-digit exponent, and four texts for infinities and NaNs.
std::size_t format_real(double value, char* out);

} // namespace console
