// SPDX-License-Identifier: MIT
// The read-ahead over scripted reads: line ends at every split, the raw
// bytes counted, given-back characters, the size and moment of each read,
// Ctrl-Z on files, pipes and terminals, and the skip of whitespace.
#include "console/read/read_ahead.h"
#include "console/read/scan.h"
#include "console/tests/platform/fake_platform.h"
#include "string_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace console {
namespace {

// Standard input while it lives: delivers its chunks one per read, then the
// end of input; records the capacity every read asked for.
class ChunkReader {
public:
    explicit ChunkReader(std::vector<std::string> chunks) : chunks_(std::move(chunks))
    {
        fake_platform::set_input(
            [this](unsigned char* buffer, std::size_t capacity) { return read(buffer, capacity); });
    }
    ~ChunkReader() { fake_platform::set_input({}); }
    ChunkReader(const ChunkReader&) = delete;
    ChunkReader& operator=(const ChunkReader&) = delete;

    std::vector<std::size_t> capacities;

private:
    long read(unsigned char* buffer, std::size_t capacity)
    {
        capacities.push_back(capacity);
        if (next_ == chunks_.size()) return 0;
        const std::string& chunk = chunks_[next_++];
        std::size_t count = std::min(chunk.size(), capacity);
        std::memcpy(buffer, chunk.data(), count);
        return static_cast<long>(count);
    }

    std::vector<std::string> chunks_;
    std::size_t next_ = 0;
};

std::string drain(ReadAhead& in)
{
    std::string delivered;
    for (int c = in.peek(); c != end_of_input; c = in.peek()) {
        delivered += static_cast<char>(c);
        in.take();
    }
    return delivered;
}

std::string deliver(std::vector<std::string> chunks, bool interactive = false)
{
    ChunkReader reader(std::move(chunks));
    ReadAhead in(interactive);
    return drain(in);
}

TEST(ReadAhead, TurnsCrLfIntoLfAtEverySplitPosition)
{
    // A CR that ends a read goes out at once, so a pair split there comes
    // out as CR and LF: whitespace both, one line end, two bytes.
    const std::string raw = "1\r\n\r2\r\r\n3\n\r";
    for (std::size_t split = 1; split < raw.size(); ++split) {
        SCOPED_TRACE(split);
        std::string expected = "1\n\r2\r\n3\n\r";
        if (split == 2) expected = "1\r\n\r2\r\n3\n\r";
        if (split == 7) expected = "1\n\r2\r\r\n3\n\r";

        ChunkReader reader({raw.substr(0, split), raw.substr(split)});
        ReadAhead in(false);
        std::string delivered;
        std::uint64_t consumed_at_second_read = 0;
        for (int c = in.peek(); c != end_of_input; c = in.peek()) {
            if (reader.capacities.size() == 2 && consumed_at_second_read == 0)
                consumed_at_second_read = in.consumed_bytes();
            delivered += static_cast<char>(c);
            in.take();
        }
        EXPECT_EQ(delivered, expected);
        // Nothing of the first read waited for the second.
        EXPECT_EQ(consumed_at_second_read, split);
        EXPECT_EQ(in.consumed_bytes(), raw.size());
        EXPECT_EQ(reader.capacities, (std::vector<std::size_t>{512, 512, 512}));
    }
    // Every byte in a read of its own: no pair is ever whole in one read.
    std::vector<std::string> bytes;
    for (char c : raw) bytes.emplace_back(1, c);
    EXPECT_EQ(deliver(bytes), raw);
}

TEST(ReadAhead, CountsRawBytesOfWhatWasConsumed)
{
    ChunkReader reader({"12\r", "\n34\r\n"});
    ReadAhead in(false);
    std::int32_t value = 0;
    scan_integer(in, value);
    EXPECT_EQ(in.consumed_bytes(), 2u); // the line end after 12 was only looked at
    scan_integer(in, value);
    EXPECT_EQ(value, 34);
    EXPECT_EQ(in.consumed_bytes(), 6u);
    drain(in);
    EXPECT_EQ(in.consumed_bytes(), 8u);
}

TEST(ReadAhead, NumbersReadTheSameWhereverAReadEnds)
{
    // Numbers taken from the bytes held ready at once where they are whole
    // there, and a character at a time where a read cuts one or a CR LF
    // pair: the same values, results and bytes consumed as a character at a
    // time throughout.
    const std::string raw = "12 -0x1F\r\n3.25e2 08\r\n\r\n  -7 2147483648\r+.5E-1 1e+x 9";
    for (std::size_t split = 1; split <= raw.size(); ++split) {
        SCOPED_TRACE(split);
        ChunkReader reader({raw.substr(0, split), raw.substr(split)});
        ReadAhead in(false);
        CharacterSource model(raw);
        for (int i = 0;; ++i) {
            SCOPED_TRACE(i);
            ScanOutcome outcome{};
            ScanOutcome expected{};
            if (i % 3 == 2) {
                double value = -1;
                double model_value = -1;
                outcome = scan_real(in, value);
                expected = scan_real(model, model_value);
                EXPECT_EQ(value, model_value);
            } else {
                std::int32_t value = -1;
                std::int32_t model_value = -1;
                outcome = scan_integer(in, value);
                expected = scan_integer(model, model_value);
                EXPECT_EQ(value, model_value);
            }
            EXPECT_EQ(outcome.status, expected.status);
            EXPECT_EQ(outcome.stop_input, expected.stop_input);
            EXPECT_EQ(in.consumed_bytes(), raw.size() - model.rest().size());
            if (expected.stop_input) break;
        }
    }
}

TEST(ReadAhead, GivenBackCharactersAreDeliveredAgainAndNotCounted)
{
    // The mark is the last character of the first read: it comes back from
    // the pushback, not from the read-ahead.
    ChunkReader reader({"1e", "\n"});
    ReadAhead in(false);
    double value = 0;
    EXPECT_EQ(scan_real(in, value).status, ReadStatus::ok);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(in.consumed_bytes(), 1u);
    EXPECT_EQ(drain(in), "e\n");
}

TEST(ReadAheadDeathTest, GivingBackMoreThanTheLimitStopsTheProcess)
{
    ChunkReader reader({std::string(put_back_limit + 1, '1')});
    ReadAhead in(false);
    for (std::size_t i = 0; i <= put_back_limit; ++i) {
        in.peek();
        in.take();
    }
    for (std::size_t i = 0; i < put_back_limit; ++i) in.put_back('1');
    EXPECT_EQ(in.consumed_bytes(), 1u);
    EXPECT_DEATH(in.put_back('1'), "");

    StringSource text("1");
    EXPECT_DEATH(text.put_back('1'), ""); // nothing was taken
}

TEST(ReadAhead, ReadsAtMost512BytesAndOnlyWhenAllAreConsumed)
{
    ChunkReader reader({std::string(511, ' ') + "\r", "\n" + std::string(600, 'x')});
    ReadAhead in(false);
    EXPECT_EQ(in.peek(), ' ');
    EXPECT_EQ(reader.capacities, std::vector<std::size_t>{512});
    for (int i = 0; i < 511; ++i) in.take();
    EXPECT_EQ(in.peek(), '\r'); // the last byte of a read is not held back
    EXPECT_EQ(reader.capacities, std::vector<std::size_t>{512});
    in.take();
    EXPECT_EQ(in.peek(), '\n');
    EXPECT_EQ(reader.capacities, (std::vector<std::size_t>{512, 512}));
}

TEST(ReadAhead, CtrlZEndsAFileOrPipeForGood)
{
    EXPECT_EQ(deliver({"12\03234\n", "56\n"}), "12");
    EXPECT_EQ(deliver({"\0325"}), "");
    EXPECT_EQ(deliver({"1\r", "\x1a\n"}), "1\r");
}

TEST(ReadAhead, CtrlZOnATerminalDropsTheRestOfItsLine)
{
    const struct {
        std::vector<std::string> chunks;
        std::string delivered;
    } cases[] = {
        // chunks (one per typed read)          delivered
        // The line end stays, so a number before the Ctrl-Z ends there.
        {{"12\03234\r\n", "56\r\n"}, "12\n56\n"},
        {{"12\03234", "more\r\n", "5\n"}, "12\n5\n"},
        {{"7\n", "\x1a\n", "8\n"}, "7\n"},
        {{"7\n\x1a\n8\n"}, "7\n"},
        {{"\0329\n", "8\n"}, ""},
        {{"1\x1a\r\n", "\x1a\r\n", "2\n"}, "1\n"},
        // A read that begins with Ctrl-Z ends the input, also in mid-line.
        {{"3   ", "\0329\n", "7\n"}, "3   "},
        {{"5", "\x1a\n", "7\n"}, "5"},
        // A read that delivers nothing ends the input: here all of it dropped.
        {{"1\x1a", "34", "\n5\n"}, "1"},
        // A pair split after its CR is still one line end.
        {{"1\r", "\n\0325\n"}, "1\r\n"},
        {{"7\r\n\0328\n"}, "7\n"},
        // A lone CR ends no line, so a Ctrl-Z behind it drops.
        {{"7\r\0328\n9\n"}, "7\r\n9\n"},
        // Further Ctrl-Zs inside a dropped line are dropped with it, in
        // the same read and in a later one.
        {{"1\0322\0323\r\n4\n"}, "1\n4\n"},
        {{"1\0322", "3\0324\r\n5\n"}, "1\n5\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.chunks));
        EXPECT_EQ(deliver(c.chunks, true), c.delivered);
    }
}

TEST(ReadAhead, SkipsWhitespaceAcrossReads)
{
    const struct {
        std::vector<std::string> chunks;
        bool found;
        int next;
        std::uint64_t consumed;
    } cases[] = {
        // chunks                        found  next           consumed
        {{" \t\r\n", "\v\f 7 "}, true, '7', 7},
        {{std::string(512, ' '), std::string(512, '\n'), "\r\n-"}, true, '-', 1026},
        {{"\r", "\n\r\n\r5"}, true, '5', 5},
        {{"   "}, false, end_of_input, 3},
        {{" \x1a 5"}, false, end_of_input, 1},
        {{"", " 5"}, false, end_of_input, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.chunks));
        ChunkReader reader(c.chunks);
        ReadAhead in(false);
        EXPECT_EQ(in.skip_whitespace(), c.found);
        EXPECT_EQ(in.peek(), c.next);
        EXPECT_EQ(in.consumed_bytes(), c.consumed);
    }

    // A character given back is looked at first, and stays.
    ChunkReader reader({"1e 2"});
    ReadAhead in(false);
    double value = 0;
    scan_real(in, value);
    EXPECT_TRUE(in.skip_whitespace());
    EXPECT_EQ(in.peek(), 'e');
    EXPECT_EQ(in.consumed_bytes(), 1u);
}

TEST(ReadAhead, EndOfInputIsFinal)
{
    ChunkReader reader({"5", "", "6"});
    ReadAhead in(false);
    EXPECT_EQ(drain(in), "5");
    EXPECT_EQ(in.peek(), end_of_input);
    EXPECT_EQ(reader.capacities.size(), 2u); // no read after the empty one
}

} // namespace
} // namespace console
