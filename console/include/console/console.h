// SPDX-License-Identifier: MIT
// The console layer: the only code that touches standard input and standard
// output. Numbers are read and written in one fixed syntax, line ends are
// CR LF on both sides, and output leaves the process only at fixed moments.
//
// The first use of any operation starts the layer and hooks in its end
// steps with std::atexit. The end steps, run exactly once, deliver the
// pending output and set the position of a regular file on standard input
// just after the last character consumed. They run at the end of run, or
// at a normal exit for a program that never calls it (with glibc, when the
// shared library that holds the layer is unloaded, if that comes first); a
// process ended otherwise loses its pending output.
//
// Only run closes standard output (on POSIX), as its last step: what the C
// library still holds for it (printf, or iostreams synchronised with stdio)
// is delivered, after the layer's own output, then descriptor 1 is closed,
// since some file systems report a failed write only there. Write nothing
// to standard output some other way after run: descriptor 1 is then free,
// and the next file the process opens takes it. Without run descriptor 1
// stays open, and the C library delivers its own output at exit as usual.
//
// Signals stay the host's: run ignores SIGPIPE for its own length, where
// it is still at its default, so that a reader that leaves early does not
// kill the program, and puts the default back before it returns (a child
// process started from inside the entry function inherits it ignored). A
// host that sets SIGPIPE itself keeps its disposition, and the operations
// without run never touch it; either way, where SIGPIPE is ignored or
// handled, a reader that left makes the output side stop quietly.
//
// Only run tells of a failure: a read of standard input that failed, lost
// output (the C library's own for standard output included), or an input
// position that could not be set or learned each give one line on standard
// error, naming the system's cause, and exit status 1. An exit from inside
// the entry function (std::exit) still runs the end steps and tells of each
// failure, but the status is then the one given to exit. Without run the
// same end steps are carried out untold, and the exit status is the
// program's. After the end steps every read fails at once and every write
// adds nothing.
//
// Standard input counts as a terminal only where the system says it is
// one; a check that fails for any reason counts as no terminal, and the
// rules for files and pipes hold.
//
// One thread at a time: the layer locks nothing, so a program that calls
// it from several threads serialises the calls itself (one mutex around
// each call, or each run of calls that must stay together). Calls that
// overlap are the caller's fault; their text may mix or be lost.
//
// No operation throws.
#pragma once

#if (defined(_MSVC_LANG) ? _MSVC_LANG : __cplusplus) < 201103L
#error "console/console.h needs C++11 or later"
#endif

#include "console/export.h"

#include <cstdint>

namespace console {

// What a read did to its variable. The programs may ignore it; it lets them
// tell a value that was stored (even by a failed read) from no value at all.
enum class ReadStatus {
    ok,               // a number was read and stored
    failed_stored,    // the read failed, but stored a value (0, or a cut-off text's value)
    failed_unchanged, // the read failed and left the variable as it was
};

inline bool stored(ReadStatus status) { return status != ReadStatus::failed_unchanged; }

CONSOLE_API ReadStatus read_integer(std::int32_t& value) noexcept;
CONSOLE_API ReadStatus read_real(double& value) noexcept;

// A null text writes nothing.
CONSOLE_API void write_text(const char* text) noexcept;
CONSOLE_API void write_integer(std::int32_t value) noexcept;
CONSOLE_API void write_real(double value) noexcept;
CONSOLE_API void end_line() noexcept;

// Whether written text can still reach standard output: false for good once
// a hand-over failed, the reader having left or the output being lost, and
// after the end steps.
CONSOLE_API bool output_open() noexcept;

// Runs a program's entry function, then the end steps, and returns the
// process's exit status: the entry function's, or 1 when a read of standard
// input failed, output was lost for any reason other than a reader that
// went away, or a regular file on standard input could not be left just
// after the last character consumed. Call it once, as the program's frame:
// it closes standard output at its end.
CONSOLE_API int run(const char* program_name, int (*entry)());

// One line "program_name: message" on standard error, for the few failures a
// program must make visible to a script; before run, the message alone. A
// null message writes nothing.
CONSOLE_API void report_error(const char* message) noexcept;

} // namespace console
