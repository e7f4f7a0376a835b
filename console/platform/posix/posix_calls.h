// SPDX-License-Identifier: MIT
// The system calls the POSIX platform file makes: here each is the C
// library's own, the write made directly where it can be. The file finds
// this header by include path, so that its test builds it over a scripted
// stand-in of the same calls instead (tests/platform/posix_standin), as
// the Windows one is built over a stand-in of windows.h.
#pragma once

#include "direct_write.h"

#include <cstddef>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace console::platform::calls {

inline ssize_t read(int fd, void* buffer, std::size_t capacity) { return ::read(fd, buffer, capacity); }
inline ssize_t write(int fd, const void* bytes, std::size_t count) { return write_directly(fd, bytes, count); }
inline int poll(pollfd* fds, nfds_t count, int timeout_ms) { return ::poll(fds, count, timeout_ms); }
inline off_t lseek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }
inline int fstat(int fd, struct stat* info) { return ::fstat(fd, info); }
inline int close(int fd) { return ::close(fd); }
inline int isatty(int fd) { return ::isatty(fd); }

} // namespace console::platform::calls
