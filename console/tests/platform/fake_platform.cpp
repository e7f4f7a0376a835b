// SPDX-License-Identifier: MIT
// The fake's answers, and platform.h's functions over them.
#include "fake_platform.h"

#include <utility>

namespace console {
namespace {

fake_platform::InputReads input_reads;
fake_platform::OutputWrites output_writes;

} // namespace

void fake_platform::set_input(InputReads reads) { input_reads = std::move(reads); }

void fake_platform::set_output(OutputWrites writes) { output_writes = std::move(writes); }

// Nothing here is a terminal or a file: there is no position to hand back.
// Standard error goes nowhere.
void platform::prepare_process() {}

long platform::read_input(unsigned char* buffer, std::size_t capacity)
{
    return input_reads ? input_reads(buffer, capacity) : 0;
}

WriteOutcome platform::write_output(const char* bytes, std::size_t count)
{
    return output_writes ? output_writes({bytes, count}) : WriteOutcome::written;
}

bool platform::input_is_terminal() { return false; }
std::int64_t platform::input_file_position() { return -1; }
bool platform::set_input_file_position(std::int64_t) { return true; }
void platform::write_error_line(const char*) {}

} // namespace console
