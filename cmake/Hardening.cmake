# SPDX-License-Identifier: MIT
# The hardening Debian gives its packages, for native builds: position-
# independent executables, the stack protector, fortify and full RELRO.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong)
# Fortify needs the optimiser; without it glibc only warns. A level the
# builder's flags or the compiler already choose is kept.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -O2 -dM -E -x c++ /dev/null
  OUTPUT_VARIABLE console_predefined ERROR_QUIET)
set(console_flags ${console_predefined})
foreach(language C CXX)
  foreach(config "" _RELEASE _RELWITHDEBINFO _MINSIZEREL)
    string(APPEND console_flags " ${CMAKE_${language}_FLAGS${config}}")
  endforeach()
endforeach()
if(NOT console_flags MATCHES "_FORTIFY_SOURCE")
  add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
