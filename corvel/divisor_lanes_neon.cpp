// SPDX-License-Identifier: MIT
// The divisor test in NEON lanes, eight 16-bit divisors a vector, where the
// target has NEON (every 64-bit Arm, and 32-bit Arm built for it).
#include "corvel/divisor_lanes_driver.h"

#if defined(__ARM_NEON)

#include <arm_neon.h>
#include <cstdint>

namespace corvel::lanes {
namespace {

// Tests n against 32 trial divisors a step, rounding n × (1/d) to a whole k and comparing k × d
// with n. The driver's loop builds one NeonStep per n, then alternates finds_divisor and next,
// which keeps the divisors matched to the reciprocals passed in. A short last step masks out the
// lanes at or past the bound.
constexpr int vectors = step / 8;
constexpr std::uint16_t offsets[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// Narrowing to 16 bits loses nothing, as quotients stay below 2^15. With n = 15, d = 5 gives k = 3
// and 15 matches; d = 4 gives 4.25, cut to 4, and 16 does not.
uint16x8_t divide_eight(float32x4_t dividend, uint16x8_t low_bits, const float* reciprocal, uint16x8_t divisors)
{
    const float32x4_t half = vdupq_n_f32(0.5f);
    uint32x4_t low = vcvtq_u32_f32(vaddq_f32(vmulq_f32(dividend, vld1q_f32(reciprocal)), half));
    uint32x4_t high = vcvtq_u32_f32(vaddq_f32(vmulq_f32(dividend, vld1q_f32(reciprocal + 4)), half));
    uint16x8_t quotients = vcombine_u16(vmovn_u32(low), vmovn_u32(high));
    return vceqq_u16(vmulq_u16(quotients, divisors), low_bits);
}

bool any_lane(uint16x8_t found)
{
    return vget_lane_u64(vreinterpret_u64_u16(vorr_u16(vget_low_u16(found), vget_high_u16(found))), 0) != 0;
}

// As the SSE2 step.
class NeonStep {
public:
    // An n above 65,535 wraps in low_bits_ (70,001 becomes 4,465), just as the products do.
    explicit NeonStep(int n)
        : dividend_(vdupq_n_f32(static_cast<float>(n))), low_bits_(vdupq_n_u16(static_cast<std::uint16_t>(n)))
    {
        for (int v = 0; v < vectors; ++v)
            divisors_[v] =
                vaddq_u16(vld1q_u16(offsets), vdupq_n_u16(static_cast<std::uint16_t>(first_divisor + 8 * v)));
    }

    [[gnu::always_inline]] bool finds_divisor(const float* reciprocal, int count) const
    {
        uint16x8_t found = vdupq_n_u16(0);
#pragma GCC unroll 4
        for (int v = 0; v < vectors; ++v, reciprocal += 8) {
            uint16x8_t divides = divide_eight(dividend_, low_bits_, reciprocal, divisors_[v]);
            if (count < step) {
                // Below 0 once the divisors left are all in earlier vectors.
                const int16x8_t left = vdupq_n_s16(static_cast<std::int16_t>(count - 8 * v));
                // Signed lanes let a negative count clear a vector: count = 10 gives 10, 2, -6,
                // -14, keeping eight lanes, two, none, none.
                const int16x8_t lane = vreinterpretq_s16_u16(vld1q_u16(offsets));
                divides = vandq_u16(divides, vcltq_s16(lane, left));
            }
            found = vorrq_u16(found, divides);
        }
        return any_lane(found);
    }

    [[gnu::always_inline]] void next()
    {
        const uint16x8_t step_size = vdupq_n_u16(static_cast<std::uint16_t>(step));
#pragma GCC unroll 4
        for (uint16x8_t& divisor : divisors_) divisor = vaddq_u16(divisor, step_size);
    }

private:
    float32x4_t dividend_;
    uint16x8_t low_bits_;
    uint16x8_t divisors_[vectors];
};

} // namespace

int has_divisor_in_neon_lanes(int n) { return has_divisor_in<NeonStep>(n); }

} // namespace corvel::lanes

#endif
