/* SPDX-License-Identifier: MIT */
/* The version header in the oldest C it promises, and as C++: compiled with
   -std=c89 -pedantic-errors and -std=c++98 -pedantic-errors, warnings as
   errors. */
#include <console/version.h>

#if CONSOLE_VERSION != CONSOLE_VERSION_MAJOR * 10000 + CONSOLE_VERSION_MINOR * 100 + CONSOLE_VERSION_PATCH
#error "CONSOLE_VERSION is not 10000 * major + 100 * minor + patch"
#endif
#if CONSOLE_VERSION < 10000
#error "CONSOLE_VERSION is below 1.0.0"
#endif

static const char version[] = CONSOLE_VERSION_STRING;

int main(void) { return version[0] == '\0'; }
