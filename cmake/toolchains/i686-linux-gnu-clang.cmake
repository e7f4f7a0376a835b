# SPDX-License-Identifier: MIT
# 32-bit x86 with x87 arithmetic built by clang, as `clang -m32` builds:
# another compiler's way of keeping doubles in 80-bit registers, over the
# same cross C and C++ libraries.
include(${CMAKE_CURRENT_LIST_DIR}/i686-linux-gnu.cmake)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${cross_triple})
set(CMAKE_CXX_COMPILER_TARGET ${cross_triple})
