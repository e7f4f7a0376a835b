// SPDX-License-Identifier: MIT
// The console layer for C programs (and C++ ones that prefer C names): the
// same six operations over the same state as console/console.h, so a C
// program reads and writes numbers byte for byte as the C++ programs do.
// It needs C99 or later (<stdint.h>, line comments), which today's C
// compilers take by default.
#ifndef CONSOLE_CONSOLE_C_H
#define CONSOLE_CONSOLE_C_H

#if !defined(__cplusplus) && (!defined(__STDC_VERSION__) || __STDC_VERSION__ < 199901L)
#error "console/console_c.h needs C99 or later: compile with -std=c99 or a later standard"
#endif

#include "console/export.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// What a read did to its variable, as console::ReadStatus does.
typedef enum console_read_status {
    CONSOLE_READ_OK,               // a number was read and stored
    CONSOLE_READ_FAILED_STORED,    // the read failed, but stored a value (0, or a cut-off text's value)
    CONSOLE_READ_FAILED_UNCHANGED, // the read failed and left the variable as it was
} console_read_status;

CONSOLE_API console_read_status console_read_integer(int32_t* value);
CONSOLE_API console_read_status console_read_real(double* value);

CONSOLE_API void console_write_text(const char* text); // NULL writes nothing
CONSOLE_API void console_write_integer(int32_t value);
CONSOLE_API void console_write_real(double value);
CONSOLE_API void console_end_line(void);

// 1 while written text can still reach standard output; 0 for good once a
// hand-over failed, the reader having left or the output being lost.
CONSOLE_API int console_output_open(void);

// Runs a program's entry function, then the layer's end steps, and returns
// the exit status: 1 when a read failed, output was lost or standard input
// could not be handed back, each told in one line on standard error. It
// closes standard output at its end, after what stdio holds for it. Without
// it the end steps run at a normal exit, untold (console/console.h, which
// also tells of signals and threads).
CONSOLE_API int console_run(const char* program_name, int (*entry)(void));

// One line "program_name: message" on standard error; before console_run,
// the message alone.
CONSOLE_API void console_report_error(const char* message);

#ifdef __cplusplus
}
#endif

#endif
