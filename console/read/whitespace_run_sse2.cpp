// SPDX-License-Identifier: MIT
// The end of a whitespace run 16 bytes at a time, where the processor has
// SSE2 (every x86-64, and 32-bit x86 builds that ask for it); the scalar
// form takes the last few bytes.
#include "whitespace_run.h"

#if defined(__SSE2__)

#include <bit>
#include <emmintrin.h>

namespace console {

const unsigned char* whitespace_run_end(const unsigned char* from, const unsigned char* to)
{
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i below_tab = _mm_set1_epi8('\t' - 1);
    const __m128i above_return = _mm_set1_epi8('\r' + 1);
    while (to - from >= 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        // Tab to carriage return, 9 to 13, compared as signed bytes: those
        // from 128 on are below both ends.
        __m128i control = _mm_and_si128(_mm_cmpgt_epi8(bytes, below_tab), _mm_cmplt_epi8(bytes, above_return));
        __m128i white = _mm_or_si128(_mm_cmpeq_epi8(bytes, space), control);
        auto other = static_cast<unsigned>(~_mm_movemask_epi8(white)) & 0xFFFFu;
        if (other != 0) return from + std::countr_zero(other);
        from += 16;
    }
    return whitespace_run_end_scalar(from, to);
}

} // namespace console

#endif
