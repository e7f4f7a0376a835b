// SPDX-License-Identifier: MIT
// The line-end expansion, and the pending output over a recording fake of
// standard output.
#include "console/tests/platform/fake_platform.h"
#include "console/write/output_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

// Standard output while it lives: records each hand-over; fails with
// `failure` from hand-over `fail_at` on.
class RecordingWriter {
public:
    RecordingWriter()
    {
        fake_platform::set_output([this](std::string_view bytes) {
            if (writes.size() >= fail_at) return WriteResult{failure, 5};
            writes.emplace_back(bytes);
            return WriteResult{};
        });
    }
    ~RecordingWriter() { fake_platform::set_output({}); }
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    std::vector<std::string> writes;
    std::size_t fail_at = SIZE_MAX;
    WriteOutcome failure = WriteOutcome::failed;
};

TEST(ExpandLineEnds, WritesEveryLfAsCrLf)
{
    const std::string text = "a\nb\r\n\n";
    char out[2 * 8];
    EXPECT_EQ(std::string(out, expand_line_ends(text.data(), text.size(), out)), "a\r\nb\r\r\n\r\n");
}

// The runs between line ends: none, at either end, next to each other, and
// a whole buffer of them.
TEST(ExpandLineEnds, CopiesTheRunsBetweenLineEnds)
{
    const struct {
        std::string text;
        std::string expanded;
    } cases[] = {
        // text                 expanded
        {"", ""},
        {"no line end", "no line end"},
        {"\n", "\r\n"},
        {"\nfirst", "\r\nfirst"},
        {"last\n", "last\r\n"},
        {"a\n\n\nb", "a\r\n\r\n\r\nb"},
        {std::string(3, '\0') + "\n", std::string(3, '\0') + "\r\n"},
        {std::string(pending_capacity, '\n'),
         [] {
             std::string all;
             for (std::size_t i = 0; i < pending_capacity; ++i) all += "\r\n";
             return all;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char> out(2 * c.text.size() + 1);
        EXPECT_EQ(std::string(out.data(), expand_line_ends(c.text.data(), c.text.size(), out.data())), c.expanded);
    }
}

TEST(OutputBuffer, HoldsTextUntilFlushed)
{
    RecordingWriter writer;
    OutputBuffer output;
    output.append("please\n");
    output.append("type");
    EXPECT_TRUE(writer.writes.empty()); // a line feed alone does not flush
    output.flush();
    output.flush(); // nothing pending: no hand-over at all
    EXPECT_EQ(writer.writes, std::vector<std::string>{"please\r\ntype"});
}

TEST(OutputBuffer, SendsAFullBufferWhenMoreTextArrives)
{
    RecordingWriter writer;
    OutputBuffer output;
    output.append(std::string(510, 'a'));
    output.append("bb");
    EXPECT_TRUE(writer.writes.empty()); // exactly full is not yet flushed
    output.append(std::string(1030, '\n'));
    ASSERT_EQ(writer.writes.size(), 3u);
    EXPECT_EQ(writer.writes[0], std::string(510, 'a') + "bb");
    EXPECT_EQ(writer.writes[1].size(), 1024u);
    EXPECT_EQ(writer.writes[2].size(), 1024u);
    output.flush();
    EXPECT_EQ(writer.writes.back(), "\r\n\r\n\r\n\r\n\r\n\r\n");
}

// A zero-terminated text and the numbers' texts, which take their own ways
// in, flush at the same byte as any other text: when the buffer is full and
// one more byte arrives.
TEST(OutputBuffer, ZeroTerminatedTextAndNumbersFillTheBufferToTheLastByte)
{
    for (std::size_t before = pending_capacity - 14; before <= pending_capacity; ++before) {
        SCOPED_TRACE(before);
        RecordingWriter writer;
        OutputBuffer output;
        output.append(std::string(before, '.'));
        output.append_integer(-2147483648);
        output.append_text(" ");
        output.append_real(-1.23456789e-100);
        output.append_text("");
        output.append_text("ab");
        output.append_integer(7);
        output.flush();
        std::string all;
        for (const std::string& write : writer.writes) {
            EXPECT_LE(write.size(), pending_capacity);
            all += write;
        }
        EXPECT_EQ(all, std::string(before, '.') + "-2147483648 -1.23457e-100ab7");
        ASSERT_EQ(writer.writes.size(), 2u);
        EXPECT_EQ(writer.writes[0].size(), pending_capacity); // full before the rest went in
    }
}

// A line end last, as end_line leaves one, alone or after others, with the
// buffer near full and full: one hand-over each time, every LF as CR LF,
// also where only the zero-terminated text brought the others.
TEST(OutputBuffer, ExpandsTheLineEndsOfEveryFlushWhereverTheyStand)
{
    for (std::size_t before = 0; before <= pending_capacity - 1; before += before < 8 || before > 500 ? 1 : 61) {
        for (const char* middle : {"", "\n", "a\nb", "\n\n", "\t\n\v"}) {
            for (bool by_end_line : {false, true}) {
                std::string text = std::string(before, 'x') + middle;
                if (text.size() >= pending_capacity) continue;
                SCOPED_TRACE(std::to_string(before) + " then " + testing::PrintToString(middle) +
                             (by_end_line ? ", end_line" : ""));
                RecordingWriter writer;
                OutputBuffer output;
                output.append_text(text.c_str());
                if (by_end_line) {
                    output.end_line();
                } else {
                    output.append("\n");
                    output.flush();
                }
                std::string expected;
                for (char c : text + "\n") expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
                EXPECT_EQ(writer.writes, std::vector<std::string>{expected});
            }
        }
    }
}

// end_line's own way in: the line end and one hand-over, or with the buffer
// full, the full buffer first and then the line end alone.
TEST(OutputBuffer, EndsALineWithOneHandOverOrAfterAFullBuffer)
{
    for (std::size_t before :
         {std::size_t{0}, std::size_t{1}, pending_capacity - 2, pending_capacity - 1, pending_capacity}) {
        SCOPED_TRACE(before);
        RecordingWriter writer;
        OutputBuffer output;
        output.append(std::string(before, 'x'));
        output.end_line();
        std::vector<std::string> expected{std::string(before, 'x') + "\r\n"};
        if (before == pending_capacity) expected = {std::string(before, 'x'), "\r\n"};
        EXPECT_EQ(writer.writes, expected);
        EXPECT_TRUE(output.nothing_pending());
    }
}

TEST(OutputBuffer, AZeroTerminatedTextLongerThanTheBufferGoesOutInFullBuffers)
{
    RecordingWriter writer;
    OutputBuffer output;
    std::string text(2 * pending_capacity + 3, 'x');
    output.append_text(text.c_str());
    EXPECT_EQ(writer.writes, std::vector<std::string>(2, std::string(pending_capacity, 'x')));
    output.flush();
    EXPECT_EQ(writer.writes.back(), "xxx");
}

TEST(OutputBuffer, AFailedHandOverStopsTheOutputForGood)
{
    for (WriteOutcome failure : {WriteOutcome::failed, WriteOutcome::reader_gone}) {
        RecordingWriter writer;
        writer.fail_at = 1;
        writer.failure = failure;
        OutputBuffer output;
        output.append("one\n");
        output.flush();
        output.append("two\n");
        output.flush();
        output.append("three\n");
        output.flush();
        EXPECT_EQ(writer.writes, std::vector<std::string>{"one\r\n"});
        EXPECT_EQ(output.condition(), failure);
    }
}

} // namespace
} // namespace console
