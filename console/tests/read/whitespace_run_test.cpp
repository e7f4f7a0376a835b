// SPDX-License-Identifier: MIT
// The end of a whitespace run, in whichever form the processor gets, against
// the plain loop.
#include "console/read/whitespace_run.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace console {
namespace {

TEST(WhitespaceRun, EndsAtTheFirstByteThatIsNoWhitespace)
{
    const unsigned char white[] = {' ', '\t', '\n', '\v', '\f', '\r'};
    // Next to whitespace in value, or in it but for the top bit.
    const unsigned char others[] = {0, 8, 14, 26, 31, 33, 'a', '0', 0x80, 0x89, 0x8D, 0xA0, 0xFF};
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t stop = 0; stop <= length; ++stop) {
            for (unsigned char other : others) {
                std::vector<unsigned char> bytes(length + 1, other);
                for (std::size_t i = 0; i < stop; ++i) bytes[i] = white[(i + length) % std::size(white)];
                SCOPED_TRACE(testing::Message() << "length " << length << ", stop " << stop << ", byte " << int{other});
                const unsigned char* end = bytes.data() + length; // the byte behind is never looked at
                EXPECT_EQ(whitespace_run_end(bytes.data(), end) - bytes.data(), static_cast<std::ptrdiff_t>(stop));
                EXPECT_EQ(whitespace_run_end_plain(bytes.data(), end) - bytes.data(),
                          static_cast<std::ptrdiff_t>(stop));
            }
        }
    }
}

TEST(WhitespaceRun, TellsEveryByteValue)
{
    for (int byte = 0; byte < 256; ++byte) {
        std::vector<unsigned char> bytes(33, ' ');
        bytes[17] = static_cast<unsigned char>(byte);
        std::ptrdiff_t expected = is_whitespace(byte) ? 33 : 17;
        EXPECT_EQ(whitespace_run_end(bytes.data(), bytes.data() + bytes.size()) - bytes.data(), expected) << byte;
    }
}

} // namespace
} // namespace console
