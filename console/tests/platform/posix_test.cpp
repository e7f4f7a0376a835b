// SPDX-License-Identifier: MIT
// The POSIX platform file over a scripted fake of the system calls it makes,
// built in through the stand-in of posix_calls.h: an interrupted call, a
// short write, a full disk, a failed read, seek or close, which real
// descriptors give only by chance.
#include "console/console.h"
#include "console/platform/platform.h"
#include "posix_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace console::platform {
namespace {

enum class Call { read, write, poll, lseek, fstat, close };

// One scripted answer: the call it is for, and either an error number to
// fail with or what a success gives.
struct Answer {
    Call call;
    int error = 0;
    long count = 0;   // bytes a write takes, what poll or lseek returns, the file type fstat gives
    std::string text; // what a read delivers
};

Answer fails(Call call, int error) { return {call, error, 0, ""}; }
Answer takes(long count) { return {Call::write, 0, count, ""}; }
Answer delivers(std::string text) { return {Call::read, 0, 0, std::move(text)}; }
Answer ready() { return {Call::poll, 0, 1, ""}; }
Answer seeks_to(long position) { return {Call::lseek, 0, position, ""}; }
Answer regular_file() { return {Call::fstat, 0, S_IFREG, ""}; }
Answer pipe_file() { return {Call::fstat, 0, S_IFIFO, ""}; }
Answer closes() { return {Call::close, 0, 0, ""}; }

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

// Whether a test runs: only then are standard input and output the script's.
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

int scripted_fstat(struct stat* info)
{
    Answer answer = next(Call::fstat);
    *info = {};
    info->st_mode = static_cast<mode_t>(answer.count);
    return answer_with(answer, 0);
}

int scripted_close() { return answer_with(next(Call::close), 0); }

} // namespace

// The calls the platform file makes (posix_standin/posix_calls.h): standard
// input's and standard output's follow the script while a test runs; every
// other descriptor, and both outside a test, go to the C library, so that
// GoogleTest's own output and death tests work as ever.
namespace calls {

ssize_t read(int fd, void* buffer, std::size_t capacity)
{
    if (scripted(fd)) return scripted_read(buffer, capacity);
    return ::read(fd, buffer, capacity);
}

ssize_t write(int fd, const void* bytes, std::size_t count)
{
    if (scripted(fd)) return scripted_write(bytes, count);
    return ::write(fd, bytes, count);
}

int poll(pollfd* fds, nfds_t count, int timeout_ms)
{
    if (count == 1 && scripted(fds[0].fd)) return scripted_poll();
    return ::poll(fds, count, timeout_ms);
}

off_t lseek(int fd, off_t offset, int whence)
{
    if (scripted(fd)) return scripted_lseek();
    return ::lseek(fd, offset, whence);
}

int fstat(int fd, struct stat* info)
{
    if (scripted(fd)) return scripted_fstat(info);
    return ::fstat(fd, info);
}

int close(int fd)
{
    if (scripted(fd)) return scripted_close();
    return ::close(fd);
}

// Standard input is not a terminal.
int isatty(int fd)
{
    if (scripted(fd)) return 0;
    return ::isatty(fd);
}

} // namespace calls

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
        ErrorCode error = 0;
    } cases[] = {
        // what                         answers                                                    outcome arrived cause
        {"at once", {takes(5)}, WriteOutcome::written, "hello"},
        {"interrupted, then taken", {fails(Call::write, EINTR), takes(5)}, WriteOutcome::written, "hello"},
        {"a short write, then the rest", {takes(2), takes(1), takes(2)}, WriteOutcome::written, "hello"},
        {"not ready, then ready", {fails(Call::write, EAGAIN), ready(), takes(5)}, WriteOutcome::written, "hello"},
        {"the wait interrupted",
         {fails(Call::write, EAGAIN), fails(Call::poll, EINTR), ready(), takes(5)},
         WriteOutcome::written,
         "hello"},
        {"the reader left", {takes(2), fails(Call::write, EPIPE)}, WriteOutcome::reader_gone, "he", EPIPE},
        {"a full disk", {fails(Call::write, ENOSPC)}, WriteOutcome::failed, "", ENOSPC},
        {"an I/O error", {takes(3), fails(Call::write, EIO)}, WriteOutcome::failed, "hel", EIO},
        {"a write of nothing", {takes(0)}, WriteOutcome::failed, ""},
        {"the wait fails", {fails(Call::write, EAGAIN), fails(Call::poll, ENOMEM)}, WriteOutcome::failed, "", ENOMEM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.answers);
        WriteResult result{WriteOutcome::failed, 1}; // overwritten, whatever came of the write
        write_output("hello", 5, result);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(arrived, c.arrived);
        EXPECT_TRUE(script.empty());
    }
}

TEST_F(PosixCallsTest, AReadDeliversWhatCameOrEndsTheInput)
{
    const struct {
        const char* what;
        std::vector<Answer> answers;
        std::string delivered;
        ErrorCode error;
    } cases[] = {
        // what                          answers                                            delivered cause
        {"at once", {delivers("42")}, "42", 0},
        {"interrupted, then delivered", {fails(Call::read, EINTR), delivers("42")}, "42", 0},
        {"not ready, then ready", {fails(Call::read, EAGAIN), ready(), delivers("42")}, "42", 0},
        {"the end of input", {delivers("")}, "", 0},
        {"a read error", {fails(Call::read, EIO)}, "", EIO},
        {"the wait fails", {fails(Call::read, EAGAIN), fails(Call::poll, EINVAL)}, "", EINVAL},
        // Each read made again is decided as the first one was.
        {"interrupted, not ready, then delivered",
         {fails(Call::read, EINTR), fails(Call::read, EAGAIN), ready(), delivers("42")},
         "42",
         0},
        {"not ready, interrupted, then a read error",
         {fails(Call::read, EAGAIN), ready(), fails(Call::read, EINTR), fails(Call::read, EIO)},
         "",
         EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.answers);
        unsigned char buffer[512];
        // As the read-ahead makes a read: the rest only after a failure.
        const std::ptrdiff_t got = read_input(buffer, sizeof buffer);
        const ReadResult result =
            got >= 0 ? ReadResult{static_cast<std::size_t>(got), 0} : read_input_after_failure(buffer, sizeof buffer);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), result.count), c.delivered);
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(script.empty());
    }
}

TEST_F(PosixCallsTest, StandardInputIsAFileAtAPositionNoFileOrAPositionUnknown)
{
    using Kind = InputStart::Kind;
    const struct {
        const char* what;
        std::vector<Answer> answers;
        Kind kind;
        std::int64_t position;
        ErrorCode error;
    } cases[] = {
        // what                          answers                                   kind                    position
        // cause
        {"a regular file", {regular_file(), seeks_to(12)}, Kind::regular_file, 12, 0},
        {"a pipe", {pipe_file()}, Kind::not_a_file, 0, 0},
        {"no descriptor at all", {fails(Call::fstat, EBADF)}, Kind::not_a_file, 0, 0},
        {"fstat fails otherwise", {fails(Call::fstat, EPERM)}, Kind::position_unknown, 0, EPERM},
        {"the first lseek fails", {regular_file(), fails(Call::lseek, EPERM)}, Kind::position_unknown, 0, EPERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.answers);
        InputStart start = input_start();
        EXPECT_EQ(start.kind, c.kind);
        EXPECT_EQ(start.position, c.position);
        EXPECT_EQ(start.error, c.error);
        EXPECT_TRUE(script.empty());
    }
}

TEST_F(PosixCallsTest, TheFilePositionIsSetOrTheFailureTold)
{
    answer({seeks_to(7)});
    EXPECT_EQ(set_input_file_position(7), 0u);
    answer({fails(Call::lseek, EIO)});
    EXPECT_EQ(set_input_file_position(7), static_cast<ErrorCode>(EIO));
}

TEST_F(PosixCallsTest, ClosingStandardOutputFailsOnlyForARealFailure)
{
    const struct {
        const char* what;
        Answer answer;
        WriteOutcome outcome;
        ErrorCode error;
    } cases[] = {
        // what                          answer                     outcome                    cause
        {"closed", closes(), WriteOutcome::written, 0},
        {"an I/O error", fails(Call::close, EIO), WriteOutcome::failed, EIO},
        {"interrupted: not tried again", fails(Call::close, EINTR), WriteOutcome::failed, EINTR},
        {"the reader left", fails(Call::close, EPIPE), WriteOutcome::reader_gone, EPIPE},
        {"never open", fails(Call::close, EBADF), WriteOutcome::written, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer({c.answer});
        WriteResult result = close_output();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(script.empty());
    }
}

TEST(PosixErrorText, IsTheSystemsCutToTheRoomGiven)
{
    char text[64];
    EXPECT_EQ(std::string(text, describe_error(ENOSPC, text, sizeof text)), "No space left on device");
    EXPECT_EQ(std::string(text, describe_error(ENOSPC, text, 8)), "No space");
}

int read_one_number()
{
    std::int32_t value = 0;
    console::read_integer(value);
    return 0;
}

// The run's status, or 99 when a scripted call was never made.
int run_probe()
{
    int status = console::run("probe", read_one_number);
    return script.empty() ? status : 99;
}

using PosixCallsDeathTest = PosixCallsTest;

// Standard input is a file at position 0 holding "4 " unless a row says
// otherwise: at the end its position is set just after the 4, then standard
// output is closed; any failure on the way fails the run and names its cause.
TEST_F(PosixCallsDeathTest, EveryFailedStepFailsTheRunAndSaysWhy)
{
    const std::string not_handed_back = "standard input could not be left just after the last character read";
    const struct {
        const char* what;
        std::vector<Answer> answers;
        int status;
        std::string errors; // a pattern of the whole of standard error
    } cases[] = {
        {"every step done", {regular_file(), seeks_to(0), delivers("4 "), seeks_to(1), closes()}, 0, "^$"},
        {"the input is a pipe", {pipe_file(), delivers("4 "), closes()}, 0, "^$"},
        {"the hand-back fails",
         {regular_file(), seeks_to(0), delivers("4 "), fails(Call::lseek, EIO), closes()},
         1,
         "^probe: " + not_handed_back + ": Input/output error\n$"},
        {"fstat fails",
         {fails(Call::fstat, EPERM), delivers("4 "), closes()},
         1,
         "^probe: " + not_handed_back + ": Operation not permitted\n$"},
        {"the first lseek fails",
         {regular_file(), fails(Call::lseek, EPERM), delivers("4 "), closes()},
         1,
         "^probe: " + not_handed_back + ": Operation not permitted\n$"},
        {"a read fails after the number",
         {pipe_file(), delivers("4"), fails(Call::read, EIO), closes()},
         1,
         "^probe: standard input could not be read: Input/output error\n$"},
        {"the input ends after the number", {pipe_file(), delivers("4"), delivers(""), closes()}, 0, "^$"},
        {"closing standard output fails",
         {regular_file(), seeks_to(0), delivers("4 "), seeks_to(1), fails(Call::close, EIO)},
         1,
         "^probe: output was lost: standard output could not be written: Input/output error\n$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer(c.answers);
        EXPECT_EXIT(std::exit(run_probe()), testing::ExitedWithCode(c.status), c.errors);
    }
}

} // namespace
} // namespace console::platform
