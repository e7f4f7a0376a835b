// SPDX-License-Identifier: MIT
// The layer's state for the life of the process, the six operations over it,
// and the steps around a program's entry function: the start, then the end's
// flush, hand-back of the input's position and exit status.
#include "console/console.h"

#include "console/platform/platform.h"
#include "console/read/input_side.h"
#include "console/write/number_text.h"
#include "console/write/output_buffer.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace console {
namespace {

OutputBuffer output;

// Set up at the first read, so a program touches standard input only when
// it reads; the starting position is what the end step counts from.
std::optional<InputSide> input;
std::int64_t input_start_position = -1;

const char* program_name = "";

InputSide& input_side()
{
    if (!input) {
        input_start_position = platform::input_file_position();
        input.emplace(platform::input_is_terminal());
    }
    return *input;
}

// A prompt written just before a read must be visible while it waits; a
// stopped input side waits for nothing, so it flushes nothing either.
InputSide& prepare_read()
{
    InputSide& side = input_side();
    if (!side.stopped()) output.flush();
    return side;
}

} // namespace

ReadStatus read_integer(std::int32_t& value) { return prepare_read().read_integer(value); }
ReadStatus read_real(double& value) { return prepare_read().read_real(value); }

void write_text(const char* text) { output.append(text); }

void write_integer(std::int32_t value)
{
    char text[integer_text_capacity];
    output.append({text, format_integer(value, text)});
}

void write_real(double value)
{
    char text[real_text_capacity];
    output.append({text, format_real(value, text)});
}

void end_line()
{
    output.append("\n");
    output.flush();
}

bool output_open() { return output.condition() == WriteOutcome::written; }

void report_error(const char* message)
{
    char line[platform::error_line_capacity];
    std::size_t length = 0;
    for (const char* part : {program_name, ": ", message}) {
        std::size_t size = std::min(std::strlen(part), sizeof line - 2 - length);
        std::memcpy(line + length, part, size);
        length += size;
    }
    line[length++] = '\n';
    line[length] = '\0';
    platform::write_error_line(line);
}

int run(const char* name, int (*entry)())
{
    program_name = name;
    platform::prepare_process();
    int status = entry();

    output.flush();
    bool handed_back = !input || input_start_position < 0 ||
        platform::set_input_file_position(input_start_position + static_cast<std::int64_t>(input->consumed_bytes()));

    // A reader that left chose to stop; any other lost output must not pass
    // for success.
    if (output.condition() == WriteOutcome::failed) {
        report_error("output was lost: standard output could not be written");
        status = 1;
    }
    // Nor may a later reader of the same file silently start at the wrong place.
    if (!handed_back) {
        report_error("standard input could not be left just after the last character read");
        status = 1;
    }
    return status;
}

} // namespace console
