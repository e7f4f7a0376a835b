// SPDX-License-Identifier: MIT
// The operating system's side of the two standard streams, the bottom of the
// layer: the read-ahead pulls raw bytes through it, the pending output hands
// bytes to it, and the end steps set the input's position through it. One
// file per platform implements it, and nothing else in the layer makes
// system calls; the tests link a scripted fake in its place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

enum class WriteOutcome {
    written,     // every byte was handed over
    reader_gone, // the reading end of a pipe was closed: the reader chose to stop
    failed,      // anything else: a full device, a closed descriptor, an I/O error
};

// Copies `count` bytes into `out` with each LF written as CR LF; `out` holds
// at least twice `count`. Returns the length written. Standard output's line
// ends leave so on every platform, and on Windows standard error's too.
inline std::size_t expand_line_ends(const char* bytes, std::size_t count, char* out)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') out[length++] = '\r';
        out[length++] = bytes[i];
    }
    return length;
}

} // namespace console

namespace console::platform {

// Called once before the entry function runs.
void prepare_process();

// Up to `capacity` bytes of standard input; 0 or less at the end of input or
// on any failure (a read interrupted by a signal is tried again).
long read_input(unsigned char* buffer, std::size_t capacity);

// Hands over all bytes to standard output, going on after short writes.
WriteOutcome write_output(const char* bytes, std::size_t count);

bool input_is_terminal();

// When standard input is a regular file, its current position; -1 otherwise.
std::int64_t input_file_position();
// False when the position could not be set.
bool set_input_file_position(std::int64_t position);

// One line of text on standard error, best effort; longer text is cut.
inline constexpr std::size_t error_line_capacity = 256;
void write_error_line(const char* text);

} // namespace console::platform
