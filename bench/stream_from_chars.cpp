// SPDX-License-Identifier: MIT
// The same stream as stream_console.cpp through std::from_chars, straight
// on the bytes of reads of at most 512 bytes, made whenever the bytes read
// are used up; a number cut off by the end of a read is kept for the next.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

#ifdef READ_REALS
using Value = double;
#else
using Value = std::int32_t;
#endif

char buffer[512 + 64]; // room in front for a number cut off by a read's end
std::size_t length = 0;
std::size_t position = 0;
bool ended = false;

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Moves bytes from `keep` on to the front and reads behind them; false at
// the end of input.
bool refill(std::size_t keep)
{
    std::size_t kept = length - keep;
    std::memmove(buffer, buffer + keep, kept);
    ssize_t got = ended ? 0 : read(0, buffer + kept, 512);
    if (got <= 0) ended = true;
    length = kept + (got > 0 ? static_cast<std::size_t>(got) : 0);
    position = 0;
    return got > 0;
}

} // namespace

int main()
{
    long count = 0;
#ifdef READ_REALS
    double sum = 0;
#else
    std::uint32_t sum = 0;
#endif
    for (;;) {
        while (position < length && is_space(buffer[position])) ++position;
        if (position == length) {
            if (!refill(position)) break;
            continue;
        }
        Value value{};
        auto [end, error] = std::from_chars(buffer + position, buffer + length, value);
        // A number that reaches the end of the bytes read may go on in the
        // next read; only the last few bytes need looking at.
        if (!ended && length - position < 64 && std::none_of(buffer + position, buffer + length, is_space)) {
            refill(position);
            continue;
        }
        if (error != std::errc{}) break;
        sum += static_cast<decltype(sum)>(value);
        ++count;
        position = static_cast<std::size_t>(end - buffer);
    }
#ifdef READ_REALS
    std::printf("%ld\n%.6g\n", count, sum);
#else
    std::printf("%ld\n%d\n", count, static_cast<std::int32_t>(sum));
#endif
    return 0;
}
