// SPDX-License-Identifier: MIT
// Standard input and output on POSIX systems, through plain descriptors.
#include "platform.h"

// The calls below, found by include path: the C library's in the build
// (platform/posix), a scripted stand-in in the test.
#include "posix_calls.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace console::platform {

namespace {

ErrorCode last_error() { return static_cast<ErrorCode>(errno); }

// A descriptor left non-blocking by whoever started us is not at its end
// nor broken: wait until it is ready instead of giving up. Out of line, so
// that the writes and reads around it need no frame for its wait.
[[gnu::noinline]] bool wait_until_ready(int fd, short events)
{
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd watch{fd, events, 0};
    while (calls::poll(&watch, 1, -1) < 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Hands over every byte, going on after short writes.
WriteResult write_all(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        ssize_t put = calls::write(fd, bytes, count);
        if (put < 0) {
            if (errno == EINTR || wait_until_ready(fd, POLLOUT)) continue;
            return {errno == EPIPE ? WriteOutcome::reader_gone : WriteOutcome::failed, last_error()};
        }
        if (put == 0) return {WriteOutcome::failed, 0}; // no progress: give up rather than spin
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return {};
}

// Goes on as write_all does after a first write of `count` bytes that
// failed or took fewer, `put` being what it returned. Out of line, so that
// the common write needs no frame.
[[gnu::noinline]] WriteResult write_rest(int fd, const char* bytes, std::size_t count, ssize_t put)
{
    if (put < 0) {
        if (errno != EINTR && !wait_until_ready(fd, POLLOUT))
            return {errno == EPIPE ? WriteOutcome::reader_gone : WriteOutcome::failed, last_error()};
    } else if (put == 0) {
        return {WriteOutcome::failed, 0};
    } else {
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return write_all(fd, bytes, count);
}

} // namespace

void prepare_process() {}

// Looked at before it is set, so that a host's own handler is never
// replaced, not even for a moment. Ignored, the write fails with EPIPE and
// the output side stops quietly.
bool ignore_reader_gone_signal()
{
    struct sigaction before {};
    if (::sigaction(SIGPIPE, nullptr, &before) != 0) return false;
    if ((before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL) return false;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    return ::sigaction(SIGPIPE, &ignore, nullptr) == 0;
}

void restore_reader_gone_signal()
{
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(SIGPIPE, &standard, nullptr);
}

std::ptrdiff_t read_input(unsigned char* buffer, std::size_t capacity)
{
    return calls::read(STDIN_FILENO, buffer, capacity);
}

// errno still tells of the failed read: nothing has called the C library
// since.
ReadResult read_input_after_failure(unsigned char* buffer, std::size_t capacity)
{
    for (;;) {
        if (errno != EINTR && !wait_until_ready(STDIN_FILENO, POLLIN)) return {0, last_error()};
        ssize_t got = calls::read(STDIN_FILENO, buffer, capacity);
        if (got >= 0) return {static_cast<std::size_t>(got), 0};
    }
}

namespace {

void finish_short_write(int fd, const char* bytes, std::size_t count, long put, void* result) noexcept
{
    if (put < 0) {
        errno = static_cast<int>(-put);
        put = -1;
    }
    *static_cast<WriteResult*>(result) = write_rest(fd, bytes, count, put);
}

} // namespace

// Mostly one write takes every byte: the result is stored before it, so
// that nothing is left to do once the system call is back.
void write_output(const char* bytes, std::size_t count, WriteResult& result) noexcept
{
    result = {};
    if (count != 0) calls::write_then_return(STDOUT_FILENO, bytes, count, &result, finish_short_write);
}

bool input_is_terminal() { return calls::isatty(STDIN_FILENO) == 1; }

InputStart input_start()
{
    using Kind = InputStart::Kind;
    struct stat info;
    if (calls::fstat(STDIN_FILENO, &info) != 0) {
        // No descriptor at all is no file; any other failure leaves open
        // whether it is one.
        if (errno == EBADF) return {};
        return {Kind::position_unknown, 0, last_error()};
    }
    if (!S_ISREG(info.st_mode)) return {};
    off_t position = calls::lseek(STDIN_FILENO, 0, SEEK_CUR);
    if (position < 0) return {Kind::position_unknown, 0, last_error()};
    return {Kind::regular_file, static_cast<std::int64_t>(position), 0};
}

ErrorCode set_input_file_position(std::int64_t position)
{
    return calls::lseek(STDIN_FILENO, static_cast<off_t>(position), SEEK_SET) < 0 ? last_error() : 0;
}

// Some file systems (network ones) report a failed write only here.
WriteResult close_output()
{
    // The C library would write what it holds at exit, to a descriptor
    // closed by then, or to whatever file has taken its number.
    WriteResult flushed;
    if (std::fflush(stdout) != 0)
        flushed = {errno == EPIPE ? WriteOutcome::reader_gone : WriteOutcome::failed, last_error()};
    // Not tried again after EINTR: the descriptor is gone either way.
    if (calls::close(STDOUT_FILENO) == 0 || errno == EBADF) return flushed;
    WriteResult closed{errno == EPIPE ? WriteOutcome::reader_gone : WriteOutcome::failed, last_error()};
    return flushed.outcome != WriteOutcome::written ? flushed : closed;
}

// The programs never change their locale, so the text is the "C" locale's.
std::size_t describe_error(ErrorCode error, char* text, std::size_t capacity)
{
    const char* description = std::strerror(static_cast<int>(error));
    std::size_t length = std::min(std::strlen(description), capacity);
    std::memcpy(text, description, length);
    return length;
}

void write_error_line(const char* text) { write_all(STDERR_FILENO, text, std::strlen(text)); }

} // namespace console::platform
