// SPDX-License-Identifier: MIT
#include "console/console.h"
#include "console/platform/platform.h"
#include "console/platform/posix_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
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

ssize_t fake_read(int, void* buffer, std::size_t capacity)
{
    Answer answer = next(Call::read);
    std::size_t count = std::min(answer.text.size(), capacity);
    std::memcpy(buffer, answer.text.data(), count);
    return answer_with(answer, static_cast<ssize_t>(count));
}

ssize_t fake_write(int fd, const void* bytes, std::size_t count)
{
    // Standard error reaches the real one, where a death test reads it.
    if (fd == STDERR_FILENO) return ::write(fd, bytes, count);
    Answer answer = next(Call::write);
    std::size_t taken = answer.error == 0 ? std::min(static_cast<std::size_t>(answer.count), count) : 0;
    arrived.append(static_cast<const char*>(bytes), taken);
    return answer_with(answer, static_cast<ssize_t>(taken));
}

int fake_poll(pollfd*, nfds_t, int)
{
    Answer answer = next(Call::poll);
    return answer_with(answer, static_cast<int>(answer.count));
}

off_t fake_lseek(int, off_t, int)
{
    Answer answer = next(Call::lseek);
    return answer_with(answer, static_cast<off_t>(answer.count));
}

// Standard input is a regular file, not a terminal.
int fake_fstat(int, struct stat* info)
{
    *info = {};
    info->st_mode = S_IFREG;
    return 0;
}

int fake_isatty(int) { return 0; }

class PosixCallsTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = posix_calls;
        posix_calls = {fake_read, fake_write, fake_poll, fake_lseek, fake_fstat, fake_isatty};
    }
    void TearDown() override { posix_calls = saved_; }

    // Sets the script and forgets earlier output.
    static void answer(std::vector<Answer> answers)
    {
        script.assign(answers.begin(), answers.end());
        arrived.clear();
    }

private:
    PosixCalls saved_{};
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
