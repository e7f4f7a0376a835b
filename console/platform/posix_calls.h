// SPDX-License-Identifier: MIT
// The system calls of the POSIX platform file, in one table that a unit test
// can fill with its own answers: an interrupted call, a short write or a
// full disk, which real descriptors give only by chance.
#pragma once

#include <cstddef>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace console::platform {

struct PosixCalls {
    ssize_t (*read)(int fd, void* buffer, std::size_t count);
    ssize_t (*write)(int fd, const void* bytes, std::size_t count);
    int (*poll)(pollfd* fds, nfds_t count, int timeout_ms);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*fstat)(int fd, struct stat* info);
    int (*isatty)(int fd);
};

// The operating system's own calls, unless a test has put others in place.
extern PosixCalls posix_calls;

} // namespace console::platform
