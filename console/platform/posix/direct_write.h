// SPDX-License-Identifier: MIT
// A write that makes the system call itself where it can: on x86-64 Linux
// with the GNU C library, while the process has a single thread. Each
// function a system call returns through costs a mispredicted return once
// the call is back (about 8 ns on the machine measured), and the library's
// write is one more such function under the layer's own. Elsewhere, and
// once a second thread is started, this is the library's write, so that a
// thread's write stays a cancellation point. A process's only thread that
// cancels itself leaves the flag set (in version 2.36 at least): its write
// is then made, and the cancellation acted on at its next read or other
// cancellation point.
#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

// A sanitizer checks the bytes handed over in its own write: the builds
// made to find faults keep it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CONSOLE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define CONSOLE_SANITIZED 1
#endif
#endif

#if defined(__linux__) && defined(__x86_64__) && defined(__LP64__) && defined(__GLIBC__) && !defined(CONSOLE_SANITIZED)
#if __GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32) // the single-thread flag
#include <sys/single_threaded.h>
#include <sys/syscall.h>
#define CONSOLE_WRITES_DIRECTLY 1
#endif
#endif

namespace console::platform::calls {

// The same results as the library's write: the count taken, or -1 and the
// cause in errno.
inline ssize_t write_directly(int fd, const void* bytes, std::size_t count)
{
#ifdef CONSOLE_WRITES_DIRECTLY
    if (__libc_single_threaded) {
        long put;
        // The kernel takes rax, rdi, rsi, rdx and leaves rcx and r11
        // changed; "memory" so that the bytes are stored before it reads
        // them.
        asm volatile("syscall"
                     : "=a"(put)
                     : "0"(long{SYS_write}), "D"(long{fd}), "S"(bytes), "d"(count)
                     : "rcx", "r11", "memory");
        if (put >= 0) return put;
        errno = static_cast<int>(-put);
        return -1;
    }
#endif
    return ::write(fd, bytes, count);
}

} // namespace console::platform::calls

#undef CONSOLE_WRITES_DIRECTLY
#undef CONSOLE_SANITIZED
