# One program over the console layer: its entry function as a library
# NAME_lib (NAME.cpp), the executable NAME (main.cpp), and its unit tests
# NAME_tests (NAME_test.cpp) where there are any.
function(console_program name)
  add_library(${name}_lib STATIC ${name}.cpp)
  target_link_libraries(${name}_lib PUBLIC console)
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_lib)
  if(CONSOLE_BUILD_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name}_test.cpp)
    add_executable(${name}_tests ${name}_test.cpp)
    target_link_libraries(${name}_tests PRIVATE ${name}_lib)
    console_test_runner(${name}_tests)
  endif()
endfunction()
