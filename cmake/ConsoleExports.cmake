# SPDX-License-Identifier: MIT
# A shared libconsole exports the operations of its public headers and
# nothing else, so its internals can change without breaking a user. The
# names are the compiled ones: the C names, and the C++ names as the Itanium
# ABI spells them (g++ and clang++, on Linux and with mingw-w64 alike).
# A new public operation is added here, and to the shared route's check.
set(console_public_symbols
  console_read_integer console_read_real
  console_write_text console_write_integer console_write_real console_end_line
  console_output_open console_run console_report_error
  _ZN7console12read_integerERi         # console::read_integer(std::int32_t&)
  _ZN7console9read_realERd             # console::read_real(double&)
  _ZN7console10write_textEPKc          # console::write_text(const char*)
  _ZN7console13write_integerEi         # console::write_integer(std::int32_t)
  _ZN7console10write_realEd            # console::write_real(double)
  _ZN7console8end_lineEv               # console::end_line()
  _ZN7console11output_openEv           # console::output_open()
  _ZN7console3runEPKcPFivE             # console::run(const char*, int (*)())
  _ZN7console12report_errorEPKc        # console::report_error(const char*)
)

get_target_property(console_library_type console TYPE)
if(console_library_type STREQUAL SHARED_LIBRARY)
  if(WIN32)
    # A module-definition file names the DLL's exports.
    list(JOIN console_public_symbols "\n  " exports)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/console.def "EXPORTS\n  ${exports}\n")
    target_sources(console PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/console.def)
  else()
    # A version script: the public names under one version, all else local.
    list(JOIN console_public_symbols ";\n    " exports)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/console.map "CONSOLE_${PROJECT_VERSION_MAJOR} {\n  global:\n    ${exports};\n  local: *;\n};\n")
    target_link_options(console PRIVATE LINKER:--version-script=${CMAKE_CURRENT_BINARY_DIR}/console.map)
    set_property(TARGET console APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/console.map)
  endif()
endif()
