// SPDX-License-Identifier: MIT
// The fake's answers, and platform.h's functions over them.
#include "fake_platform.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace console {
namespace {

fake_platform::InputReads input_reads;
fake_platform::OutputWrites output_writes;
fake_platform::State fake_state;
// The failure of the last read, for read_input_after_failure.
ErrorCode read_failure = 0;

} // namespace

void fake_platform::set_input(InputReads reads) { input_reads = std::move(reads); }

void fake_platform::set_output(OutputWrites writes) { output_writes = std::move(writes); }

// Hands out the one static object, which reset() assigns in place, so a reference kept across a
// reset stays valid and sees the defaults.
fake_platform::State& fake_platform::state() { return fake_state; }

void fake_platform::reset()
{
    // Not part of State, so it needs its own line here; without it, an earlier read's cause would
    // outlive the reset.
    read_failure = 0;
    input_reads = {};
    output_writes = {};
    fake_state = {};
}

void platform::prepare_process() {}

bool platform::ignore_reader_gone_signal() { return false; }

void platform::restore_reader_gone_signal() {}

std::ptrdiff_t platform::read_input(unsigned char* buffer, std::size_t capacity)
{
    long got = input_reads ? input_reads(buffer, capacity) : 0;
    if (got >= 0) return got;
    // A scripted -5 is kept here as 5 while the caller gets -1; later successful reads leave it
    // standing.
    read_failure = static_cast<ErrorCode>(-got);
    return -1;
}

// Consumes no scripted answer: it only repeats the cause read_input kept, so it means something
// only after a -1.
platform::ReadResult platform::read_input_after_failure(unsigned char*, std::size_t) { return {0, read_failure}; }

void platform::write_output(const char* bytes, std::size_t count, WriteResult& result) noexcept
{
    // The function is noexcept, so a script that throws ends the process.
    result = output_writes ? output_writes({bytes, count}) : WriteResult{};
}

bool platform::input_is_terminal() { return fake_state.terminal; }

platform::InputStart platform::input_start() { return fake_state.input_start; }

ErrorCode platform::set_input_file_position(std::int64_t position)
{
    // Recorded even when the scripted answer is an error, so a failed attempt shows too.
    fake_state.handed_back = position;
    return fake_state.hand_back_error;
}

WriteResult platform::close_output()
{
    ++fake_state.closes;
    return fake_state.close_result;
}

// Plain and the same everywhere: "error 28".
std::size_t platform::describe_error(ErrorCode error, char* text, std::size_t capacity)
{
    std::string description = "error " + std::to_string(error);
    // Cut to the room given, with no terminating null: error 28 with capacity 5 gives "error" and
    // returns 5.
    std::size_t length = std::min(description.size(), capacity);
    std::memcpy(text, description.data(), length);
    return length;
}

void platform::write_error_line(const char* text) { fake_state.errors += text; }

} // namespace console
