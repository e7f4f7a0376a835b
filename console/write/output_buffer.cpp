// SPDX-License-Identifier: MIT
// Text into the pending output, and the flush that expands its line ends
// and hands it to standard output in one write.
#include "output_buffer.h"

#include <algorithm>
#include <cstring>

namespace console {

void OutputBuffer::append(std::string_view text)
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

void OutputBuffer::hand_over()
{
    if (condition_ != WriteOutcome::written) return;
    // One hand-over per flush, so a line leaves in a single write.
    char expanded[2 * pending_capacity];
    std::size_t count = expand_line_ends(pending_, std::min(length_, pending_capacity), expanded);
    length_ = 0;
    settle(platform::write_output(expanded, count));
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
