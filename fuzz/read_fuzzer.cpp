// SPDX-License-Identifier: MIT
// Arbitrary bytes as standard input, read by an arbitrary sequence of
// whole-number and real-number reads, through the read-ahead and line-end
// code the programs use, checked against a plain byte-at-a-time model of
// the same rules.
//
// Input layout: byte 0 bit 0 chooses an interactive terminal; bytes 1-8
// choose the reads (bit i set: read i is a real); bytes 9-12 choose how many
// bytes each device read delivers; the rest is standard input. The rest is
// also one real-number text at the start of an input, for the conversion
// alone.
#include "console/read/input_side.h"
#include "console/read/scan.h"
#include "console/tests/platform/fake_platform.h"
#include "console/tests/read/exact_reference.h"
#include "console/tests/read/string_source.h"
#include "reference_read_ahead.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using console::ReadStatus;

void require(bool condition)
{
    if (!condition) std::abort();
}

// Standard input as the input's bytes, each read delivering what the chunk
// sizes choose.
class FuzzReader {
public:
    FuzzReader(const std::uint8_t* data, std::size_t size, const std::uint8_t* chunk_sizes)
        : data_(data), size_(size), chunk_sizes_(chunk_sizes)
    {
    }

    long read(unsigned char* buffer, std::size_t capacity)
    {
        require(capacity >= 1 && capacity <= 512);
        std::size_t wanted = chunk_sizes_[reads_++ % 4];
        if (wanted == 0) wanted = capacity;
        std::size_t count = std::min({wanted, capacity, size_ - offset_});
        std::memcpy(buffer, data_ + offset_, count);
        offset_ += count;
        delivered += count;
        return static_cast<long>(count);
    }

    std::size_t delivered = 0;

private:
    const std::uint8_t* data_;
    std::size_t size_;
    const std::uint8_t* chunk_sizes_;
    std::size_t offset_ = 0;
    std::size_t reads_ = 0;
};

// The production read-ahead's standard input from now on.
void serve(FuzzReader& reader)
{
    console::fake_platform::set_input(
        [&reader](unsigned char* buffer, std::size_t capacity) { return reader.read(buffer, capacity); });
}

// Counts the characters a scanner takes beyond the leading whitespace.
template <console::Source Inner> class CountingSource {
public:
    explicit CountingSource(Inner& inner) : inner_(inner) {}

    int peek() { return inner_.peek(); }
    void take()
    {
        if (!console::is_whitespace(inner_.peek())) ++number_characters;
        inner_.take();
    }
    void put_back(char c)
    {
        --number_characters;
        inner_.put_back(c);
    }
    bool skip_whitespace() { return inner_.skip_whitespace(); }

    long number_characters = 0;

private:
    Inner& inner_;
};

// Every character the read-ahead delivers, and the raw bytes behind them,
// are the model's, whatever the reads' sizes.
void check_delivery(const std::uint8_t* input, std::size_t size, const std::uint8_t* chunk_sizes, bool interactive)
{
    FuzzReader reader(input, size, chunk_sizes);
    serve(reader);
    console::ReadAhead buffer(interactive);
    FuzzReader model_reader(input, size, chunk_sizes);
    ReferenceReadAhead model(model_reader, interactive);
    for (int step = 0;; ++step) {
        // Now and then the bulk skip, otherwise one character.
        if (step % 3 == 0) {
            require(buffer.skip_whitespace() == model.skip_whitespace());
        }
        int c = buffer.peek();
        require(c == model.peek());
        require(buffer.consumed_bytes() == model.consumed_bytes());
        if (c == console::end_of_input) break;
        buffer.take();
        model.take();
    }
}

bool is_subnormal(double x) { return x != 0.0 && std::fabs(x) < std::numeric_limits<double>::min(); }

bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The value a read stores for a text at the start of the input: the same
// by the character path, from the characters held ready ending with the
// text, and with room beyond it; never a NaN or a subnormal; the exact
// reference's value of the characters taken, and the standard conversion's
// wherever that gives a normal double above 2^-1022.
void check_real_text(std::string_view text)
{
    while (!text.empty() && console::is_whitespace(text.front())) text.remove_prefix(1);
    if (text.empty()) return; // the read would go on to what follows
    const double sentinel = std::bit_cast<double>(std::uint64_t{0x7FF4000000000000});
    auto read = [&](auto in, std::string_view input) {
        double value = sentinel;
        console::ScanOutcome outcome = console::scan_real(in, value);
        return std::tuple(std::bit_cast<std::uint64_t>(value), outcome.status, input.size() - in.rest().size());
    };
    auto by_character = read(console::CharacterSource(text), text);
    require(read(console::StringSource(text), text) == by_character);
    std::string room(text);
    room.append(48, ' ');
    auto [bits, status, taken_length] = read(console::StringSource(room), room);
    require(std::get<0>(by_character) == bits && std::get<1>(by_character) == status);
    require(std::get<2>(by_character) == taken_length);
    if (status == ReadStatus::failed_unchanged) return;

    const double value = std::bit_cast<double>(bits);
    const std::string_view taken = text.substr(0, taken_length);
    require(taken.size() <= 28 && !std::isnan(value) && !is_subnormal(value));
    require(same_bits(value, console::reference::real_from_text(taken)));

    // The standard conversion also takes "inf" and "nan", which are no
    // numbers here, and no "+".
    std::size_t sign = !taken.empty() && (taken[0] == '+' || taken[0] == '-') ? 1 : 0;
    if (taken.size() <= sign || !((taken[sign] >= '0' && taken[sign] <= '9') || taken[sign] == '.')) return;
    const char* first = taken.data() + (taken[0] == '+' ? 1 : 0);
    double expected = 0.0;
    if (std::from_chars(first, taken.data() + taken.size(), expected).ec != std::errc{}) return;
    if (!std::isnormal(expected) || std::fabs(expected) == std::numeric_limits<double>::min()) return;
    require(same_bits(value, expected));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 13) return 0;
    bool interactive = (data[0] & 1) != 0;
    std::uint64_t kinds = 0;
    std::memcpy(&kinds, data + 1, sizeof kinds);
    const std::uint8_t* chunk_sizes = data + 9;
    const std::uint8_t* input = data + 13;
    std::size_t input_size = size - 13;
    check_real_text(std::string_view(reinterpret_cast<const char*>(input), input_size));

    check_delivery(input, input_size, chunk_sizes, interactive);

    // The production path.
    FuzzReader reader(input, input_size, chunk_sizes);
    serve(reader);
    console::InputSide side(interactive);
    // The bare scanners over the plain model, counting characters.
    FuzzReader twin_reader(input, input_size, chunk_sizes);
    ReferenceReadAhead twin(twin_reader, interactive);
    CountingSource counting(twin);
    bool twin_stopped = false;

    for (int i = 0; i < 64; ++i) {
        bool real = (kinds >> i & 1) != 0;
        bool was_stopped = side.stopped();
        std::uint64_t consumed_before = side.consumed_bytes();
        counting.number_characters = 0;

        ReadStatus status;
        ReadStatus twin_status = ReadStatus::failed_unchanged;
        if (real) {
            const double sentinel = std::bit_cast<double>(std::uint64_t{0x7FF4000000000000} + i);
            double value = sentinel;
            double twin_value = sentinel;
            status = side.read(value);
            if (!twin_stopped) {
                console::ScanOutcome outcome = console::scan_real(counting, twin_value);
                twin_status = outcome.status;
                twin_stopped = outcome.stop_input;
                require(counting.number_characters <= 28);
            }
            require(std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(twin_value));
            if (status == ReadStatus::failed_unchanged) {
                require(std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(sentinel));
            } else {
                require(!std::isnan(value) && !is_subnormal(value));
            }
        } else {
            const std::int32_t sentinel = 0x5EED0000 + i;
            std::int32_t value = sentinel;
            std::int32_t twin_value = sentinel;
            status = side.read(value);
            if (!twin_stopped) {
                console::ScanOutcome outcome = console::scan_integer(counting, twin_value);
                twin_status = outcome.status;
                twin_stopped = outcome.stop_input;
                require(counting.number_characters <= 15);
            }
            require(value == twin_value);
            if (status == ReadStatus::failed_unchanged) require(value == sentinel);
        }
        require(status == twin_status);
        require(side.stopped() == twin_stopped);
        require(side.consumed_bytes() == twin.consumed_bytes());

        // A stopped side fails every read at once and consumes nothing.
        if (was_stopped) {
            require(status == ReadStatus::failed_unchanged);
            require(side.consumed_bytes() == consumed_before);
        }
        // Only a successful read leaves the side open.
        if (!side.stopped()) require(status == ReadStatus::ok);
        require(side.consumed_bytes() <= reader.delivered);
    }
    return 0;
}
