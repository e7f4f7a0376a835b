// SPDX-License-Identifier: MIT
// The layer's state for the life of a process: both sides, what standard
// input was at the first read, and the end steps. The operations of
// console.h work on one of these; the tests and the fuzzers make their own.
#pragma once

#include "console/console.h"
#include "console/platform/platform.h"
#include "console/read/input_side.h"
#include "console/write/output_buffer.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace console {

class Layer {
public:
    // After the end steps every read fails at once and every write adds
    // nothing: standard input has been handed back and standard output is
    // closed.
    template <typename T> ReadStatus read(T& value)
    {
        const HeldRead held = read_held(value);
        if (held.taken() || read_held_on(value, held)) return ReadStatus::ok;
        return read_rest(value);
    }
    // The common case of a read, inline: the input side set up, open and
    // with nothing given back, nothing pending to flush, a number in its
    // common form held ready (InputSide::read_held). Taken when it was
    // read, and read well; otherwise read_held_on, then read_rest, decide.
    template <typename T> HeldRead read_held(T& value)
    {
        if (!held_ready_ || !output_.nothing_pending()) return HeldRead::not_tried();
        return input_->read_held(value);
    }
    // A held read that took nothing, carried on by a read of the device
    // where the characters held end in a text or in whitespace: inline, so
    // that the caller's frame is the one the read returns to. False where
    // read_rest must decide.
    template <typename T> bool read_held_on(T& value, HeldRead held)
    {
        return held.tried() && input_->read_held_on(value, held);
    }
    // Every other read, out of line: only after read_held.
    template <typename T> ReadStatus read_rest(T& value);
    void write(std::string_view text)
    {
        if (!finished_) output_.append(text);
    }
    void write_text(const char* text)
    {
        if (!finished_) output_.append_text(text);
    }
    void write_integer(std::int32_t value)
    {
        if (!finished_) output_.append_integer(value);
    }
    void write_real(double value)
    {
        if (!finished_) output_.append_real(value);
    }
    void end_line()
    {
        if (!finished_) output_.end_line();
    }
    bool output_open() const { return !finished_ && output_.condition() == WriteOutcome::written; }

    // The name in front of every line on standard error; none until set.
    void set_program_name(const char* name) { program_name_ = name; }
    // One line on standard error: the name and ": " when there is one, the
    // message, then ": " and the system's text for `cause` unless it is 0;
    // cut to the line's capacity. Nothing for a null message.
    void report(const char* message, ErrorCode cause = 0) const;

    // The end steps, the first time only: the last flush and standard
    // input's position set just after the last character consumed when it
    // is a regular file. Returns `status`, or 1 when a read of standard
    // input failed, output was lost for any reason but a reader that left,
    // or the position could not be set or even learned. In run's frame
    // (`in_run`) each of these is one line on standard error, and standard
    // output is closed after what the C library holds for it; otherwise
    // descriptor 1 stays open for the host's own output, or for another
    // instance of the layer in a library loaded anew.
    int finish(int status, bool in_run);

private:
    // Before every read: the input side, set up at the first one, and the
    // pending output flushed. Inline: mostly both are there already.
    InputSide& prepare_read()
    {
        if (!input_) start_input();
        // A prompt written just before a read must be visible while it waits;
        // a stopped input side waits for nothing, so it flushes nothing either.
        if (!input_->stopped()) output_.flush();
        return *input_;
    }
    void start_input();
    // Standard input's position set just after the last character consumed;
    // why that failed, or could not even be tried, when it did.
    std::optional<ErrorCode> hand_back_input();

    // Set up at the first read, so a program touches standard input only
    // when it reads; the start is what the hand-back counts from. (The
    // fields in an order with the least padding: the read-ahead is aligned.)
    std::optional<InputSide> input_;
    const char* program_name_ = nullptr;
    platform::InputStart input_start_;
    OutputBuffer output_;
    bool finished_ = false;
    // The input side is set up and takes reads held ready, and the end
    // steps have not run: all read_held needs to know besides, in one test.
    // Only the slow path changes what the side takes.
    bool held_ready_ = false;
};

} // namespace console
