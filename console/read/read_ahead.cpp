// SPDX-License-Identifier: MIT
// The read-ahead beyond its inline fast path: a refill of raw bytes from
// standard input and the Ctrl-Z rules on them, a CR and what it stands for,
// the given-back characters and the runs of whitespace.
#include "read_ahead.h"

#include "console/platform/platform.h"
#include "whitespace_run.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace console {

int ReadAhead::peek_slow()
{
    if (pushed_count_ > 0) return static_cast<unsigned char>(pushed_back_[pushed_count_ - 1]);
    // Every character of the read-ahead is consumed, or a CR is next: the
    // line end of a pair, or a CR of its own. One that ends a read goes out
    // as it is; an LF that starts the next one is the line end of the pair.
    if (position() == length_ && !more()) return end_of_input;
    return at_pair() ? lf : *place_;
}

void ReadAhead::put_back(char c)
{
    // More than any scanner gives back: stop rather than lose a character.
    if (pushed_count_ == put_back_limit) std::abort();
    pushed_back_[pushed_count_++] = c;
}

bool ReadAhead::skip_whitespace_slow()
{
    for (; pushed_count_ > 0; --pushed_count_)
        if (!is_whitespace(static_cast<unsigned char>(pushed_back_[pushed_count_ - 1]))) return true;
    // The bytes as read, a read at a time: CR and LF are whitespace either
    // way, a pair or not.
    for (;;) {
        place_ = whitespace_run_end(place_, chars_ + length_);
        if (position() < length_) return true;
        if (!more()) return false;
    }
}

// More characters, once every one is consumed and none is given back: the
// rest of a terminal's read, or the next read. False at the end of input.
bool ReadAhead::more()
{
    if (typed_next_ == typed_count_) return refill();
    take_typed_text();
    return true;
}

// One read of the device, asking for a full read-ahead: a byte that is
// already here is never held back to wait for the next. False at the end of
// input, which a read that delivers nothing is, as one that fails is; the
// failure is kept to be told at the end.
bool ReadAhead::refill()
{
    consumed_before_read_ = consumed_bytes();
    place_ = chars_;
    length_ = 0;
    if (ended_) return false;
    if (interactive_) {
        platform::ReadResult got = read_device(chars_);
        read_error_ = got.error;
        std::size_t count = std::min(got.count, read_ahead_capacity);
        typed_next_ = 0;
        // A read that begins with Ctrl-Z ends the input, also in mid-line.
        typed_count_ = count > 0 && chars_[0] == ctrl_z ? 0 : count;
        take_typed_text();
    } else {
        read_file_or_pipe(0);
    }
    if (length_ == 0) ended_ = true;
    return length_ > 0;
}

// The typed bytes from typed_next_ on, in place behind the characters: only
// a Ctrl-Z and the end of a dropped line stop a run of bytes, which is moved
// whole, and a byte never lands after where it was read, so none is
// overwritten before it is looked at.
void ReadAhead::take_typed_text()
{
    std::size_t i = typed_next_;
    const std::size_t count = typed_count_;
    typed_next_ = count;
    std::size_t ctrl_z_at = find(chars_, i, count, ctrl_z);
    while (i < count) {
        if (dropping_line_) {
            i = find(chars_, i, count, lf); // the line end stays
            if (i == count) break;
            dropping_line_ = false;
            if (length_ > position() && chars_[length_ - 1] == cr) {
                typed_next_ = i;
                return;
            }
            if (ctrl_z_at < i) ctrl_z_at = find(chars_, i, count, ctrl_z);
        }
        std::memmove(chars_ + length_, chars_ + i, ctrl_z_at - i);
        length_ += ctrl_z_at - i;
        i = ctrl_z_at;
        if (i == count) break;

        // The input ends only where a line or a read begins with Ctrl-Z;
        // elsewhere the rest of the typed line goes, but not its line end,
        // so a number before it ends there.
        if (chars_[length_ - 1] == lf) {
            ended_ = true;
            break;
        }
        dropping_line_ = true;
        ctrl_z_at = find(chars_, ++i, count, ctrl_z);
    }
}

} // namespace console
