// SPDX-License-Identifier: MIT
// The console layer: the only code that touches standard input and standard
// output. Numbers are read and written in one fixed syntax, line ends are
// CR LF on both sides, and output leaves the process only at fixed moments.
#pragma once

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

ReadStatus read_integer(std::int32_t& value);
ReadStatus read_real(double& value);

void write_text(const char* text);
void write_integer(std::int32_t value);
void write_real(double value);
void end_line();

// Whether written text can still reach standard output: false for good once
// a hand-over failed, the reader having left or the output being lost.
bool output_open();

// Runs a program's entry function between the layer's start and end steps,
// and returns the process's exit status: the entry function's, or 1 when
// output was lost for any reason other than a reader that went away.
int run(const char* program_name, int (*entry)());

// One line "program_name: message" on standard error, for the few failures a
// program must make visible to a script.
void report_error(const char* message);

} // namespace console
