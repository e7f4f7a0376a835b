// SPDX-License-Identifier: MIT
// The end of a run of whitespace in raw bytes: the one loop a long skip
// spends its time in.
#pragma once

#include "source.h"

namespace console {

// The first byte in [from, to) that is no whitespace, or `to`; no byte at
// or beyond `to` is looked at. Compiled from the scalar form below, a byte
// at a time, or where the processor has it from a form that looks at 16
// bytes at a time (whitespace_run_sse2.cpp).
const unsigned char* whitespace_run_end(const unsigned char* from, const unsigned char* to);

constexpr const unsigned char* whitespace_run_end_scalar(const unsigned char* from, const unsigned char* to)
{
    while (from != to && is_whitespace(*from)) ++from;
    return from;
}

} // namespace console
