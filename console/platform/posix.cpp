// SPDX-License-Identifier: MIT
// Standard input and output on POSIX systems, through plain descriptors.
#include "platform.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace console::platform {

namespace {

// A descriptor left non-blocking by whoever started us is not at its end
// nor broken: wait until it is ready instead of giving up.
bool wait_until_ready(int fd, short events)
{
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd watch{fd, events, 0};
    while (::poll(&watch, 1, -1) < 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Hands over every byte, going on after short writes.
WriteOutcome write_all(int fd, const char* bytes, std::size_t count)
{
    while (count > 0) {
        ssize_t put = ::write(fd, bytes, count);
        if (put < 0) {
            if (errno == EINTR || wait_until_ready(fd, POLLOUT)) continue;
            return errno == EPIPE ? WriteOutcome::reader_gone : WriteOutcome::failed;
        }
        if (put == 0) return WriteOutcome::failed; // no progress: give up rather than spin
        bytes += put;
        count -= static_cast<std::size_t>(put);
    }
    return WriteOutcome::written;
}

} // namespace

void prepare_process()
{
    // A reader that closes its pipe early must not kill the program: the
    // write then fails with EPIPE and the output side stops quietly.
    std::signal(SIGPIPE, SIG_IGN);
}

long read_input(unsigned char* buffer, std::size_t capacity)
{
    for (;;) {
        ssize_t got = ::read(STDIN_FILENO, buffer, capacity);
        if (got >= 0) return static_cast<long>(got);
        if (errno != EINTR && !wait_until_ready(STDIN_FILENO, POLLIN)) return -1;
    }
}

WriteOutcome write_output(const char* bytes, std::size_t count) { return write_all(STDOUT_FILENO, bytes, count); }

bool input_is_terminal() { return ::isatty(STDIN_FILENO) == 1; }

std::int64_t input_file_position()
{
    struct stat info;
    if (::fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    off_t position = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    return position < 0 ? -1 : static_cast<std::int64_t>(position);
}

bool set_input_file_position(std::int64_t position)
{
    return ::lseek(STDIN_FILENO, static_cast<off_t>(position), SEEK_SET) == position;
}

void write_error_line(const char* text) { write_all(STDERR_FILENO, text, std::strlen(text)); }

} // namespace console::platform
