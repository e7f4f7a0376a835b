// SPDX-License-Identifier: MIT
/* The system-call floor of a run: exactly the read and write calls the
   layer makes for it (strace -c shows the same counts), with nothing done
   between them. Without BRAXEN, a number stream's: all of standard input in
   reads of 512 bytes, then two lines. With BRAXEN, braxen's on the input
   whole_runs.sh makes: a 9-byte first line with the count, then 100 bytes a
   repetition whose two numbers end 48 and 98 bytes into it; three lines
   written a repetition, and a read whenever the layer would need the byte
   after a number. Both start and end as the layer does: SIGPIPE ignored,
   standard input looked at, its position set back at the end, standard
   output closed. */
#define _POSIX_C_SOURCE 200809L
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static char buffer[512];
static long available; /* bytes read so far */

static void put(const char* text, size_t length)
{
    if (write(1, text, length) != (ssize_t)length) exit(1);
}

/* Reads until the byte at `offset` has arrived, or the input ends. */
static void need(long offset)
{
    while (available <= offset) {
        ssize_t got = read(0, buffer, sizeof buffer);
        if (got <= 0) return;
        available += got;
    }
}

int main(void)
{
    struct sigaction ignore = {0};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, NULL);
#ifdef BRAXEN
    put("please type in number of repitions\r\n", 36);
#endif
    struct stat status;
    fstat(0, &status);
    lseek(0, 0, SEEK_CUR);
    isatty(0);
#ifdef BRAXEN
    need(7);
    long count = atol(buffer);
    long consumed = 7;
    for (long i = 0; i < count; ++i) {
        put("please type in d\r\n", 18);
        need(consumed = 9 + 100 * i + 48);
        put("Percent\r\n", 9);
        need(consumed = 9 + 100 * i + 98);
        put("-5.24691\r\n", 10);
    }
#else
    need(-1 + (1L << 62)); /* all of it */
    long consumed = available;
    put("3000000\r\n", 9);
    put("-123456789\r\n", 12);
#endif
    lseek(0, consumed, SEEK_SET);
    close(1);
    return 0;
}
