// SPDX-License-Identifier: MIT
// The pending output: 512 bytes that leave only when flushed, every LF
// turned into CR LF on the way.
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

inline constexpr std::size_t pending_capacity = 512;

enum class WriteOutcome {
    written,     // every byte was handed over
    reader_gone, // the reading end of a pipe was closed: the reader chose to stop
    failed,      // anything else: a full device, a closed descriptor, an I/O error
};

// Where flushed bytes go. Hands over all of them or reports why not.
class ByteWriter {
public:
    virtual WriteOutcome write(const char* bytes, std::size_t count) = 0;

protected:
    ~ByteWriter() = default;
};

// Copies `count` bytes into `out` with each LF written as CR LF; `out` holds
// at least twice `count`. Returns the length written.
std::size_t expand_line_ends(const char* bytes, std::size_t count, char* out);

class OutputBuffer {
public:
    explicit OutputBuffer(ByteWriter& writer) : writer_(writer) {}

    // A full buffer goes out first when more text arrives.
    void append(std::string_view text);
    void flush();

    // written until a hand-over fails; then the first failure, for good.
    WriteOutcome condition() const { return condition_; }

private:
    ByteWriter& writer_;
    char pending_[pending_capacity];
    std::size_t length_ = 0;
    WriteOutcome condition_ = WriteOutcome::written;
};

} // namespace console
