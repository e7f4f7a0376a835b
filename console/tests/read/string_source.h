// SPDX-License-Identifier: MIT
// A plain string as the scanners' source, for testing the taking rules in
// memory.
#pragma once

#include "console/read/source.h"

#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace console {

class StringSource {
public:
    explicit StringSource(std::string_view text) : text_(text) {}

    int peek() const { return position_ < text_.size() ? static_cast<unsigned char>(text_[position_]) : end_of_input; }
    void take() { ++position_; }
    void put_back(char)
    {
        if (position_ == 0) std::abort(); // nothing was taken
        --position_;
    }
    bool skip_whitespace()
    {
        while (is_whitespace(peek())) take();
        return peek() != end_of_input;
    }

    std::string_view rest() const { return text_.substr(position_); }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

static_assert(Source<StringSource>);

} // namespace console
