// SPDX-License-Identifier: MIT
// The pending output: 512 bytes that leave only when flushed, every LF
// turned into CR LF on the way, in one hand-over to standard output.
#pragma once

#include "console/platform/platform.h"
#include "console/write/number_text.h"

#include <cstddef>
#include <cstring>
#include <string_view>

namespace console {

inline constexpr std::size_t pending_capacity = 512;

class OutputBuffer {
public:
    // A full buffer goes out first when more text arrives. Inline for text
    // that fits, the common case.
    void append(std::string_view text)
    {
        if (text.size() <= room() && result_.outcome == WriteOutcome::written) {
            std::memcpy(pending_ + length_, text.data(), text.size());
            length_ += text.size();
            line_end_inside_ = true; // not looked for: the hand-over looks
        } else {
            append_in_pieces(text);
        }
    }
    // A zero-terminated text; inline for the single byte between numbers.
    void append_text(const char* text)
    {
        if (text[0] != '\0' && text[1] == '\0' && length_ < pending_capacity &&
            result_.outcome == WriteOutcome::written) {
            pending_[length_++] = text[0];
            if (text[0] == '\n') line_end_inside_ = true;
        } else {
            append_text_slow(text);
        }
    }
    // The numbers' texts, made in place where they fit; elsewhere out of
    // line, so that the common case needs no frame for a text of its own.
    void append_integer(std::int32_t value)
    {
        if (room() >= integer_text_capacity && result_.outcome == WriteOutcome::written) {
            length_ += format_integer(value, pending_ + length_);
        } else {
            append_integer_in_pieces(value);
        }
    }
    void append_real(double value)
    {
        if (room() >= real_text_capacity && result_.outcome == WriteOutcome::written) {
            length_ += format_real(value, pending_ + length_);
        } else {
            append_real_in_pieces(value);
        }
    }
    // Inline: before every read there is mostly nothing to flush.
    void flush()
    {
        if (length_ != 0) hand_over();
    }
    // A line end, then the flush: inline where the line end fits, and then
    // nothing after the hand-over, so that the write's return goes straight
    // back to the caller.
    void end_line()
    {
        if (length_ < pending_capacity && result_.outcome == WriteOutcome::written) {
            pending_[length_++] = '\n';
            hand_over();
        } else {
            end_line_in_pieces();
        }
    }
    bool nothing_pending() const { return length_ == 0; }
    // The last flush, then standard output closed, which counts as one more
    // hand-over; nothing may be appended after it.
    void close();

    // written until a hand-over fails; then the first failure, for good.
    WriteOutcome condition() const { return result_.outcome; }
    // The cause of that failure, when the system named one.
    ErrorCode error() const { return result_.error; }

private:
    // No room at all, rather than room wrapped round beyond the buffer,
    // should the length ever pass the capacity (two threads at once, say).
    std::size_t room() const { return length_ < pending_capacity ? pending_capacity - length_ : 0; }
    void append_in_pieces(std::string_view text);
    void end_line_in_pieces() noexcept;
    void append_integer_in_pieces(std::int32_t value);
    void append_real_in_pieces(double value);
    void append_text_slow(const char* text);
    void append_text_in_pieces(const char* text);
    void hand_over() noexcept;
    void hand_over_expanded(std::size_t count) noexcept;

    char pending_[pending_capacity];
    std::size_t length_ = 0;
    // Whether an LF may stand before the last pending byte: set by every
    // text that may bring one, never by a number, so that after a line of
    // texts without one and numbers, the hand-over need not search it.
    bool line_end_inside_ = false;
    // What the hand-overs came to: the platform stores it as its last step.
    WriteResult result_;
};

} // namespace console
