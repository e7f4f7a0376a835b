# SPDX-License-Identifier: MIT
# Fails unless every target the layer's tree adds to the consumer, in the
# directory `source` and all below it, carries the project's name.
function(check_layer_targets source)
  set(directories ${source})
  while(directories)
    list(POP_FRONT directories directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      if(NOT target MATCHES "^console_programs_")
        message(FATAL_ERROR "the layer adds a target named ${target}")
      endif()
    endforeach()
    get_property(below DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${below})
  endwhile()
endfunction()
