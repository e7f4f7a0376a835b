# SPDX-License-Identifier: MIT
# The console library's install rules, the `development` component: the
# library, its headers, a CMake package (find_package(console), then
# console::console) and a pkg-config file. A shared library's run-time part
# (libconsole.so.1, or the DLL) is the `library` component.
include(CMakePackageConfigHelpers)
set(console_package_build ${PROJECT_BINARY_DIR}/package)
set(console_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/console)
install(TARGETS console_programs_layer EXPORT consoleTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT library
        FILE_SET HEADERS COMPONENT development)
get_target_property(console_library_type console_programs_layer TYPE)
set(console_static OFF)
if(console_library_type STREQUAL STATIC_LIBRARY)
  set(console_static ON)
endif()
# A stripped install (cpack, cmake --install --strip) drops the static
# library's debugging information too; its symbols stay, for linking.
if(CMAKE_STRIP AND console_static)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:console_programs_layer>\" COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT development)
endif()

install(EXPORT consoleTargets NAMESPACE console:: DESTINATION ${console_package_dir} COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/consoleConfig.cmake.in
  ${console_package_build}/consoleConfig.cmake INSTALL_DESTINATION ${console_package_dir})
write_basic_package_version_file(${console_package_build}/consoleConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${console_package_build}/consoleConfig.cmake ${console_package_build}/consoleConfigVersion.cmake
        DESTINATION ${console_package_dir} COMPONENT development)

# The pkg-config file names the install prefix itself under /usr and
# /usr/local, so pkg-config sees its standard directories and leaves them
# out; under any other prefix it finds the prefix from where it lies, so
# the installed tree may move. The prefix is known only when installing.
set(console_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH console_pc_way_up /prefix/${console_pc_dir} /prefix)
string(REGEX REPLACE "/$" "" console_pc_way_up "${console_pc_way_up}")
list(TRANSFORM console_cxx_runtime PREPEND -l OUTPUT_VARIABLE console_pc_libs_private)
list(JOIN console_pc_libs_private " " console_pc_libs_private)
set(console_pc_prefix "@console_pc_prefix@") # filled in when installing
configure_file(${PROJECT_SOURCE_DIR}/cmake/console.pc.in ${console_package_build}/console.pc.in @ONLY)
install(CODE "
  if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr(/local)?/*$\")
    string(REGEX REPLACE \"/+$\" \"\" console_pc_prefix \"\${CMAKE_INSTALL_PREFIX}\")
  else()
    set(console_pc_prefix \"\\\${pcfiledir}/${console_pc_way_up}\")
  endif()
  # One file per destination, as installs may run side by side.
  string(MD5 destination \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  configure_file(\"${console_package_build}/console.pc.in\" \"${console_package_build}/pkgconfig/\${destination}/console.pc\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${console_pc_dir}\" TYPE FILE
       FILES \"${console_package_build}/pkgconfig/\${destination}/console.pc\")
" COMPONENT development)
