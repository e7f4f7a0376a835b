// SPDX-License-Identifier: MIT
// The input side of the layer: the read-ahead and its condition, open until
// a read fails or meets the end of input, then stopped for good.
#pragma once

#include "console/console.h"
#include "near_integer.h"
#include "near_real.h"
#include "read_ahead.h"
#include "scan.h"
#include "unfinished_text.h"
#include "whitespace_run.h"

#include <cstdint>
#include <span>

namespace console {

// What a held read found: the number read; or else a text that runs on to
// the end of the characters held, after the whitespace they start with (as
// the one-pass forms find), or how they end not known; or that no held
// read could be tried.
class HeldRead {
public:
    static constexpr HeldRead read() { return HeldRead{taken_mark}; }
    static constexpr HeldRead runs_on_after(std::size_t whitespace) { return HeldRead{whitespace}; }
    static constexpr HeldRead ends_unknown() { return HeldRead{unknown_mark}; }
    static constexpr HeldRead not_tried() { return HeldRead{untried_mark}; }
    constexpr bool taken() const { return whitespace_ == taken_mark; }
    constexpr bool tried() const { return whitespace_ != untried_mark; }
    constexpr bool runs_on() const { return whitespace_ < untried_mark; }
    constexpr std::size_t whitespace() const { return whitespace_; }

private:
    // One word: returned in a register, and tested once in the common case.
    static constexpr std::size_t taken_mark = ~std::size_t{0};
    static constexpr std::size_t unknown_mark = taken_mark - 1;
    static constexpr std::size_t untried_mark = taken_mark - 2;
    constexpr explicit HeldRead(std::size_t whitespace) : whitespace_(whitespace) {}
    std::size_t whitespace_;
};

class InputSide {
public:
    explicit InputSide(bool interactive) : read_ahead_(interactive) {}

    bool stopped() const { return stopped_; }
    // A read of any type the scanners take (scan.h). Once stopped, every
    // read fails at once and leaves its variable alone. Inline for the
    // common case (read_held, unless the caller has just tried it in vain);
    // the rest is the slow path.
    template <typename T> ReadStatus read(T& value, bool held_tried = false)
    {
        if (takes_held() && ((!held_tried && read_held(value).taken()) || read_held_on_once(value)))
            return ReadStatus::ok;
        return read_slow(value);
    }
    // Open, with nothing given back waiting: what read_held needs, and
    // read_held_further and read_held_on.
    bool takes_held() const { return !stopped_ && read_ahead_.nothing_given_back(); }
    // The common case of a read where takes_held(): a number in its common
    // form among the characters held ready, not far ahead. Taken when it
    // was read, and so read well, with the side still open; otherwise only
    // whitespace may have been consumed, and what is held says whether
    // read_held_on may go on with a read of the device.
    template <typename T> HeldRead read_held(T& value)
    {
        static_assert(read_ahead_slack >= near_integer_reach && read_ahead_slack >= near_real_reach &&
                      read_ahead_slack >= real_text_detail::mantissa_reach);
        const auto near = one_pass(read_ahead_.held(), &value);
        if (took(near, value)) return HeldRead::read();
        // A text that runs on to the end of the characters held: no pass
        // would take it there.
        if (near.runs_on) return HeldRead::runs_on_after(near.whitespace);
        return read_held_further(value) ? HeldRead::read() : HeldRead::ends_unknown();
    }
    // After read_held took nothing: where the characters held end inside
    // a number's text, or in whitespace, the read of the device that
    // carries them on made at once, then the held read once more. False,
    // with the carry made or found impossible, where the slow path must
    // decide; read_held_on_once then tries nothing. Inline, so that
    // the read of the device returns through as few calls as can be: the
    // caller makes this the one frame below its own.
    template <typename T> bool read_held_on(T& value, HeldRead held)
    {
        const std::span<const unsigned char> chars = read_ahead_.held();
        std::size_t whitespace = held.whitespace();
        if (!held.runs_on()) {
            whitespace =
                static_cast<std::size_t>(whitespace_run_end(chars.data(), chars.data() + chars.size()) - chars.data());
            if (whitespace != chars.size() && !unfinished_text(chars.subspan(whitespace), &value))
                whitespace = no_carry;
        }
        if (whitespace != no_carry && read_ahead_.carry_unfinished_text(whitespace) && read_held_once(value))
            return true;
        carry_tried_ = true;
        return false;
    }

    std::uint64_t consumed_bytes() const { return read_ahead_.consumed_bytes(); }
    // Why a failed read of the device ended the input; 0 for none.
    ErrorCode read_error() const { return read_ahead_.read_error(); }

private:
    // Out of line, so that the inline path stays small: compiled once for
    // each type a read takes (input_side.cpp).
    template <typename T> ReadStatus read_slow(T& value);
    // read_held_on from the slow path, unless it was tried in this read.
    template <typename T> bool read_held_on_once(T& value)
    {
        return !carry_tried_ && read_held_on(value, HeldRead::ends_unknown());
    }
    static constexpr std::size_t no_carry = ~std::size_t{0};
    // The one-pass form of each type a read takes.
    static NearInteger one_pass(std::span<const unsigned char> chars, const std::int32_t*)
    {
        return near_integer(chars.data(), chars.size());
    }
    static NearReal one_pass(std::span<const unsigned char> chars, const double*)
    {
        return near_real(chars.data(), chars.size());
    }
    // What the one-pass form found taken, if it took it. The whitespace in
    // front first: known before the text's length, so that the next read's
    // place is one step after that length.
    template <typename Near, typename T> bool took(const Near& near, T& value)
    {
        if (near.length == 0) return false;
        read_ahead_.consume_text(near.whitespace, near.length - near.whitespace);
        value = near.value;
        return true;
    }
    // read_held after a carry: nothing is carried twice in one read.
    template <typename T> bool read_held_once(T& value)
    {
        return took(one_pass(read_ahead_.held(), &value), value) || read_held_further(value);
    }
    // A number after more whitespace than the one-pass forms look through,
    // or in a form they leave to the held pass (held_scan.h), that the
    // characters held ready hold whole. Out of line: inline, the registers
    // its scan needs would be saved and restored on every common read.
    template <typename T> [[gnu::noinline]] bool read_held_further(T& value)
    {
        return read_ahead_.skip_held_whitespace() && take_held(read_ahead_, value);
    }

    ReadAhead read_ahead_;
    bool stopped_ = false;
    // read_held_on has carried, or tried to, in the read under way. It only
    // bounds the work: a second carry in one read would make a read of the
    // device that the scan then makes anyway.
    bool carry_tried_ = false;
};

} // namespace console
