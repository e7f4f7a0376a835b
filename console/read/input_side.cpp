// SPDX-License-Identifier: MIT
// Each read: a scan over the read-ahead, and the stop it may bring.
#include "input_side.h"

namespace console {
namespace {

// A read that failed or met the end of input stops the side for good.
ReadStatus take_outcome(ScanOutcome outcome, bool& stopped)
{
    if (outcome.stop_input) stopped = true;
    return outcome.status;
}

} // namespace

ReadStatus InputSide::read_integer_slow(std::int32_t& value)
{
    if (stopped_) return ReadStatus::failed_unchanged;
    return take_outcome(scan_integer(read_ahead_, value), stopped_);
}

ReadStatus InputSide::read_real_slow(double& value)
{
    if (stopped_) return ReadStatus::failed_unchanged;
    return take_outcome(scan_real(read_ahead_, value), stopped_);
}

} // namespace console
