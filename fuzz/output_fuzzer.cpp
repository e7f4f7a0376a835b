// SPDX-License-Identifier: MIT
// The pending output and the end steps over a scripted standard output
// whose hand-overs are taken whole, come back short and fail, take nothing,
// or find the reader gone, and whose close at the end may fail too; checked
// against a byte-at-a-time model of the buffer: every hand-over, the bytes
// that arrived, whether output is still open after each operation, and the
// exit status and the line on standard error at the end.
//
// Input layout: byte 0 bits 0-1 are the program's own exit status, bits 2-3
// what closing standard output gives (taken, taken, an I/O error, the
// reader gone). Byte 1 is a count n, and the n bytes after it say what the
// hand-overs give, one byte h each, by h % 4: 0 taken, 1 h / 4 bytes taken
// then a failure, 2 h / 4 bytes taken then the reader gone, 3 nothing taken
// and no cause named; after the last, every hand-over is taken. The rest is
// a script of operations, each a byte o and what follows it, by o % 8: 0-1
// writes the next o / 8 bytes as text, 2 the same up to its first zero byte
// as a zero-terminated text, 3 the next byte 32 * (o / 8) times;
// 4 writes the whole number in the next 4 bytes, 5 the real number in the
// next 8; 6 ends a line; 7 reads a number from an input that has none.
#include "console/layer.h"
#include "console/tests/platform/fake_platform.h"
#include "console/write/number_text.h"
#include "console/write/output_buffer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using console::WriteOutcome;
using console::WriteResult;

void require(bool condition)
{
    if (!condition) std::abort();
}

// The pending output one byte at a time, as if every hand-over were taken:
// the hand-overs the layer must make, in order, until one fails.
class ReferenceOutput {
public:
    void append(std::string_view text)
    {
        for (char c : text) {
            if (pending_.size() == console::pending_capacity) flush();
            pending_ += c;
        }
    }
    void flush()
    {
        if (pending_.empty()) return;
        std::string expanded;
        for (char c : pending_) expanded += c == '\n' ? std::string("\r\n") : std::string(1, c);
        hand_overs.push_back(expanded);
        pending_.clear();
    }

    std::vector<std::string> hand_overs;

private:
    std::string pending_;
};

// What each hand-over gives, from the script; a record of what it was given
// and of what arrived.
class ScriptedWriter {
public:
    ScriptedWriter(const std::uint8_t* fates, std::size_t count) : fates_(fates), count_(count) {}

    WriteResult write(std::string_view bytes)
    {
        require(bytes.size() <= 2 * console::pending_capacity);
        std::size_t index = hand_overs.size();
        hand_overs.emplace_back(bytes);
        arrived += taken_of(index, bytes);
        return result_of(index);
    }

    // What hand-over `index` (from 0) gives.
    WriteResult result_of(std::size_t index) const
    {
        switch (index < count_ ? fates_[index] % 4 : 0) {
        case 1:
            return {WriteOutcome::failed, 5};
        case 2:
            return {WriteOutcome::reader_gone, 32};
        case 3:
            return {WriteOutcome::failed, 0};
        default:
            return {};
        }
    }
    // The part of hand-over `index`'s bytes that reaches the reader.
    std::string_view taken_of(std::size_t index, std::string_view bytes) const
    {
        if (index >= count_ || fates_[index] % 4 == 0) return bytes;
        if (fates_[index] % 4 == 3) return {};
        return bytes.substr(0, std::min<std::size_t>(fates_[index] / 4, bytes.size()));
    }

    std::vector<std::string> hand_overs;
    std::string arrived;

private:
    const std::uint8_t* fates_;
    std::size_t count_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2 || size - 2 < data[1]) return 0;
    int entry_status = data[0] & 3;
    const WriteResult closes[] = {{}, {}, {WriteOutcome::failed, 5}, {WriteOutcome::reader_gone, 32}};
    WriteResult close_result = closes[data[0] >> 2 & 3];
    ScriptedWriter writer(data + 2, data[1]);
    const std::uint8_t* script = data + 2 + data[1];
    std::size_t script_size = size - 2 - data[1];

    console::fake_platform::reset();
    console::fake_platform::set_output([&writer](std::string_view bytes) { return writer.write(bytes); });
    console::fake_platform::State& platform = console::fake_platform::state();
    platform.close_result = close_result;

    console::Layer layer;
    layer.set_program_name("fuzz");
    ReferenceOutput model;
    bool model_input_stopped = false;
    // The model's hand-overs up to and with the first one not taken whole,
    // and that one's result.
    auto first_failure = [&] {
        for (std::size_t i = 0; i < model.hand_overs.size(); ++i)
            if (writer.result_of(i).outcome != WriteOutcome::written) return std::pair{i + 1, writer.result_of(i)};
        return std::pair{model.hand_overs.size(), WriteResult{}};
    };

    for (std::size_t at = 0; at < script_size;) {
        unsigned op = script[at++];
        std::size_t rest = script_size - at;
        switch (op % 8) {
        case 0:
        case 1: {
            std::size_t length = std::min<std::size_t>(op / 8, rest);
            std::string_view text(reinterpret_cast<const char*>(script + at), length);
            at += length;
            layer.write(text);
            model.append(text);
            break;
        }
        case 2: {
            // A zero-terminated text: up to its first zero byte.
            std::size_t length = std::min<std::size_t>(op / 8, rest);
            std::string text(reinterpret_cast<const char*>(script + at), length);
            at += length;
            layer.write_text(text.c_str());
            model.append(std::string_view(text.c_str()));
            break;
        }
        case 3: {
            if (rest == 0) break;
            std::string text(32 * (op / 8), static_cast<char>(script[at++]));
            layer.write(text);
            model.append(text);
            break;
        }
        case 4: {
            std::int32_t value = 0;
            std::memcpy(&value, script + at, std::min<std::size_t>(4, rest));
            at += std::min<std::size_t>(4, rest);
            char text[console::integer_text_capacity];
            std::string_view written(text, console::format_integer(value, text));
            layer.write_integer(value);
            model.append(written);
            break;
        }
        case 5: {
            std::uint64_t bits = 0;
            std::memcpy(&bits, script + at, std::min<std::size_t>(8, rest));
            at += std::min<std::size_t>(8, rest);
            char text[console::real_text_capacity];
            std::string_view written(text, console::format_real(std::bit_cast<double>(bits), text));
            layer.write_real(std::bit_cast<double>(bits));
            model.append(written);
            break;
        }
        case 6:
            layer.end_line();
            model.append("\n");
            model.flush();
            break;
        default: {
            // A read flushes while the input is open; this one ends it.
            std::int32_t value = 0;
            layer.read(value);
            if (!model_input_stopped) model.flush();
            model_input_stopped = true;
            break;
        }
        }
        require(layer.output_open() == (first_failure().second.outcome == WriteOutcome::written));
    }

    layer.write("the last text");
    model.append("the last text");
    model.flush();
    int status = layer.finish(entry_status, true);
    // Nothing leaves after the end steps.
    layer.write("after the end");
    layer.end_line();

    auto [count, failure] = first_failure();
    require(writer.hand_overs.size() == count);
    std::string arrived;
    for (std::size_t i = 0; i < count; ++i) {
        require(writer.hand_overs[i] == model.hand_overs[i]);
        arrived += writer.taken_of(i, model.hand_overs[i]);
    }
    require(writer.arrived == arrived);
    require(platform.closes == 1);

    // A reader that left is no failure; anything else, the close included
    // when every hand-over was taken, is lost output.
    if (failure.outcome == WriteOutcome::written) failure = close_result;
    std::string errors;
    if (failure.outcome == WriteOutcome::failed) {
        errors = "fuzz: output was lost: standard output could not be written";
        if (failure.error != 0) errors += ": error " + std::to_string(failure.error);
        errors += "\n";
    }
    require(platform.errors == errors);
    require(status == (errors.empty() ? entry_status : 1));
    require(!layer.output_open());
    console::fake_platform::reset();
    return 0;
}
