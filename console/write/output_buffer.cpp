// SPDX-License-Identifier: MIT
// Text into the pending output where it does not fit at once, and the flush
// that expands its line ends and hands it to standard output in one write.
#include "output_buffer.h"

#include <algorithm>
#include <cstring>

namespace console {

void OutputBuffer::append_in_pieces(std::string_view text)
{
    while (!text.empty() && condition_ == WriteOutcome::written) {
        if (length_ >= pending_capacity) flush();
        // A length past the buffer (two threads at once, say) leaves no
        // room rather than wrapping round to room beyond it.
        std::size_t room = std::min(pending_capacity - std::min(length_, pending_capacity), text.size());
        std::memcpy(pending_ + length_, text.data(), room);
        length_ += room;
        text.remove_prefix(room);
    }
}

void OutputBuffer::append_text_in_pieces(const char* text)
{
    while (*text != '\0' && condition_ == WriteOutcome::written) {
        if (length_ == pending_capacity) flush();
        char* out = pending_ + length_;
        char* end = pending_ + pending_capacity;
        while (out != end && *text != '\0') *out++ = *text++;
        length_ = static_cast<std::size_t>(out - pending_);
    }
}

void OutputBuffer::hand_over()
{
    if (condition_ != WriteOutcome::written) return;
    // One hand-over per flush, so a line leaves in a single write; text
    // without a line end leaves as it is. A length past the buffer (two
    // threads at once, say) hands over no byte beyond it.
    std::size_t count = std::min(length_, pending_capacity);
    length_ = 0;
    if (std::memchr(pending_, '\n', count) == nullptr) {
        settle(platform::write_output(pending_, count));
        return;
    }
    char expanded[2 * pending_capacity];
    settle(platform::write_output(expanded, expand_line_ends(pending_, count, expanded)));
}

void OutputBuffer::close()
{
    flush();
    // Closed even after a failure, but only the first failure counts.
    WriteResult closed = platform::close_output();
    if (condition_ == WriteOutcome::written) settle(closed);
}

void OutputBuffer::settle(WriteResult result)
{
    condition_ = result.outcome;
    error_ = result.error;
}

} // namespace console
