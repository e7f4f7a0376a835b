// SPDX-License-Identifier: MIT
// A stand-in for the few Windows calls and types the Windows platform file
// uses, so that file compiles and runs on Linux in a unit test. Each call
// behaves as its documentation describes, over a scripted fake (fake.h);
// nothing here reaches a real device.
#pragma once

#include <cstdarg>
#include <cstdint>

using BOOL = int;
using DWORD = std::uint32_t; // 32 bits on every Windows target
using LONGLONG = std::int64_t;
using HANDLE = void*;

#define TRUE 1
#define FALSE 0

// Only the member the platform file uses.
struct LARGE_INTEGER {
    LONGLONG QuadPart;
};

// Never used: every call here is synchronous.
struct OVERLAPPED;

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

#define STD_INPUT_HANDLE (static_cast<DWORD>(-10))
#define STD_OUTPUT_HANDLE (static_cast<DWORD>(-11))
#define STD_ERROR_HANDLE (static_cast<DWORD>(-12))

#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000

#define ERROR_INVALID_FUNCTION 1
#define ERROR_ACCESS_DENIED 5
#define ERROR_INVALID_HANDLE 6
#define ERROR_INVALID_PARAMETER 87
#define ERROR_BROKEN_PIPE 109
#define ERROR_DISK_FULL 112
#define ERROR_INSUFFICIENT_BUFFER 122
#define ERROR_NEGATIVE_SEEK 131
#define ERROR_NO_DATA 232
#define ERROR_MR_MID_NOT_FOUND 317

// The handle the process has for a standard stream; INVALID_HANDLE_VALUE
// when the call fails, null when the process has no such handle.
HANDLE GetStdHandle(DWORD which);

// FILE_TYPE_DISK, FILE_TYPE_CHAR (a console, the null device, a serial
// port), FILE_TYPE_PIPE, or FILE_TYPE_UNKNOWN with the last error set.
DWORD GetFileType(HANDLE file);

// Succeeds only for a console handle.
BOOL GetConsoleMode(HANDLE console, DWORD* mode);

// Sets *read to 0 first. A disk file at its end succeeds with 0 bytes; a
// pipe whose writer closed fails with ERROR_BROKEN_PIPE; a console delivers
// at most one typed line per call.
BOOL ReadFile(HANDLE file, void* buffer, DWORD to_read, DWORD* read, OVERLAPPED* overlapped);

// Sets *written to 0 first. May hand over fewer bytes than asked. Writing to
// a pipe whose reader closed fails with ERROR_NO_DATA.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD to_write, DWORD* written, OVERLAPPED* overlapped);

// Moves the position of a disk file; new_position may be null. Fails on a
// device that cannot seek and for a position before the start.
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* new_position, DWORD method);

DWORD GetLastError();

// Only the system's messages, with inserts left as they are: the message
// for `message_id`, ending in CR LF as the system's do, into `buffer` of
// `size` characters with a terminator. Returns its length without the
// terminator, or 0 with the last error set: ERROR_MR_MID_NOT_FOUND when the
// code has no message, ERROR_INSUFFICIENT_BUFFER when it does not fit,
// ERROR_INVALID_PARAMETER for any other kind of call.
DWORD FormatMessageA(DWORD flags, const void* source, DWORD message_id, DWORD language_id, char* buffer, DWORD size,
                     va_list* arguments);
