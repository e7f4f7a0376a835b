// SPDX-License-Identifier: MIT
// Standard input and output on Windows, through the console and file
// handles; both descriptors in binary mode, so that the layer alone
// translates line ends.
#include "platform.h"

#include <algorithm>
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
WriteOutcome write_all(HANDLE handle, const char* bytes, std::size_t count)
{
    if (missing(handle)) return WriteOutcome::failed;
    while (count > 0) {
        DWORD put = 0;
        if (!WriteFile(handle, bytes, static_cast<DWORD>(count), &put, nullptr)) {
            DWORD error = GetLastError();
            return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ? WriteOutcome::reader_gone
                                                                        : WriteOutcome::failed;
        }
        if (put == 0) return WriteOutcome::failed;
        bytes += put;
        count -= put;
    }
    return WriteOutcome::written;
}

} // namespace

void prepare_process()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

long read_input(unsigned char* buffer, std::size_t capacity)
{
    HANDLE handle = input_handle();
    if (missing(handle)) return -1;
    DWORD got = 0;
    // A pipe whose writer has gone reports ERROR_BROKEN_PIPE: the end of input.
    if (!ReadFile(handle, buffer, static_cast<DWORD>(capacity), &got, nullptr)) return -1;
    return static_cast<long>(got);
}

WriteOutcome write_output(const char* bytes, std::size_t count) { return write_all(output_handle(), bytes, count); }

bool input_is_terminal()
{
    DWORD mode = 0;
    HANDLE handle = input_handle();
    return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

std::int64_t input_file_position()
{
    HANDLE handle = input_handle();
    LARGE_INTEGER position{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !SetFilePointerEx(handle, {}, &position, FILE_CURRENT)) return -1;
    return position.QuadPart;
}

bool set_input_file_position(std::int64_t position)
{
    LARGE_INTEGER target{};
    target.QuadPart = position;
    return SetFilePointerEx(input_handle(), target, nullptr, FILE_BEGIN);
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
