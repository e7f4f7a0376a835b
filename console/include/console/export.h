// SPDX-License-Identifier: MIT
// CONSOLE_API marks the public operations of console/console.h and
// console/console_c.h: the only names a shared libconsole exports, the
// library being compiled with every other name hidden. A Windows DLL exports
// them where CONSOLE_BUILDING_DLL is defined, while the library is built,
// and its users import them where CONSOLE_DLL is, which the CMake package
// defines for a DLL.
#ifndef CONSOLE_EXPORT_H
#define CONSOLE_EXPORT_H

#if defined(_WIN32) || defined(__CYGWIN__)
#if defined(CONSOLE_BUILDING_DLL)
#define CONSOLE_API __declspec(dllexport)
#elif defined(CONSOLE_DLL)
#define CONSOLE_API __declspec(dllimport)
#else
#define CONSOLE_API
#endif
#elif defined(__GNUC__)
#define CONSOLE_API __attribute__((visibility("default")))
#else
#define CONSOLE_API
#endif

#endif
