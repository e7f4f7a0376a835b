// SPDX-License-Identifier: MIT
// The input side of the layer: the read-ahead and its condition, open until
// a read fails or meets the end of input, then stopped for good.
#pragma once

#include "console/console.h"
#include "near_integer.h"
#include "near_real.h"
#include "read_ahead.h"
#include "scan.h"

#include <cstdint>
#include <span>

namespace console {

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
        if (takes_held() && ((!held_tried && read_held(value)) || read_held_after_carry(value))) return ReadStatus::ok;
        return read_slow(value);
    }
    // Open, with nothing given back waiting: what read_held needs, and
    // read_held_further and read_held_after_carry.
    bool takes_held() const { return !stopped_ && read_ahead_.nothing_given_back(); }
    // The common case of a read where takes_held(): a number in its common
    // form among the characters held ready, not far ahead. True when it was
    // read, and so read well, with the side still open; false when the slow
    // path must decide, which only whitespace may have been consumed for.
    // A text that runs on to the end of the characters held goes straight
    // to the carry: no pass would take it there.
    template <typename T> bool read_held(T& value)
    {
        static_assert(read_ahead_slack >= near_integer_reach && read_ahead_slack >= near_real_reach &&
                      read_ahead_slack >= real_text_detail::mantissa_reach);
        const auto near = one_pass(read_ahead_.held(), &value);
        if (took(near, value)) return true;
        if (near.runs_on) return read_held_carried(value, near.whitespace);
        return read_held_further(value);
    }

    std::uint64_t consumed_bytes() const { return read_ahead_.consumed_bytes(); }
    // Why a failed read of the device ended the input; 0 for none.
    ErrorCode read_error() const { return read_ahead_.read_error(); }

private:
    // Out of line, so that the inline path stays small: compiled once for
    // each type a read takes (input_side.cpp).
    template <typename T> ReadStatus read_slow(T& value);
    // A number whose text the characters held end inside: read held once
    // more, after the read of the device that carries it on. Out of line:
    // once a read of the device at most.
    template <typename T> bool read_held_after_carry(T& value);
    // The same for a number whose text runs on to the end of the characters
    // held, after `whitespace` bytes, as the one-pass form found: called at
    // once, so that the read of the device returns through few calls.
    // False, with the carry made or found impossible, where the slow path
    // must decide; read_held_after_carry then tries nothing.
    template <typename T> bool read_held_carried(T& value, std::size_t whitespace);
    // The one-pass form of each type a read takes.
    static NearInteger one_pass(std::span<const unsigned char> chars, const std::int32_t*)
    {
        return near_integer(chars.data(), chars.size());
    }
    static NearReal one_pass(std::span<const unsigned char> chars, const double*)
    {
        return near_real(chars.data(), chars.size());
    }
    // What the one-pass form found taken, if it took it.
    template <typename Near, typename T> bool took(const Near& near, T& value)
    {
        if (near.length == 0) return false;
        read_ahead_.consume(near.length);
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
    // characters held ready hold whole.
    template <typename T> bool read_held_further(T& value)
    {
        return read_ahead_.skip_held_whitespace() && take_held(read_ahead_, value);
    }

    ReadAhead read_ahead_;
    bool stopped_ = false;
    // read_held_carried has carried, or tried to, in the read under way.
    bool carry_tried_ = false;
};

} // namespace console
