/*
 * Both numeric reads pass through one gate, so a scan that stops input also fails later reads of
 * either type.
 */
#include "input_side.h"

#include "scan.h"

namespace console {
namespace {

template <typename Value>
ReadStatus read_number(ScanOutcome (*scan)(Source&, Value&), Source& in, bool& stopped, Value& value)
{
    // Returning before the scan leaves the value untouched and consumes no characters.
    if (stopped) return ReadStatus::failed_unchanged;
    ScanOutcome outcome = scan(in, value);
    if (outcome.stop_input) stopped = true;
    return outcome.status;
}

} // namespace

ReadStatus InputSide::read_integer(std::int32_t& value) { return read_number(scan_integer, buffer_, stopped_, value); }

ReadStatus InputSide::read_real(double& value) { return read_number(scan_real, buffer_, stopped_, value); }

} // namespace console
