// SPDX-License-Identifier: MIT
// The choice of the divisor test's lanes, made once at start-up, and the
// table of reciprocals they all read.
#include "corvel/divisor_lanes.h"

#include "corvel/corvel.h"
#include "corvel/divisor_lanes_driver.h"

namespace corvel {

// Worked out by the compiler, and only for builds with lanes to read it.
#if defined(__SSE2__) || defined(__ARM_NEON)
namespace lanes {

constexpr Reciprocals reciprocals = [] {
    Reciprocals r{};
    for (int i = 0; i < limit / 2 + step; ++i) r.of[i] = 1.0f / static_cast<float>(first_divisor + i);
    return r;
}();

} // namespace lanes
#endif

namespace {

using DivisorTest = int (*)(int);

struct Choice {
    Lanes lanes;
    DivisorTest test;
};

// Lanes only where the target has vector instructions for them; every other
// build (x87-only 32-bit x86, Arm without NEON, s390x, RISC-V) would turn
// each lane into scalar work and is faster with the plain loop. The build
// holds the AVX2 lanes where it defines CORVEL_AVX2_LANES (CMakeLists.txt).
Choice fastest_lanes()
{
#if defined(CORVEL_AVX2_LANES)
    // Before any constructor of the runtime's has asked the processor.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return {Lanes::avx2, lanes::has_divisor_in_avx2_lanes};
#endif
#if defined(__SSE2__)
    return {Lanes::sse2, lanes::has_divisor_in_sse2_lanes};
#elif defined(__ARM_NEON)
    return {Lanes::neon, lanes::has_divisor_in_neon_lanes};
#else
    return {Lanes::none, has_divisor};
#endif
}

// The processor does not change while the program runs.
const Choice chosen = fastest_lanes();

} // namespace

int has_divisor_fast(int n) { return chosen.test(n); }

Lanes lanes_in_use() { return chosen.lanes; }

} // namespace corvel
