// SPDX-License-Identifier: MIT
// The taking rules of the two read operations, over any Source: which
// characters a number may have, where it ends, what a failed read stores.
// A source that holds its characters ready has most texts taken straight
// from them (held_scan.h), with the same result.
#pragma once

#include "char_class.h"
#include "decimal.h"
#include "held_scan.h"
#include "real_text.h"
#include "source.h"

#include <charconv>
#include <cstddef>
#include <cstdint>

namespace console {

static_assert(integer_text_limit <= put_back_limit && real_text_limit <= put_back_limit,
              "a scanner may give back its whole number text");

// The characters a read has taken so far, at most Limit of them, and the
// loop head both scanners share: look at the next character, stop at the
// end of input or of room, take it.
template <std::size_t Limit> struct NumberText {
    char chars[Limit];
    std::size_t length = 0;
    bool met_end = false; // the input ended before the text did

    bool full() const { return length == Limit; }

    // The character the text may go on with: the next of the input, or
    // end_of_input once the text is full or the input has ended.
    template <Source In> int next(In& in)
    {
        if (full()) return end_of_input;
        int c = in.peek();
        if (c == end_of_input) met_end = true;
        return c;
    }

    // Takes the character next() gave into the text.
    template <Source In> void take(In& in, int c)
    {
        in.take();
        chars[length++] = static_cast<char>(c);
    }
};

template <Source In> ScanOutcome scan_integer(In& in, std::int32_t& value)
{
    if (!in.skip_whitespace()) return {ReadStatus::failed_unchanged, true};
    if constexpr (BufferedSource<In>) {
        if (take_held_integer(in, value)) return {ReadStatus::ok, false};
    }

    NumberText<integer_text_limit> text;
    std::size_t sign_length = 0;
    int base = 0; // 0 while the text has not decided it
    std::size_t digits_start = 0;
    std::size_t digit_count = 0;

    for (int c; (c = text.next(in)) != end_of_input; text.take(in, c)) {
        std::size_t taken = text.length;
        if (taken == 0 && is_sign(c)) {
            sign_length = 1;
        } else if (base == 0 && taken == sign_length + 1 && text.chars[taken - 1] == '0') {
            if (c == 'x' || c == 'X') {
                base = 16;
                digits_start = taken + 1;
                digit_count = 0; // the 0 in front of the x is no digit
            } else {
                base = 8;
                if (!is_digit_in_base(c, base)) break;
                ++digit_count;
            }
        } else if (is_digit_in_base(c, base == 0 ? 10 : base)) {
            if (digit_count == 0 && base != 16) digits_start = taken;
            ++digit_count;
        } else {
            break;
        }
    }

    if (digit_count == 0) {
        while (text.length > 0) in.put_back(text.chars[--text.length]);
        value = 0;
        return {ReadStatus::failed_stored, true};
    }

    // At most 15 characters: the magnitude lies below 2^52, and so does its
    // negation, in 64 bits.
    std::uint64_t magnitude = 0;
    std::from_chars(text.chars + digits_start, text.chars + text.length, magnitude, base == 0 ? 10 : base);
    auto signed_magnitude = static_cast<std::int64_t>(magnitude);
    value = saturate(sign_length == 1 && text.chars[0] == '-' ? -signed_magnitude : signed_magnitude);
    if (text.full()) return {ReadStatus::failed_stored, true};
    return {ReadStatus::ok, text.met_end};
}

// A source as the real-number pass's cursor, a character at a time, each
// taken one kept in the number text so that it can be given back.
template <Source In> struct TextCursor {
    In& in;
    NumberText<real_text_limit> text;
    int last = end_of_input; // what peek() gave last: the pass takes only after a peek

    int peek() { return last = text.next(in); }
    void take() { text.take(in, last); }
};

template <Source In> ScanOutcome scan_real(In& in, double& value)
{
    if (!in.skip_whitespace()) return {ReadStatus::failed_unchanged, true};
    if constexpr (BufferedSource<In>) {
        if (take_held_real(in, value)) return {ReadStatus::ok, false};
    }

    TextCursor<In> at{in, {}};
    RealText taken = take_real_text(at);
    NumberText<real_text_limit>& text = at.text;
    if (taken.give_back) in.put_back(text.chars[--text.length]);

    bool failed = !taken.mantissa_digit || text.full();
    if (text.length == 0) return {ReadStatus::failed_unchanged, true};
    value = taken.mantissa_digit ? nearest_double(taken.parts) : 0.0;
    if (failed) return {ReadStatus::failed_stored, true};
    return {ReadStatus::ok, text.met_end};
}

// The scanner of each type a read takes.
template <Source In> ScanOutcome scan(In& in, std::int32_t& value) { return scan_integer(in, value); }
template <Source In> ScanOutcome scan(In& in, double& value) { return scan_real(in, value); }

} // namespace console
