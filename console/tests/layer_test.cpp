// SPDX-License-Identifier: MIT
// The layer's end steps over the platform fake: what standard input was,
// how its reads ended, what became of the output and of closing it, and
// which lines and which status come of it.
#include "console/layer.h"
#include "console/tests/platform/fake_platform.h"
#include "console/write/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace console {
namespace {

using Kind = platform::InputStart::Kind;

// One answer to a read of standard input: bytes, or a failure with `error`.
struct Read {
    // One read gives at most the caller's capacity, and bytes beyond it are lost, so the text of
    // an entry must fit one read. Empty bytes without an error answer 0, the end of input.
    std::string bytes;
    // Any value but 0 makes the read fail, and `bytes` is then ignored.
    ErrorCode error = 0;
};

// The platform fake for one test: standard input answers `reads` in turn,
// then the end of input; every hand-over to standard output is recorded and
// answered with `write_result` from hand-over `fail_at` on.
class Script {
public:
    // The reset comes first, so a test must set the fake's other state after making its Script, or
    // it is wiped. Both answers hold `this`, so a copied Script would leave them pointing at the
    // first one.
    explicit Script(std::vector<Read> reads) : reads_(std::move(reads))
    {
        fake_platform::reset();
        fake_platform::set_input([this](unsigned char* buffer, std::size_t capacity) -> long {
            ++read_calls;
            if (next_ == reads_.size()) return 0;
            const Read& read = reads_[next_++];
            // The fake expects a failure as its negated cause: error 5 is answered as -5.
            if (read.error != 0) return -static_cast<long>(read.error);
            std::size_t count = std::min(read.bytes.size(), capacity);
            std::memcpy(buffer, read.bytes.data(), count);
            return static_cast<long>(count);
        });
        fake_platform::set_output([this](std::string_view bytes) {
            // The count goes up for a failing hand-over too. From `fail_at` on nothing is appended
            // to `output`, even when `write_result` stands for a success.
            if (hand_overs++ >= fail_at) return write_result;
            output.append(bytes);
            return WriteResult{};
        });
    }
    // Drops the two answers that point into this object before it is gone.
    ~Script() { fake_platform::reset(); }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    std::string output;
    int read_calls = 0;
    std::size_t hand_overs = 0;
    std::size_t fail_at = SIZE_MAX;
    WriteResult write_result;

private:
    std::vector<Read> reads_;
    std::size_t next_ = 0;
};

// What mulvar does: two whole numbers, each written back on a line of its
// own when it was read.
void echo_two(Layer& layer)
{
    for (int i = 0; i < 2; ++i) {
        std::int32_t value = 0;
        // A failed read writes nothing but does not end the loop, so the second read is still
        // tried.
        if (!stored(layer.read(value))) continue;
        char text[integer_text_capacity];
        layer.write({text, format_integer(value, text)});
        layer.end_line();
    }
}

const std::string not_read = "probe: standard input could not be read: ";
const std::string lost = "probe: output was lost: standard output could not be written";
const std::string not_handed_back = "probe: standard input could not be left just after the last character read: ";

constexpr platform::InputStart a_pipe{};
constexpr platform::InputStart file_at(std::int64_t position) { return {Kind::regular_file, position, 0}; }
constexpr platform::InputStart unknown{Kind::position_unknown, 0, 1};
// Its cause appears in no expected line, because a reader that left is not told as a failure.
constexpr WriteResult reader_gone{WriteOutcome::reader_gone, 32};
constexpr WriteResult disk_full{WriteOutcome::failed, 28};
constexpr WriteResult io_error{WriteOutcome::failed, 5};
constexpr WriteResult no_cause{WriteOutcome::failed, 0};

// Each row runs a fresh Layer over its own script. A read, output or hand-back failure gives
// status 1 and one line of its own, in that order when several meet. A reader that left is the
// exception: the status stays 0 and no line is written, even when the close then fails.
TEST(EndSteps, TellEveryFailureAndNothingElse)
{
    const struct {
        const char* what;
        platform::InputStart start;
        std::vector<Read> reads;
        WriteResult writes;  // what every hand-over gives
        ErrorCode hand_back; // what setting the position gives
        WriteResult close;   // what closing standard output gives
        int status;
        std::string errors;
        // Counts the characters the two numbers used, not the bytes delivered: from position 10,
        // "1 2" is 3 bytes, so 13 is asked for although the read gave 5. A refused position is
        // recorded as well, hence 3 in the rows with error 29.
        std::int64_t handed_back; // -1: not tried
    } cases[] = {
        // what, start, reads, writes, hand_back, close, then status, errors, handed_back
        {"a pipe to its end", a_pipe, {{"1 2"}}, {}, 0, {}, 0, "", -1},
        {"a file handed back", file_at(10), {{"1 2 3"}}, {}, 0, {}, 0, "", 13},
        {"a read of nothing ends", a_pipe, {{"1"}, {""}, {"2"}}, {}, 0, {}, 0, "", -1},
        {"a read fails at the end", a_pipe, {{"1 2"}, {"", 5}}, {}, 0, {}, 1, not_read + "error 5\n", -1},
        {"a read fails at once", a_pipe, {{"", 5}}, {}, 0, {}, 1, not_read + "error 5\n", -1},
        {"a position unknown", unknown, {{"1 2 3"}}, {}, 0, {}, 1, not_handed_back + "error 1\n", -1},
        {"a position not set", file_at(0), {{"1 2 3"}}, {}, 29, {}, 1, not_handed_back + "error 29\n", 3},
        {"lost output", a_pipe, {{"1 2"}}, disk_full, 0, {}, 1, lost + ": error 28\n", -1},
        {"lost, no cause named", a_pipe, {{"1 2"}}, no_cause, 0, {}, 1, lost + "\n", -1},
        {"a reader that left", a_pipe, {{"1 2"}}, reader_gone, 0, {}, 0, "", -1},
        {"a failed close", a_pipe, {{"1 2"}}, {}, 0, io_error, 1, lost + ": error 5\n", -1},
        {"a close, the reader gone", a_pipe, {{"1 2"}}, {}, 0, reader_gone, 0, "", -1},
        {"a failed close, reader gone", a_pipe, {{"1 2"}}, reader_gone, 0, io_error, 0, "", -1},
        {"every failure, in order",
         file_at(0),
         {{"1 2"}, {"", 5}},
         disk_full,
         29,
         {},
         1,
         not_read + "error 5\n" + lost + ": error 28\n" + not_handed_back + "error 29\n",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script script(c.reads);
        // Makes `writes` the answer from the first hand-over on. Rows with a successful answer
        // therefore record no output, and this test checks none.
        script.fail_at = 0;
        script.write_result = c.writes;
        // These three must follow the Script, whose constructor resets the fake, and precede the
        // steps that ask for them.
        fake_platform::state().input_start = c.start;
        fake_platform::state().hand_back_error = c.hand_back;
        fake_platform::state().close_result = c.close;
        Layer layer;
        layer.set_program_name("probe");
        echo_two(layer);
        // With true as second argument, finish writes the error lines and closes standard output;
        // with false it does neither, as a later test shows.
        EXPECT_EQ(layer.finish(0, true), c.status);
        EXPECT_EQ(fake_platform::state().errors, c.errors);
        EXPECT_EQ(fake_platform::state().handed_back, c.handed_back);
        EXPECT_EQ(fake_platform::state().closes, 1);
    }
}

TEST(EndSteps, KeepTheProgramsStatusUnlessAStepFailed)
{
    // 3 stands for a program that ended with a status of its own: with no failed step, finish must
    // pass it through unchanged.
    for (int entry_status : {0, 3}) {
        Script script({{"1 2"}});
        Layer layer;
        echo_two(layer);
        EXPECT_EQ(layer.finish(entry_status, true), entry_status);
        EXPECT_EQ(script.output, "1\r\n2\r\n");
    }
}

// The first finish delivers the pending text, hands back the position and closes. After it, writes
// are dropped, a read fails without touching its variable, and a second finish repeats no step.
TEST(EndSteps, RunOnceAndLeaveNothingToReadOrWrite)
{
    Script script({{"1 2 3"}});
    fake_platform::state().input_start = file_at(0);
    Layer layer;
    echo_two(layer);
    layer.write("pending");
    EXPECT_EQ(layer.finish(0, true), 0);
    EXPECT_EQ(script.output, "1\r\n2\r\npending");
    // Taken between the two finishes, so that the comparisons at the end show that nothing reached
    // the fake afterwards.
    std::size_t hand_overs = script.hand_overs;
    int read_calls = script.read_calls;

    layer.write("more");
    layer.end_line();
    std::int32_t value = 7;
    EXPECT_EQ(layer.read(value), ReadStatus::failed_unchanged);
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(layer.output_open());
    // Set only now, so the first hand-back succeeds; a repeated one would turn the status to 1 and
    // write an error line.
    fake_platform::state().hand_back_error = 5; // a second hand-back would fail
    EXPECT_EQ(layer.finish(0, true), 0);

    EXPECT_EQ(script.hand_overs, hand_overs);
    EXPECT_EQ(script.read_calls, read_calls);
    EXPECT_EQ(fake_platform::state().closes, 1);
    EXPECT_EQ(fake_platform::state().handed_back, 3);
    EXPECT_EQ(fake_platform::state().errors, "");
}

// Without telling, finish still delivers "last", sets the position to 4 + 3 = 7 and returns 1 for
// the failed read; only the error line and the close are left out.
TEST(EndSteps, UntoldStillDeliverHandBackAndFail)
{
    Script script({{"1 2"}, {"", 5}});
    fake_platform::state().input_start = file_at(4);
    Layer layer;
    layer.set_program_name("probe");
    echo_two(layer);
    layer.write("last");
    EXPECT_EQ(layer.finish(0, false), 1);
    EXPECT_EQ(script.output, "1\r\n2\r\nlast");
    EXPECT_EQ(fake_platform::state().handed_back, 7);
    EXPECT_EQ(fake_platform::state().errors, "");
    // Standard output stays open for the host's own output.
    EXPECT_EQ(fake_platform::state().closes, 0);
}

// Reads the numbers of `text` through the layer, the reads of standard
// input cut into `pieces` of each size after a first one of 1 to 40 bytes,
// so that each way a read takes a number meets the end of the characters
// held: each value as `expect_value(i, value)` checks it, and the statuses,
// the reads, the flush before each read and the position handed back as a
// reading of the whole text at once gives them.
template <typename T, typename ExpectValue>
void expect_reads_wherever_they_end(const std::string& text, std::size_t count,
                                    std::initializer_list<std::size_t> pieces, ExpectValue expect_value)
{
    for (std::size_t piece : pieces) {
        for (std::size_t first = 1; first <= std::min<std::size_t>(piece, 40); ++first) {
            std::vector<Read> reads{{text.substr(0, first)}};
            for (std::size_t at = first; at < text.size(); at += piece) reads.push_back({text.substr(at, piece)});
            SCOPED_TRACE("reads of " + std::to_string(piece) + " after one of " + std::to_string(first));
            Script script(reads);
            fake_platform::state().input_start = file_at(0);
            Layer layer;
            for (std::size_t i = 0; i < count; ++i) {
                layer.write("?");
                T value = 777;
                ASSERT_EQ(layer.read(value), ReadStatus::ok) << i;
                expect_value(i, value);
                ASSERT_EQ(script.output.size(), i + 1) << "the prompt flushed before the read";
            }
            T value = 777;
            EXPECT_EQ(layer.read(value), ReadStatus::failed_unchanged);
            EXPECT_EQ(value, 777);
            EXPECT_EQ(layer.finish(0, true), 0);
            // Every read asked for, the last one found the end of input.
            EXPECT_EQ(script.read_calls, static_cast<int>(reads.size()) + 1);
            EXPECT_EQ(fake_platform::state().handed_back, static_cast<std::int64_t>(text.size()));
        }
    }
}

// Whole numbers through the layer, with the reads of standard input ending
// at every place in them and in the whitespace between them, so that each
// way a read takes a number meets the end of the characters held: values,
// statuses, reads, the flush before each read and the position handed back
// as a reading of the whole text at once gives them.
TEST(Reads, TakeEachNumberWhereverTheReadsEnd)
{
    // Decimal texts of 1 to 14 characters, signed or not, zeros and the
    // octal and hexadecimal ones, the whitespace between them varied.
    std::string text;
    std::vector<std::string> numbers;
    const char* spaces[] = {" ", "\r\n", "\t ", "\n", "        "};
    for (std::size_t length = 1; length <= 14; ++length) {
        for (const char* sign : {"", "-", "+"}) {
            std::string number = sign;
            if (number.size() == length) continue;
            while (number.size() < length) number += static_cast<char>('1' + (number.size() * 7 + length) % 9);
            numbers.push_back(number);
        }
    }
    for (const char* other : {"0", "-0", "010", "0x1F", "-0x7fffffff", "2147483648", "-2147483649"})
        numbers.emplace_back(other);
    for (std::size_t i = 0; i < numbers.size(); ++i) text += numbers[i] + spaces[i % std::size(spaces)];
    // What each gives, from the C library's reading in its own base.
    std::vector<std::int32_t> expected;
    for (const std::string& number : numbers) {
        long long value = std::strtoll(number.c_str(), nullptr, 0);
        expected.push_back(static_cast<std::int32_t>(std::clamp(value, -2147483648LL, 2147483647LL)));
    }

    expect_reads_wherever_they_end<std::int32_t>(
        text, numbers.size(), {1, 2, 3, 5, 7, 11, 16, 23, 24, 25, 31, 512}, [&](std::size_t i, std::int32_t value) {
            ASSERT_EQ(value, expected[i]) << numbers[i];
        });
}

// Reals through the layer the same way, the reads ending at every place in
// them: the carry of a text the characters held end inside, where a read
// of a few bytes may end the carried text again, and the texts the one-pass
// form leaves to the held pass and the scan. Values from the C library.
TEST(Reads, TakeEachRealWhereverTheReadsEnd)
{
    const std::vector<std::string> numbers = {"1",
                                              "-2.5",
                                              "+.5",
                                              "5.",
                                              "-0",
                                              "0.000",
                                              "1234567890123456",
                                              "-1234567890.123456",
                                              "0.1234567890123456", // seventeen digits
                                              "9007199254740993",
                                              "1e5",
                                              "1E-5",
                                              "-1.5e+0000005",
                                              "7.25e300",
                                              "-2.5e-300",
                                              "1e1234567",
                                              "2.2250738585072014e-308",
                                              "-.1234567890123456e+22",
                                              "123456789012345678901234",
                                              "3e-7",
                                              "12.5E+3"};
    const char* spaces[] = {" ", "\r\n", "\t ", "\n", "    "};
    std::string text;
    for (std::size_t i = 0; i < numbers.size(); ++i) text += numbers[i] + spaces[i % std::size(spaces)];

    expect_reads_wherever_they_end<double>(
        text, numbers.size(), {1, 2, 3, 4, 7, 13, 16, 29, 31, 32, 33, 512}, [&](std::size_t i, double value) {
            const double expected = std::strtod(numbers[i].c_str(), nullptr);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected)) << numbers[i];
        });
}

// Whitespace alone between the numbers, of each kind and length (a lone
// CR; CR LF, its CR ending a read and its LF starting the next; more than a
// whole read of it), the reads of standard input ending anywhere in it:
// after each number, its value, the reads up to the one holding the byte
// just after its text and none beyond, and the position handed back just
// after it. Then the input's end after whitespace: at its end, at a Ctrl-Z,
// or at a failed read, which is told; and no read after that.
template <typename T> void expect_reads_through_whitespace()
{
    std::string long_run;
    while (long_run.size() < 600) long_run += " \t\r\n\v\f\r";
    const std::string runs[] = {" ", "\t\v\f ", "\r\n", "\r", "\r\r\n\n\r", std::string(45, ' '), long_run};
    const std::vector<std::string> numbers = {"12", "-3", "456789", "+0"};
    for (const std::string& run : runs) {
        std::string text;
        std::vector<std::size_t> ends; // just after each number's text
        for (const std::string& number : numbers) {
            text += run + number;
            ends.push_back(text.size());
        }
        text += run;
        for (std::size_t piece : {1, 2, 3, 4, 5, 7, 16, 512}) {
            for (std::size_t first = 1; first <= std::min<std::size_t>(piece, 40); ++first) {
                const auto cut = [&](const std::string& bytes) {
                    std::vector<Read> reads{{bytes.substr(0, first)}};
                    for (std::size_t at = first; at < bytes.size(); at += piece)
                        reads.push_back({bytes.substr(at, piece)});
                    return reads;
                };
                // How many reads deliver the bytes up to the one at `at`.
                const auto reads_to = [&](std::size_t at) {
                    return static_cast<int>(at < first ? 1 : 2 + (at - first) / piece);
                };
                const std::vector<Read> plain = cut(text);
                std::vector<Read> failing = plain;
                failing.insert(failing.end(), {{"", 5}, {"9 "}});
                const struct {
                    const char* what;
                    std::vector<Read> reads;
                    std::size_t taken; // numbers read; after all four, two reads that find the end
                    int read_calls;
                    std::int64_t handed_back;
                    std::string errors;
                } cases[] = {
                    {"one number", plain, 1, reads_to(ends[0]), static_cast<std::int64_t>(ends[0]), ""},
                    {"two numbers", plain, 2, reads_to(ends[1]), static_cast<std::int64_t>(ends[1]), ""},
                    {"three numbers", plain, 3, reads_to(ends[2]), static_cast<std::int64_t>(ends[2]), ""},
                    {"to the end",
                     plain,
                     4,
                     static_cast<int>(plain.size()) + 1,
                     static_cast<std::int64_t>(text.size()),
                     ""},
                    {"to a Ctrl-Z",
                     cut(text + "\x1a" + "9 "),
                     4,
                     reads_to(text.size()),
                     static_cast<std::int64_t>(text.size()),
                     ""},
                    {"to a failed read",
                     failing,
                     4,
                     static_cast<int>(plain.size()) + 1,
                     static_cast<std::int64_t>(text.size()),
                     not_read + "error 5\n"},
                };
                for (const auto& c : cases) {
                    SCOPED_TRACE(testing::PrintToString(run) + ", reads of " + std::to_string(piece) +
                                 " after one of " + std::to_string(first) + ", " + c.what);
                    Script script(c.reads);
                    fake_platform::state().input_start = file_at(0);
                    Layer layer;
                    layer.set_program_name("probe");
                    for (std::size_t i = 0; i < c.taken; ++i) {
                        layer.write("?");
                        T value = 777;
                        ASSERT_EQ(layer.read(value), ReadStatus::ok) << i;
                        ASSERT_EQ(value, static_cast<T>(std::strtod(numbers[i].c_str(), nullptr))) << i;
                        ASSERT_EQ(script.output.size(), i + 1) << "the prompt flushed before the read";
                    }
                    const bool to_the_end = c.taken == numbers.size();
                    for (int again = 0; to_the_end && again < 2; ++again) {
                        T value = 777;
                        EXPECT_EQ(layer.read(value), ReadStatus::failed_unchanged);
                        EXPECT_EQ(value, 777);
                    }
                    EXPECT_EQ(script.read_calls, c.read_calls);
                    EXPECT_EQ(layer.finish(0, true), c.errors.empty() ? 0 : 1);
                    EXPECT_EQ(fake_platform::state().errors, c.errors);
                    EXPECT_EQ(fake_platform::state().handed_back, c.handed_back);
                }
            }
        }
    }
}

TEST(Reads, ReadOnThroughWhitespaceWhereverTheReadsEnd)
{
    expect_reads_through_whitespace<std::int32_t>();
    expect_reads_through_whitespace<double>();
}

// A read after one that gave a character back (the mark of "1e" with no
// exponent digit): none is held ready then, and each kind of read takes
// the given-back character first.
TEST(Reads, AfterACharacterGivenBackStartWithIt)
{
    for (bool integer_after : {true, false}) {
        SCOPED_TRACE(integer_after ? "a whole number after" : "a real after");
        Script script({{"1e 5\n"}});
        fake_platform::state().input_start = file_at(0);
        Layer layer;
        double real = 0;
        EXPECT_EQ(layer.read(real), ReadStatus::ok);
        EXPECT_EQ(real, 1.0);
        if (integer_after) {
            std::int32_t value = 777;
            EXPECT_EQ(layer.read(value), ReadStatus::failed_stored);
            EXPECT_EQ(value, 0);
        } else {
            real = 777;
            EXPECT_EQ(layer.read(real), ReadStatus::failed_unchanged);
            EXPECT_EQ(real, 777);
        }
        EXPECT_EQ(layer.finish(0, true), 0);
        EXPECT_EQ(fake_platform::state().handed_back, 1);
    }
}

// A read after a number that ends the characters held by a hair: the
// number ends there with a later read, and the end steps hand back the
// position just after it, not after what was read beyond.
TEST(Reads, HandBackJustAfterTheLastNumber)
{
    for (std::string number : {"5", "-12", "12345678", "123456789", "-1234567890123"}) {
        for (std::string after : {" 9", "\n x", "x"}) {
            SCOPED_TRACE(number + after);
            Script script({{number}, {after}});
            fake_platform::state().input_start = file_at(100);
            Layer layer;
            std::int32_t value = 0;
            EXPECT_EQ(layer.read(value), ReadStatus::ok);
            EXPECT_EQ(value,
                      static_cast<std::int32_t>(
                          std::clamp(std::strtoll(number.c_str(), nullptr, 10), -2147483648LL, 2147483647LL)));
            EXPECT_EQ(layer.finish(0, true), 0);
            EXPECT_EQ(fake_platform::state().handed_back, static_cast<std::int64_t>(100 + number.size()));
            EXPECT_EQ(script.read_calls, 2);
        }
    }
}

// Where the characters held end inside a number, the next read of the
// device is made just when the scan needs it, and none is made where the
// scan stops before the end: at a character that no number text takes, or
// at the text's length limit.
template <typename T> struct ReadOnCase {
    std::string held; // after "7 ", the end of the first read; "9 " is the next
    ReadStatus status;
    T value;
    int read_calls; // once the number after 7 is read
};

template <typename T> void expect_reads_on_as_the_scan_would(const std::vector<ReadOnCase<T>>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        Script script({{"7 " + c.held}, {"9 "}});
        fake_platform::state().input_start = file_at(0);
        Layer layer;
        T value = 0;
        ASSERT_EQ(layer.read(value), ReadStatus::ok);
        EXPECT_EQ(value, 7);
        EXPECT_EQ(layer.read(value), c.status);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(script.read_calls, c.read_calls);
        EXPECT_EQ(layer.finish(0, true), 0);
    }
}

TEST(Reads, ReadOnExactlyWhereTheScanWould)
{
    expect_reads_on_as_the_scan_would<std::int32_t>({
        {"-", ReadStatus::ok, -9, 2},
        {"12345678", ReadStatus::ok, 123456789, 2},
        {"1234567890123", ReadStatus::ok, 2147483647, 2}, // 14 characters with the 9
        {"0x", ReadStatus::ok, 9, 2},
        {"077", ReadStatus::ok, 077, 2}, // octal, ended by the 9 read after it
        {"08", ReadStatus::ok, 0, 1},    // the 8 ends an octal text
        {"-09", ReadStatus::ok, 0, 1},
        {"+0779", ReadStatus::ok, 077, 1},
        {"011059", ReadStatus::ok, 01105, 1},
        {"ab", ReadStatus::failed_stored, 0, 1},
        {"+-5", ReadStatus::failed_stored, 0, 1},
        {"123456789012345", ReadStatus::failed_stored, 2147483647, 1},
    });
    expect_reads_on_as_the_scan_would<double>({
        {"-", ReadStatus::ok, -9, 2},
        {"1.", ReadStatus::ok, 1.9, 2},
        {"-.", ReadStatus::ok, -0.9, 2},
        {"1e", ReadStatus::ok, 1e9, 2},
        {"1e+-", ReadStatus::ok, 1, 2},
        {"e", ReadStatus::failed_stored, 0, 2},
        // 27 characters and the 9: the limit met after the read.
        {"12345678901234567890.123456", ReadStatus::failed_stored, 12345678901234567890.1234569, 2},
        {"1.2.", ReadStatus::ok, 1.2, 1},
        {"1x", ReadStatus::ok, 1, 1},
        {"12345678901234567890.1234567", ReadStatus::failed_stored, 12345678901234567890.1234567, 1},
    });
}

// A null or empty name drops the prefix, and a null message writes nothing at all. A line holds at
// most 255 characters with its line feed: "probe: " takes 7, so 247 of the 300 message characters
// stay, and the cause no longer fits.
TEST(Report, OneLineWithTheNameAndTheCauseWhereThereAreThem)
{
    const std::string long_message(300, 'm');
    const struct {
        const char* name;
        const char* message;
        ErrorCode cause;
        std::string line;
    } cases[] = {
        // name     message        cause  line
        {"probe", "it failed", 0, "probe: it failed\n"},
        {"probe", "it failed", 28, "probe: it failed: error 28\n"},
        {nullptr, "it failed", 28, "it failed: error 28\n"},
        {"", "it failed", 0, "it failed\n"},
        {"probe", nullptr, 28, ""},
        {"probe", long_message.c_str(), 28, "probe: " + long_message.substr(0, 247) + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Error lines add up in the fake, so each row needs an empty record.
        fake_platform::reset();
        Layer layer;
        layer.set_program_name(c.name);
        layer.report(c.message, c.cause);
        EXPECT_EQ(fake_platform::state().errors, c.line);
    }
    fake_platform::reset();
}

} // namespace
} // namespace console
