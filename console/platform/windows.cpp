// SPDX-License-Identifier: MIT
// Standard input and output on Windows, through the console and file
// handles; both descriptors in binary mode, so that the layer alone
// translates line ends.
#include "platform.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

namespace console::platform {
namespace {

HANDLE input_handle() { return GetStdHandle(STD_INPUT_HANDLE); }
HANDLE output_handle() { return GetStdHandle(STD_OUTPUT_HANDLE); }

// What a process started without that standard handle holds instead.
bool missing(HANDLE handle)
{
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the system defines the value as such a cast
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

// Hands over every byte, going on after short writes.
WriteResult write_all(HANDLE handle, const char* bytes, std::size_t count)
{
    if (missing(handle)) return {WriteOutcome::failed, ERROR_INVALID_HANDLE};
    while (count > 0) {
        DWORD put = 0;
        if (!WriteFile(handle, bytes, static_cast<DWORD>(count), &put, nullptr)) {
            DWORD error = GetLastError();
            bool reader_gone = error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE;
            return {reader_gone ? WriteOutcome::reader_gone : WriteOutcome::failed, error};
        }
        if (put == 0) return {WriteOutcome::failed, 0}; // no progress: give up rather than spin
        bytes += put;
        count -= put;
    }
    return {};
}

bool breaks_line(char c) { return c == '\r' || c == '\n'; }

// A system message in one line: each line break inside (some messages
// hold several lines) becomes one space, and its closing period and line
// end go, so that the cause can end the layer's own line.
std::size_t one_line(const char* message, std::size_t length, char* text, std::size_t capacity)
{
    while (length > 0 && (breaks_line(message[length - 1]) || message[length - 1] == ' ')) --length;
    if (length > 0 && message[length - 1] == '.') --length;
    std::size_t written = 0;
    for (std::size_t i = 0; i < length && written < capacity; ++i) {
        if (!breaks_line(message[i]))
            text[written++] = message[i];
        else if (i > 0 && !breaks_line(message[i - 1]))
            text[written++] = ' ';
    }
    return written;
}

} // namespace

void prepare_process()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

// No signal stands for a reader that left: the write fails, and says so.
bool ignore_reader_gone_signal() { return false; }
void restore_reader_gone_signal() {}

std::ptrdiff_t read_input(unsigned char* buffer, std::size_t capacity)
{
    HANDLE handle = input_handle();
    if (missing(handle)) return -1;
    DWORD got = 0;
    if (ReadFile(handle, buffer, static_cast<DWORD>(capacity), &got, nullptr)) return static_cast<std::ptrdiff_t>(got);
    // A pipe whose writer has gone reports ERROR_BROKEN_PIPE: the end of input.
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

// The failure is the last error still: nothing has called the system
// since. (Taken before the handle is looked at again, which may set it.)
ReadResult read_input_after_failure(unsigned char*, std::size_t)
{
    const DWORD error = GetLastError();
    return {0, missing(input_handle()) ? static_cast<ErrorCode>(ERROR_INVALID_HANDLE) : error};
}

void write_output(const char* bytes, std::size_t count, WriteResult& result) noexcept
{
    result = write_all(output_handle(), bytes, count);
}

bool input_is_terminal()
{
    DWORD mode = 0;
    HANDLE handle = input_handle();
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

InputStart input_start()
{
    using Kind = InputStart::Kind;
    HANDLE handle = input_handle();
    if (GetFileType(handle) != FILE_TYPE_DISK) return {};
    LARGE_INTEGER position{};
    if (!SetFilePointerEx(handle, {}, &position, FILE_CURRENT)) return {Kind::position_unknown, 0, GetLastError()};
    return {Kind::regular_file, position.QuadPart, 0};
}

ErrorCode set_input_file_position(std::int64_t position)
{
    LARGE_INTEGER target{};
    target.QuadPart = position;
    return SetFilePointerEx(input_handle(), target, nullptr, FILE_BEGIN) ? 0 : GetLastError();
}

// Only the POSIX side closes standard output at the end; here the handle
// stays open until the process ends.
WriteResult close_output() { return {}; }

// The system's message in the language it picks for the process, or the
// code when it has none.
std::size_t describe_error(ErrorCode error, char* text, std::size_t capacity)
{
    char message[512];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr,
                                  error,
                                  0,
                                  message,
                                  sizeof message,
                                  nullptr);
    if (length > 0) return one_line(message, std::min<std::size_t>(length, sizeof message), text, capacity);
    char code[32] = "error ";
    char* end = std::to_chars(code + 6, code + sizeof code, error).ptr;
    auto count = std::min(static_cast<std::size_t>(end - code), capacity);
    std::memcpy(text, code, count);
    return count;
}

// Nothing translates standard error either, so its line end becomes CR LF
// here, as every line end the layer writes; a line leaves in one write.
void write_error_line(const char* text)
{
    char line[2 * error_line_capacity];
    std::size_t count = std::min(std::strlen(text), error_line_capacity);
    write_all(GetStdHandle(STD_ERROR_HANDLE), line, expand_line_ends(text, count, line));
}

} // namespace console::platform
