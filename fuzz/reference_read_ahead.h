// SPDX-License-Identifier: MIT
// The line-end and Ctrl-Z rules one byte at a time, and the whitespace skip
// one character at a time: the plain model the read-ahead's runs must match,
// over any reader that answers as the platform fake's reads do (bytes, 0 at
// the end of input, a negated cause for a failure).
#pragma once

#include "console/platform/platform.h"
#include "console/read/read_ahead.h"
#include "console/read/source.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

template <typename Reader> class ReferenceReadAhead {
public:
    ReferenceReadAhead(Reader& reader, bool interactive) : reader_(reader), interactive_(interactive) {}

    int peek()
    {
        if (!pushed_back_.empty()) return static_cast<unsigned char>(pushed_back_.back());
        if (position_ == chars_.size() && !refill()) return console::end_of_input;
        return chars_[position_];
    }
    void take()
    {
        if (!pushed_back_.empty()) {
            pushed_back_.pop_back();
            ++consumed_;
            return;
        }
        consumed_ += from_pair_[position_] ? 2 : 1;
        ++position_;
    }
    void put_back(char c)
    {
        if (pushed_back_.size() == console::put_back_limit) std::abort();
        pushed_back_.push_back(c);
        --consumed_;
    }
    bool skip_whitespace()
    {
        while (console::is_whitespace(peek())) take();
        return peek() != console::end_of_input;
    }
    std::uint64_t consumed_bytes() const { return consumed_; }
    // The cause of the failed read that ended the input; 0 for none.
    console::ErrorCode read_error() const { return read_error_; }

private:
    bool refill()
    {
        chars_.clear();
        from_pair_.clear();
        position_ = 0;
        if (ended_) return false;
        unsigned char raw[console::read_ahead_capacity];
        long got = reader_.read(raw, sizeof raw);
        if (got < 0) read_error_ = static_cast<console::ErrorCode>(-got);
        for (long i = 0; i < got; ++i) {
            unsigned char byte = raw[i];
            if (byte == 26) {
                if (!interactive_ || at_line_start_ || i == 0) {
                    ended_ = true;
                    break;
                }
                dropping_line_ = true;
                continue;
            }
            if (dropping_line_ && byte != '\n') continue;
            dropping_line_ = false;
            bool pair = byte == '\r' && i + 1 < got && raw[i + 1] == '\n';
            if (pair) {
                byte = '\n';
                ++i;
            }
            chars_.push_back(byte);
            from_pair_.push_back(pair);
            at_line_start_ = byte == '\n';
        }
        if (chars_.empty()) ended_ = true;
        return !chars_.empty();
    }

    Reader& reader_;
    bool interactive_;
    std::vector<unsigned char> chars_;
    std::vector<bool> from_pair_;
    std::size_t position_ = 0;
    std::string pushed_back_;
    bool ended_ = false;
    bool dropping_line_ = false;
    bool at_line_start_ = true;
    std::uint64_t consumed_ = 0;
    console::ErrorCode read_error_ = 0;
};
