# SPDX-License-Identifier: MIT
# A shared libconsole exports the operations its public headers mark with
# CONSOLE_API (console/export.h) and nothing else, so its internals can
# change without breaking a user: the library is compiled with every other
# name hidden.
get_target_property(console_library_type console_programs_layer TYPE)
if(console_library_type STREQUAL SHARED_LIBRARY)
  if(WIN32)
    # The DLL exports what is marked; its users import it.
    target_compile_definitions(console_programs_layer_objects PRIVATE CONSOLE_BUILDING_DLL)
    target_compile_definitions(console_programs_layer INTERFACE CONSOLE_DLL)
  else()
    # The marked names under the one version their users were linked
    # against. The C++ runtime's headers give the templates the library
    # uses default visibility of their own: the script keeps them inside,
    # by the two name patterns of the public operations.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/console.map
      "CONSOLE_${PROJECT_VERSION_MAJOR} {\n  global:\n    console_*;\n    extern \"C++\" { console::*; };\n  local: *;\n};\n")
    target_link_options(console_programs_layer PRIVATE LINKER:--version-script=${CMAKE_CURRENT_BINARY_DIR}/console.map)
    set_property(TARGET console_programs_layer APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/console.map)
  endif()
endif()
