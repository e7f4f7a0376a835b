// SPDX-License-Identifier: MIT
// A read's start (the input side set up at the first, the prompt flushed),
// the lines on standard error, and the end steps with the failures they
// tell of.
#include "layer.h"

#include <algorithm>
#include <cstring>

namespace console {

void Layer::start_input()
{
    input_start_ = platform::input_start();
    input_.emplace(platform::input_is_terminal());
}

template <typename T> ReadStatus Layer::read_rest(T& value)
{
    if (finished_) return ReadStatus::failed_unchanged;
    // Where read_held could run it ran before this, and took nothing.
    const bool held_tried = held_ready_ && output_.nothing_pending();
    InputSide& input = prepare_read();
    ReadStatus status = input.read(value, held_tried);
    held_ready_ = input.takes_held();
    return status;
}

// The types a read takes.
template ReadStatus Layer::read_rest(std::int32_t& value);
template ReadStatus Layer::read_rest(double& value);

void Layer::report(const char* message, ErrorCode cause) const
{
    if (message == nullptr) return;
    char line[platform::error_line_capacity];
    char cause_text[platform::error_line_capacity];
    std::size_t cause_length = cause != 0 ? platform::describe_error(cause, cause_text, sizeof cause_text - 1) : 0;
    cause_text[cause_length] = '\0';
    bool named = program_name_ != nullptr && *program_name_ != '\0';

    std::size_t length = 0;
    for (const char* part : {named ? program_name_ : "",
                             named ? ": " : "",
                             message,
                             cause_length > 0 ? ": " : "",
                             static_cast<const char*>(cause_text)}) {
        std::size_t size = std::min(std::strlen(part), sizeof line - 2 - length);
        std::memcpy(line + length, part, size);
        length += size;
    }
    line[length++] = '\n';
    line[length] = '\0';
    platform::write_error_line(line);
}

std::optional<ErrorCode> Layer::hand_back_input()
{
    if (!input_) return {};
    switch (input_start_.kind) {
    case platform::InputStart::Kind::not_a_file:
        return {};
    case platform::InputStart::Kind::position_unknown:
        return input_start_.error;
    case platform::InputStart::Kind::regular_file:
        break;
    }
    auto position = input_start_.position + static_cast<std::int64_t>(input_->consumed_bytes());
    ErrorCode error = platform::set_input_file_position(position);
    return error != 0 ? std::optional(error) : std::nullopt;
}

int Layer::finish(int status, bool in_run)
{
    if (finished_) return status;
    finished_ = true;
    held_ready_ = false;

    output_.flush();
    std::optional<ErrorCode> not_handed_back = hand_back_input();
    if (in_run) output_.close();

    // A read error must not pass for the end of the input, nor lost output
    // for success (a reader that left chose to stop), nor may a later reader
    // of the same file silently start at the wrong place.
    ErrorCode read_error = input_ ? input_->read_error() : 0;
    const struct {
        std::optional<ErrorCode> cause; // set when the step failed
        const char* message;
    } steps[] = {
        {read_error != 0 ? std::optional(read_error) : std::nullopt, "standard input could not be read"},
        {output_.condition() == WriteOutcome::failed ? std::optional(output_.error()) : std::nullopt,
         "output was lost: standard output could not be written"},
        {not_handed_back, "standard input could not be left just after the last character read"},
    };
    for (const auto& step : steps) {
        if (!step.cause) continue;
        if (in_run) report(step.message, *step.cause);
        status = 1;
    }
    return status;
}

} // namespace console
