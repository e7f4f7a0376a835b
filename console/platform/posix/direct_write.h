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
//
// The write that ends its caller's frame goes one step further there: it
// goes back to its caller's caller by a jump to the return address, which
// the processor foresees from where the jump stands, where a return would
// be foreseen from the stack of returns that the system call has left
// useless. Where a processor keeps that stack across the call, the entry
// left on it makes one later return of the caller's mispredict instead.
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
// Not in a build for shadow stacks or branch-target marks: both would take
// the jump back for an attack.
#if !defined(__CET__)
#define CONSOLE_WRITES_THEN_JUMPS_BACK 1
#endif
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

// What write_then_return goes on with where the write took fewer bytes
// than `count`: `put` is the count it took, or the cause's number negated.
using ShortWrite = void (*)(int fd, const char* bytes, std::size_t count, long put, void* context) noexcept;

#ifdef CONSOLE_WRITES_THEN_JUMPS_BACK
// The system call, then straight back to the caller by a jump, or on to
// `short_write` with the same five arguments but `put` fourth. The kernel
// takes rax, rdi, rsi, rdx and leaves all but rcx and r11 as they were, so
// the context and `short_write` wait in r9 and r8. Where a shadow stack is
// on after all (rdsspq reads 0 without one, as older processors do with
// the instruction), it returns as a function does.
//
// Written whole in assembly rather than as a naked function: a compiler
// may start any function with a call of its own (-finstrument-functions,
// -pg), which there would come before the system call and could take the
// arguments' registers, and may give a function that cannot throw no
// frame description to amend (clang with -fno-asynchronous-unwind-tables).
// One copy is kept however many files include this one, -flto or not.
extern "C" [[gnu::visibility("hidden")]] void console_write_then_jump_back(int fd, const char* bytes, std::size_t count,
                                                                           void* context,
                                                                           ShortWrite short_write) noexcept;
asm(R"(
    .pushsection .text.console_write_then_jump_back, "axG", @progbits, console_write_then_jump_back, comdat
    .ifndef console_write_then_jump_back
    .weak console_write_then_jump_back
    .hidden console_write_then_jump_back
    .type console_write_then_jump_back, @function
    .p2align 4
console_write_then_jump_back:
    .cfi_startproc
    mov %rcx, %r9
    mov $1, %eax # SYS_write
    syscall
    cmp %rax, %rdx
    jne 2f
    xor %r11d, %r11d
    rdsspq %r11
    test %r11, %r11
    jnz 1f
    pop %rcx
    .cfi_remember_state
    .cfi_def_cfa_offset 0
    .cfi_register %rip, %rcx
    jmp *%rcx
    .cfi_restore_state
1:
    ret
2:
    mov %rax, %rcx
    mov %r9, %rax
    xchg %rax, %r8
    jmp *%rax
    .cfi_endproc
    .size console_write_then_jump_back, . - console_write_then_jump_back
    .endif
    .popsection
)");
static_assert(SYS_write == 1);
#endif

// Hands `count` bytes to `fd` as its caller's last step, and goes on with
// `short_write` where the write takes fewer, or none: the system call made
// directly where write_directly makes it, and then back to the caller by a
// jump rather than a return where the build allows.
inline void write_then_return(int fd, const char* bytes, std::size_t count, void* context,
                              ShortWrite short_write) noexcept
{
#ifdef CONSOLE_WRITES_THEN_JUMPS_BACK
    if (__libc_single_threaded) return console_write_then_jump_back(fd, bytes, count, context, short_write);
#endif
    const ssize_t put = write_directly(fd, bytes, count);
    if (put != static_cast<ssize_t>(count)) short_write(fd, bytes, count, put < 0 ? -long{errno} : put, context);
}

} // namespace console::platform::calls

#undef CONSOLE_WRITES_THEN_JUMPS_BACK
#undef CONSOLE_WRITES_DIRECTLY
#undef CONSOLE_SANITIZED
