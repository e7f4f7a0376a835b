// SPDX-License-Identifier: MIT
// The operating system's side of the two standard streams, the bottom of the
// layer: the read-ahead pulls raw bytes through it, the pending output hands
// bytes to it, and the end steps set the input's position and close the
// output through it. One file per platform implements it, and nothing else
// in the layer makes system calls; the tests link a scripted fake in its
// place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace console {

// Why a system call failed, as the system numbers it (errno on POSIX, the
// last-error code on Windows); 0 for no failure, or none the system named.
using ErrorCode = std::uint32_t;

enum class WriteOutcome {
    written,     // every byte was handed over
    reader_gone, // the reading end of a pipe was closed: the reader chose to stop
    failed,      // anything else: a full device, a closed descriptor, an I/O error
};

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::written;
    ErrorCode error = 0; // the cause, when the outcome is not `written`
};

// Copies `count` bytes into `out` with each LF written as CR LF; `out` holds
// at least twice `count`. Returns the length written. Standard output's line
// ends leave so on every platform, and on Windows standard error's too.
inline std::size_t expand_line_ends(const char* bytes, std::size_t count, char* out)
{
    // By the runs between line ends: most text has one at most, at its end.
    std::size_t length = 0;
    const char* end = bytes + count;
    while (bytes != end) {
        const char* line_end =
            static_cast<const char*>(std::memchr(bytes, '\n', static_cast<std::size_t>(end - bytes)));
        const char* run_end = line_end != nullptr ? line_end : end;
        std::memcpy(out + length, bytes, static_cast<std::size_t>(run_end - bytes));
        length += static_cast<std::size_t>(run_end - bytes);
        if (line_end == nullptr) break;
        out[length++] = '\r';
        out[length++] = '\n';
        bytes = line_end + 1;
    }
    return length;
}

} // namespace console

namespace console::platform {

// Called once, at the layer's first use.
void prepare_process();

// For run's length: a reader that closes its pipe early must not kill the
// program, so the signal that would (SIGPIPE) is ignored, but only where
// the host left it at its default; true when it was changed. A host's own
// disposition stays, and a write then still fails with the reader gone.
bool ignore_reader_gone_signal();
// Its default again, after ignore_reader_gone_signal() returned true.
void restore_reader_gone_signal();

// What one read of standard input gave: `count` bytes, none at the end of
// input; or, when `error` is not 0, a failure, which ends the input too but
// must not pass for its end.
struct ReadResult {
    std::size_t count = 0;
    ErrorCode error = 0;
};

// One read of up to `capacity` bytes of standard input: how many came, 0
// at the end of input, or -1 where the read did not succeed, which
// read_input_after_failure, called next, then decides. The system's read is
// the common case's last step, so that it returns straight to the caller:
// every return after a system call to a caller from before it mispredicts.
std::ptrdiff_t read_input(unsigned char* buffer, std::size_t capacity);
// What a read that read_input gave -1 for comes to: the bytes of the read
// made again where nothing failed but the moment (a read interrupted by a
// signal, or input not ready yet), or none and why the input failed.
ReadResult read_input_after_failure(unsigned char* buffer, std::size_t capacity);

// Hands over all bytes to standard output, going on after short writes,
// and stores what came of it in `result` as its last step: a caller that
// hands over last returns no more after the system call than this does.
void write_output(const char* bytes, std::size_t count, WriteResult& result) noexcept;

bool input_is_terminal();

// What standard input is when the layer first reads it. A regular file
// whose position cannot be learned cannot be handed back either, which a
// later reader of the file must hear of, unlike input that is no file.
struct InputStart {
    enum class Kind {
        not_a_file,       // a terminal, a pipe, no descriptor: nothing to hand back
        regular_file,     // at `position`
        position_unknown, // a regular file, or possibly one, whose position could not be read: `error` says why
    };
    Kind kind = Kind::not_a_file;
    std::int64_t position = 0;
    ErrorCode error = 0;
};
InputStart input_start();

// 0, or why the position could not be set.
ErrorCode set_input_file_position(std::int64_t position);

// After the last hand-over, at the end of run: first delivers what the C
// library still holds for standard output (a host's printf), then closes
// standard output where the system may report a failed write only then.
// Either failing is lost output. A standard output that was never open is
// no failure here; its writes have told already.
WriteResult close_output();

// The system's text for `error`, at most `capacity` bytes of one line, with
// no terminator; returns its length.
std::size_t describe_error(ErrorCode error, char* text, std::size_t capacity);

// One line of text on standard error, best effort; longer text is cut.
inline constexpr std::size_t error_line_capacity = 256;
void write_error_line(const char* text);

} // namespace console::platform
