// SPDX-License-Identifier: MIT
// The read-ahead of standard input: raw reads of at most 512 bytes, CR LF
// read as LF, and the Ctrl-Z rules.
#pragma once

#include "chain_steps.h"
#include "console/platform/platform.h"
#include "source.h"
#include "whitespace_run.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace console {

inline constexpr std::size_t read_ahead_capacity = 512;
// Bytes beyond the characters held that may be read, whatever they hold:
// a scan that looks at a fixed number of bytes at once needs no test of
// where the characters end before it, only one of where its text ended.
inline constexpr std::size_t read_ahead_slack = 40;
// The most characters of an unfinished text kept in front of the next
// read's (carry_unfinished_text): more than any held read takes.
inline constexpr std::size_t carried_text_limit = 32;

class ReadAhead {
public:
    // On an interactive terminal a Ctrl-Z drops only the rest of its line,
    // keeping the line end, and ends the input where a line or a read
    // begins with it; elsewhere it ends the input for good.
    explicit ReadAhead(bool interactive) : interactive_(interactive) {}
    // Not copied: the place points into the object's own characters.
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Inline for the common case, a character waiting in the read-ahead, no
    // CR and none given back; the rest is the slow path.
    int peek() { return pushed_count_ == 0 && place_ < chars_ + length_ && *place_ != cr ? *place_ : peek_slow(); }
    void take()
    {
        if (pushed_count_ != 0)
            --pushed_count_;
        else
            place_ += at_pair() ? 2 : 1;
    }
    void put_back(char c);
    bool skip_whitespace() { return skip_nearby_whitespace() || skip_whitespace_slow(); }
    // The skip among the characters held ready alone: true when one that is
    // no whitespace is waiting there, and then consumes the whitespace
    // before it; false, having consumed nothing, when the whitespace runs
    // to their end or characters given back are waiting.
    bool skip_held_whitespace() { return skip_nearby_whitespace() || skip_held_whitespace_run(); }
    // The common case of a skip inline: numbers mostly stand a character or
    // two apart. True when a character that is no whitespace is waiting
    // within the next three, and then consumes the whitespace before it.
    bool skip_nearby_whitespace()
    {
        if (pushed_count_ != 0) return false;
        const std::size_t position = this->position();
        for (std::size_t next = position; next < length_ && next < position + 3; ++next) {
            if (!is_whitespace(chars_[next])) {
                place_ = chars_ + next;
                return true;
            }
        }
        return false;
    }

    // The characters waiting in the read-ahead as they were read, empty
    // while any given back are waiting, and consuming the first `count` of
    // them. A line end that came as CR LF stands there as both bytes, where
    // peek() and take() deliver one LF; neither is part of any number, and
    // both are whitespace. The read_ahead_slack bytes after them may be
    // read and mean nothing, empty or not: the span always starts at the
    // position, inside the read-ahead.
    static constexpr std::size_t held_slack = read_ahead_slack;
    std::span<const unsigned char> buffered() const { return {place_, pushed_count_ != 0 ? 0 : length_ - position()}; }
    // The same where it is known that none are given back.
    bool nothing_given_back() const { return pushed_count_ == 0; }
    std::span<const unsigned char> held() const { return {place_, length_ - position()}; }
    void consume(std::size_t count) { place_ += count; }
    // The same for `whitespace` bytes and then a text of `length`: the place
    // after the whitespace made first, so that the text's length, which a
    // stream of reads waits on, is one add away from the next read's place.
    void consume_text(std::size_t whitespace, std::size_t length) { place_ = made_ahead(place_ + whitespace) + length; }
    // Where the characters held end inside a text that a scan would take
    // on to their end and then ask the next read of the device to go on:
    // the whitespace before it (the first `text` characters held) consumed,
    // the text moved to the front, and that read made there and then, as
    // the scan would have made it, so that a held read can take the text
    // whole. Where the characters held are whitespace to their end (`text`
    // counts them all), the same with no text to move: the skip would
    // consume them and read on. The caller has made sure of the whitespace
    // in front and of a text with none in it (so no CR, whose meaning at
    // the end of a read must not change). Only for a file or a pipe, with
    // nothing given back and the input not at its end, and for a text no
    // longer than carried_text_limit: false, with nothing done, where any
    // of that is not so. Inline: the read of the device then returns
    // straight into the caller's frame.
    bool carry_unfinished_text(std::size_t text)
    {
        const std::size_t from = position() + text;
        if (interactive_ || ended_ || pushed_count_ != 0 || from > length_ || length_ - from > carried_text_limit)
            return false;
        const std::size_t kept = length_ - from;
        consumed_before_read_ += from;
        std::memmove(chars_, chars_ + from, kept);
        place_ = chars_;
        read_file_or_pipe(kept);
        return true;
    }

    // Raw bytes behind the characters consumed so far: a CR LF read as one
    // line end counts two. A CR that ends one read is delivered at once, so
    // an LF that starts the next read is delivered too: one byte each.
    std::uint64_t consumed_bytes() const
    {
        // Each given-back character stood for one byte.
        return consumed_before_read_ + position() - pushed_count_;
    }

    // Why a read of the device failed and so ended the input; 0 while none has.
    ErrorCode read_error() const { return read_error_; }

private:
    static constexpr unsigned char cr = 13;
    static constexpr unsigned char lf = 10;
    static constexpr unsigned char ctrl_z = 26;

    // A CR LF pair at the position, both bytes within the same read.
    bool at_pair() const { return place_[0] == cr && position() + 1 < length_ && place_[1] == lf; }
    // The index of the place in the characters.
    std::size_t position() const { return static_cast<std::size_t>(place_ - chars_); }
    int peek_slow();
    bool skip_whitespace_slow();
    // Inline: the read that follows takes the place found straight from
    // the register it comes in.
    bool skip_held_whitespace_run()
    {
        if (pushed_count_ != 0) return false;
        const unsigned char* end = whitespace_run_end(place_, chars_ + length_);
        if (end == chars_ + length_) return false;
        place_ = end;
        return true;
    }
    bool more();
    bool refill();
    // One read of the device, of a full read-ahead; one that did not succeed
    // is decided apart.
    static platform::ReadResult read_device(unsigned char* buffer)
    {
        const std::ptrdiff_t got = platform::read_input(buffer, read_ahead_capacity);
        if (got >= 0) return {static_cast<std::size_t>(got), 0};
        return platform::read_input_after_failure(buffer, read_ahead_capacity);
    }
    // Where `byte` first stands in bytes[from, to), or `to`.
    static std::size_t find(const unsigned char* bytes, std::size_t from, std::size_t to, unsigned char byte)
    {
        if (from >= to) return to;
        const void* at = std::memchr(bytes + from, byte, to - from);
        return at != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(at) - bytes) : to;
    }
    // One read of a file or a pipe after the first `kept` characters, which
    // are there already: it ends at its first Ctrl-Z, for good, and a read
    // that delivers nothing is the end too.
    void read_file_or_pipe(std::size_t kept)
    {
        platform::ReadResult got = read_device(chars_ + kept);
        read_error_ = got.error;
        const std::size_t count = std::min(got.count, read_ahead_capacity);
        const std::size_t text = find(chars_ + kept, 0, count, ctrl_z);
        length_ = kept + text;
        // A byte of no number text just after the characters: a pass that
        // looks beyond them finds a text that runs on to their end ending
        // right there, whatever an earlier read left behind.
        chars_[length_] = 0;
        if (text < count || count == 0) ended_ = true;
    }
    void take_typed_text();

    // The characters of one read, each the byte it was read as, CR LF pairs
    // included: a file's or a pipe's read ends at its first Ctrl-Z; from a
    // terminal's, the text its Ctrl-Zs drop is taken out.
    alignas(64) unsigned char chars_[carried_text_limit + read_ahead_capacity + read_ahead_slack] = {};
    std::size_t length_ = 0;
    // The next character's place in them: a pointer, so that a read's
    // first load needs no add in front of it.
    const unsigned char* place_ = chars_;
    // Terminal: the bytes of its read not taken in yet, chars_[typed_next_,
    // typed_count_). A CR before dropped text and the LF after it are no
    // pair, so the characters stop after such a CR until it is consumed.
    std::size_t typed_next_ = 0;
    std::size_t typed_count_ = 0;
    std::uint64_t consumed_before_read_ = 0; // raw bytes of the earlier reads' characters

    // Characters a scanner gave back; the last one pushed is delivered first.
    std::size_t pushed_count_ = 0;
    char pushed_back_[put_back_limit];

    bool interactive_;
    bool ended_ = false;         // nothing more will be read
    bool dropping_line_ = false; // terminal: the rest of a line after a Ctrl-Z
    ErrorCode read_error_ = 0;
};

static_assert(BufferedSource<ReadAhead>);

} // namespace console
