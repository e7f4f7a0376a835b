// SPDX-License-Identifier: MIT
// The layer's one state for the life of the process, the six operations
// over it, and the steps around a program's entry function: the start at
// the first use, then the end steps, at the end of run or at exit. One
// thread at a time: nothing here is locked.
#include "console/console.h"

#include "console/layer.h"
#include "console/platform/platform.h"

#include <cstdlib>
#include <type_traits>

namespace console {
namespace {

Layer layer;
// The end steps may run at exit, after static objects start to go.
static_assert(std::is_trivially_destructible_v<Layer>);

bool started = false;
// While run is the program's frame: an exit from inside its entry function
// ends the program as run's end would, and tells as run would.
bool in_run = false;

// Without run, the end steps still run at a normal exit, untold.
void finish_at_exit() { layer.finish(0, in_run); }

// The first use prepares the process and hooks in the end steps.
Layer& used()
{
    if (!started) {
        started = true;
        platform::prepare_process();
        std::atexit(finish_at_exit);
    }
    return layer;
}

} // namespace

namespace {

// Every read but the common one, out of line, so that the common one needs
// no frame of its own. (noexcept, as the reads are: a call from a noexcept
// function to one that may throw cannot be its last step.)
template <typename T> [[gnu::noinline]] ReadStatus read_rest(T& value) noexcept { return used().read_rest(value); }

// A held read that took nothing, carried on: the one frame below the
// read's own, so that a read of the device returns through few calls
// (each return to a caller from before the system call mispredicts).
template <typename T> [[gnu::noinline]] ReadStatus read_held_on(T& value, HeldRead held) noexcept
{
    return layer.read_held_on(value, held) ? ReadStatus::ok : read_rest(value);
}

} // namespace

// The common case first, before the first use has been made sure of: until
// then the layer has no input side and takes no read held ready.
ReadStatus read_integer(std::int32_t& value) noexcept
{
    const HeldRead held = layer.read_held(value);
    return held.taken() ? ReadStatus::ok : read_held_on(value, held);
}
ReadStatus read_real(double& value) noexcept
{
    const HeldRead held = layer.read_held(value);
    return held.taken() ? ReadStatus::ok : read_held_on(value, held);
}

void write_text(const char* text) noexcept
{
    if (text != nullptr) used().write_text(text);
}

void write_integer(std::int32_t value) noexcept { used().write_integer(value); }

void write_real(double value) noexcept { used().write_real(value); }

void end_line() noexcept { used().end_line(); }

bool output_open() noexcept { return layer.output_open(); }

void report_error(const char* message) noexcept { layer.report(message); }

int run(const char* program_name, int (*entry)())
{
    layer.set_program_name(program_name);
    bool signal_ignored = platform::ignore_reader_gone_signal();
    used();
    in_run = true;
    int status = layer.finish(entry(), true);
    in_run = false;
    if (signal_ignored) platform::restore_reader_gone_signal();
    return status;
}

} // namespace console
