# SPDX-License-Identifier: MIT
# 32-bit Windows.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(cross_triple i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-cross.cmake)
