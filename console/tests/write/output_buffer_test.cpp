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
            if (writes.size() >= fail_at) return failure;
            writes.emplace_back(bytes);
            return WriteOutcome::written;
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
