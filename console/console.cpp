// The layer's state for the life of the process, and the six operations.
#include "console.h"

#include "input_buffer.h"
#include "number_text.h"
#include "output_buffer.h"
#include "platform.h"
#include "scan.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace console {
namespace {

class StandardInput final : public ByteReader {
public:
    long read(unsigned char* buffer, std::size_t capacity) override
    {
        return platform::read_input(buffer, capacity);
    }
};

class StandardOutput final : public ByteWriter {
public:
    WriteOutcome write(const char* bytes, std::size_t count) override
    {
        return platform::write_output(bytes, count);
    }
};

StandardInput standard_input;
StandardOutput standard_output;
OutputBuffer output(standard_output);

// Set up at the first read, so a program touches standard input only when
// it reads; the starting position is what the end step counts from.
std::optional<InputBuffer> input;
std::int64_t input_start_position = -1;
bool input_stopped = false;

const char* program_name = "";

InputBuffer& input_buffer()
{
    if (!input) {
        input_start_position = platform::input_file_position();
        input.emplace(standard_input, platform::input_is_terminal());
    }
    return *input;
}

template <typename Value>
ReadStatus read_number(ScanOutcome (*scan)(Source&, Value&), Value& value)
{
    if (input_stopped) return ReadStatus::failed_unchanged;
    output.flush(); // a prompt written just before must be visible while we wait
    ScanOutcome outcome = scan(input_buffer(), value);
    if (outcome.stop_input) input_stopped = true;
    return outcome.status;
}

} // namespace

ReadStatus read_integer(std::int32_t& value) { return read_number(scan_integer, value); }
ReadStatus read_real(double& value) { return read_number(scan_real, value); }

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

void report_error(const char* message)
{
    char line[256];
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
    if (input && input_start_position >= 0)
        platform::set_input_file_position(input_start_position + static_cast<std::int64_t>(input->consumed_bytes()));

    // A reader that left chose to stop; any other lost output must not pass
    // for success.
    if (output.condition() == WriteOutcome::failed) {
        report_error("output was lost: standard output could not be written");
        return 1;
    }
    return status;
}

} // namespace console
