#include "input_buffer.h"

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
    if (pushed_count_ == sizeof pushed_back_) return; // no scanner gives back this many
    pushed_back_[pushed_count_++] = c;
    --consumed_;
}

// Reads until at least one character is ready; false at the end of input.
bool InputBuffer::refill()
{
    position_ = 0;
    length_ = 0;
    while (!ended_) {
        unsigned char raw[read_ahead_capacity];
        std::size_t count = 0;
        if (held_cr_) raw[count++] = cr;
        long got = reader_.read(raw + count, sizeof raw - count);
        if (got <= 0) {
            ended_ = true;
            if (held_cr_) {
                // The CR was the input's last byte, so it stands alone.
                held_cr_ = false;
                chars_[0] = cr;
                from_pair_[0] = false;
                length_ = 1;
            }
            break;
        }
        held_cr_ = false;
        translate(raw, count + static_cast<std::size_t>(got));
        if (length_ > 0) break;
    }
    return length_ > 0;
}

void InputBuffer::translate(const unsigned char* raw, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char byte = raw[i];
        if (dropping_line_) {
            if (byte == lf) {
                dropping_line_ = false;
                at_line_start_ = true;
            }
            continue;
        }
        if (byte == ctrl_z) {
            if (!interactive_ || at_line_start_) {
                ended_ = true;
                return;
            }
            dropping_line_ = true;
            continue;
        }
        bool pair = false;
        if (byte == cr) {
            if (i + 1 == count) {
                held_cr_ = true;
                return;
            }
            if (raw[i + 1] == lf) {
                byte = lf;
                pair = true;
                ++i;
            }
        }
        chars_[length_] = byte;
        from_pair_[length_] = pair;
        ++length_;
        at_line_start_ = byte == lf;
    }
}

} // namespace console
