# SPDX-License-Identifier: MIT
# The programs every route builds once console::console is there, for each
# language the project enables: one in C++, one in C, a shared library of
# the user's own with the layer in it, and a probe that must not build,
# since the internals stay private.
# consumer_programs lists the programs.
set(consumer_programs)
if(CXX IN_LIST CONSUMER_LANGUAGES)
  add_executable(consumer ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
  target_link_libraries(consumer PRIVATE console::console)
  list(APPEND consumer_programs consumer)
  add_executable(internals_probe EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/internals_probe.cpp)
  target_link_libraries(internals_probe PRIVATE console::console)
  set_target_properties(internals_probe PROPERTIES CXX_STANDARD 20) # what the internals need
endif()
if(C IN_LIST CONSUMER_LANGUAGES)
  add_executable(c_consumer ${CMAKE_CURRENT_LIST_DIR}/main.c)
  target_link_libraries(c_consumer PRIVATE console::console)
  list(APPEND consumer_programs c_consumer)
  add_library(consumer_library SHARED ${CMAKE_CURRENT_LIST_DIR}/library.c)
  target_link_libraries(consumer_library PRIVATE console::console)
endif()
