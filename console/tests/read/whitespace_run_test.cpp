// SPDX-License-Identifier: MIT
// The end of a whitespace run, in whichever form the processor gets and in
// the scalar form, against the runs a test lays out.
#include "console/read/whitespace_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace console {
namespace {

struct RunForm {
    const char* name;
    const unsigned char* (*end)(const unsigned char*, const unsigned char*);
};
const RunForm forms[] = {
    {"as compiled", whitespace_run_end},
    {"scalar", whitespace_run_end_scalar},
};

// Every length of input up to past two 16-byte blocks, ending at every
// place, in front of bytes that are no whitespace. The run goes on behind
// the end, so that a form that looks one byte, or one block, too far finds
// more of it.
TEST(WhitespaceRun, EndsAtTheFirstByteThatIsNoWhitespaceOrAtTheEnd)
{
    const unsigned char white[] = {' ', '\t', '\n', '\v', '\f', '\r'};
    // Next to whitespace in value, or in it but for the top bit.
    const unsigned char others[] = {0, 8, 14, 26, 31, 33, 'a', '0', 0x80, 0x89, 0x8D, 0xA0, 0xFF};
    constexpr std::size_t behind = 16;
    for (std::size_t length = 0; length <= 40; ++length) {
        for (std::size_t stop = 0; stop <= length; ++stop) {
            for (unsigned char other : others) {
                std::vector<unsigned char> bytes(length + behind, ' ');
                for (std::size_t i = 0; i < stop; ++i) bytes[i] = white[(i + length) % std::size(white)];
                std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(stop),
                          bytes.begin() + static_cast<std::ptrdiff_t>(length),
                          other);
                const unsigned char* end = bytes.data() + length;
                for (const RunForm& form : forms) {
                    SCOPED_TRACE(testing::Message()
                                 << form.name << ", length " << length << ", stop " << stop << ", byte " << int{other});
                    EXPECT_EQ(form.end(bytes.data(), end) - bytes.data(), static_cast<std::ptrdiff_t>(stop));
                }
            }
        }
    }
}

TEST(WhitespaceRun, TellsEveryByteValue)
{
    // The six bytes a run is made of; every other value ends it.
    const int whitespace[] = {'\t', '\n', '\v', '\f', '\r', ' '};
    for (int byte = 0; byte < 256; ++byte) {
        const bool white = std::find(std::begin(whitespace), std::end(whitespace), byte) != std::end(whitespace);
        std::vector<unsigned char> bytes(33, ' ');
        bytes[17] = static_cast<unsigned char>(byte);
        for (const RunForm& form : forms) {
            SCOPED_TRACE(testing::Message() << form.name << ", byte " << byte);
            EXPECT_EQ(form.end(bytes.data(), bytes.data() + bytes.size()) - bytes.data(), white ? 33 : 17);
        }
    }
}

} // namespace
} // namespace console
