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
set(console_pages corvel.1 braxen.1 mulvar.1)
if(WIN32)
  list(TRANSFORM console_pages PREPEND ${PROJECT_SOURCE_DIR}/man/ OUTPUT_VARIABLE console_installed_pages)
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
    console_compress(${PROJECT_SOURCE_DIR}/man/${page} ${PROJECT_BINARY_DIR}/man/${page}.gz)
    list(APPEND console_installed_pages ${PROJECT_BINARY_DIR}/man/${page}.gz)
  endforeach()
  console_compress(${PROJECT_BINARY_DIR}/debian/changelog ${PROJECT_BINARY_DIR}/debian/changelog.gz)
  add_custom_target(compressed_documents ALL DEPENDS ${console_compressed})
endif()
install(FILES ${console_installed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)

# Each package's copyright file is the licence, and its changelog the
# project's, compressed.
if(NOT WIN32)
  foreach(package_component console-programs:programs libconsole-dev:development)
    string(REPLACE ":" ";" package_component ${package_component})
    list(GET package_component 0 package)
    list(GET package_component 1 component)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE RENAME copyright
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
    install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/console-programs.lintian-overrides RENAME console-programs
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT programs)
endif()

set(CPACK_PACKAGE_NAME "console-programs")
set(CPACK_PACKAGE_VENDOR "The corvel, braxen and mulvar authors")
set(CPACK_PACKAGE_CONTACT "${CONSOLE_DEB_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING IGNORE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME "console-programs")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION "console tools that read and write numbers: corvel, braxen, mulvar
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
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION "console number reading and writing library (static, C and C++)
The console layer of corvel, braxen and mulvar: six operations that read
whole and real numbers from standard input and write text, whole and real
numbers to standard output, in one fixed syntax with CR LF line ends.
.
This package holds the static library, its C++ and C headers, a CMake
package (find_package(console)) and a pkg-config file.")

if(CONSOLE_INSTALL)
  set(CPACK_COMPONENTS_ALL programs development)
else()
  set(CPACK_COMPONENTS_ALL programs)
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
