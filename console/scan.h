// The taking rules of the two read operations, over any Source: which
// characters a number may have, where it ends, what a failed read stores.
#pragma once

#include "console/console.h"
#include "source.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace console {

inline constexpr std::size_t integer_text_limit = 15;
inline constexpr std::size_t real_text_limit = 28;

struct ScanOutcome {
    ReadStatus status;
    bool stop_input; // the read failed or met the end of input
};

ScanOutcome scan_integer(Source& in, std::int32_t& value);
ScanOutcome scan_real(Source& in, double& value);

// The value of a real-number text as the reader takes it: its longest leading
// part that forms a decimal number, +0 when there is none.
double real_from_text(std::string_view text);

} // namespace console
