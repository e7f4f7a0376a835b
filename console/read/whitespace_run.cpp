// SPDX-License-Identifier: MIT
// The scalar form, a byte at a time, wherever no faster one is compiled in.
#include "whitespace_run.h"

#if !defined(__SSE2__)

namespace console {

const unsigned char* whitespace_run_end(const unsigned char* from, const unsigned char* to)
{
    return whitespace_run_end_scalar(from, to);
}

} // namespace console

#endif
