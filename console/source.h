// Where the number scanners pull characters from: the read-ahead of standard
// input in the programs, a plain string in the tests.
#pragma once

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

class Source {
public:
    // The next character (0 to 255) without consuming it, or end_of_input.
    virtual int peek() = 0;
    // Consumes the character peek() returned.
    virtual void take() = 0;
    // Returns a taken character to the input: the next peek() sees it again
    // and it no longer counts as consumed. Characters come back in reverse
    // order of taking, at most put_back_limit of them. A number scanner
    // never gives back a line end, so each of them stood for exactly one
    // byte of raw input.
    virtual void put_back(char c) = 0;

protected:
    ~Source() = default;
};

class StringSource final : public Source {
public:
    explicit StringSource(std::string_view text) : text_(text) {}

    int peek() override
    {
        return position_ < text_.size() ? static_cast<unsigned char>(text_[position_]) : end_of_input;
    }
    void take() override { ++position_; }
    void put_back(char) override
    {
        if (position_ == 0) std::abort(); // nothing was taken
        --position_;
    }

    std::string_view rest() const { return text_.substr(position_); }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace console
