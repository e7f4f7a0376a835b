# SPDX-License-Identifier: MIT
# Read by cpack before it makes each package (CPACK_PROJECT_CONFIG_FILE).

# One commit gives the same package bytes, whoever builds it and whenever:
# every file in it carries the time of the last commit, unless the builder
# chose one (SOURCE_DATE_EPOCH). Outside a git checkout of this tree (a
# source package) the time is that of the top-level CMakeLists.txt, which
# the archive keeps.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(console_time)
  find_program(CONSOLE_GIT git)
  if(CONSOLE_GIT)
    execute_process(COMMAND ${CONSOLE_GIT} -C ${CPACK_CONSOLE_SOURCE_DIR} rev-parse --show-toplevel
      OUTPUT_VARIABLE console_top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(console_top AND console_top STREQUAL CPACK_CONSOLE_SOURCE_DIR)
      execute_process(COMMAND ${CONSOLE_GIT} -C ${CPACK_CONSOLE_SOURCE_DIR} log -1 --format=%ct
        OUTPUT_VARIABLE console_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(NOT console_time MATCHES "^[0-9]+$")
    file(TIMESTAMP ${CPACK_CONSOLE_SOURCE_DIR}/CMakeLists.txt console_time "%s" UTC)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${console_time})
endif()

# The tools CPack's Debian generator calls, checked before it starts, for a
# build that was configured without them.
if(CPACK_GENERATOR STREQUAL "DEB")
  cmake_policy(PUSH)
  cmake_policy(SET CMP0109 NEW) # a tool is a file that may be run
  foreach(tool_package file:file dpkg-shlibdeps:dpkg-dev)
    string(REPLACE ":" ";" tool_package ${tool_package})
    list(GET tool_package 0 tool)
    list(GET tool_package 1 package)
    find_program(console_tool_${tool} ${tool})
    if(NOT console_tool_${tool})
      message(FATAL_ERROR "the Debian packages need ${tool} (Debian package ${package}): apt install ${package}")
    endif()
  endforeach()
  cmake_policy(POP)
endif()
