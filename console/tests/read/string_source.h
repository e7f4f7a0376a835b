// SPDX-License-Identifier: MIT
// A plain string as the scanners' source, for testing the taking rules in
// memory: the whole string held ready, or a character at a time.
#pragma once

#include "console/read/source.h"

#include <cstddef>
#include <cstdlib>
#include <span>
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

    std::span<const unsigned char> buffered() const
    {
        return {reinterpret_cast<const unsigned char*>(text_.data()) + position_, text_.size() - position_};
    }
    void consume(std::size_t count) { position_ += count; }

    std::string_view rest() const { return text_.substr(position_); }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

static_assert(BufferedSource<StringSource>);

// The same text a character at a time only, so that the scanners take every
// number on their character path.
class CharacterSource {
public:
    explicit CharacterSource(std::string_view text) : text_(text) {}

    int peek() const { return text_.peek(); }
    void take() { text_.take(); }
    void put_back(char c) { text_.put_back(c); }
    bool skip_whitespace() { return text_.skip_whitespace(); }

    std::string_view rest() const { return text_.rest(); }

private:
    StringSource text_;
};

static_assert(Source<CharacterSource> && !BufferedSource<CharacterSource>);

} // namespace console
