// SPDX-License-Identifier: MIT
// A stand-in for the system calls the POSIX platform file makes, found in
// place of the real posix_calls.h by include path: the same calls, which
// the platform file's test defines over a script of its own
// (posix_test.cpp). The C library's functions of the same names stay as
// they are, for every other caller.
#pragma once

#include <cerrno>
#include <cstddef>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace console::platform::calls {

ssize_t read(int fd, void* buffer, std::size_t capacity);
ssize_t write(int fd, const void* bytes, std::size_t count);
int poll(pollfd* fds, nfds_t count, int timeout_ms);
off_t lseek(int fd, off_t offset, int whence);
int fstat(int fd, struct stat* info);
int close(int fd);
int isatty(int fd);

// As the real one where it makes no jump: over the scripted write.
using ShortWrite = void (*)(int fd, const char* bytes, std::size_t count, long put, void* context) noexcept;
inline void write_then_return(int fd, const char* bytes, std::size_t count, void* context,
                              ShortWrite short_write) noexcept
{
    const ssize_t put = write(fd, bytes, count);
    if (put != static_cast<ssize_t>(count)) short_write(fd, bytes, count, put < 0 ? -long{errno} : put, context);
}

} // namespace console::platform::calls
