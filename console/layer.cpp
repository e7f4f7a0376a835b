// SPDX-License-Identifier: MIT
#include "layer.h"

#include <algorithm>
#include <cstring>

namespace console {

InputSide& Layer::prepare_read()
{
    if (!input_) {
        input_start_ = platform::input_start();
        input_.emplace(platform::input_is_terminal());
    }
    // A prompt written just before a read must be visible while it waits; a
    // stopped input side waits for nothing, so it flushes nothing either.
    if (!input_->stopped()) output_.flush();
    return *input_;
}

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

int Layer::finish(int status, bool tell)
{
    if (finished_) return status;
    finished_ = true;

    output_.flush();
    struct Failure {
        bool happened = false;
        ErrorCode cause = 0;
    };
    // A later reader of the same file must not silently start at the wrong
    // place, whether the position could not be set or not even learned.
    Failure not_handed_back;
    if (input_ && input_start_.kind == platform::InputStart::Kind::position_unknown) {
        not_handed_back = {true, input_start_.error};
    } else if (input_ && input_start_.kind == platform::InputStart::Kind::regular_file) {
        auto position = input_start_.position + static_cast<std::int64_t>(input_->consumed_bytes());
        ErrorCode error = platform::set_input_file_position(position);
        not_handed_back = {error != 0, error};
    }
    output_.close();
    ErrorCode read_error = input_ ? input_->read_error() : 0;

    // A read error must not pass for the end of the input, nor lost output
    // for success; a reader that left chose to stop.
    const struct {
        Failure failure;
        const char* message;
    } steps[] = {
        {{read_error != 0, read_error}, "standard input could not be read"},
        {{output_.condition() == WriteOutcome::failed, output_.error()},
         "output was lost: standard output could not be written"},
        {not_handed_back, "standard input could not be left just after the last character read"},
    };
    for (const auto& step : steps) {
        if (!step.failure.happened) continue;
        if (tell) report(step.message, step.failure.cause);
        status = 1;
    }
    return status;
}

} // namespace console
