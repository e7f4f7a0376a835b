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
    // Once stopped, every read fails at once and leaves its variable alone.
    // Inline for the common case, a number in its common form a character or
    // two ahead, among the characters held ready; the rest is the slow path.
    ReadStatus read_integer(std::int32_t& value)
    {
        if (!stopped_ && read_ahead_.skip_nearby_whitespace() && take_held_integer(read_ahead_, value))
            return ReadStatus::ok;
        return read_integer_slow(value);
    }
    ReadStatus read_real(double& value)
    {
        if (!stopped_ && read_ahead_.skip_nearby_whitespace() && take_held_real(read_ahead_, value))
            return ReadStatus::ok;
        return read_real_slow(value);
    }

    std::uint64_t consumed_bytes() const { return read_ahead_.consumed_bytes(); }
    // Why a failed read of the device ended the input; 0 for none.
    ErrorCode read_error() const { return read_ahead_.read_error(); }

private:
    ReadStatus read_integer_slow(std::int32_t& value);
    ReadStatus read_real_slow(double& value);

    ReadAhead read_ahead_;
    bool stopped_ = false;
};

} // namespace console
