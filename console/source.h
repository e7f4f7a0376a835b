// SPDX-License-Identifier: MIT
// Where the number scanners pull characters from: the read-ahead of standard
// input in the programs, a plain string in the tests. The scanners are
// templates on their source, so every character costs a direct call the
// compiler can inline, not an indirect one.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace console {

inline constexpr int end_of_input = -1;

// A scanner gives back only characters it took during the same read, from
// its own number text, so never more than the longest text holds. A source
// keeps that many given-back characters and stops the process, rather than
// lose one, if more come.
inline constexpr std::size_t put_back_limit = 28;

// Tab, line feed, vertical tab, form feed, carriage return, space.
constexpr bool is_whitespace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// What a scanner needs of its source:
// - peek(): the next character (0 to 255) without consuming it, or
//   end_of_input;
// - take(): consumes the character peek() returned;
// - put_back(c): returns a taken character to the input: the next peek()
//   sees it again and it no longer counts as consumed. Characters come back
//   in reverse order of taking, at most put_back_limit of them. A number
//   scanner never gives back a line end, so each of them stood for exactly
//   one byte of raw input;
// - skip_whitespace(): consumes leading whitespace, false when the input
//   ends first.
template <typename S>
concept Source = requires(S& source, char c)
{
    {
        source.peek()
        } -> std::same_as<int>;
    source.take();
    source.put_back(c);
    {
        source.skip_whitespace()
        } -> std::same_as<bool>;
};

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
