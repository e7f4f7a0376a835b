# SPDX-License-Identifier: MIT
# 32-bit x86 with x87 arithmetic, as Debian's i386 port builds.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(cross_triple i686-linux-gnu)
set(cross_qemu qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
# qemu-i386 hangs in the child of a fork of a dynamically linked program:
# the test programs are linked statically here.
set(CONSOLE_STATIC_TEST_RUNNERS ON)
