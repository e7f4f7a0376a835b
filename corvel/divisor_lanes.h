// SPDX-License-Identifier: MIT
// corvel's divisor test with several trial divisions at a time, in the
// vector lanes of processors that have them.
#pragma once

namespace corvel {

// The instruction sets the divisor test has lanes for; `none` is
// has_divisor itself.
enum class Lanes { none, sse2, avx2, neon };

// has_divisor's verdict for every n, with its trial divisions, in the lanes
// chosen once at start-up: the fastest that this build holds and the
// processor running it has. Builds for a target with vector instructions
// for them hold eight lanes a vector (SSE2 on x86, NEON on Arm), and on
// x86-64 sixteen (AVX2); every other build runs has_divisor.
int has_divisor_fast(int n);

// The lanes has_divisor_fast runs in.
Lanes lanes_in_use();

} // namespace corvel
