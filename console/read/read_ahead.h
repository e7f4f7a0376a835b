// SPDX-License-Identifier: MIT
// The read-ahead of standard input: raw reads of at most 512 bytes, CR LF
// turned into LF, and the Ctrl-Z rules.
#pragma once

#include "console/platform/platform.h"
#include "source.h"

#include <cstddef>
#include <cstdint>

namespace console {

inline constexpr std::size_t read_ahead_capacity = 512;

class ReadAhead {
public:
    // On an interactive terminal a Ctrl-Z drops only the rest of its line,
    // keeping the line end, and ends the input where a line or a read
    // begins with it; elsewhere it ends the input for good.
    explicit ReadAhead(bool interactive) : interactive_(interactive) {}

    // Inline for the common case, a character waiting in the read-ahead and
    // none given back; the rest is the slow path.
    int peek() { return pushed_count_ == 0 && position_ < length_ ? chars_[position_] : peek_slow(); }
    void take()
    {
        if (pushed_count_ == 0)
            ++position_;
        else
            --pushed_count_;
    }
    void put_back(char c);
    bool skip_whitespace();

    // Raw bytes behind the characters consumed so far: a CR LF read as one
    // line end counts two. A CR that ends one read is delivered at once, so
    // an LF that starts the next read is delivered too: one byte each.
    std::uint64_t consumed_bytes() const;

    // Why a read of the device failed and so ended the input; 0 while none has.
    ErrorCode read_error() const { return read_error_; }

private:
    int peek_slow();
    bool refill();
    void translate(std::size_t count);

    bool interactive_;

    // Holds the raw bytes of a read, then, translated in place, its characters.
    unsigned char chars_[read_ahead_capacity];
    bool from_pair_[read_ahead_capacity]; // this LF stood for CR LF
    std::size_t length_ = 0;
    std::size_t position_ = 0;

    // Characters a scanner gave back; the last one pushed is delivered first.
    char pushed_back_[put_back_limit];
    std::size_t pushed_count_ = 0;

    bool ended_ = false;                     // nothing more will be read
    bool dropping_line_ = false;             // terminal: the rest of a line after a Ctrl-Z
    std::uint64_t consumed_before_read_ = 0; // raw bytes of the earlier reads' characters
    ErrorCode read_error_ = 0;
};

static_assert(Source<ReadAhead>);

} // namespace console
