// SPDX-License-Identifier: MIT
// Runs a built program for real, with standard input from a regular file, a
// pipe or a pseudo-terminal, and captures exactly the bytes it wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace e2e {

struct Outcome {
    std::string out;
    std::string err;
    int exit_status = -1; // -1 when the process did not exit normally
    int signal = 0;       // the signal that ended it, if any
    long max_rss_kb = 0;  // the most memory it held at once, where measured
};

enum class Stdin {
    pipe,                  // the input is written into a pipe, then the pipe is closed
    file,                  // the input is a regular file
    closed,                // descriptor 0 is not open at all
    directory,             // a directory: every read fails
    null_device,           // /dev/null: the input ends at once
    slow_nonblocking_pipe, // a non-blocking pipe whose writer starts late
};

enum class Stdout {
    pipe,                  // captured
    closed,                // descriptor 1 is not open at all
    full_device,           // /dev/full: every write fails with ENOSPC
    reader_gone,           // a pipe whose reading end was closed before the program started
    slow_nonblocking_pipe, // a non-blocking pipe whose reader starts late
};

// Standard output a pipe whose reader takes the first `taken` bytes the
// program writes and leaves before the next write can land: `out` holds
// those bytes. `taken` must end one of the program's writes (a write never
// lands in part), and standard input must fit a pipe's buffer.
Outcome run_until_reader_leaves(const std::string& program, const std::string& input, Stdin in, std::size_t taken);

Outcome run(const std::string& program, const std::string& input, Stdin in = Stdin::pipe, Stdout out = Stdout::pipe);

// Runs the program on `input` from a regular file, then from a pipe, and
// gives the file's outcome; the running test fails where the pipe's
// differs in any byte written or in how the program ended.
Outcome run_from_file_and_pipe(const std::string& program, const std::string& input);

// The same from a pipe, also measuring the most memory the program held
// where measures_memory() says it can.
bool measures_memory();
Outcome run_measuring_memory(const std::string& program, const std::string& input);

// A regular file that stays open between runs, so that several programs can
// read it one after the other, as in a command group "(a; b) < file".
class InputFile {
public:
    explicit InputFile(const std::string& contents);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    Outcome run(const std::string& program, Stdout out = Stdout::pipe);
    Outcome run_until_reader_leaves(const std::string& program, std::size_t taken);
    std::int64_t position() const;
    std::string rest() const; // what a later reader of the file would get

private:
    int fd_;
};

// How the terminal hands typed bytes to the program. Either way no byte is
// echoed, changed or taken for a signal, so Ctrl-Z (26) is data.
enum class Typing {
    raw,   // each byte as soon as it is typed
    lines, // as line editing does: a read gets at most one typed line, up
           // to its LF, or up to a Ctrl-D (4), which itself is dropped
};

// A program whose standard input and output are a pseudo-terminal, so bytes
// pass the terminal unchanged; standard error is captured.
class Terminal {
public:
    explicit Terminal(const std::string& program, Typing typing = Typing::raw);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    void type(const std::string& bytes);
    // Everything shown since the last call, once it ends with `expected`;
    // what arrived when waiting gives up after a few seconds otherwise.
    std::string wait_for(const std::string& expected);
    // Whether the program shows nothing more within a short while.
    bool stays_quiet();
    // Waits for the end; `out` holds what was shown since the last wait_for.
    Outcome finish();

private:
    bool read_some(int timeout_ms);
    bool has_exited() const;

    int master_ = -1;
    int err_ = -1;
    int pid_ = -1;
    std::string shown_;
};

} // namespace e2e
