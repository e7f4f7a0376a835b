#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds a C++ and a C program over the console layer by one of the ways a
# project takes it in, runs both and compares their exact output bytes, and
# checks that the layer's internal headers stay out of reach.
#   find_package      against an installed tree, with CMake
#   pkg_config        against an installed tree moved elsewhere, with the
#                     compilers and pkg-config alone
#   add_subdirectory  with the source as part of the consumer's tree
#   fetch_content     with FetchContent from a source archive
# For the last two it also checks that nothing else of ours comes along:
# no tests, no programs, no install rules, no package settings.
# Usage: check_route.sh ROUTE BUILD_DIR SOURCE_DIR CXX CC FLAGS
set -euo pipefail
route=$1 build=$2 source=$3 cxx=$4 cc=$5 flags=$6
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

configure() {
  cmake -S "$here/$1" -B "$work/consumer" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" "${@:2}" >"$work/configure.log" \
    || { cat "$work/configure.log"; exit 1; }
  cmake --build "$work/consumer" >"$work/build.log" || { cat "$work/build.log"; exit 1; }
  ! cmake --build "$work/consumer" --target internals_probe >/dev/null 2>&1 \
    || { echo "$route: the layer's internal headers reach its users"; exit 1; }
  cxx_program=$work/consumer/consumer c_program=$work/consumer/c_consumer
}

only_the_library_came_along() {
  local tests installed
  tests=$(cd "$work/consumer" && ctest -N | awk '/^Total Tests:/ {print $3}')
  [ "${tests:-0}" = 0 ] || { echo "$route: the consumer got $tests of our tests"; exit 1; }
  ! grep -q '^GTest_DIR' "$work/consumer/CMakeCache.txt" || { echo "$route: the consumer was made to look for GoogleTest"; exit 1; }
  [ ! -e "$work/consumer/CPackConfig.cmake" ] || { echo "$route: the consumer got our package settings"; exit 1; }
  ! cmake --build "$work/consumer" --target corvel >/dev/null 2>&1 || { echo "$route: the consumer got our programs"; exit 1; }
  cmake --install "$work/consumer" --prefix "$work/installed" >/dev/null
  installed=$(cd "$work/installed" && find . -type f | sort | tr '\n' ' ')
  [ "$installed" = "./bin/c_consumer ./bin/consumer " ] || { echo "$route: the consumer's install holds $installed"; exit 1; }
}

case $route in
find_package)
  cmake --install "$build" --prefix "$work/prefix" --component development >/dev/null
  configure find_package -DCMAKE_PREFIX_PATH="$work/prefix"
  ;;
pkg_config)
  cmake --install "$build" --prefix "$work/first" --component development >/dev/null
  mv "$work/first" "$work/moved" # the .pc file finds its prefix wherever it lies
  pc_dir=$(dirname "$(find "$work/moved" -name console.pc)")
  export PKG_CONFIG_PATH=$pc_dir
  # shellcheck disable=SC2046,SC2086 # word splitting wanted
  "$cxx" $flags -o "$work/consumer" "$here/main.cpp" $(pkg-config --cflags --libs console)
  # A C link of the sanitized library also needs the sanitizers' C++ part.
  sanitizer_runtime=()
  [[ $flags == *-fsanitize* && $cc == *clang* ]] && sanitizer_runtime=(-fsanitize-link-c++-runtime)
  # shellcheck disable=SC2046,SC2086
  "$cc" $flags "${sanitizer_runtime[@]}" -o "$work/c_consumer" "$here/main.c" $(pkg-config --cflags --libs --static console)
  # shellcheck disable=SC2046
  ! "$cxx" -std=c++20 -fsyntax-only "$here/internals_probe.cpp" $(pkg-config --cflags console) 2>/dev/null \
    || { echo "$route: the layer's internal headers reach its users"; exit 1; }
  cxx_program=$work/consumer c_program=$work/c_consumer
  ;;
add_subdirectory)
  configure add_subdirectory -DCONSOLE_SOURCE_DIR="$source"
  only_the_library_came_along
  ;;
fetch_content)
  tar -C "$source" --exclude=./build --exclude=./.git -czf "$work/console.tar.gz" .
  configure fetch_content -DCONSOLE_ARCHIVE="$work/console.tar.gz"
  only_the_library_came_along
  ;;
*)
  echo "unknown route $route"; exit 1
  ;;
esac

# Octal and hexadecimal in, CR LF out; a real number with its three-digit
# exponent; no line end left pending.
cmp <(printf '012 0x10' | "$cxx_program") <(printf '26\r\n') || { echo "$route: the C++ program's output differs"; exit 1; }
cmp <(printf '0x10 1e-5' | "$c_program") <(printf '16 1e-005\r\n') || { echo "$route: the C program's output differs"; exit 1; }
echo "$route: a C++ and a C program build and run"
