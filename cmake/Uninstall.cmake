# SPDX-License-Identifier: MIT
# The uninstall target: removes every file that the last install from this
# build folder put in place, as its manifests list them (install_manifest.txt
# for a whole install, install_manifest_<component>.txt for one component;
# DESTDIR included), then the folders of the project's own (include/console,
# lib/.../cmake/console) that are left empty. Other folders stay, empty or
# not: they may be anyone's.
# Usage: cmake -D BUILD_DIR=... -P Uninstall.cmake
file(GLOB manifests ${BUILD_DIR}/install_manifest.txt ${BUILD_DIR}/install_manifest_*.txt)
if(NOT manifests)
  message(FATAL_ERROR "nothing to uninstall: ${BUILD_DIR} holds no install_manifest.txt (cmake --install writes it)")
endif()
set(folders)
foreach(manifest ${manifests})
  file(STRINGS ${manifest} files)
  foreach(installed ${files})
    if(EXISTS ${installed} OR IS_SYMLINK ${installed})
      message(STATUS "Removing: ${installed}")
      file(REMOVE ${installed})
    endif()
    get_filename_component(folder ${installed} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder ${folders})
  get_filename_component(name ${folder} NAME)
  if(name STREQUAL "console" AND IS_DIRECTORY ${folder})
    file(GLOB left ${folder}/*)
    if(NOT left)
      file(REMOVE_RECURSE ${folder}) # empty, as just seen
    endif()
  endif()
endforeach()
