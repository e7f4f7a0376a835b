// SPDX-License-Identifier: MIT
// The script and the record, and the stand-in Windows calls over them.
#include "fake.h"

#include "io.h"

#include <algorithm>
#include <cstring>

namespace windows_standin {
namespace {

// These numbers also index `handle_tokens` and `next_write`, so they must stay 0 to 2; -1 means no
// stream.
constexpr int input = 0;
constexpr int output = 1;
constexpr int error = 2;

// State shared by all the calls below, for one run at a time; `install` sets it back before each
// run.
Script script;
Record log;
DWORD last_error = 0;

// Where each scripted stream stands.
std::size_t next_read = 0;
std::size_t read_offset = 0; // bytes of the current scripted read already delivered
// Index of the next scripted write, kept per stream so that output and error go through their own
// lists independently.
std::size_t next_write[3] = {};

// Any distinct addresses serve as handles.
char handle_tokens[3];

Device device_of(int stream)
{
    return stream == input ? script.in.device : stream == output ? script.out.device : script.err.device;
}

// The standard stream behind a handle, or -1 when the handle is none of them.
int stream_of(HANDLE handle)
{
    for (int stream : {input, output, error}) {
        Device device = device_of(stream);
        if (handle == &handle_tokens[stream] && device != Device::none && device != Device::invalid) return stream;
    }
    return -1;
}

// Returns FALSE so that a caller can set the error and leave in one statement. Calls that succeed
// leave the last error as it was.
BOOL fail(DWORD code)
{
    last_error = code;
    return FALSE;
}

void note(const std::string& call)
{
    if (!log.calls.empty()) log.calls += ", ";
    log.calls += call;
}

// Serves the file from the current position, with no scripted steps. With 19 bytes and a start of
// 6, a read of 512 gives 13 and moves the position to 19; the next gives 0 and still succeeds.
BOOL read_disk(unsigned char* buffer, DWORD to_read, DWORD* read)
{
    const std::string& file = script.in.file;
    // The position may lie past the end after a seek; clamping it keeps the subtraction below from
    // wrapping around.
    std::size_t at =
        static_cast<std::size_t>(std::min<std::int64_t>(log.position, static_cast<std::int64_t>(file.size())));
    std::size_t count = std::min<std::size_t>(to_read, file.size() - at);
    std::memcpy(buffer, file.data() + at, count);
    log.position += static_cast<std::int64_t>(count);
    *read = static_cast<DWORD>(count);
    return TRUE;
}

// Delivers at most one scripted step per call, never joining two. A step of 601 bytes read 512 at
// a time comes as 512, then 89.
BOOL read_scripted(unsigned char* buffer, DWORD to_read, DWORD* read)
{
    // `*read` is still the 0 that `ReadFile` stored, so this is a success with no bytes.
    if (next_read == script.in.reads.size()) return TRUE;
    const Read& step = script.in.reads[next_read];
    if (step.error != 0) {
        // The failure is used up, so a further read goes on with the step after it.
        ++next_read;
        return fail(step.error);
    }
    std::size_t count = std::min<std::size_t>(to_read, step.bytes.size() - read_offset);
    std::memcpy(buffer, step.bytes.data() + read_offset, count);
    read_offset += count;
    // An empty step gets here at once: it makes one successful read of 0 bytes and is then passed.
    if (read_offset == step.bytes.size()) {
        ++next_read;
        read_offset = 0;
    }
    *read = static_cast<DWORD>(count);
    return TRUE;
}

} // namespace

void install(const Script& new_script)
{
    // Copied, so the caller's script need not outlive the run.
    script = new_script;
    log = Record{};
    log.position = script.in.start;
    last_error = 0;
    next_read = 0;
    read_offset = 0;
    std::fill(std::begin(next_write), std::end(next_write), 0);
}

// Refers to the live record: later calls change it and `install` clears it.
const Record& record() { return log; }

} // namespace windows_standin

using namespace windows_standin;

HANDLE GetStdHandle(DWORD which)
{
    int stream = which == STD_INPUT_HANDLE ? input
        : which == STD_OUTPUT_HANDLE       ? output
        : which == STD_ERROR_HANDLE        ? error
                                           : -1;
    if (stream < 0) {
        fail(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    switch (device_of(stream)) {
    case Device::none:
        // Having no handle is not a failure, so the last error stays untouched.
        return nullptr;
    case Device::invalid:
        fail(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    default:
        return &handle_tokens[stream];
    }
}

// A console and any other character device look alike here; `GetConsoleMode` tells them apart.
DWORD GetFileType(HANDLE file)
{
    int stream = stream_of(file);
    if (stream < 0) {
        fail(ERROR_INVALID_HANDLE);
        return FILE_TYPE_UNKNOWN;
    }
    switch (device_of(stream)) {
    case Device::console:
    case Device::character:
        return FILE_TYPE_CHAR;
    case Device::pipe:
        return FILE_TYPE_PIPE;
    case Device::disk:
        return FILE_TYPE_DISK;
    default:
        return FILE_TYPE_UNKNOWN;
    }
}

BOOL GetConsoleMode(HANDLE console, DWORD* mode)
{
    int stream = stream_of(console);
    if (stream < 0 || device_of(stream) != Device::console) return fail(ERROR_INVALID_HANDLE);
    *mode = 0x0007; // processed, line and echo input: a console as a program finds it
    return TRUE;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD to_read, DWORD* read, OVERLAPPED*)
{
    if (read != nullptr) *read = 0;
    if (stream_of(file) != input || read == nullptr) return fail(ERROR_INVALID_HANDLE);
    // Noted before the outcome is known, so a read that fails by script is recorded too, while one
    // on a wrong handle is not.
    note("read " + std::to_string(to_read));
    auto* bytes = static_cast<unsigned char*>(buffer);
    return script.in.device == Device::disk ? read_disk(bytes, to_read, read) : read_scripted(bytes, to_read, read);
}

BOOL WriteFile(HANDLE file, const void* buffer, DWORD to_write, DWORD* written, OVERLAPPED*)
{
    if (written != nullptr) *written = 0;
    int stream = stream_of(file);
    if (stream != output && stream != error) return fail(ERROR_INVALID_HANDLE);
    if (written == nullptr) return fail(ERROR_INVALID_HANDLE);
    // Writes to standard error stay out of `calls`; only their bytes are kept.
    if (stream == output) note("write " + std::to_string(to_write));
    const std::vector<Write>& steps = stream == output ? script.out.writes : script.err.writes;
    std::size_t count = to_write;
    if (next_write[stream] < steps.size()) {
        // Each call uses up one step, failing or not. With `accept` 2, a write of 7 takes 2 bytes,
        // and the caller's write of the other 5 meets the next step.
        const Write& step = steps[next_write[stream]++];
        if (step.error != 0) return fail(step.error);
        count = std::min(count, step.accept);
    }
    (stream == output ? log.output : log.errors).append(static_cast<const char*>(buffer), count);
    *written = static_cast<DWORD>(count);
    return TRUE;
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* new_position, DWORD method)
{
    int stream = stream_of(file);
    if (stream < 0) return fail(ERROR_INVALID_HANDLE);
    if (stream != input || script.in.device != Device::disk) return fail(ERROR_INVALID_FUNCTION);
    const char* names[] = {"begin", "current", "end"};
    // Must come before `names` is indexed; `method` is unsigned, so the upper bound is enough.
    if (method > FILE_END) return fail(ERROR_INVALID_FUNCTION);
    note(std::string("seek ") + names[method] + " " + std::to_string(distance.QuadPart));
    // Already noted, so the failed move shows in `calls`, but the position stays where it was.
    if (method == FILE_BEGIN && script.in.seek_error != 0) return fail(script.in.seek_error);
    // Moving by 0 from the current position therefore only reports it.
    std::int64_t base = method == FILE_BEGIN ? 0
        : method == FILE_CURRENT             ? log.position
                                             : static_cast<std::int64_t>(script.in.file.size());
    std::int64_t target = base + distance.QuadPart;
    // Past the end is allowed; before the start is not.
    if (target < 0) return fail(ERROR_NEGATIVE_SEEK);
    log.position = target;
    if (new_position != nullptr) new_position->QuadPart = target;
    return TRUE;
}

DWORD GetLastError() { return last_error; }

int _fileno(std::FILE* stream) { return ::fileno(stream); }

// Only records the request, and only for binary mode; the descriptor itself is left alone.
int _setmode(int descriptor, int mode)
{
    if (mode == _O_BINARY) {
        if (!log.binary.empty()) log.binary += ' ';
        log.binary += std::to_string(descriptor);
    }
    return 0x4000; // the previous mode: text
}
