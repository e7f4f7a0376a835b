// SPDX-License-Identifier: MIT
// Streams of numbers written to standard output, each followed by a space:
// write_real over each kind of value and over a mix, and write_integer,
// against std::to_chars (general, 6 digits) and snprintf ("%.6g", "%d")
// with the same 512-byte buffering and the same writes, and against their
// floor: the same writes of bytes made ready before. The values are made
// before the clock starts; the four ways run in turn, A B C D A B C D, in
// one process, each pass timed in CPU time (user and system). Prints to
// standard error the median nanoseconds a number of each way, the ratios of
// the layer's median to the others', and the range of the per-round ratio
// to std::to_chars.
// Usage: write_streams [ROUNDS] >/dev/null (or >FILE)
#include <console/console.h>

#include "console/write/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Buffer and floor_pass both cut their output into blocks of this size, so the ways compared
// differ in how they make the text and not in how many write calls they need.
constexpr std::size_t capacity = 512;

// A write may take only part of the bytes, so the loop goes on from where it stopped. An error or
// a write of nothing ends the process with status 1, and a count of 0 makes no call.
void write_all(const char* bytes, std::size_t count)
{
    while (count > 0) {
        ssize_t written = write(1, bytes, count);
        if (written <= 0) std::exit(1);
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

// The layer's buffering: a full buffer goes out when more text arrives.
class Buffer {
public:
    void append(const char* text, std::size_t count)
    {
        // Text that exactly fills the buffer is only stored; the write waits for the next append.
        // length_ never exceeds capacity, so the subtraction can't wrap.
        if (count <= capacity - length_) {
            std::memcpy(bytes_ + length_, text, count);
            length_ += count;
            return;
        }
        // Text that doesn't fit is split across blocks. With 508 bytes held and 10 arriving, 4 are
        // copied, the full 512 go out, and the other 6 start the next block.
        while (count > 0) {
            if (length_ == capacity) {
                write_all(bytes_, capacity);
                length_ = 0;
            }
            std::size_t room = std::min(capacity - length_, count);
            std::memcpy(bytes_ + length_, text, room);
            length_ += room;
            text += room;
            count -= room;
        }
    }
    // The line end the layer's end_line adds, then the flush.
    void end_line()
    {
        // The line end can itself push out a full block: with 511 bytes held, one byte completes
        // the block and one is left for the last write. Resetting length_ lets the next pass start
        // on a block boundary.
        append("\r\n", 2);
        write_all(bytes_, length_);
        length_ = 0;
    }

private:
    char bytes_[capacity];
    std::size_t length_ = 0;
};

// The to_chars and snprintf passes share this buffer, so each has to finish with end_line or its
// leftover bytes would be written and timed in the next pass.
Buffer buffer;

// The seed is fixed, so every run of the program draws the same values. All streams draw from this
// one state, so adding or reordering draws changes the values that follow.
std::uint64_t state = 0x9E3779B97F4A7C15;
std::uint64_t random_bits() // splitmix64
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}
double from_bits(std::uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
// The top 53 bits fit a double exactly, so scaling by 2^-53 gives evenly spaced values from 0 up
// to but not including 1.
double random_unit() { return static_cast<double>(random_bits() >> 11) * 0x1p-53; }

// Drawing the digit count first keeps short numbers as common as long ones: 3 digits give a limit
// of 1000 and a value from 0 to 999. About a quarter are negated, which can also produce -0.0.
double whole_number()
{
    std::uint64_t digits = 1 + random_bits() % 9;
    std::uint64_t limit = 1;
    for (std::uint64_t i = 0; i < digits; ++i) limit *= 10;
    auto value = static_cast<double>(random_bits() % limit);
    return random_bits() % 4 == 0 ? -value : value;
}
double within_a_thousand() { return random_unit() * 2000 - 1000; }
double any_magnitude()
{
    std::uint64_t bits = random_bits();
    // An exponent field of all ones means infinity or NaN. Flipping its top bit turns 0x7FF into
    // 0x3FF, a magnitude from 1 to just below 2, with sign and fraction kept.
    if ((bits >> 52 & 0x7FF) == 0x7FF) bits ^= std::uint64_t{1} << 62; // finite
    return from_bits(bits);
}
// The mask keeps the sign and the 52 fraction bits and clears the exponent; setting the lowest bit
// rules out zero.
double subnormal() { return from_bits((random_bits() & 0x800FFFFFFFFFFFFF) | 1); }

double seconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Takes a copy, so sorting leaves the caller's rounds in order. It needs at least one value, which
// main ensures by running at least one round.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The floor's writes: the bytes the layer's pass writes, as spaces.
void floor_pass(std::size_t bytes)
{
    static const std::string block(capacity, ' ');
    // The strict comparison leaves 1 to 512 bytes for the last write, as Buffer does: 1024 bytes
    // go out as one block here and one below.
    for (; bytes > capacity; bytes -= capacity) write_all(block.data(), capacity);
    write_all(block.data(), bytes);
}

// Each function makes one whole pass over the same values. The lambdas stored here capture by
// reference, so a Ways must not outlive the vector it was built over.
struct Ways {
    std::function<void()> layer, to_chars, snprintf;
    std::size_t layer_bytes; // what the layer's pass writes
};

void measure(const char* name, std::size_t count, const Ways& ways, int rounds)
{
    std::vector<double> layer, to_chars, snprintf, floor, ratio;
    for (int round = 0; round < rounds; ++round) {
        // Each clock reading ends one pass and starts the next, so nothing else may be put between
        // them without being charged to a way.
        double start = seconds();
        ways.layer();
        double after_layer = seconds();
        ways.to_chars();
        double after_to_chars = seconds();
        ways.snprintf();
        double after_snprintf = seconds();
        floor_pass(ways.layer_bytes);
        double after_floor = seconds();
        layer.push_back((after_layer - start) * 1e9 / static_cast<double>(count));
        to_chars.push_back((after_to_chars - after_layer) * 1e9 / static_cast<double>(count));
        snprintf.push_back((after_snprintf - after_to_chars) * 1e9 / static_cast<double>(count));
        floor.push_back((after_floor - after_snprintf) * 1e9 / static_cast<double>(count));
        // Both figures come from the same round, so a slowdown that lasts the whole round largely
        // cancels out.
        ratio.push_back(layer.back() / to_chars.back());
    }
    double l = median(layer), t = median(to_chars), s = median(snprintf), f = median(floor);
    // The report goes to standard error because standard output carries the streams being timed.
    std::fprintf(stderr,
                 "%-34s layer %7.1f  to_chars %7.1f  snprintf %7.1f  floor %6.1f ns | layer/to_chars %5.2f "
                 "(rounds %4.2f-%4.2f)  layer/snprintf %5.2f  layer/floor %6.2f\n",
                 name,
                 l,
                 t,
                 s,
                 f,
                 l / t,
                 *std::min_element(ratio.begin(), ratio.end()),
                 *std::max_element(ratio.begin(), ratio.end()),
                 l / s,
                 l / f);
}

void real_stream(const char* name, double (*make)(), int rounds)
{
    std::vector<double> values(200000);
    // A null make asks for the mix, where each value's kind is drawn separately so that the kinds
    // alternate unpredictably within one pass.
    if (make != nullptr) {
        for (double& value : values) value = make();
    } else {
        double (*const kinds[])() = {whole_number, within_a_thousand, any_magnitude, subnormal};
        for (std::size_t i = 0; i < values.size(); ++i) values[i] = kinds[random_bits() % 4]();
    }
    // Starts at 2 for the closing "\r\n"; each value adds its text and one space. The values 12
    // and -7 would give 2 + 3 + 3 = 8 bytes.
    std::size_t bytes = 2;
    for (double value : values) {
        char text[console::real_text_capacity];
        bytes += console::format_real(value, text) + 1;
    }
    Ways ways{[&] {
                  for (double value : values) {
                      console::write_real(value);
                      console::write_text(" ");
                  }
                  console::end_line();
              },
              [&] {
                  for (double value : values) {
                      char text[32];
                      // The error code can be ignored: six significant digits need at most 13
                      // characters, as in -1.23457e+308, well within the 32.
                      char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr;
                      buffer.append(text, static_cast<std::size_t>(end - text));
                      buffer.append(" ", 1);
                  }
                  buffer.end_line();
              },
              [&] {
                  for (double value : values) {
                      char text[32];
                      int length = std::snprintf(text, sizeof text, "%.6g", value);
                      buffer.append(text, static_cast<std::size_t>(length));
                      buffer.append(" ", 1);
                  }
                  buffer.end_line();
              },
              bytes};
    measure(name, values.size(), ways, rounds);
}

void integer_stream(int rounds)
{
    std::vector<std::int32_t> values(3000000);
    std::size_t bytes = 2;
    for (std::int32_t& value : values) {
        std::uint64_t digits = 1 + random_bits() % 10;
        std::uint64_t limit = 1;
        for (std::uint64_t i = 0; i < digits; ++i) limit *= 10;
        // Ten digits would exceed 32 bits, so the limit is capped. The remainder is then at most
        // 2147483646, which fits the type and can be negated without overflow.
        auto magnitude = static_cast<std::int32_t>(random_bits() % std::min<std::uint64_t>(limit, 2147483647));
        value = random_bits() % 4 == 0 ? -magnitude : magnitude;
        char text[console::integer_text_capacity];
        bytes += console::format_integer(value, text) + 1;
    }
    Ways ways{[&] {
                  for (std::int32_t value : values) {
                      console::write_integer(value);
                      console::write_text(" ");
                  }
                  console::end_line();
              },
              [&] {
                  for (std::int32_t value : values) {
                      char text[16];
                      char* end = std::to_chars(text, text + sizeof text, value).ptr;
                      buffer.append(text, static_cast<std::size_t>(end - text));
                      buffer.append(" ", 1);
                  }
                  buffer.end_line();
              },
              [&] {
                  for (std::int32_t value : values) {
                      char text[16];
                      int length = std::snprintf(text, sizeof text, "%d", value);
                      buffer.append(text, static_cast<std::size_t>(length));
                      buffer.append(" ", 1);
                  }
                  buffer.end_line();
              },
              bytes};
    measure("3 M integers (write_integer)", values.size(), ways, rounds);
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number, and the next line raises that to one round. The
    // default is odd, so each median is a measured value and not a mean of two.
    int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    if (rounds < 1) rounds = 1;
    real_stream("whole numbers", whole_number, rounds);
    real_stream("within +-1000", within_a_thousand, rounds);
    real_stream("random bit patterns", any_magnitude, rounds);
    real_stream("subnormals", subnormal, rounds);
    real_stream("a mix of the four", nullptr, rounds);
    integer_stream(rounds);
    return 0;
}
