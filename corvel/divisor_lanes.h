// SPDX-License-Identifier: MIT
// corvel's divisor test with several trial divisors at a time, in the
// vector lanes of processors that have them.
#pragma once

namespace corvel {

// has_divisor's verdict for every n, with its trial divisions. Where the
// build's target has vector instructions for it (SSE2 on x86, NEON on Arm),
// eight divisions at a time, and sixteen on x86-64 where the processor
// running it has AVX2; elsewhere has_divisor itself.
int has_divisor_fast(int n);

// The same as processors without AVX2 run it, so that the tests and the
// benchmarks can try that form on a processor with AVX2 too.
int has_divisor_fast_without_avx2(int n);

} // namespace corvel
