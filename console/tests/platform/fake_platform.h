// SPDX-License-Identifier: MIT
// A scripted fake of the operating system's side (platform.h), linked in
// place of the platform file, so the read-ahead, the pending output and the
// end steps run over in-memory input and output: what each read of
// standard input delivers, what becomes of each hand-over to standard
// output, what standard input is and what setting its position and closing
// standard output give; and a record of what the end steps did.
#pragma once

#include "console/platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace console::fake_platform {

// Answers each read of standard input: the number of bytes delivered, 0 at
// the end of input, or a negative number for a failure whose cause is its
// negation. The default delivers nothing, the end of input.
using InputReads = std::function<long(unsigned char* buffer, std::size_t capacity)>;
// Answers each hand-over to standard output as write_output would; the
// default takes every byte.
using OutputWrites = std::function<WriteResult(std::string_view bytes)>;

// From now on standard input is answered by `reads`, and
// standard output by `writes`; an empty function restores the default.
void set_input(InputReads reads);
void set_output(OutputWrites writes);

// The rest of the script, and the record, changed in place.
struct State {
    bool terminal = false;            // whether standard input is an interactive terminal
    platform::InputStart input_start; // what the first read finds: no file unless set
    ErrorCode hand_back_error = 0;    // what setting standard input's position gives
    WriteResult close_result;         // what closing standard output gives

    std::int64_t handed_back = -1; // the position last asked for; -1 while none was
    int closes = 0;                // how often standard output was closed
    std::string errors;            // every line written on standard error
};
State& state();
// Everything back to the defaults, the reads and writes too.
void reset();

} // namespace console::fake_platform
