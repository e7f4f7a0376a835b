# SPDX-License-Identifier: MIT
# The programs use the C++ runtime only for number conversions, yet loading
# it as a shared library takes most of a tiny run's start and a third of its
# memory. Off by default: a distribution's package links the shared runtime,
# so that a fix to it reaches every program without a rebuild.
option(CONSOLE_STATIC_CXX_RUNTIME "Link the C++ runtime into the programs" OFF)
# With the runtime linked in, the C library can come along too: no dynamic
# loading at all, so a tiny run starts as fast as an empty C program and in
# less memory. Still position-independent where the build is (hardened), so
# its addresses are still randomised, and with its relocations read-only.
include(CMakeDependentOption)
cmake_dependent_option(CONSOLE_STATIC_PROGRAMS "Link the programs wholly statically (static-pie where the build is PIE)"
  OFF "CONSOLE_STATIC_CXX_RUNTIME;NOT WIN32" OFF)

# Links an executable over the console layer as the programs are linked.
function(console_program_linking target)
  if(CONSOLE_STATIC_PROGRAMS AND CMAKE_POSITION_INDEPENDENT_CODE)
    # Among the libraries, so that it comes after the -pie that CMake puts
    # behind the link options, which would make the program dynamic again.
    target_link_libraries(${target} PRIVATE -static-pie)
  elseif(CONSOLE_STATIC_PROGRAMS)
    target_link_options(${target} PRIVATE -static)
  elseif(CONSOLE_STATIC_CXX_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# One program over the console layer: its entry function as a library
# NAME_lib (NAME.cpp and the SOURCES given), the executable NAME (main.cpp),
# and its unit tests NAME_tests (NAME_test.cpp) where there are any. A
# program includes its own headers as "NAME/NAME.h" (the project root, a
# path users of the layer never get) and the layer as <console/console.h>.
function(console_program name)
  cmake_parse_arguments(PARSE_ARGV 1 program "" "" SOURCES)
  add_library(${name}_lib STATIC ${name}.cpp ${program_SOURCES})
  target_include_directories(${name}_lib PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_lib PUBLIC console::console)
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_lib)
  console_program_linking(${name})
  if(CONSOLE_BUILD_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}_test.cpp)
    add_executable(${name}_tests ${name}_test.cpp)
    target_link_libraries(${name}_tests PRIVATE ${name}_lib)
    console_test_runner(${name}_tests unit)
  endif()
endfunction()
