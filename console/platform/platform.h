// SPDX-License-Identifier: MIT
// The operating system's side of the two standard streams. One file per
// platform implements this; nothing else in the layer makes system calls.
#pragma once

#include "console/write/output_buffer.h"

#include <cstddef>
#include <cstdint>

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
