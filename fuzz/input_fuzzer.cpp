// SPDX-License-Identifier: MIT
// The whole input side and its end steps over a scripted standard input
// whose reads come back short, with nothing, with a Ctrl-Z anywhere, or
// failed, checked against the byte-at-a-time model: every value and status,
// no read after the input ended, the position handed back, and at the end
// one line and status 1 for a failed read or a position that could not be
// learned or set, and nothing for an end of input.
//
// Input layout: byte 0 bit 0 chooses an interactive terminal, bits 1-2 what
// standard input is (no file, a regular file, one whose position could not
// be learned, a regular file); byte 1 the file's starting position; byte 2
// the cause a failed hand-back gives (0: it succeeds); bytes 3-10 the reads
// (bit i set: read i is a real). The rest is the script of reads, each a
// header byte h, then its bytes: h < 64 delivers the next h bytes, h < 128
// the next 8 * (h - 64), h < 192 the next 512 (or what is left); h = 192
// delivers nothing, and any other h fails with cause h - 192. Once the
// script is used up, reads deliver nothing.
#include "console/layer.h"
#include "console/read/scan.h"
#include "console/tests/platform/fake_platform.h"
#include "reference_read_ahead.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using console::ReadStatus;
using Kind = console::platform::InputStart::Kind;

void require(bool condition)
{
    if (!condition) std::abort();
}

// Standard input as the script says; the model reads its own copy.
class ScriptedReader {
public:
    ScriptedReader(const std::uint8_t* script, std::size_t size) : script_(script), size_(size) {}

    long read(unsigned char* buffer, std::size_t capacity)
    {
        require(capacity == console::read_ahead_capacity);
        require(!ended_); // nothing is read once the input has ended
        long result = next(buffer, capacity);
        ended_ = result <= 0;
        return result;
    }

private:
    long next(unsigned char* buffer, std::size_t capacity)
    {
        if (offset_ == size_) return 0;
        unsigned header = script_[offset_++];
        if (header >= 193) return -static_cast<long>(header - 192);
        std::size_t wanted = header < 64 ? header : header < 128 ? 8 * (header - 64) : header < 192 ? capacity : 0;
        std::size_t count = std::min({wanted, capacity, size_ - offset_});
        std::memcpy(buffer, script_ + offset_, count);
        offset_ += count;
        return static_cast<long>(count);
    }

    const std::uint8_t* script_;
    std::size_t size_;
    std::size_t offset_ = 0;
    bool ended_ = false;
};

std::string line(const char* message, console::ErrorCode cause)
{
    return std::string("fuzz: ") + message + ": error " + std::to_string(cause) + "\n";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 11) return 0;
    bool interactive = (data[0] & 1) != 0;
    const Kind kinds[] = {Kind::not_a_file, Kind::regular_file, Kind::position_unknown, Kind::regular_file};
    Kind start_kind = kinds[data[0] >> 1 & 3];
    std::int64_t start_position = data[1];
    console::ErrorCode hand_back_error = data[2];
    std::uint64_t real_reads = 0;
    std::memcpy(&real_reads, data + 3, sizeof real_reads);

    console::fake_platform::reset();
    ScriptedReader reader(data + 11, size - 11);
    console::fake_platform::set_input(
        [&reader](unsigned char* buffer, std::size_t capacity) { return reader.read(buffer, capacity); });
    console::fake_platform::State& platform = console::fake_platform::state();
    platform.input_start = {start_kind, start_position, start_kind == Kind::position_unknown ? 1u : 0u};
    platform.hand_back_error = hand_back_error;
    platform.terminal = interactive;

    ScriptedReader model_reader(data + 11, size - 11);
    ReferenceReadAhead model(model_reader, interactive);
    bool model_stopped = false;

    console::Layer layer;
    layer.set_program_name("fuzz");
    for (int i = 0; i < 64; ++i) {
        ReadStatus status;
        ReadStatus model_status = ReadStatus::failed_unchanged;
        if ((real_reads >> i & 1) != 0) {
            const double sentinel = std::bit_cast<double>(std::uint64_t{0x7FF4000000000000} + i);
            double value = sentinel;
            double model_value = sentinel;
            status = layer.read(value);
            if (!model_stopped) {
                console::ScanOutcome outcome = console::scan_real(model, model_value);
                model_status = outcome.status;
                model_stopped = outcome.stop_input;
            }
            require(std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(model_value));
        } else {
            const std::int32_t sentinel = 0x5EED0000 + i;
            std::int32_t value = sentinel;
            std::int32_t model_value = sentinel;
            status = layer.read(value);
            if (!model_stopped) {
                console::ScanOutcome outcome = console::scan_integer(model, model_value);
                model_status = outcome.status;
                model_stopped = outcome.stop_input;
            }
            require(value == model_value);
        }
        require(status == model_status);
    }

    // The end: a failed read is told, an end of input is not; a file whose
    // position is unknown or cannot be set is told too.
    std::string errors;
    if (model.read_error() != 0) errors += line("standard input could not be read", model.read_error());
    const char* not_handed_back = "standard input could not be left just after the last character read";
    if (start_kind == Kind::position_unknown) errors += line(not_handed_back, 1);
    if (start_kind == Kind::regular_file && hand_back_error != 0) errors += line(not_handed_back, hand_back_error);

    require(layer.finish(0, true) == (errors.empty() ? 0 : 1));
    require(platform.errors == errors);
    std::int64_t handed_back = start_position + static_cast<std::int64_t>(model.consumed_bytes());
    require(platform.handed_back == (start_kind == Kind::regular_file ? handed_back : -1));
    require(platform.closes == 1);
    console::fake_platform::reset();
    return 0;
}
