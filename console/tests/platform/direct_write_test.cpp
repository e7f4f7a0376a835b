// SPDX-License-Identifier: MIT
// The platform's write against real descriptors, where it may be the system
// call made directly: it must give what the C library's write gives, both
// while the process has one thread and once it has two, and the write that
// may go back by a jump must land in its caller with the caller's frame
// whole.
#include "console/platform/posix/direct_write.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>
#include <ucontext.h>
#include <unistd.h>
#include <unwind.h>
#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#endif

namespace console::platform::calls {
namespace {

struct Pipe {
    int ends[2] = {-1, -1};
    // The reader never waits: a fault that sends the bytes elsewhere fails
    // the test instead of hanging it.
    Pipe()
    {
        EXPECT_EQ(::pipe(ends), 0);
        EXPECT_EQ(::fcntl(reader(), F_SETFL, O_NONBLOCK), 0);
    }
    ~Pipe()
    {
        for (int end : ends)
            if (end >= 0) ::close(end);
    }
    int reader() const { return ends[0]; }
    int writer() const { return ends[1]; }
    void close_reader()
    {
        ::close(ends[0]);
        ends[0] = -1;
    }
    std::string take(std::size_t count) const
    {
        std::string taken(count, '\0');
        EXPECT_EQ(::read(reader(), taken.data(), count), static_cast<ssize_t>(count));
        return taken;
    }
};

// What write_then_return handed on to, if anything.
struct ShortWriteSeen {
    bool called = false;
    int fd = 0;
    const char* bytes = nullptr;
    std::size_t count = 0;
    long put = 0;
};

void note_short_write(int fd, const char* bytes, std::size_t count, long put, void* context) noexcept
{
    *static_cast<ShortWriteSeen*>(context) = {true, fd, bytes, count, put};
}

// The write as the last step, where it may leave by a jump in the
// caller's place.
[[gnu::noinline]] void write_last(int fd, const char* bytes, std::size_t count, ShortWriteSeen& seen)
{
    write_then_return(fd, bytes, count, &seen, note_short_write);
}

// The write in the middle of a frame, whose values must be whole after it:
// one on the stack, one in a register the call must keep.
[[gnu::noinline]] long write_between(int fd, const char* bytes, std::size_t count, ShortWriteSeen& seen, long kept)
{
    volatile long on_stack = kept + 1;
    write_then_return(fd, bytes, count, &seen, note_short_write);
    return on_stack * 1000 + kept;
}

// Every case, once in whichever state the process is in.
void expect_the_library_results()
{
    {
        Pipe pipe;
        ShortWriteSeen seen;
        write_last(pipe.writer(), "4 5\n", 4, seen);
        EXPECT_EQ(write_between(pipe.writer(), "67", 2, seen, 41), 42041);
        EXPECT_FALSE(seen.called);
        EXPECT_EQ(pipe.take(6), "4 5\n67");
    }
    {
        ShortWriteSeen seen;
        const char* bytes = "x";
        write_last(-1, bytes, 1, seen);
        EXPECT_TRUE(seen.called);
        EXPECT_EQ(seen.fd, -1);
        EXPECT_EQ(seen.bytes, bytes);
        EXPECT_EQ(seen.count, 1u);
        EXPECT_EQ(seen.put, -EBADF);
    }
    {
        Pipe pipe;
        ASSERT_EQ(::fcntl(pipe.writer(), F_SETFL, O_NONBLOCK), 0);
        const std::string block(1 << 20, 'b');
        ShortWriteSeen seen;
        EXPECT_EQ(write_between(pipe.writer(), block.data(), block.size(), seen, 7), 8007);
        EXPECT_TRUE(seen.called);
        EXPECT_EQ(seen.count, block.size());
        EXPECT_GT(seen.put, 0);
        EXPECT_LT(seen.put, static_cast<long>(block.size()));
    }
    {
        Pipe pipe;
        EXPECT_EQ(write_directly(pipe.writer(), "12 -3\n", 6), 6);
        EXPECT_EQ(pipe.take(6), "12 -3\n");
        EXPECT_EQ(write_directly(pipe.writer(), "x", 0), 0);
    }
    {
        errno = 0;
        EXPECT_EQ(write_directly(-1, "x", 1), -1);
        EXPECT_EQ(errno, EBADF);
        Pipe pipe;
        EXPECT_EQ(write_directly(pipe.reader(), "x", 1), -1);
        EXPECT_EQ(errno, EBADF);
    }
    {
        // A reader gone, with the signal ignored as the layer leaves it.
        Pipe pipe;
        pipe.close_reader();
        struct sigaction ignore {};
        struct sigaction before {};
        ignore.sa_handler = SIG_IGN;
        ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &before), 0);
        errno = 0;
        EXPECT_EQ(write_directly(pipe.writer(), "x", 1), -1);
        EXPECT_EQ(errno, EPIPE);
        ::sigaction(SIGPIPE, &before, nullptr);
    }
    {
        // A pipe without waiting takes what room it has of a block larger
        // than itself, then nothing, and says so.
        Pipe pipe;
        ASSERT_EQ(::fcntl(pipe.writer(), F_SETFL, O_NONBLOCK), 0);
        const std::string block(1 << 20, 'b');
        ssize_t put = write_directly(pipe.writer(), block.data(), block.size());
        EXPECT_GT(put, 0);
        EXPECT_LT(put, static_cast<ssize_t>(block.size()));
        std::size_t total = put > 0 ? static_cast<std::size_t>(put) : 0;
        errno = 0;
        EXPECT_EQ(write_directly(pipe.writer(), block.data(), block.size()), -1);
        EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << std::strerror(errno);
        EXPECT_EQ(pipe.take(total), std::string(total, 'b'));
    }
}

#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef UNDER_ADDRESS_SANITIZER
// The sanitizer's own write finds bytes handed over from past a buffer's
// end; the kernel would take them quietly. Run first, while the process
// has one thread (death tests go before the others).
TEST(DirectWriteDeathTest, LeavesTheSanitizerItsCheckOfTheBytes)
{
#if __has_include(<sys/single_threaded.h>)
    ASSERT_TRUE(__libc_single_threaded);
#endif
    Pipe pipe;
    const auto held = std::make_unique<char[]>(4);
    std::memcpy(held.get(), "1234", 4);
    EXPECT_DEATH(write_directly(pipe.writer(), held.get(), 8), "heap-buffer-overflow");
}
#endif

#if defined(__x86_64__) && defined(__linux__) && !defined(UNDER_ADDRESS_SANITIZER) && __has_include(<sys/single_threaded.h>)
// The write stepped one instruction at a time (the trap flag), from the
// call of write_last to its return: at each instruction, the jump back
// and its hand-over to short_write included, the unwinder must find
// write_last's caller, as a debugger, profiler or signal handler would.
struct Steps {
    std::uintptr_t entry = 0; // write_last
    std::uintptr_t back = 0;  // where it returns to, once it is entered
    int taken = 0;
    int checked = 0;
    int lost = 0;
    bool came_back = false;
};
Steps steps;
constexpr long trap_flag = 0x100;

_Unwind_Reason_Code look_for_back(_Unwind_Context* context, void* found)
{
    if (_Unwind_GetIP(context) != steps.back) return _URC_NO_REASON;
    *static_cast<bool*>(found) = true;
    return _URC_END_OF_STACK;
}

void on_step(int, siginfo_t*, void* context)
{
    greg_t* registers = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
    const auto at = static_cast<std::uintptr_t>(registers[REG_RIP]);
    if (at == steps.entry) steps.back = *reinterpret_cast<const std::uintptr_t*>(registers[REG_RSP]);
    // Bounded, should the call never be entered or left.
    if (++steps.taken > 10000 || (steps.back != 0 && at == steps.back)) {
        steps.came_back = at == steps.back;
        registers[REG_EFL] &= ~trap_flag;
        return;
    }
    if (steps.back == 0) return;
    bool found = false;
    _Unwind_Backtrace(look_for_back, &found);
    ++steps.checked;
    if (!found) ++steps.lost;
}

[[gnu::noinline]] void start_stepping()
{
    asm volatile("pushfq\n\torq %0, (%%rsp)\n\tpopfq" : : "i"(trap_flag) : "memory", "cc");
}

TEST(DirectWrite, LeavesItsCallerFoundAtEveryInstructionWithOneThread)
{
    ASSERT_TRUE(__libc_single_threaded);
    struct sigaction stepper {};
    struct sigaction before {};
    stepper.sa_sigaction = on_step;
    stepper.sa_flags = SA_SIGINFO;
    sigemptyset(&stepper.sa_mask);
    ASSERT_EQ(::sigaction(SIGTRAP, &stepper, &before), 0);
    Pipe pipe;
    // Called through a pointer, so that write_last is the function whose
    // entry is known, not a copy of it specialised for this call.
    void (*const volatile call)(int, const char*, std::size_t, ShortWriteSeen&) = write_last;
    const struct {
        int fd;
        bool short_write;
    } cases[] = {{pipe.writer(), false}, {-1, true}};
    for (const auto& one : cases) {
        SCOPED_TRACE(one.fd);
        steps = {};
        steps.entry = reinterpret_cast<std::uintptr_t>(call);
        ShortWriteSeen seen;
        start_stepping();
        call(one.fd, "st", 2, seen);
        EXPECT_TRUE(steps.came_back);
        EXPECT_GT(steps.checked, 5);
        EXPECT_EQ(steps.lost, 0);
        EXPECT_EQ(seen.called, one.short_write);
    }
    EXPECT_EQ(pipe.take(2), "st");
    ::sigaction(SIGTRAP, &before, nullptr);
}
#endif

TEST(DirectWrite, GivesTheLibrarysResultsWithOneThreadAndWithTwo)
{
    {
        SCOPED_TRACE("one thread");
#if __has_include(<sys/single_threaded.h>)
        // Else this phase would hold the library's write twice over.
        ASSERT_TRUE(__libc_single_threaded);
#endif
        expect_the_library_results();
    }
    // Once a second thread has started the process counts as threaded for
    // good, even after it ends.
    std::thread([] {}).join();
    SCOPED_TRACE("after a second thread");
    expect_the_library_results();
}

} // namespace
} // namespace console::platform::calls
