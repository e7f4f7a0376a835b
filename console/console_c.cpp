// SPDX-License-Identifier: MIT
// The C names of the operations: each passes straight through.
#include "console/console_c.h"

#include "console/console.h"

// Lets C code drive the same layer as C++ code: no state is kept here, and only types change on
// the way, pointers to references, ReadStatus to console_read_status, bool to int. The checks stop
// the build if the two enumerations' numbers drift apart.
static_assert(static_cast<int>(console::ReadStatus::ok) == CONSOLE_READ_OK);
static_assert(static_cast<int>(console::ReadStatus::failed_stored) == CONSOLE_READ_FAILED_STORED);
static_assert(static_cast<int>(console::ReadStatus::failed_unchanged) == CONSOLE_READ_FAILED_UNCHANGED);

namespace {

// A bare cast by number, so a new ReadStatus needs its C twin and a check above.
console_read_status c_status(console::ReadStatus status) { return static_cast<console_read_status>(status); }

} // namespace

// `value` must not be null: it is dereferenced to bind the reference, even when the read then
// stores nothing.
console_read_status console_read_integer(int32_t* value) { return c_status(console::read_integer(*value)); }
console_read_status console_read_real(double* value) { return c_status(console::read_real(*value)); }

void console_write_text(const char* text) { console::write_text(text); }
void console_write_integer(int32_t value) { console::write_integer(value); }
void console_write_real(double value) { console::write_real(value); }
void console_end_line(void) { console::end_line(); }
int console_output_open(void) { return console::output_open() ? 1 : 0; }

int console_run(const char* program_name, int (*entry)(void)) { return console::run(program_name, entry); }
void console_report_error(const char* message) { console::report_error(message); }
