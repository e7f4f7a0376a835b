// SPDX-License-Identifier: MIT
#include "process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace e2e {
namespace {

// A program that stops reading its input early must not kill the test that
// feeds it.
const bool sigpipe_ignored = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();

void check(bool ok, const char* what)
{
    if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// In the child, where a thrown exception would run the test on in a copy
// of the test process: give up at once instead.
void put_on(int fd, int target)
{
    if (fd == target) return;
    if (::dup2(fd, target) != target) ::_exit(127);
    ::close(fd);
}

#ifdef E2E_EMULATOR
constexpr const char* emulator = E2E_EMULATOR; // its words, separated by "|"
#else
constexpr const char* emulator = "";
#endif

// A loaded machine stretches how long a run takes on the clock, not the
// processor time it uses: a program that computes forever is stopped by a
// limit on the latter (and the signal fails its test). The clock only
// guards against one that waits forever, far beyond any run's time on a
// busy machine. An emulated program runs many times slower.
const rlim_t cpu_limit_s = *emulator == '\0' ? 60 : 600;
const int give_up_ms = *emulator == '\0' ? 20 * 60'000 : 120 * 60'000;

// In the child: exec the program or die trying. With a launcher, the
// program becomes the launcher's last argument; under an emulator, the
// emulator runs whatever comes first.
[[noreturn]] void exec_program(const std::string& program, const std::string& launcher = "",
                               const std::string& launcher_argument = "")
{
    std::vector<std::string> words;
    for (const char* word = emulator; *word != '\0';) {
        const char* end = std::strchr(word, '|');
        std::size_t length = end ? static_cast<std::size_t>(end - word) : std::strlen(word);
        words.emplace_back(word, length);
        word += end ? length + 1 : length;
    }
    if (!launcher.empty()) {
        words.push_back(launcher);
        words.push_back(launcher_argument);
    }
    words.push_back(program);
    rlimit cpu{cpu_limit_s, cpu_limit_s + 5}; // SIGXCPU first, SIGKILL when ignored
    ::setrlimit(RLIMIT_CPU, &cpu);
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    std::perror("exec");
    ::_exit(127);
}

// A pattern for mkstemp: scratch files go where TMPDIR says.
std::string scratch_name(const char* stem)
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + stem + "-XXXXXX";
}

int make_file(const std::string& contents)
{
    std::string name = scratch_name("e2e-input");
    int fd = ::mkstemp(name.data());
    check(fd >= 0, "mkstemp");
    ::unlink(name.c_str());
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    for (std::size_t done = 0; done < contents.size();) {
        ssize_t put = ::write(fd, contents.data() + done, contents.size() - done);
        check(put > 0, "write");
        done += static_cast<std::size_t>(put);
    }
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

void record_status(int status, Outcome& outcome)
{
    if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
}

// Waits for the child, killing it when it is still running at the deadline.
void reap(int pid, std::chrono::steady_clock::time_point deadline, Outcome& outcome)
{
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        ::usleep(1000);
    }
    record_status(status, outcome);
}

// Feeds `input` to `to_child` (when it is open) while collecting what comes
// from `from_out` and `from_err`, until both are closed or time runs out.
void pump(int to_child, const std::string& input, int from_out, int from_err, Outcome& outcome,
          std::chrono::steady_clock::time_point deadline, bool start_late)
{
    if (start_late) ::usleep(300'000); // the program meets an empty or full pipe first
    std::size_t sent = 0;
    if (to_child >= 0) ::fcntl(to_child, F_SETFL, O_NONBLOCK);
    if (to_child >= 0 && input.empty()) {
        ::close(to_child);
        to_child = -1;
    }
    while (from_out >= 0 || from_err >= 0 || to_child >= 0) {
        pollfd fds[3] = {{to_child, POLLOUT, 0}, {from_out, POLLIN, 0}, {from_err, POLLIN, 0}};
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (::poll(fds, 3, static_cast<int>(left.count())) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (to_child >= 0 && fds[0].revents != 0) {
            ssize_t put = ::write(to_child, input.data() + sent, input.size() - sent);
            if (put > 0) sent += static_cast<std::size_t>(put);
            if (put < 0 && errno != EAGAIN) sent = input.size(); // the program stopped reading
            if (sent == input.size()) {
                ::close(to_child);
                to_child = -1;
            }
        }
        int* readers[] = {&from_out, &from_err};
        std::string* sinks[] = {&outcome.out, &outcome.err};
        for (int i = 0; i < 2; ++i) {
            if (*readers[i] < 0 || fds[i + 1].revents == 0) continue;
            char buffer[4096];
            ssize_t got = ::read(*readers[i], buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                ::close(*readers[i]);
                *readers[i] = -1;
            }
        }
    }
    for (int fd : {to_child, from_out, from_err})
        if (fd >= 0) ::close(fd);
}

std::chrono::steady_clock::time_point deadline_from_now()
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(give_up_ms);
}

// In the child: standard input as `in` asks, from the file `input_fd` or
// the pipe `in_pipe`.
void put_input_on(Stdin in, int input_fd, const int (&in_pipe)[2])
{
    if (in == Stdin::pipe || in == Stdin::slow_nonblocking_pipe) {
        ::close(in_pipe[1]);
        put_on(in_pipe[0], 0);
    } else if (in == Stdin::file) {
        if (::dup2(input_fd, 0) != 0) ::_exit(127);
    } else if (in == Stdin::directory) {
        put_on(::open("/", O_RDONLY | O_DIRECTORY), 0);
    } else if (in == Stdin::null_device) {
        put_on(::open("/dev/null", O_RDONLY), 0);
    } else {
        ::close(0);
    }
}

// In a child about to become the program: started as a shell would start
// it, standard error on its pipe and standard input as asked.
void start_child(Stdin in, int input_fd, const int (&in_pipe)[2], const int (&err_pipe)[2])
{
    ::signal(SIGPIPE, SIG_DFL);
    put_on(err_pipe[1], 2);
    ::close(err_pipe[0]);
    put_input_on(in, input_fd, in_pipe);
}

Outcome run_with_input_fd(const std::string& program, int input_fd, const std::string& piped_input, Stdin in,
                          Stdout out, const std::string& peak_file = "")
{
    int in_pipe[2] = {-1, -1};
    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    bool in_pipe_wanted = in == Stdin::pipe || in == Stdin::slow_nonblocking_pipe;
    bool out_pipe_wanted = out == Stdout::pipe || out == Stdout::reader_gone || out == Stdout::slow_nonblocking_pipe;
    if (in_pipe_wanted) check(::pipe(in_pipe) == 0, "pipe");
    if (out_pipe_wanted) check(::pipe(out_pipe) == 0, "pipe");
    if (in == Stdin::slow_nonblocking_pipe) ::fcntl(in_pipe[0], F_SETFL, O_NONBLOCK);
    if (out == Stdout::slow_nonblocking_pipe) ::fcntl(out_pipe[1], F_SETFL, O_NONBLOCK);
    check(::pipe(err_pipe) == 0, "pipe");
    if (out == Stdout::reader_gone) {
        ::close(out_pipe[0]);
        out_pipe[0] = -1;
    }

    int pid = ::fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        start_child(in, input_fd, in_pipe, err_pipe);
        if (out_pipe[0] >= 0) ::close(out_pipe[0]);
        if (out_pipe_wanted) {
            put_on(out_pipe[1], 1);
        } else if (out == Stdout::full_device) {
            put_on(::open("/dev/full", O_WRONLY), 1);
        } else {
            ::close(1);
        }
        exec_program(program, peak_file.empty() ? "" : PEAK_MEMORY_PATH, peak_file);
    }

    ::close(err_pipe[1]);
    if (in_pipe[0] >= 0) ::close(in_pipe[0]);
    if (out_pipe[1] >= 0) ::close(out_pipe[1]);
    Outcome outcome;
    auto deadline = deadline_from_now();
    pump(in_pipe[1],
         piped_input,
         out_pipe[0],
         err_pipe[0],
         outcome,
         deadline,
         in == Stdin::slow_nonblocking_pipe || out == Stdout::slow_nonblocking_pipe);
    reap(pid, deadline, outcome);
    return outcome;
}

// Looks without reaping, so that the exit status is still there to get.
bool has_exited(int pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0;
}

std::size_t bytes_held(int pipe_reader)
{
    int held = 0;
    check(::ioctl(pipe_reader, FIONREAD, &held) == 0, "FIONREAD");
    return static_cast<std::size_t>(held);
}

std::string read_all(int fd)
{
    std::string contents;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        contents.append(buffer, static_cast<std::size_t>(got));
    return contents;
}

// The output pipe shrunk to its smallest buffer and filled up to `taken`
// bytes short of full: the program's writes land until those bytes are in,
// and its next write waits, with nothing of it in the pipe, until the reader
// leaves and it fails. Each write the programs make is far below the size
// the system keeps whole (PIPE_BUF), so none lands in part.
Outcome run_with_leaving_reader(const std::string& program, int input_fd, const std::string& piped_input, Stdin in,
                                std::size_t taken)
{
    int in_pipe[2] = {-1, -1};
    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    if (in == Stdin::pipe) check(::pipe(in_pipe) == 0, "pipe");
    check(::pipe(out_pipe) == 0, "pipe");
    check(::pipe(err_pipe) == 0, "pipe");
    ::fcntl(out_pipe[1], F_SETPIPE_SZ, 1); // rounded up to the smallest the system allows
    int capacity = ::fcntl(out_pipe[1], F_GETPIPE_SZ);
    check(capacity > 0 && taken <= static_cast<std::size_t>(capacity), "F_GETPIPE_SZ");
    const std::string filler(static_cast<std::size_t>(capacity) - taken, '.');
    check(::write(out_pipe[1], filler.data(), filler.size()) == static_cast<ssize_t>(filler.size()), "write");

    int pid = ::fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        start_child(in, input_fd, in_pipe, err_pipe);
        ::close(out_pipe[0]);
        put_on(out_pipe[1], 1);
        exec_program(program);
    }
    ::close(err_pipe[1]);
    ::close(out_pipe[1]);
    if (in_pipe[0] >= 0) {
        ::close(in_pipe[0]);
        check(::write(in_pipe[1], piped_input.data(), piped_input.size()) == static_cast<ssize_t>(piped_input.size()),
              "write");
        ::close(in_pipe[1]);
    }

    Outcome outcome;
    auto deadline = deadline_from_now();
    while (bytes_held(out_pipe[0]) < static_cast<std::size_t>(capacity) && !has_exited(pid) &&
           std::chrono::steady_clock::now() < deadline)
        ::usleep(1000);
    // A copy of what the pipe holds, taken without reading it, so that a
    // waiting write stays blocked until the reader is gone.
    int copy[2];
    check(::pipe(copy) == 0, "pipe");
    check(::tee(out_pipe[0], copy[1], static_cast<std::size_t>(capacity), SPLICE_F_NONBLOCK) >= 0 || errno == EAGAIN,
          "tee");
    ::close(copy[1]);
    ::close(out_pipe[0]);
    outcome.out = read_all(copy[0]);
    ::close(copy[0]);
    outcome.out.erase(0, filler.size());
    pump(-1, "", -1, err_pipe[0], outcome, deadline, false);
    reap(pid, deadline, outcome);
    return outcome;
}

} // namespace

Outcome run(const std::string& program, const std::string& input, Stdin in, Stdout out)
{
    if (in != Stdin::file) return run_with_input_fd(program, -1, input, in, out);
    InputFile file(input);
    return file.run(program, out);
}

Outcome run_from_file_and_pipe(const std::string& program, const std::string& input)
{
    Outcome from_file = run(program, input, Stdin::file);
    Outcome from_pipe = run(program, input, Stdin::pipe);
    EXPECT_EQ(from_pipe.out, from_file.out) << "standard output from a pipe, and from a file";
    EXPECT_EQ(from_pipe.err, from_file.err) << "standard error from a pipe, and from a file";
    EXPECT_EQ(from_pipe.exit_status, from_file.exit_status) << "exit status from a pipe, and from a file";
    EXPECT_EQ(from_pipe.signal, from_file.signal) << "signal from a pipe, and from a file";
    return from_file;
}

Outcome run_until_reader_leaves(const std::string& program, const std::string& input, Stdin in, std::size_t taken)
{
    if (in != Stdin::file) return run_with_leaving_reader(program, -1, input, in, taken);
    InputFile file(input);
    return file.run_until_reader_leaves(program, taken);
}

bool measures_memory()
{
    // The launcher would start the program itself, without the emulator.
    return *emulator == '\0';
}

Outcome run_measuring_memory(const std::string& program, const std::string& input)
{
    if (!measures_memory()) return run(program, input);
    std::string name = scratch_name("e2e-peak");
    int fd = ::mkstemp(name.data());
    check(fd >= 0, "mkstemp");
    ::close(fd);
    Outcome outcome = run_with_input_fd(program, -1, input, Stdin::pipe, Stdout::pipe, name);
    if (FILE* result = std::fopen(name.c_str(), "r")) {
        if (std::fscanf(result, "%ld", &outcome.max_rss_kb) != 1) outcome.max_rss_kb = -1;
        std::fclose(result);
    }
    ::unlink(name.c_str());
    return outcome;
}

InputFile::InputFile(const std::string& contents) : fd_(make_file(contents)) {}

InputFile::~InputFile() { ::close(fd_); }

Outcome InputFile::run(const std::string& program, Stdout out)
{
    return run_with_input_fd(program, fd_, "", Stdin::file, out);
}

Outcome InputFile::run_until_reader_leaves(const std::string& program, std::size_t taken)
{
    return run_with_leaving_reader(program, fd_, "", Stdin::file, taken);
}

std::int64_t InputFile::position() const { return ::lseek(fd_, 0, SEEK_CUR); }

std::string InputFile::rest() const
{
    std::string contents;
    char buffer[4096];
    std::int64_t offset = position();
    for (ssize_t got; (got = ::pread(fd_, buffer, sizeof buffer, offset)) > 0; offset += got)
        contents.append(buffer, static_cast<std::size_t>(got));
    return contents;
}

Terminal::Terminal(const std::string& program, Typing typing)
{
    int slave = -1;
    termios settings{};
    ::cfmakeraw(&settings);
    if (typing == Typing::lines) {
        settings.c_lflag |= ICANON; // without ISIG, ECHO or IEXTEN
        settings.c_cc[VEOF] = 4;
    }
    check(::openpty(&master_, &slave, nullptr, &settings, nullptr) == 0, "openpty");
    int err_pipe[2];
    check(::pipe(err_pipe) == 0, "pipe");
    pid_ = ::fork();
    check(pid_ >= 0, "fork");
    if (pid_ == 0) {
        ::setsid();
        ::ioctl(slave, TIOCSCTTY, 0);
        ::close(master_);
        ::close(err_pipe[0]);
        put_on(err_pipe[1], 2);
        if (::dup2(slave, 0) != 0 || ::dup2(slave, 1) != 1) ::_exit(127);
        ::close(slave);
        exec_program(program);
    }
    ::close(slave);
    ::close(err_pipe[1]);
    err_ = err_pipe[0];
}

Terminal::~Terminal()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (err_ >= 0) ::close(err_);
}

void Terminal::type(const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        ssize_t put = ::write(master_, bytes.data() + done, bytes.size() - done);
        check(put > 0, "write to terminal");
        done += static_cast<std::size_t>(put);
    }
}

bool Terminal::read_some(int timeout_ms)
{
    pollfd fd{master_, POLLIN, 0};
    if (::poll(&fd, 1, timeout_ms) <= 0) return false;
    char buffer[4096];
    ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) return false; // EIO once the program has closed its side
    shown_.append(buffer, static_cast<std::size_t>(got));
    return true;
}

std::string Terminal::wait_for(const std::string& expected)
{
    auto deadline = deadline_from_now();
    while (!shown_.ends_with(expected) && std::chrono::steady_clock::now() < deadline) {
        if (!read_some(50) && has_exited()) break;
    }
    std::string shown = std::move(shown_);
    shown_.clear();
    return shown;
}

// Looks without reaping, so finish() still gets the exit status.
bool Terminal::has_exited() const { return e2e::has_exited(pid_); }

bool Terminal::stays_quiet() { return !read_some(300); }

Outcome Terminal::finish()
{
    Outcome outcome;
    auto deadline = deadline_from_now();
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline) read_some(20);
    if (std::chrono::steady_clock::now() >= deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    while (read_some(0)) {}
    record_status(status, outcome);
    outcome.out = std::move(shown_);
    shown_.clear();
    char buffer[4096];
    for (ssize_t got; (got = ::read(err_, buffer, sizeof buffer)) > 0;)
        outcome.err.append(buffer, static_cast<std::size_t>(got));
    return outcome;
}

} // namespace e2e
