// SPDX-License-Identifier: MIT
// Text into the pending output where it does not fit at once, and the flush
// that expands its line ends and hands it to standard output in one write.
#include "output_buffer.h"

#include <algorithm>
#include <cstring>

namespace console {

void OutputBuffer::append_in_pieces(std::string_view text)
{
    while (!text.empty() && result_.outcome == WriteOutcome::written) {
        if (length_ >= pending_capacity) flush();
        // A length past the buffer (two threads at once, say) leaves no
        // room rather than wrapping round to room beyond it.
        std::size_t room = std::min(pending_capacity - std::min(length_, pending_capacity), text.size());
        std::memcpy(pending_ + length_, text.data(), room);
        length_ += room;
        line_end_inside_ = true;
        text.remove_prefix(room);
    }
}

void OutputBuffer::end_line_in_pieces() noexcept
{
    append_in_pieces("\n");
    flush();
}

void OutputBuffer::append_integer_in_pieces(std::int32_t value)
{
    char text[integer_text_capacity];
    append_in_pieces({text, format_integer(value, text)});
}

void OutputBuffer::append_real_in_pieces(double value)
{
    char text[real_text_capacity];
    append_in_pieces({text, format_real(value, text)});
}

// A text that fits whole, as the prompts do, copied as its end is found;
// one longer than the room again in pieces, so that a text of any length
// costs no more than a pass over it and the room. A loop of its own rather
// than the C library's search and copy: for texts of a few dozen bytes the
// calls, each through an indirect jump, cost more than the bytes. The end
// and an LF are both told by one test, of a byte up to LF, and the room by
// one test every four bytes.
void OutputBuffer::append_text_slow(const char* text)
{
    std::size_t room_left = room();
    std::size_t length = 0;
    bool ended = false;
    bool line_end = false;
    while (!ended && room_left - length >= 4) {
        for (int i = 0; i < 4; ++i, ++length) {
            char c = text[length];
            if (static_cast<unsigned char>(c) <= '\n') {
                ended = c == '\0';
                if (ended) break;
                line_end = true;
            }
            pending_[length_ + length] = c;
        }
    }
    if (!ended || result_.outcome != WriteOutcome::written) {
        append_text_in_pieces(text);
        return;
    }
    length_ += length;
    if (line_end) line_end_inside_ = true;
}

void OutputBuffer::append_text_in_pieces(const char* text)
{
    while (*text != '\0' && result_.outcome == WriteOutcome::written) {
        if (length_ == pending_capacity) flush();
        char* out = pending_ + length_;
        char* end = pending_ + pending_capacity;
        while (out != end && *text != '\0') *out++ = *text++;
        length_ = static_cast<std::size_t>(out - pending_);
        line_end_inside_ = true; // not looked for: the hand-over looks
    }
}

// The write is the last step here, with nothing after it, so that once the
// system call is done the write returns straight to whoever flushed.
void OutputBuffer::hand_over() noexcept
{
    if (result_.outcome != WriteOutcome::written) return;
    // One hand-over per flush, so a line leaves in a single write; text
    // without a line end leaves as it is. A length past the buffer (two
    // threads at once, say) hands over no byte beyond it.
    std::size_t count = std::min(length_, pending_capacity);
    length_ = 0;
    // Where no text brought an LF, only end_line's can stand, last.
    const bool line_end_inside = line_end_inside_;
    line_end_inside_ = false;
    const bool last_line_end = count != 0 && pending_[count - 1] == '\n';
    if (!line_end_inside && !last_line_end) {
        platform::write_output(pending_, count, result_);
        return;
    }
    // A line end last alone, as end_line leaves one: made CR LF in place,
    // where the buffer has room for the one more byte. (A plain search: a
    // line is mostly short, and the C library's call costs more than it.)
    if (last_line_end && count < pending_capacity &&
        (!line_end_inside || std::find(pending_, pending_ + count - 1, '\n') == pending_ + count - 1)) {
        pending_[count - 1] = '\r';
        pending_[count] = '\n';
        platform::write_output(pending_, count + 1, result_);
    } else if (std::memchr(pending_, '\n', count) == nullptr) {
        platform::write_output(pending_, count, result_);
    } else {
        hand_over_expanded(count);
    }
}

// Out of line, so that the common hand-over needs no room for the copy
// (and no stack check, which would make its write a call, not its last
// step: clang inlines it otherwise).
[[gnu::noinline]] void OutputBuffer::hand_over_expanded(std::size_t count) noexcept
{
    char expanded[2 * pending_capacity];
    platform::write_output(expanded, expand_line_ends(pending_, count, expanded), result_);
}

void OutputBuffer::close()
{
    flush();
    // Closed even after a failure, but only the first failure counts.
    WriteResult closed = platform::close_output();
    if (result_.outcome == WriteOutcome::written) result_ = closed;
}

} // namespace console
