#include "input_buffer.h"

#include <cstdlib>

namespace console {
namespace {

constexpr unsigned char cr = 13;
constexpr unsigned char lf = 10;
constexpr unsigned char ctrl_z = 26;

} // namespace

int InputBuffer::peek()
{
    if (pushed_count_ > 0) return static_cast<unsigned char>(pushed_back_[pushed_count_ - 1]);
    if (position_ == length_ && !refill()) return end_of_input;
    return chars_[position_];
}

void InputBuffer::take()
{
    if (pushed_count_ > 0) {
        --pushed_count_;
        ++consumed_;
        return;
    }
    consumed_ += from_pair_[position_] ? 2 : 1;
    ++position_;
}

void InputBuffer::put_back(char c)
{
    // More than any scanner gives back: stop rather than lose a character.
    if (pushed_count_ == put_back_limit) std::abort();
    pushed_back_[pushed_count_++] = c;
    --consumed_;
}

// One read of the device, asking for a full read-ahead: a byte that is
// already here is never held back to wait for the next. False at the end of
// input, which a read that delivers nothing is, as one that fails is.
bool InputBuffer::refill()
{
    position_ = 0;
    length_ = 0;
    if (ended_) return false;
    unsigned char raw[read_ahead_capacity];
    long got = reader_.read(raw, sizeof raw);
    if (got > 0) translate(raw, static_cast<std::size_t>(got));
    if (length_ == 0) ended_ = true;
    return length_ > 0;
}

void InputBuffer::translate(const unsigned char* raw, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char byte = raw[i];
        if (byte == ctrl_z) {
            // A file or a pipe ends here. A terminal ends only where a line
            // or a read begins with it; elsewhere the rest of the typed line
            // goes, but not its line end, so a number before it ends there.
            if (!interactive_ || at_line_start_ || i == 0) {
                ended_ = true;
                return;
            }
            dropping_line_ = true;
            continue;
        }
        if (dropping_line_ && byte != lf) continue;
        dropping_line_ = false;
        // A CR that ends the read goes out as it is; an LF that starts the
        // next one is the line end of the pair.
        bool pair = byte == cr && i + 1 < count && raw[i + 1] == lf;
        if (pair) {
            byte = lf;
            ++i;
        }
        chars_[length_] = byte;
        from_pair_[length_] = pair;
        ++length_;
        at_line_start_ = byte == lf;
    }
}

} // namespace console
