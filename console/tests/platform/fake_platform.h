// SPDX-License-Identifier: MIT
// A scripted fake of the operating system's side (platform.h), linked in
// place of the platform file, so the read-ahead and the pending output run
// over in-memory input and output: what each read of standard input
// delivers, and what becomes of each hand-over to standard output.
#pragma once

#include "console/platform/platform.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace console::fake_platform {

// Answers each read of standard input as read_input would; the default
// delivers nothing, the end of input.
using InputReads = std::function<long(unsigned char* buffer, std::size_t capacity)>;
// Answers each hand-over to standard output as write_output would; the
// default takes every byte.
using OutputWrites = std::function<WriteOutcome(std::string_view bytes)>;

// From now on standard input, never a terminal, is answered by `reads`, and
// standard output by `writes`; an empty function restores the default.
void set_input(InputReads reads);
void set_output(OutputWrites writes);

} // namespace console::fake_platform
