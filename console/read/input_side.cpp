// SPDX-License-Identifier: MIT
// Each read's slow path: a scan over the read-ahead, and the stop it may
// bring.
#include "input_side.h"

#include "unfinished_text.h"
#include "whitespace_run.h"

namespace console {

template <typename T> ReadStatus InputSide::read_slow(T& value)
{
    // Every read that read_held_carried left undecided ends here.
    carry_tried_ = false;
    if (stopped_) return ReadStatus::failed_unchanged;
    ScanOutcome outcome = scan(read_ahead_, value);
    // A read that failed or met the end of input stops the side for good.
    if (outcome.stop_input) stopped_ = true;
    return outcome.status;
}

template <typename T> bool InputSide::read_held_after_carry(T& value)
{
    // Tried already in this read; the slow path, which comes next, clears it.
    if (carry_tried_) return false;
    std::span<const unsigned char> chars = read_ahead_.held();
    const auto text =
        static_cast<std::size_t>(whitespace_run_end(chars.data(), chars.data() + chars.size()) - chars.data());
    if (text == chars.size() || !unfinished_text(chars.subspan(text), &value)) return false;
    return read_ahead_.carry_unfinished_text(text) && read_held_once(value);
}

template <typename T> bool InputSide::read_held_carried(T& value, std::size_t whitespace)
{
    if (read_ahead_.carry_unfinished_text(whitespace) && read_held_once(value)) return true;
    carry_tried_ = true;
    return false;
}

// The types the scanners take.
template ReadStatus InputSide::read_slow(std::int32_t& value);
template ReadStatus InputSide::read_slow(double& value);
template bool InputSide::read_held_after_carry(std::int32_t& value);
template bool InputSide::read_held_after_carry(double& value);
template bool InputSide::read_held_carried(std::int32_t& value, std::size_t whitespace);
template bool InputSide::read_held_carried(double& value, std::size_t whitespace);

} // namespace console
