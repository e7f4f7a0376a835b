// SPDX-License-Identifier: MIT
// Each read's slow path: a scan over the read-ahead, and the stop it may
// bring.
#include "input_side.h"

namespace console {

template <typename T> ReadStatus InputSide::read_slow(T& value)
{
    // Every read that read_held_on left undecided ends here.
    carry_tried_ = false;
    if (stopped_) return ReadStatus::failed_unchanged;
    ScanOutcome outcome = scan(read_ahead_, value);
    // A read that failed or met the end of input stops the side for good.
    if (outcome.stop_input) stopped_ = true;
    return outcome.status;
}

// The types the scanners take.
template ReadStatus InputSide::read_slow(std::int32_t& value);
template ReadStatus InputSide::read_slow(double& value);

} // namespace console
