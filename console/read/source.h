// SPDX-License-Identifier: MIT
// Where the number scanners pull characters from: the read-ahead of standard
// input in the programs, a plain string in the tests. The scanners are
// templates on their source, so every character costs a direct call the
// compiler can inline, not an indirect one.
#pragma once

#include "char_class.h"
#include "console/console.h"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <span>

namespace console {

inline constexpr int end_of_input = -1;

// The most characters a read takes for one number, its sign and base
// prefix included.
inline constexpr std::size_t integer_text_limit = 15;
inline constexpr std::size_t real_text_limit = 28;

// A scanner gives back only characters it took during the same read, from
// its own number text, so never more than the longest text holds. A source
// keeps that many given-back characters and stops the process, rather than
// lose one, if more come.
inline constexpr std::size_t put_back_limit = std::max(integer_text_limit, real_text_limit);

// What a scan gives the read: its status, and whether the input side stops
// (the read failed or met the end of input).
struct ScanOutcome {
    ReadStatus status;
    bool stop_input;
};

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

// A source that can also show the characters it holds ready, so that a
// scanner takes a number from them in one tight loop:
// - buffered(): the characters peek() and take() would deliver next, as
//   far as the source holds them now, but for a line end, which may stand
//   there as the CR LF it came as (whitespace either way, and no part of a
//   number); empty while given-back characters are waiting;
// - consume(count): takes the first `count` of them, none past a number.
// A scanner falls back to peek() and take() wherever they end before its
// number does.
template <typename S>
concept BufferedSource = Source<S> && requires(S& source, std::size_t count)
{
    {
        source.buffered()
        } -> std::same_as<std::span<const unsigned char>>;
    source.consume(count);
};

} // namespace console
