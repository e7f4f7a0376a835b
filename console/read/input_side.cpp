// SPDX-License-Identifier: MIT
// Each read's slow path: a scan over the read-ahead, and the stop it may
// bring.
#include "input_side.h"

#include "char_class.h"

namespace console {

template <typename T> ReadStatus InputSide::read_slow(T& value)
{
    if (stopped_) return ReadStatus::failed_unchanged;
    ScanOutcome outcome = scan(read_ahead_, value);
    // A read that failed or met the end of input stops the side for good.
    if (outcome.stop_input) stopped_ = true;
    return outcome.status;
}

bool InputSide::read_held_after_carry(std::int32_t& value)
{
    // A sign and digits, fewer than the 15-character limit, to the end of
    // the characters: the scan would take them all and read on.
    std::span<const unsigned char> chars = read_ahead_.held();
    std::size_t text = 0;
    while (text < chars.size() && is_whitespace(chars[text])) ++text;
    std::size_t end = text + (text < chars.size() && is_sign(chars[text]));
    while (end < chars.size() && is_digit(chars[end])) ++end;
    if (end != chars.size() || end - text >= integer_text_limit || !read_ahead_.carry_unfinished_text(text))
        return false;
    chars = read_ahead_.held();
    NearInteger near = near_integer(chars.data(), chars.size());
    if (near.length == 0) return false;
    read_ahead_.consume(near.length);
    value = near.value;
    return true;
}

// The types the scanners take.
template ReadStatus InputSide::read_slow(std::int32_t& value);
template ReadStatus InputSide::read_slow(double& value);

} // namespace console
