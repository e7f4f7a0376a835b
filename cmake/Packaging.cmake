# SPDX-License-Identifier: MIT
# The programs' install rules and the Debian packages: console-programs (the
# programs, their manual pages) and libconsole-dev (the library for building).
install(TARGETS corvel braxen mulvar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)

# Who answers for the packages. Whoever builds them for others sets it.
set(CONSOLE_DEB_MAINTAINER "Unset Maintainer <maintainer-unset@example.invalid>" CACHE STRING
    "Maintainer of the Debian packages, as \"Name <address>\"; the default is a placeholder")

# Manual pages and the changelog compressed, as Debian installs them; gzip -n
# keeps no time stamp, so the same text gives the same bytes.
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
# The pages carry the project's version on their title lines.
set(console_pages corvel.1 braxen.1 mulvar.1)
foreach(page ${console_pages})
  configure_file(${PROJECT_SOURCE_DIR}/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
endforeach()
if(WIN32)
  list(TRANSFORM console_pages PREPEND ${PROJECT_BINARY_DIR}/man/ OUTPUT_VARIABLE console_installed_pages)
else()
  find_program(GZIP gzip REQUIRED)
  set(console_compressed)
  function(console_compress source compressed)
    get_filename_component(folder ${compressed} DIRECTORY)
    add_custom_command(OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${GZIP} -9 -n -c ${source} > ${compressed}
      DEPENDS ${source} VERBATIM)
    set(console_compressed ${console_compressed} ${compressed} PARENT_SCOPE)
  endfunction()
  set(console_installed_pages)
  foreach(page ${console_pages})
    console_compress(${PROJECT_BINARY_DIR}/man/${page} ${PROJECT_BINARY_DIR}/man/${page}.gz)
    list(APPEND console_installed_pages ${PROJECT_BINARY_DIR}/man/${page}.gz)
  endforeach()
  console_compress(${PROJECT_BINARY_DIR}/debian/changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz)
  add_custom_target(compressed_documents ALL DEPENDS ${console_compressed})
endif()
install(FILES ${console_installed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)

# What Debian asks of a package alone: its copyright file (the licence),
# its changelog, compressed, and lintian's overrides. These are components of
# their own, left out of a plain install and put into the packages.
if(NOT WIN32)
  foreach(package_component console-programs:programs libconsole-dev:development)
    string(REPLACE ":" ";" package_component ${package_component})
    list(GET package_component 0 package)
    list(GET package_component 1 component)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE RENAME copyright
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component}_debian EXCLUDE_FROM_ALL)
    install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component}_debian EXCLUDE_FROM_ALL)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/console-programs.lintian-overrides RENAME console-programs
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT programs_debian EXCLUDE_FROM_ALL)
else()
  # The licence goes with the programs wherever they are copied.
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT programs)
endif()

set(CPACK_PACKAGE_NAME "console-programs")
set(CPACK_PACKAGE_VENDOR "The corvel, braxen and mulvar authors")
set(CPACK_PACKAGE_CONTACT "${CONSOLE_DEB_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Read by cpack before each package: the time its files carry, and the
# tools the Debian packages need.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/PackageTime.cmake)
set(CPACK_CONSOLE_SOURCE_DIR ${PROJECT_SOURCE_DIR})

# The source package: the tree as git holds it, without what .gitignore
# leaves out (build folders, fuzzers' findings) and without git's own files.
set(CPACK_VERBATIM_VARIABLES ON) # values written as they are, regular expressions too
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}")
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" console_source_pattern "${PROJECT_SOURCE_DIR}")
string(REGEX REPLACE "([][+.*()^$?|\\])" "\\\\\\1" console_binary_pattern "${PROJECT_BINARY_DIR}")
set(CPACK_SOURCE_IGNORE_FILES "^${console_source_pattern}/\\.git(/|$)" "^${console_binary_pattern}/")
file(STRINGS ${PROJECT_SOURCE_DIR}/.gitignore console_ignored REGEX "^[^#]")
foreach(glob ${console_ignored})
  string(REGEX REPLACE "([][+.()^$|\\])" "\\\\\\1" pattern "${glob}")
  string(REPLACE "*" "[^/]*" pattern "${pattern}")
  string(REPLACE "?" "[^/]" pattern "${pattern}")
  if(pattern MATCHES "/$") # a folder, at any depth
    list(APPEND CPACK_SOURCE_IGNORE_FILES "^${console_source_pattern}/(.*/)?${pattern}")
  else()
    list(APPEND CPACK_SOURCE_IGNORE_FILES "^${console_source_pattern}/(.*/)?${pattern}$")
  endif()
endforeach()

if(WIN32)
  # The Windows programs, their pages, the library and the licence in one
  # .zip archive.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_COMPONENTS_ALL programs development)
  if(BUILD_SHARED_LIBS)
    list(APPEND CPACK_COMPONENTS_ALL library)
  endif()
  include(CPack)
  return()
elseif(BUILD_SHARED_LIBS)
  # The Debian packages hold the static library; a shared build is
  # installed with cmake --install, or packed as a plain archive.
  set(CPACK_GENERATOR TGZ)
  include(CPack)
  return()
endif()

# Two Debian packages, each one group of two components: the files of a
# plain install and the ones Debian asks for (copyright, changelog, lintian
# overrides).
set(CPACK_GENERATOR DEB)
# CPack's Debian generator finds the programs' dependencies with
# dpkg-shlibdeps, for the files that `file` calls programs; without them it
# fails only at the very end, after a whole build. The deb preset asks for
# them here; any other build only says what cpack will lack.
option(CONSOLE_REQUIRE_DEB_TOOLS "Stop at configure when a tool the Debian packages need is missing (the deb preset)" OFF)
set(console_deb_missing)
set(console_deb_packages)
foreach(tool_package file:file dpkg-shlibdeps:dpkg-dev)
  string(REPLACE ":" ";" tool_package ${tool_package})
  list(GET tool_package 0 tool)
  list(GET tool_package 1 package)
  find_program(CONSOLE_${tool}_COMMAND ${tool})
  if(NOT CONSOLE_${tool}_COMMAND)
    list(APPEND console_deb_missing "${tool} (Debian package ${package})")
    list(APPEND console_deb_packages ${package})
  endif()
endforeach()
if(console_deb_missing)
  list(JOIN console_deb_missing " and " console_deb_missing)
  list(JOIN console_deb_packages " " console_deb_packages)
  set(console_deb_message "the Debian packages need ${console_deb_missing}: apt install ${console_deb_packages}")
  if(CONSOLE_REQUIRE_DEB_TOOLS)
    message(FATAL_ERROR "${console_deb_message}")
  endif()
  message(STATUS "${console_deb_message}; cpack makes them once they are there")
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_COMPONENTS_ALL programs programs_debian)
set(CPACK_COMPONENT_PROGRAMS_GROUP programs)
set(CPACK_COMPONENT_PROGRAMS_DEBIAN_GROUP programs)
if(CONSOLE_INSTALL)
  list(APPEND CPACK_COMPONENTS_ALL development development_debian)
  set(CPACK_COMPONENT_DEVELOPMENT_GROUP development)
  set(CPACK_COMPONENT_DEVELOPMENT_DEBIAN_GROUP development)
endif()

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME "console-programs")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "console tools that read and write numbers: corvel, braxen, mulvar
corvel writes one entry of a table of the primes 2q+1 whose q is prime
too, braxen writes negated percentages of values, and mulvar echoes two
whole numbers in decimal.
.
All three read numbers from standard input in one fixed syntax (octal and
hexadecimal whole numbers, limited lengths, Ctrl-Z as the end of input),
write real numbers with six significant digits, and end every line with
CR LF, so their output is the same bytes on every platform.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME "libconsole-dev")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION "libdevel")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "console number reading and writing library (static, C and C++)
The console layer of corvel, braxen and mulvar: six operations that read
whole and real numbers from standard input and write text, whole and real
numbers to standard output, in one fixed syntax with CR LF line ends.
.
This package holds the static library, its C++ and C headers, a CMake
package (find_package(console)) and a pkg-config file.")
# Its users link the C++ runtime too: the package that holds the library
# the compiler links (the development package, not the run-time one its
# link points to).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so
  OUTPUT_VARIABLE console_cxx_runtime OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
find_program(DPKG_QUERY dpkg-query)
if(DPKG_QUERY AND IS_ABSOLUTE "${console_cxx_runtime}")
  cmake_path(NORMAL_PATH console_cxx_runtime)
  execute_process(COMMAND ${DPKG_QUERY} --search ${console_cxx_runtime}
    OUTPUT_VARIABLE console_cxx_package OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REGEX REPLACE ":.*" "" console_cxx_package "${console_cxx_package}")
endif()
if(console_cxx_package)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${console_cxx_package}")
else()
  message(WARNING "no Debian package holds ${console_cxx_runtime}: libconsole-dev will not depend on the C++ runtime's")
endif()
# Every file is the same on every architecture or lies under
# lib/<multiarch triple>, so the package of each architecture may be
# installed side by side. CPack has no variable for the field, so it is
# put on a line of its own after the section's.
string(APPEND CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION "\nMulti-Arch: same")

include(CPack)
