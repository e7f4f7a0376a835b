// SPDX-License-Identifier: MIT
// The input side of the layer: the read-ahead and its condition, open until
// a read fails or meets the end of input, then stopped for good.
#pragma once

#include "console/console.h"
#include "read_ahead.h"
#include "scan.h"

#include <cstdint>

namespace console {

class InputSide {
public:
    explicit InputSide(bool interactive) : read_ahead_(interactive) {}

    bool stopped() const { return stopped_; }
    // A read of any type the scanners take (scan.h). Once stopped, every
    // read fails at once and leaves its variable alone. Inline for the
    // common case, a number in its common form a character or two ahead,
    // among the characters held ready; the rest is the slow path.
    template <typename T> ReadStatus read(T& value)
    {
        if (!stopped_ && read_ahead_.skip_nearby_whitespace() && take_held(read_ahead_, value)) return ReadStatus::ok;
        return read_slow(value);
    }

    std::uint64_t consumed_bytes() const { return read_ahead_.consumed_bytes(); }
    // Why a failed read of the device ended the input; 0 for none.
    ErrorCode read_error() const { return read_ahead_.read_error(); }

private:
    // Out of line, so that the inline path stays small: compiled once for
    // each type a read takes (input_side.cpp).
    template <typename T> ReadStatus read_slow(T& value);

    ReadAhead read_ahead_;
    bool stopped_ = false;
};

} // namespace console
