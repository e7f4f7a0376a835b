// SPDX-License-Identifier: MIT
// The read-ahead beyond its inline fast path: a refill of raw bytes from
// standard input, their translation in place (line ends, Ctrl-Z), and the
// given-back characters, the runs of whitespace and the count of raw bytes
// consumed.
#include "read_ahead.h"

#include "console/platform/platform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace console {
namespace {

constexpr unsigned char cr = 13;
constexpr unsigned char lf = 10;
constexpr unsigned char ctrl_z = 26;

// Where `byte` first stands in bytes[from, to), or `to`.
std::size_t find(const unsigned char* bytes, std::size_t from, std::size_t to, unsigned char byte)
{
    if (from >= to) return to;
    const void* at = std::memchr(bytes + from, byte, to - from);
    return at != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(at) - bytes) : to;
}

} // namespace

int ReadAhead::peek_slow()
{
    if (pushed_count_ > 0) return static_cast<unsigned char>(pushed_back_[pushed_count_ - 1]);
    // Every character of the read-ahead is consumed.
    if (!refill()) return end_of_input;
    return chars_[position_];
}

void ReadAhead::put_back(char c)
{
    // More than any scanner gives back: stop rather than lose a character.
    if (pushed_count_ == put_back_limit) std::abort();
    pushed_back_[pushed_count_++] = c;
}

bool ReadAhead::skip_whitespace()
{
    for (; pushed_count_ > 0; --pushed_count_)
        if (!is_whitespace(static_cast<unsigned char>(pushed_back_[pushed_count_ - 1]))) return true;
    // The run of the read-ahead directly, a read at a time.
    for (;;) {
        const unsigned char* next = chars_ + position_;
        const unsigned char* end = chars_ + length_;
        while (next != end && is_whitespace(*next)) ++next;
        position_ = static_cast<std::size_t>(next - chars_);
        if (next != end) return true;
        if (!refill()) return false;
    }
}

std::uint64_t ReadAhead::consumed_bytes() const
{
    auto pairs = static_cast<std::size_t>(std::count(from_pair_, from_pair_ + position_, true));
    // Each given-back character stood for one byte.
    return consumed_before_read_ + position_ + pairs - pushed_count_;
}

// One read of the device, asking for a full read-ahead: a byte that is
// already here is never held back to wait for the next. False at the end of
// input, which a read that delivers nothing is, as one that fails is; the
// failure is kept to be told at the end.
// Called only when every character is consumed and none is given back.
bool ReadAhead::refill()
{
    consumed_before_read_ = consumed_bytes();
    position_ = 0;
    length_ = 0;
    if (ended_) return false;
    platform::ReadResult got = platform::read_input(chars_, sizeof chars_);
    read_error_ = got.error;
    if (got.count > 0) translate(std::min(got.count, sizeof chars_));
    if (length_ == 0) ended_ = true;
    return length_ > 0;
}

// In place: a character never lands after the raw byte it comes from, so no
// raw byte is overwritten before it is looked at. Runs of ordinary bytes
// are moved whole; only a CR, a Ctrl-Z and the end of a dropped line stop one.
void ReadAhead::translate(std::size_t count)
{
    const unsigned char* raw = chars_; // raw bytes looked at at i, characters written at length_ <= i
    std::memset(from_pair_, 0, count);
    std::size_t ctrl_z_at = find(raw, 0, count, ctrl_z);
    // A read that begins with Ctrl-Z ends the input, also in mid-line.
    if (ctrl_z_at == 0) return;
    std::size_t i = 0;
    while (i < count) {
        if (dropping_line_) {
            i = find(raw, i, count, lf); // the line end stays
            if (i == count) break;
            dropping_line_ = false;
            if (ctrl_z_at < i) ctrl_z_at = find(raw, i, count, ctrl_z);
        }

        std::size_t run_end = find(raw, i, ctrl_z_at, cr);
        std::memmove(chars_ + length_, raw + i, run_end - i);
        length_ += run_end - i;
        i = run_end;

        if (i == count) break;
        if (i == ctrl_z_at) {
            // A file or a pipe ends here. A terminal ends only where a line
            // or a read begins with it; elsewhere the rest of the typed line
            // goes, but not its line end, so a number before it ends there.
            if (!interactive_ || chars_[length_ - 1] == lf) {
                ended_ = true;
                break;
            }
            dropping_line_ = true;
            ctrl_z_at = find(raw, ++i, count, ctrl_z);
            continue;
        }

        // A CR that ends the read goes out as it is; an LF that starts the
        // next one is the line end of the pair.
        bool pair = i + 1 < count && raw[i + 1] == lf;
        chars_[length_] = pair ? lf : cr;
        from_pair_[length_] = pair;
        ++length_;
        i += pair ? 2 : 1;
    }
}

} // namespace console
