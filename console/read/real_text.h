// SPDX-License-Identifier: MIT
// The one pass over a real-number text: it takes the characters the taking
// rules allow and fills the text's decimal parts as it goes, by the rules of
// a text's value, so that no character is looked at twice. Each way of
// reading a text (a character at a time from any source, or straight from
// the characters held ready, many digits at once) is a cursor it runs over.
#pragma once

#include "char_class.h"
#include "decimal.h"
#include "digit_run.h"
#include "source.h"

#include <algorithm>
#include <concepts>
#include <cstdint>

namespace console {

// A place in a real-number text as the pass sees it:
// - peek(): the next character, or end_of_input where the text cannot go
//   on (the input ended, or the text is as long as a read allows);
// - take(): takes the character peek() gave into the text.
// A cursor may also offer digit_runs(count): whether `count` bytes from its
// place can be looked at, with run() and take_run(count) for them; the pass
// then takes most digits many at a time.
template <typename C>
concept RealCursor = requires(C& cursor)
{
    {
        cursor.peek()
        } -> std::same_as<int>;
    cursor.take();
};

template <typename C>
concept DigitRunCursor = RealCursor<C> && requires(C& cursor, int count)
{
    {
        cursor.digit_runs(count)
        } -> std::same_as<bool>;
    {
        cursor.run()
        } -> std::same_as<const unsigned char*>;
    cursor.take_run(count);
};

// What the pass found: the parts, and what the read does with the text.
struct RealText {
    ExactDecimal parts;         // of no meaning without a mantissa digit: the text's value is then +0
    int significand_places = 0; // digits the significand took a character at a time
    bool mantissa_digit = false;
    bool give_back = false; // a mark with no exponent digit: its last character goes back
};

namespace real_text_detail {

// Where an exponent saturates: beyond it any value is long an infinity or a
// zero, whatever the shift of the point in the digits a text can hold.
inline constexpr int exponent_saturation = 99'999;

// One mantissa digit into the parts. A zero before the first other digit
// holds no place; every other digit is kept, in the significand while it has
// room and in the extra digits after that, which the text's length bounds.
constexpr void add_digit(RealText& text, int digit, bool after_point)
{
    ExactDecimal& parts = text.parts;
    if (parts.significand != 0 || digit != 0) {
        if (text.significand_places < significand_digit_limit) {
            parts.significand = parts.significand * 10 + static_cast<std::uint64_t>(digit);
            ++text.significand_places;
        } else {
            parts.extra = parts.extra * 10 + static_cast<std::uint32_t>(digit);
            ++parts.extra_digits;
        }
    }
    if (after_point) --parts.exponent;
}

// The digits from the cursor's place on; true when there was at least one.
template <RealCursor Cursor> constexpr bool take_mantissa_digits(Cursor& at, RealText& text, bool after_point)
{
    bool any = false;
    for (int c; is_digit(c = at.peek()); at.take()) {
        add_digit(text, c - '0', after_point);
        any = true;
    }
    return any;
}

// The bytes the mantissa taken at once looks at: sixteen digits, a point
// and sixteen digits.
inline constexpr int mantissa_reach = 33;

// The mantissa most texts have, taken at once where the cursor shows enough
// bytes: digits, maybe a point and digits, fewer than sixteen on either side
// and at most as many as the significand holds. False, with nothing taken,
// for any other.
template <DigitRunCursor Cursor> bool take_mantissa_at_once(Cursor& at, RealText& text)
{
    if (!at.digit_runs(mantissa_reach)) return false;
    const unsigned char* run = at.run();
    LongDigitRun whole = long_digit_run_branching(run);
    if (whole.count == 16) return false;
    const bool point = run[whole.count] == '.';
    LongDigitRun fraction{0, 0};
    if (point) fraction = long_digit_run_branching(run + whole.count + 1);
    const int digits = whole.count + fraction.count;
    if (fraction.count == 16 || digits > significand_digit_limit) return false;
    ExactDecimal& parts = text.parts;
    // The whole mantissa at once: no digit follows that needs the places.
    parts.significand = whole.value * decimal_powers[fraction.count] + fraction.value;
    parts.exponent = -fraction.count;
    text.mantissa_digit = digits != 0;
    at.take_run(digits + point);
    return true;
}

// The exponent's digits, saturated; how many there were.
template <RealCursor Cursor> constexpr int take_exponent_digits(Cursor& at, int& exponent)
{
    int count = 0;
    if constexpr (DigitRunCursor<Cursor>) {
        if (at.digit_runs(8)) {
            DigitRun run = digit_run(at.run());
            if (run.count < 8) {
                exponent = std::min(static_cast<int>(run.value), exponent_saturation);
                at.take_run(run.count);
                return run.count;
            }
        }
    }
    for (int c; is_digit(c = at.peek()); at.take(), ++count)
        exponent = std::min(exponent * 10 + (c - '0'), exponent_saturation);
    return count;
}

} // namespace real_text_detail

// Takes a real-number text from the cursor: a sign, digits with at most one
// point, an exponent mark, any signs after it and the exponent's digits.
// The value is that of the longest leading part that forms a number, so
// signs after the mark count only when one stands alone.
template <RealCursor Cursor> constexpr RealText take_real_text(Cursor& at)
{
    using namespace real_text_detail;
    RealText text;
    ExactDecimal& parts = text.parts;
    int c = at.peek();
    if (is_sign(c)) {
        parts.negative = c == '-';
        at.take();
    }
    bool at_once = false;
    if constexpr (DigitRunCursor<Cursor>) at_once = take_mantissa_at_once(at, text);
    if (!at_once) {
        text.mantissa_digit = take_mantissa_digits(at, text, false);
        if (at.peek() == '.') {
            at.take();
            text.mantissa_digit |= take_mantissa_digits(at, text, true);
        }
    }
    if (is_exponent_mark(at.peek())) {
        at.take();
        int signs = 0;
        bool negative = false;
        for (; is_sign(c = at.peek()); at.take(), ++signs) negative = c == '-';
        int exponent = 0;
        if (take_exponent_digits(at, exponent) == 0) {
            text.give_back = true;
        } else if (signs <= 1) {
            parts.exponent += negative ? -exponent : exponent;
        }
    }
    return text;
}

} // namespace console
