// SPDX-License-Identifier: MIT
/* Runs a program and its reference alternately, A B A B, each with standard
   input from its own file and standard output to /dev/null, and prints the
   medians of wall time, CPU time and peak memory of both and their ratios.

   Written in C and linked statically so that it stays smaller than the
   programs it starts: a child's peak memory counts the memory of the process
   it was forked from.

   Usage: compare_runs ROUNDS PROGRAM PROGRAM_INPUT REFERENCE REFERENCE_INPUT */
#define _DEFAULT_SOURCE /* wait4 */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { max_rounds = 1001 };

struct Runs {
    double wall_ms[max_rounds];
    double user_ms[max_rounds];
    double system_ms[max_rounds];
    double cpu_ms[max_rounds];
    double peak_kib[max_rounds];
};

static struct Runs program_runs;
static struct Runs reference_runs;

static double milliseconds(struct timeval t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

/* One whole run; 0 when the program could not be started or did not end
   with status 0. */
static int run_once(const char* program, const char* input, struct Runs* runs, int round)
{
    struct timespec start;
    struct timespec end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(input, O_RDONLY);
        int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(126);
        execl(program, program, (char*)NULL);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 0;
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "%s < %s did not end with status 0\n", program, input);
        return 0;
    }
    if (runs != NULL) {
        runs->wall_ms[round] = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
        runs->user_ms[round] = milliseconds(usage.ru_utime);
        runs->system_ms[round] = milliseconds(usage.ru_stime);
        runs->cpu_ms[round] = runs->user_ms[round] + runs->system_ms[round];
        runs->peak_kib[round] = (double)usage.ru_maxrss;
    }
    return 1;
}

static int ascending(const void* a, const void* b)
{
    double x = *(const double*)a;
    double y = *(const double*)b;
    return (x > y) - (x < y);
}

static double median(double* values, int count)
{
    qsort(values, (size_t)count, sizeof *values, ascending);
    return count % 2 == 1 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

struct Medians {
    double wall_ms, user_ms, system_ms, cpu_ms, peak_kib;
};

static struct Medians medians(struct Runs* runs, int count)
{
    struct Medians m = {median(runs->wall_ms, count),
                        median(runs->user_ms, count),
                        median(runs->system_ms, count),
                        median(runs->cpu_ms, count),
                        median(runs->peak_kib, count)};
    return m;
}

static void print(const char* name, struct Medians m)
{
    printf("%-9s wall %9.3f ms  user %9.3f ms  sys %9.3f ms  cpu %9.3f ms  peak %6.0f KiB\n",
           name,
           m.wall_ms,
           m.user_ms,
           m.system_ms,
           m.cpu_ms,
           m.peak_kib);
}

/* 0 where the reference took no measurable time: the kernel reports no
   system time for short runs. */
static double ratio(double program, double reference) { return reference > 0 ? program / reference : 0; }

int main(int argc, char** argv)
{
    if (argc != 6) {
        fprintf(stderr, "usage: compare_runs ROUNDS PROGRAM PROGRAM_INPUT REFERENCE REFERENCE_INPUT\n");
        return 2;
    }
    int rounds = atoi(argv[1]);
    if (rounds < 1 || rounds > max_rounds) {
        fprintf(stderr, "ROUNDS must be from 1 to %d\n", max_rounds);
        return 2;
    }
    /* One run of each first, so that both find their files in the page cache. */
    if (!run_once(argv[2], argv[3], NULL, 0) || !run_once(argv[4], argv[5], NULL, 0)) return 1;
    for (int round = 0; round < rounds; ++round) {
        if (!run_once(argv[2], argv[3], &program_runs, round)) return 1;
        if (!run_once(argv[4], argv[5], &reference_runs, round)) return 1;
    }
    struct Medians program = medians(&program_runs, rounds);
    struct Medians reference = medians(&reference_runs, rounds);
    print("program", program);
    print("reference", reference);
    printf("ratio     wall %9.3f     user %9.3f     sys %9.3f     cpu %9.3f     peak %6.2f\n",
           ratio(program.wall_ms, reference.wall_ms),
           ratio(program.user_ms, reference.user_ms),
           ratio(program.system_ms, reference.system_ms),
           ratio(program.cpu_ms, reference.cpu_ms),
           ratio(program.peak_kib, reference.peak_kib));
    return 0;
}
