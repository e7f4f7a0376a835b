// SPDX-License-Identifier: MIT
// The Windows platform file run under the whole layer, over the scripted
// stand-in of the Windows calls: console, file and pipe input, the end of
// input and failed reads, short and failing writes, the hand-back of a disk
// file's position, missing standard handles, and each failure's cause in
// the system's words. The layer keeps its state for the life of a
// process, so every case runs in a child process of its own.
#include "console/console.h"
#include "windows_standin/fake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace windows_standin;

// The programs under test: small entry functions over the six operations.

// Every whole number until a read stores none, each on a line of its own.
int echo_integers()
{
    std::int32_t value = 0;
    while (console::stored(console::read_integer(value))) {
        console::write_integer(value);
        console::end_line();
    }
    return 0;
}

// Exactly two whole numbers, leaving the rest of the input unread.
int echo_two_integers()
{
    for (int i = 0; i < 2; ++i) {
        std::int32_t value = -1;
        console::read_integer(value);
        console::write_integer(value);
        console::end_line();
    }
    return 0;
}

// A prompt with no line end, then the value with none either: only the end
// of the run sends it out.
int prompt_then_echo()
{
    console::write_text("n? ");
    std::int32_t value = -1;
    console::read_integer(value);
    console::write_integer(value);
    return 0;
}

// Writes without reading.
int write_two_lines()
{
    console::write_text("12345");
    console::end_line();
    console::write_text("6");
    console::end_line();
    return 0;
}

struct Expected {
    int status = 0;
    std::string output;
    std::string errors;
    std::string calls;
    std::int64_t position = 0; // disk input only: its position at the end
};

struct Case {
    const char* name;
    int (*entry)();
    Script script;
    Expected expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

const Read broken_pipe{"", ERROR_BROKEN_PIPE};
constexpr Write no_data{0, ERROR_NO_DATA};
constexpr Write disk_full{0, ERROR_DISK_FULL};
const std::string lost_output = "probe: output was lost: standard output could not be written";
const std::string not_read = "probe: standard input could not be read";
const std::string not_handed_back = "probe: standard input could not be left just after the last character read";

// GCC 12 takes a member left to its default in a designated initializer for
// a forgotten one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

Input console_typing(std::vector<Read> lines) { return {.device = Device::console, .reads = std::move(lines)}; }
Input pipe_giving(std::vector<Read> reads) { return {.device = Device::pipe, .reads = std::move(reads)}; }
Input disk_file(std::string contents, std::int64_t start)
{
    return {.device = Device::disk, .file = contents, .start = start};
}

// Each row runs `entry` under console::run over its script; a console reads
// one typed line per call.
const Case cases[] = {
    // Console input.
    {"ConsolePromptIsWrittenBeforeTheReadWaits",
     prompt_then_echo,
     {.in = console_typing({{"42\r\n"}})},
     {.output = "n? 42", .calls = "write 3, read 512, write 2"}},
    {"ConsoleTypedLinesEndingInCrLf",
     echo_integers,
     {.in = console_typing({{"12\r\n"}, {"34 56\r\n"}, {"\x1a\r\n"}, {"78\r\n"}})},
     {.output = "12\r\n34\r\n56\r\n", .calls = "read 512, write 4, read 512, write 4, write 4, read 512"}},
    {"CharacterDeviceThatIsNoConsoleEndsAtCtrlZForGood",
     echo_integers,
     {.in = {.device = Device::character, .reads = {{"1 2\x1a 3\r\n"}, {"4\r\n"}}}},
     {.output = "1\r\n2\r\n", .calls = "read 512, write 3, write 3"}},

    // Ctrl-Z on a console, a read that delivers nothing, and the size of
    // every read.
    {"ConsoleLineBeginningWithCtrlZEndsTheInput",
     echo_integers,
     {.in = console_typing({{"7\r\n"}, {"\0328\r\n"}, {"9\r\n"}})},
     {.output = "7\r\n", .calls = "read 512, write 3, read 512"}},
    {"ConsoleCtrlZMidLineDropsTheRestButKeepsTheLineEnd",
     echo_integers,
     {.in = console_typing({{"12\03234\r\n"}, {"56\r\n"}, {"\x1a\r\n"}})},
     {.output = "12\r\n56\r\n", .calls = "read 512, write 4, read 512, write 4, read 512"}},
    {"ConsoleReadDeliveringNothingEndsTheInput",
     echo_integers,
     {.in = console_typing({{"5\r\n"}, {""}, {"6\r\n"}})},
     {.output = "5\r\n", .calls = "read 512, write 3, read 512"}},
    {"PipeReadDeliveringNothingEndsTheInput",
     echo_integers,
     {.in = pipe_giving({{"5 "}, {""}, {"6"}})},
     {.output = "5\r\n", .calls = "read 512, write 3, read 512"}},
    {"PipeLineEndSplitAcrossReadsEveryReadAsksFor512",
     echo_integers,
     {.in = pipe_giving({{"12 \r"}, {"\n34\r\n"}, broken_pipe})},
     {.output = "12\r\n34\r\n", .calls = "read 512, write 4, read 512, write 4, read 512"}},

    // Pipe input.
    {"PipeDataThenBrokenPipeIsTheEndOfInput",
     echo_integers,
     {.in = pipe_giving({{"1 2\r\n3"}, broken_pipe, {"4\r\n"}})},
     {.output = "1\r\n2\r\n3\r\n", .calls = "read 512, write 3, write 3, read 512, write 3"}},
    {"PipeReadFailingOtherwiseEndsTheInputAndIsTold",
     echo_integers,
     {.in = pipe_giving({{"1\r\n"}, {"", ERROR_INVALID_FUNCTION}, {"2\r\n"}})},
     {.status = 1,
      .output = "1\r\n",
      .errors = not_read + ": Incorrect function\r\n",
      .calls = "read 512, write 3, read 512"}},
    {"ReadFailingWithACodeThatHasNoMessageNamesTheCode",
     echo_integers,
     {.in = pipe_giving({{"1 "}, {"", 4660}})},
     {.status = 1, .output = "1\r\n", .errors = not_read + ": error 4660\r\n", .calls = "read 512, write 3, read 512"}},
    {"MessageOfSeveralLinesIsToldInOne",
     echo_integers,
     {.in = pipe_giving({{"", 4661}}), .messages = {{4661, "The first line.\r\nThe second line.\r\n"}}},
     {.status = 1, .errors = not_read + ": The first line. The second line\r\n", .calls = "read 512"}},
    {"MessageLongerThanTheLineIsCut",
     echo_integers,
     {.in = pipe_giving({{"", 4662}}), .messages = {{4662, std::string(400, 'x') + "\r\n"}}},
     {.status = 1, .errors = (not_read + ": " + std::string(400, 'x')).substr(0, 254) + "\r\n", .calls = "read 512"}},
    {"PipeCtrlZEndsTheInputForGood",
     echo_integers,
     {.in = pipe_giving({{"4\x1a 5\r\n"}, {"6\r\n"}})},
     {.output = "4\r\n", .calls = "read 512, write 3"}},
    {"PipeLongerThanOneReadIsReadIn512ByteSteps",
     echo_integers,
     {.in = pipe_giving({{std::string(600, ' ') + "8"}, broken_pipe})},
     {.output = "8\r\n", .calls = "read 512, read 512, read 512, write 3"}},

    // Disk input: the position after what was consumed is handed back.
    {"DiskFileFromAStartNotZeroIsHandedBackAfterTheLastCharacterConsumed",
     echo_two_integers,
     {.in = disk_file("skip\r\n12\r\n34 rest\r\n", 6)},
     {.output = "12\r\n34\r\n", .calls = "seek current 0, read 512, write 4, write 4, seek begin 12", .position = 12}},
    {"DiskFileCharactersAFailedReadGaveBackAreNotConsumed",
     echo_integers,
     {.in = disk_file("4 -x\r\n", 0)},
     {.output = "4\r\n0\r\n", .calls = "seek current 0, read 512, write 3, write 3, seek begin 2", .position = 2}},
    {"DiskFileEndsAtCtrlZ",
     echo_integers,
     {.in = disk_file("5\0326\r\n", 0)},
     {.output = "5\r\n", .calls = "seek current 0, read 512, write 3, seek begin 1", .position = 1}},
    {"DiskFileReadToItsEnd",
     echo_integers,
     {.in = disk_file("7 8", 0)},
     {.output = "7\r\n8\r\n",
      .calls = "seek current 0, read 512, write 3, read 512, write 3, seek begin 3",
      .position = 3}},
    {"DiskFileNeverReadIsLeftWhereItWas",
     write_two_lines,
     {.in = disk_file("1 2", 1)},
     {.output = "12345\r\n6\r\n", .calls = "write 7, write 3", .position = 1}},
    {"DiskFileHandBackThatFailsIsReported",
     echo_two_integers,
     {.in = {.device = Device::disk, .file = "1 2 3", .seek_error = ERROR_INVALID_FUNCTION}},
     {.status = 1,
      .output = "1\r\n2\r\n",
      .errors = not_handed_back + ": Incorrect function\r\n",
      .calls = "seek current 0, read 512, write 3, write 3, seek begin 3",
      .position = 5}},
    {"DiskFileWhosePositionCannotBeLearnedIsReported",
     echo_two_integers,
     {.in = {.device = Device::disk, .file = "1 2 3", .start_error = ERROR_ACCESS_DENIED}},
     {.status = 1,
      .output = "1\r\n2\r\n",
      .errors = not_handed_back + ": Access is denied\r\n",
      .calls = "seek current 0, read 512, write 3, write 3",
      .position = 5}},

    // Output: short writes are carried on; a reader that left is no failure.
    {"ShortWritesAreCarriedOn",
     write_two_lines,
     {.out = {.writes = {{2}, {1}}}},
     {.output = "12345\r\n6\r\n", .calls = "write 7, write 5, write 4, write 3"}},
    {"WriteFailingWithNoDataStopsTheOutputQuietly",
     write_two_lines,
     {.out = {.writes = {no_data}}},
     {.calls = "write 7"}},
    {"ShortWriteThenNoDataStopsTheOutputQuietly",
     write_two_lines,
     {.out = {.writes = {{2}, no_data}}},
     {.output = "12", .calls = "write 7, write 5"}},
    {"WriteFailingWithBrokenPipeStopsTheOutputQuietly",
     write_two_lines,
     {.out = {.writes = {{0, ERROR_BROKEN_PIPE}}}},
     {.calls = "write 7"}},
    {"ShortWriteThenAnotherErrorIsLostOutput",
     write_two_lines,
     {.out = {.writes = {{3}, disk_full}}, .err = {.writes = {{10}}}},
     {.status = 1,
      .output = "123",
      .errors = lost_output + ": There is not enough space on the disk\r\n",
      .calls = "write 7, write 4"}},
    {"WriteTakingNothingIsLostOutputWithNoCause",
     write_two_lines,
     {.out = {.writes = {{0}}}},
     {.status = 1, .errors = lost_output + "\r\n", .calls = "write 7"}},

    // Missing standard handles.
    {"InputHandleInvalidIsAFailedRead",
     prompt_then_echo,
     {.in = {.device = Device::invalid}},
     {.status = 1, .output = "n? -1", .errors = not_read + ": The handle is invalid\r\n", .calls = "write 3, write 2"}},
    {"InputHandleNullIsAFailedRead",
     prompt_then_echo,
     {.in = {.device = Device::none}},
     {.status = 1, .output = "n? -1", .errors = not_read + ": The handle is invalid\r\n", .calls = "write 3, write 2"}},
    {"OutputHandleInvalidIsLostOutput",
     echo_integers,
     {.in = console_typing({{"1\r\n"}}), .out = {.device = Device::invalid}},
     {.status = 1, .errors = lost_output + ": The handle is invalid\r\n", .calls = "read 512, read 512"}},
    {"OutputHandleNullIsLostOutput",
     echo_integers,
     {.in = console_typing({{"1\r\n"}}), .out = {.device = Device::none}},
     {.status = 1, .errors = lost_output + ": The handle is invalid\r\n", .calls = "read 512, read 512"}},
    {"OutputAndErrorHandlesMissingStillEndWithStatus1",
     write_two_lines,
     {.out = {.device = Device::none}, .err = {.device = Device::invalid}},
     {.status = 1}},
};

#pragma GCC diagnostic pop

struct Outcome {
    int status = -1;
    Record record;
};

// Fields travel from the child as "length:bytes".
void put(std::string& message, std::string_view field)
{
    message += std::to_string(field.size());
    message += ':';
    message += field;
}

std::string take(std::string_view& message)
{
    std::size_t colon = message.find(':');
    if (colon == std::string_view::npos) return {};
    std::size_t length = std::stoul(std::string(message.substr(0, colon)));
    std::string field(message.substr(colon + 1, length));
    message.remove_prefix(std::min(message.size(), colon + 1 + length));
    return field;
}

[[noreturn]] void run_child(int channel, const Case& c)
{
    // A layer that never stops reading must fail the row, not hang the run;
    // the time is far beyond what any row takes, even under sanitizers.
    ::alarm(60);
    install(c.script);
    int status = console::run("probe", c.entry);
    const Record& r = record();
    std::string message;
    for (const std::string& field :
         {std::to_string(status), r.calls, r.output, r.errors, std::to_string(r.position), r.binary})
        put(message, field);
    std::string_view rest = message;
    while (!rest.empty()) {
        ssize_t sent = ::write(channel, rest.data(), rest.size());
        if (sent <= 0) ::_exit(2);
        rest.remove_prefix(static_cast<std::size_t>(sent));
    }
    ::_exit(0);
}

// Runs the case in a child process and brings back what the calls did.
Outcome run_in_child(const Case& c)
{
    Outcome outcome;
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "no pipe";
        return outcome;
    }
    pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        run_child(channel[1], c);
    }
    ::close(channel[1]);
    std::string message;
    char chunk[4096];
    for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        message.append(chunk, static_cast<std::size_t>(got));
    ::close(channel[0]);
    int wait_status = 0;
    if (child < 0 || ::waitpid(child, &wait_status, 0) != child || !WIFEXITED(wait_status) ||
        WEXITSTATUS(wait_status) != 0) {
        ADD_FAILURE() << "the child did not finish normally (wait status " << wait_status << ")";
        return outcome;
    }
    std::string_view rest = message;
    outcome.status = std::stoi(take(rest));
    outcome.record.calls = take(rest);
    outcome.record.output = take(rest);
    outcome.record.errors = take(rest);
    outcome.record.position = std::stoll(take(rest));
    outcome.record.binary = take(rest);
    return outcome;
}

class WindowsPlatform : public testing::TestWithParam<Case> {};

TEST_P(WindowsPlatform, RunsTheLayerOverTheScriptedCalls)
{
    const Case& c = GetParam();
    Outcome outcome = run_in_child(c);
    const Expected& expected = c.expected;
    EXPECT_EQ(outcome.status, expected.status);
    EXPECT_EQ(outcome.record.output, expected.output);
    EXPECT_EQ(outcome.record.errors, expected.errors);
    EXPECT_EQ(outcome.record.calls, expected.calls);
    if (c.script.in.device == Device::disk) {
        EXPECT_EQ(outcome.record.position, expected.position);
    }
    // The layer alone translates line ends, so the runtime must not.
    EXPECT_EQ(outcome.record.binary, "0 1");
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowsPlatform, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
