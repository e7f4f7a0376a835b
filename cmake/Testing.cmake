# SPDX-License-Identifier: MIT
# GoogleTest, and console_test_runner() for each test program built on it.

# Builds for other processors compile GoogleTest from source with their own
# compiler; native builds use the installed one.
if(CONSOLE_GTEST_SOURCE_DIR)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${CONSOLE_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  foreach(library gtest gtest_main)
    if(NOT TARGET GTest::${library})
      add_library(GTest::${library} ALIAS ${library})
    endif()
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# A GoogleTest program and its tests, under a label, their names after PREFIX
# where one is given (a second build of the same tests); further arguments
# are properties of each test. qemu-i386 hangs in the child of a fork of a
# dynamically linked program, so where the toolchain says so the test
# programs (which fork for death tests and to start the programs) are linked
# statically; the programs themselves are built as users get them.
#
# The build lists each program's tests by running it; under an emulator on
# a busy machine that can take far longer than the 5 s CMake allows, so the
# limit is only a guard against a program that never answers.
function(console_test_runner target label)
  cmake_parse_arguments(PARSE_ARGV 2 runner "" PREFIX "")
  target_link_libraries(${target} PRIVATE GTest::gtest_main)
  if(CONSOLE_STATIC_TEST_RUNNERS)
    target_link_options(${target} PRIVATE -static)
  endif()
  gtest_discover_tests(${target} TEST_PREFIX "${runner_PREFIX}" DISCOVERY_TIMEOUT 600
    PROPERTIES LABELS ${label} ${runner_UNPARSED_ARGUMENTS})
endfunction()
