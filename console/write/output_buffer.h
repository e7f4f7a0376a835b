// SPDX-License-Identifier: MIT
// The pending output: 512 bytes that leave only when flushed, every LF
// turned into CR LF on the way, in one hand-over to standard output.
#pragma once

#include "console/platform/platform.h"

#include <cstddef>
#include <string_view>

namespace console {

inline constexpr std::size_t pending_capacity = 512;

class OutputBuffer {
public:
    // A full buffer goes out first when more text arrives.
    void append(std::string_view text);
    // Inline: before every read there is mostly nothing to flush.
    void flush()
    {
        if (length_ != 0) hand_over();
    }
    // The last flush, then standard output closed, which counts as one more
    // hand-over; nothing may be appended after it.
    void close();

    // written until a hand-over fails; then the first failure, for good.
    WriteOutcome condition() const { return condition_; }
    // The cause of that failure, when the system named one.
    ErrorCode error() const { return error_; }

private:
    void hand_over();
    void settle(WriteResult result);

    char pending_[pending_capacity];
    std::size_t length_ = 0;
    WriteOutcome condition_ = WriteOutcome::written;
    ErrorCode error_ = 0;
};

} // namespace console
