// SPDX-License-Identifier: MIT
// The runtime's descriptor calls the Windows platform file makes, for the
// stand-in in windows.h. On Windows _O_BINARY comes from fcntl.h and
// _fileno from stdio.h; here the system's own fcntl.h and stdio.h are the
// Linux ones, so this header carries all three.
#pragma once

#include <cstdio>

#define _O_BINARY 0x8000

// The descriptor behind a runtime stream.
int _fileno(std::FILE* stream);

// Sets the translation mode of a descriptor; returns the previous mode.
int _setmode(int descriptor, int mode);
