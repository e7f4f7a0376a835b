// SPDX-License-Identifier: MIT
// The forms most number texts have, taken in one pass straight from the
// characters a source holds ready, with the same result as the taking
// rules a character at a time. Nothing wherever the rules need a closer
// look; the character path decides those.
#pragma once

#include "char_class.h"
#include "decimal.h"
#include "digit_run.h"
#include "real_text.h"
#include "source.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

namespace console {

// A value beyond 32 bits gives the nearest end of the range.
constexpr std::int32_t saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// A number text the taking rules end among the characters a source holds
// ready, and what it gives.
template <typename Value> struct TakenText {
    std::size_t length;
    Value value;
};

// A whole number in one pass over the characters held ready, where the
// taking rules end it there: an optional sign, then decimal digits, a 0 and
// octal digits, or 0x and hexadecimal digits. Nothing wherever they need a
// closer look: no digit after the 0x, a text that reaches the 15-character
// limit, one that reaches the end of `chars` and may go on beyond it.
inline std::optional<TakenText<std::int32_t>> held_integer(std::span<const unsigned char> chars)
{
    const std::size_t size = chars.size();
    if (size == 0) return std::nullopt;
    const unsigned char first = chars[0];
    std::size_t i = static_cast<std::size_t>((first == '-') | (first == '+'));
    if (i + 1 >= size) return std::nullopt;
    const std::size_t limit = std::min(size, integer_text_limit);
    std::int64_t magnitude = 0; // at most 14 digits in any base: well within 64 bits
    if (chars[i] == '0') {
        // The 0 is a digit in base 8 and none in base 16.
        const bool hexadecimal = chars[i + 1] == 'x' || chars[i + 1] == 'X';
        const int base = hexadecimal ? 16 : 8;
        i += hexadecimal ? 2 : 1;
        const std::size_t digits_start = i;
        for (int digit; i < limit && (digit = digit_value(chars[i], base)) < base; ++i)
            magnitude = magnitude * base + digit;
        if (i == limit || (hexadecimal && i == digits_start)) return std::nullopt;
    } else if (is_digit(chars[i]) && size - i >= 16) {
        // Room for more digits than the limit allows: all at once.
        LongDigitRun run = long_digit_run(chars.data() + i);
        magnitude = static_cast<std::int64_t>(run.value);
        i += static_cast<std::size_t>(run.count);
        if (i >= integer_text_limit) return std::nullopt;
    } else if (is_digit(chars[i])) {
        for (; i < limit && is_digit(chars[i]); ++i) magnitude = magnitude * 10 + (chars[i] - '0');
        if (i == limit) return std::nullopt;
    } else {
        return std::nullopt;
    }
    return TakenText<std::int32_t>{i, saturate(first == '-' ? -magnitude : magnitude)};
}

template <BufferedSource In> bool take_held_integer(In& in, std::int32_t& value)
{
    auto taken = held_integer(in.buffered());
    if (!taken) return false;
    in.consume(taken->length);
    value = taken->value;
    return true;
}

// The characters held ready as the real-number pass's cursor: bounded by
// the end of those characters and the longest text a read takes, and with
// many digits at a time wherever enough bytes lie ahead, counting the
// `slack` after the characters that may be read whatever they hold.
class HeldChars {
public:
    HeldChars(std::span<const unsigned char> chars, std::size_t slack)
        : chars_(chars.data()), reach_(chars.size() + slack), bound_(std::min(chars.size(), real_text_limit))
    {
    }

    int peek() const { return position_ < bound_ ? chars_[position_] : end_of_input; }
    void take() { ++position_; }
    bool digit_runs(int count) const { return reach_ - position_ >= static_cast<std::size_t>(count); }
    const unsigned char* run() const { return chars_ + position_; }
    void take_run(int count) { position_ += static_cast<std::size_t>(count); }

    std::size_t position() const { return position_; }
    // Whether the text may go on beyond what the pass looked at: it reached
    // the end of the characters held ready, or the most a read takes (a
    // digit run may have gone on into the slack: that counts as reaching
    // the end too).
    bool at_bound() const { return position_ >= bound_; }

private:
    const unsigned char* chars_;
    std::size_t reach_;
    std::size_t bound_;
    std::size_t position_ = 0;
};

// A real number in one pass over the characters held ready, where its text
// ends among them with a mantissa digit and whole: nothing wherever the
// taking rules need a closer look (no mantissa digit, a mark with no
// exponent digit, a text that reaches the 28-character limit, or one that
// reaches the end of `chars` and may go on beyond it). The `slack` bytes
// after `chars` may be looked at and mean nothing.
inline std::optional<TakenText<double>> held_real(std::span<const unsigned char> chars, std::size_t slack = 0)
{
    HeldChars at(chars, slack);
    RealText text = take_real_text(at);
    if (!text.mantissa_digit || text.give_back || at.at_bound()) return std::nullopt;
    return TakenText<double>{at.position(), nearest_double(text.parts)};
}

// The bytes after its characters held ready that a source lets a scan look
// at: its held_slack, where it has one.
template <BufferedSource In> constexpr std::size_t held_slack_of()
{
    if constexpr (requires { In::held_slack; }) {
        return In::held_slack;
    } else {
        return 0;
    }
}

template <BufferedSource In> bool take_held_real(In& in, double& value)
{
    auto taken = held_real(in.buffered(), held_slack_of<In>());
    if (!taken) return false;
    in.consume(taken->length);
    value = taken->value;
    return true;
}

// The held form of each type a read takes.
template <BufferedSource In> bool take_held(In& in, std::int32_t& value) { return take_held_integer(in, value); }
template <BufferedSource In> bool take_held(In& in, double& value) { return take_held_real(in, value); }

} // namespace console
