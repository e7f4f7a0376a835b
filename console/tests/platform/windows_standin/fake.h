// SPDX-License-Identifier: MIT
// The scripted fake behind the stand-in calls of windows.h and io.h: what
// each standard handle is, what its reads return and how its writes go, and
// a record of what the calls did.
#pragma once

#include "windows.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace windows_standin {

// What a standard handle stands for.
enum class Device {
    console,   // an interactive console: FILE_TYPE_CHAR with a console mode
    character, // a character device that is no console (the null device, a serial port)
    pipe,
    disk,
    none,    // GetStdHandle returns null: the process has no such handle
    invalid, // GetStdHandle returns INVALID_HANDLE_VALUE
};

// One result of ReadFile: the bytes, or, when `error` is not 0, a failure
// with that error. Bytes beyond what the call asks for come with the next.
struct Read {
    std::string bytes;
    DWORD error = 0;
};

// One result of WriteFile: at most `accept` bytes are taken, or, when
// `error` is not 0, the call fails with that error and takes none.
struct Write {
    std::size_t accept = 0;
    DWORD error = 0;
};

struct Input {
    Device device = Device::console;
    std::vector<Read> reads; // not a disk; after the last, reads give 0 bytes
    std::string file;        // a disk file's contents
    std::int64_t start = 0;  // its position when the process starts
    DWORD seek_error = 0;    // when not 0, moving a disk file to FILE_BEGIN fails so
    DWORD start_error = 0;   // when not 0, asking a disk file's position (FILE_CURRENT) fails so
};

struct Output {
    Device device = Device::pipe;
    std::vector<Write> writes; // after the last, every write takes all it is given
};

// A system message beside the stand-in's own few, or in place of one.
struct Message {
    DWORD code = 0;
    std::string text; // as the system keeps it, ending in CR LF
};

struct Script {
    Input in;
    Output out;
    Output err;
    std::vector<Message> messages;
};

struct Record {
    // In order: the reads of standard input with the count each asked for,
    // the writes to standard output with their counts, and the moves of
    // standard input's position: "read 512, write 4, seek begin 8".
    std::string calls;
    std::string output;        // the bytes standard output took
    std::string errors;        // the bytes standard error took
    std::int64_t position = 0; // a disk file's position at the end
    std::string binary;        // descriptors set to binary mode, in order: "0 1"
};

// Starts afresh with this script and an empty record.
void install(const Script& script);
const Record& record();

} // namespace windows_standin
