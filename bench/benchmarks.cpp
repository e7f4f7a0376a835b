// SPDX-License-Identifier: MIT
// What the console layer and the programs cost: corvel's fill against its
// whole run, the reads and the real-number text on in-memory input, and
// whole runs of braxen and mulvar on large inputs. whole_runs.sh sets whole
// runs against references in C.
#include "console/read/input_side.h"
#include "console/tests/platform/fake_platform.h"
#include "console/write/number_text.h"
#include "console/write/output_buffer.h"
#include "corvel/corvel.h"
#include "corvel/divisor_lanes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Standard input while it lives: the same text over and over, so reads
// never run out.
class RepeatingReader {
public:
    explicit RepeatingReader(std::string text) : text_(std::move(text))
    {
        console::fake_platform::set_input(
            [this](unsigned char* buffer, std::size_t capacity) { return read(buffer, capacity); });
    }
    ~RepeatingReader() { console::fake_platform::set_input({}); }
    RepeatingReader(const RepeatingReader&) = delete;
    RepeatingReader& operator=(const RepeatingReader&) = delete;

private:
    long read(unsigned char* buffer, std::size_t capacity)
    {
        std::size_t count = std::min(capacity, text_.size() - offset_);
        std::memcpy(buffer, text_.data() + offset_, count);
        offset_ = (offset_ + count) % text_.size();
        return static_cast<long>(count);
    }

    std::string text_;
    std::size_t offset_ = 0;
};

void corvel_fill(benchmark::State& state)
{
    double table[corvel::table_size];
    for (auto _ : state) {
        benchmark::DoNotOptimize(corvel::fill_table(table));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(corvel_fill)->Unit(benchmark::kMillisecond);

// The divisor test over every n from 2 to 70,001, as this processor runs it
// (AVX2 where x86-64 has it), and one plain division at a time. Without
// AVX2, corvel's whole run is measured (corvel_without_avx2, whole_runs.sh).
template <int (*divisor_test)(int)> void corvel_divisor_test(benchmark::State& state)
{
    for (auto _ : state) {
        int with_divisor = 0;
        for (int n = 2; n <= 70001; ++n) with_divisor += divisor_test(n);
        benchmark::DoNotOptimize(with_divisor);
    }
}
BENCHMARK(corvel_divisor_test<corvel::has_divisor_fast>)
    ->Name("corvel_divisor_test/as_run")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(corvel_divisor_test<corvel::has_divisor>)->Name("corvel_divisor_test/plain")->Unit(benchmark::kMillisecond);

void read_integer(benchmark::State& state)
{
    RepeatingReader reader("12345 -0x1F 0777\r\n  2147483648 +42\t-7 ");
    console::InputSide side(false);
    std::int32_t value = 0;
    for (auto _ : state) {
        side.read(value);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(read_integer);

void read_real(benchmark::State& state)
{
    RepeatingReader reader("200 15\r\n-80 25 33.3333333 1e307\r\n1000 2.2250738585072014e-308 .5 ");
    console::InputSide side(false);
    double value = 0;
    for (auto _ : state) {
        side.read(value);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(read_real);

// The whole text of each value in turn, flushed to nowhere once a round.
template <std::size_t count> void write_each(benchmark::State& state, const double (&values)[count])
{
    console::OutputBuffer output; // the fake platform takes every byte
    std::size_t i = 0;
    for (auto _ : state) {
        char text[console::real_text_capacity];
        output.append({text, console::format_real(values[i++ % count], text)});
        if (i % count == 0) output.flush();
    }
    state.SetItemsProcessed(state.iterations());
}

const double mixed_values[] = {-30.0, 0.1, 2.0 / 3.0, 1e308, -1.5e7, 5e-324, 0.000123456789, 69899.0};

void write_real(benchmark::State& state) { write_each(state, mixed_values); }
BENCHMARK(write_real);

// The first 18 digits of values a program typically writes, all within the
// range of the whole-number path: by that path, and by the exact expansion
// that every other value takes.
const double common_values[] = {-30.0, 0.1, 2.0 / 3.0, -1.5e7, 0.000123456789, 69899.0, -5.24691358024, 1e-5};

template <auto leading_digits> void leading_digits_of_common_values(benchmark::State& state)
{
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(leading_digits(std::fabs(common_values[i++ % std::size(common_values)])));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(leading_digits_of_common_values<console::leading_digits_fast>)->Name("leading_digits_fast");
BENCHMARK(leading_digits_of_common_values<console::leading_digits_exact>)->Name("leading_digits_exact");

void write_real_common(benchmark::State& state) { write_each(state, common_values); }
BENCHMARK(write_real_common);

// One whole run of a program with standard input from a file and standard
// output to /dev/null.
void run_program(const char* program, const char* input_path)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input_path, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) == 0) waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
}

// The input of one benchmark's runs, in a file under TMPDIR that goes when
// the benchmark ends.
class InputFile {
public:
    InputFile(const char* name, const std::string& contents)
    {
        const char* folder = std::getenv("TMPDIR");
        path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/console-bench-" + name;
        if (FILE* file = std::fopen(path_.c_str(), "wb")) {
            std::fwrite(contents.data(), 1, contents.size(), file);
            std::fclose(file);
        }
    }
    ~InputFile() { std::remove(path_.c_str()); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const char* path() const { return path_.c_str(); }

private:
    std::string path_;
};

void corvel_run(benchmark::State& state)
{
    InputFile input("corvel", "501");
    for (auto _ : state) run_program(CORVEL_PATH, input.path());
}
BENCHMARK(corvel_run)->Unit(benchmark::kMillisecond)->UseRealTime();

// braxen with as many repetitions as the input holds: 40 bytes each.
void braxen_run(benchmark::State& state)
{
    std::string contents = "1e999\r\n";
    while (contents.size() < static_cast<std::size_t>(state.range(0)))
        contents += "  12.3456789012345\r\n  42.5000000000000\r\n";
    InputFile input("braxen", contents);
    for (auto _ : state) run_program(BRAXEN_PATH, input.path());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(contents.size()));
}
BENCHMARK(braxen_run)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// mulvar with its two numbers behind a long run of whitespace.
void mulvar_run(benchmark::State& state)
{
    std::string contents(static_cast<std::size_t>(state.range(0)), ' ');
    contents += "12 34";
    InputFile input("mulvar", contents);
    for (auto _ : state) run_program(MULVAR_PATH, input.path());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(contents.size()));
}
BENCHMARK(mulvar_run)->Arg(1 << 20)->Arg(100 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
