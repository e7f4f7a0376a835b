// SPDX-License-Identifier: MIT
// The POSIX platform file over a scripted fake of the system calls it makes,
// defined here in place of the C library's: an interrupted call, a short
// write or a full disk, which real descriptors give only by chance.
#include "console/console.h"
#include "console/platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace console::platform {
namespace {

enum class Call { read, write, poll, lseek };

// One scripted answer: the call it is for, and either an error number to
// fail with or what a success gives.
struct Answer {
    Call call;
    int error = 0;
    long count = 0;   // bytes a write takes, what poll or lseek returns
    std::string text; // what a read delivers
};

Answer fails(Call call, int error) { return {call, error, 0, ""}; }
Answer takes(long count) { return {Call::write, 0, count, ""}; }
Answer delivers(std::string text) { return {Call::read, 0, 0, std::move(text)}; }
Answer ready() { return {Call::poll, 0, 1, ""}; }
Answer seeks_to(long position) { return {Call::lseek, 0, position, ""}; }

// The answers still to give, and the bytes the fake standard output took.
std::deque<Answer> script;
std::string arrived;

Answer next(Call call)
{
    if (script.empty() || script.front().call != call) {
        ADD_FAILURE() << "a call the script does not expect: " << static_cast<int>(call);
        return fails(call, EIO); // ends every loop
    }
    Answer answer = script.front();
    script.pop_front();
    return answer;
}

// The result of a scripted call that succeeds with `result`.
template <typename Result> Result answer_with(const Answer& answer, Result result)
{
    if (answer.error == 0) return result;
    errno = answer.error;
    return -1;
}

// While a test runs, standard input and standard output are the script's;
// every other descriptor, and both outside a test, are the kernel's, so
// GoogleTest's own output and death tests work as ever.
bool scripting = false;

bool scripted(int fd) { return scripting && (fd == STDIN_FILENO || fd == STDOUT_FILENO); }

ssize_t scripted_read(void* buffer, std::size_t capacity)
{
    Answer answer = next(Call::read);
    std::size_t count = std::min(answer.text.size(), capacity);
    std::memcpy(buffer, answer.text.data(), count);
    return answer_with(answer, static_cast<ssize_t>(count));
}

ssize_t scripted_write(const void* bytes, std::size_t count)
{
    Answer answer = next(Call::write);
    std::size_t taken = answer.error == 0 ? std::min(static_cast<std::size_t>(answer.count), count) : 0;
    arrived.append(static_cast<const char*>(bytes), taken);
    return answer_with(answer, static_cast<ssize_t>(taken));
}

int scripted_poll()
{
    Answer answer = next(Call::poll);
    return answer_with(answer, static_cast<int>(answer.count));
}

off_t scripted_lseek()
{
    Answer answer = next(Call::lseek);
    return answer_with(answer, static_cast<off_t>(answer.count));
}

// The kernel's own seek, where a 32-bit system splits a 64-bit offset.
off_t kernel_lseek(int fd, off_t offset, int whence)
{
#ifdef SYS__llseek
    if constexpr (sizeof(long) < sizeof(off_t)) {
        std::int64_t result = 0;
        auto high = static_cast<unsigned long>(static_cast<std::uint64_t>(offset) >> 32);
        auto low = static_cast<unsigned long>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
        if (syscall(SYS__llseek, fd, high, low, &result, whence) != 0) return -1;
        return static_cast<off_t>(result);
    }
#endif
    return static_cast<off_t>(syscall(SYS_lseek, fd, offset, whence));
}

} // namespace
} // namespace console::platform

using namespace console::platform;

// The C library's calls the platform file makes. Defined after the system
// headers, so each takes the name its declaration gives the linker: on
// 32-bit systems lseek and fstat are their 64-bit-offset forms.
extern "C" {

ssize_t read(int fd, void* buffer, size_t capacity)
{
    if (scripted(fd)) return scripted_read(buffer, capacity);
    return static_cast<ssize_t>(syscall(SYS_read, fd, buffer, capacity));
}

ssize_t write(int fd, const void* bytes, size_t count)
{
    if (scripted(fd)) return scripted_write(bytes, count);
    return static_cast<ssize_t>(syscall(SYS_write, fd, bytes, count));
}

// A fortified build's C library declares the array write-only, though poll
// reads the descriptors in it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
int poll(pollfd* fds, nfds_t count, int timeout_ms)
{
    if (count == 1 && scripted(fds[0].fd)) return scripted_poll();
    timespec timeout{timeout_ms / 1000, timeout_ms % 1000 * 1000000L};
    return ppoll(fds, count, timeout_ms < 0 ? nullptr : &timeout, nullptr);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

off_t lseek(int fd, off_t offset, int whence) noexcept
{
    if (scripted(fd)) return scripted_lseek();
    return kernel_lseek(fd, offset, whence);
}

// Standard input is a regular file, not a terminal.
int fstat(int fd, struct stat* info) noexcept
{
    if (!scripted(fd)) return fstatat(fd, "", info, AT_EMPTY_PATH);
    *info = {};
    info->st_mode = S_IFREG;
    return 0;
}

int isatty(int fd) noexcept
{
    if (scripted(fd)) return 0;
    termios settings{};
    return tcgetattr(fd, &settings) == 0 ? 1 : 0;
}

} // extern "C"

namespace console::platform {
namespace {

class PosixCallsTest : public testing::Test {
protected:
    void SetUp() override { scripting = true; }
    void TearDown() override { scripting = false; }

    // Sets the script and forgets earlier output.
    static void answer(std::vector<Answer> answers)
    {
        script.assign(answers.begin(), answers.end());
        arrived.clear();
    }
};

TEST_F(PosixCallsTest, AWriteGoesOnUntilEveryByteIsTakenOrItFails)
{
    const struct {
        const char* what;
        std::vector<Answer> answers; // in the order of the calls
        WriteOutcome outcome;
        std::string arrived;
    } cases[] = {
        // what                         answers                                                    outcome arrived
        {"at once", {takes(5)}, WriteOutcome::written, "hello"},
        {"interrupted, then taken", {fails(Call::write, EINTR), takes(5)}, WriteOutcome::written, "hello"},
        {"a short write, then the rest", {takes(2), takes(1), takes(2)}, WriteOutcome::written, "hello"},
        {"not ready, then ready", {fails(Call::write, EAGAIN), ready(), takes(5)}, WriteOutcome::written, "hello"},
        {"the wait interrupted",
         {fails(Call::write, EAGAIN), fails(Call::poll, EINTR), ready(), takes(5)},
         WriteOutcome::written,
         "hello"},
        {"the reader left", {takes(2), fails(Call::write, EPIPE)}, WriteOutcome::reader_gone, "he"},
        {"a full disk", {fails(Call::write, ENOSPC)}, WriteOutcome::failed, ""},
        {"an I/O error", {takes(3), fails(Call::write, EIO)}, WriteOutcome::failed, "hel"},
        {"a write of nothing", {takes(0)}, WriteOutcome::failed, ""},
        {"the wait fails", {fails(Call::write, EAGAIN), fails(Call::poll, ENOMEM)}, WriteOutcome::failed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.answers);
        EXPECT_EQ(write_output("hello", 5), c.outcome);
        EXPECT_EQ(arrived, c.arrived);
        EXPECT_TRUE(script.empty());
    }
}

TEST_F(PosixCallsTest, AReadDeliversWhatCameOrEndsTheInput)
{
    const struct {
        const char* what;
        std::vector<Answer> answers;
        long result;
        std::string delivered;
    } cases[] = {
        // what                          answers                                            result  delivered
        {"at once", {delivers("42")}, 2, "42"},
        {"interrupted, then delivered", {fails(Call::read, EINTR), delivers("42")}, 2, "42"},
        {"not ready, then ready", {fails(Call::read, EAGAIN), ready(), delivers("42")}, 2, "42"},
        {"the end of input", {delivers("")}, 0, ""},
        {"a read error", {fails(Call::read, EIO)}, -1, ""},
        {"the wait fails", {fails(Call::read, EAGAIN), fails(Call::poll, EINVAL)}, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.answers);
        unsigned char buffer[512];
        long result = read_input(buffer, sizeof buffer);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(std::max(result, 0L))),
                  c.delivered);
        EXPECT_TRUE(script.empty());
    }
}

TEST_F(PosixCallsTest, TheFilePositionIsSetOrTheFailureTold)
{
    answer({seeks_to(12)});
    EXPECT_EQ(input_file_position(), 12);
    answer({seeks_to(7)});
    EXPECT_TRUE(set_input_file_position(7));
    answer({fails(Call::lseek, EIO)});
    EXPECT_FALSE(set_input_file_position(7));
    answer({fails(Call::lseek, ESPIPE)});
    EXPECT_EQ(input_file_position(), -1);
}

int read_one_number()
{
    std::int32_t value = 0;
    console::read_integer(value);
    return 0;
}

using PosixCallsDeathTest = PosixCallsTest;

// Standard input is a file at position 0 holding "4 ": at the end its
// position is set just after the 4, and only 1 is taken for success.
TEST_F(PosixCallsDeathTest, AFailedHandBackFailsTheRun)
{
    answer({seeks_to(0), delivers("4 "), seeks_to(1)});
    EXPECT_EXIT(std::exit(console::run("probe", read_one_number)), testing::ExitedWithCode(0), "^$");
    answer({seeks_to(0), delivers("4 "), fails(Call::lseek, EIO)});
    EXPECT_EXIT(std::exit(console::run("probe", read_one_number)),
                testing::ExitedWithCode(1),
                "^probe: standard input could not be left just after the last character read\n$");
}

} // namespace
} // namespace console::platform
