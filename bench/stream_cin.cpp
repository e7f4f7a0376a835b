// SPDX-License-Identifier: MIT
// The same stream as stream_console.cpp through std::cin >>, with 512-byte
// reads as the layer makes: through the C library's buffer while cin is
// kept in step with it, or, once UNSYNCED turns sync_with_stdio off, through
// a file buffer of cin's own, as sync_with_stdio(false) gives it, but of
// the size a read of 512 bytes needs (a byte more: it reads one less).
#include <cstdint>
#include <cstdio>
#include <ext/stdio_filebuf.h>
#include <iostream>

int main()
{
#ifdef UNSYNCED
    std::ios::sync_with_stdio(false);
    __gnu_cxx::stdio_filebuf<char> input(0, std::ios::in, 512 + 1);
    std::cin.rdbuf(&input);
#else
    static char input[512];
    std::setvbuf(stdin, input, _IOFBF, sizeof input);
#endif
    long count = 0;
#ifdef READ_REALS
    double value = 0;
    double sum = 0;
    while (std::cin >> value) {
        sum += value;
        ++count;
    }
    std::printf("%ld\n%.6g\n", count, sum);
#else
    std::int32_t value = 0;
    std::uint32_t sum = 0;
    while (std::cin >> value) {
        sum += static_cast<std::uint32_t>(value);
        ++count;
    }
    std::printf("%ld\n%d\n", count, static_cast<std::int32_t>(sum));
#endif
    return 0;
}
