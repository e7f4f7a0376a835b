#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds a C++ and a C program over the console layer by one of the ways a
# project takes it in, runs both and compares their exact output bytes, and
# checks that the layer's internal headers stay out of reach.
#   find_package      against an installed tree, with CMake
#   pkg_config        against an installed tree moved elsewhere, with the
#                     compilers and pkg-config alone
#   add_subdirectory  with the source as part of the consumer's tree
#   exporting         the same, by a project that installs and exports a
#                     library of its own that links the layer, and a
#                     program over that install
#   fetch_content     with FetchContent from the source package
#   shared            against an installed shared build: versioned, and
#                     exporting the public operations alone
#   c_only            a project of C alone, against an installed tree
#   examples          the examples/ project, against an installed tree
# For add_subdirectory and fetch_content it also checks that nothing else of
# ours comes along (no tests, no programs, no install rules, no package
# settings) and that the consumer's cache is as it is without the layer.
# LANGUAGES, for find_package, add_subdirectory and fetch_content, are those
# the consumer's project enables: "C;CXX" (the default), "CXX" or "C", with
# the programs of those languages alone.
# Usage: check_route.sh ROUTE BUILD_DIR SOURCE_DIR CXX CC FLAGS [LANGUAGES]
set -euo pipefail
route=$1 build=$2 source=$3 cxx=$4 cc=$5 flags=$6 languages=${7:-C;CXX}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compilers=(-G Ninja --no-warn-unused-cli -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags"
  -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags")
# A program linked as C over the sanitized library also needs the
# sanitizers' C++ part, which needs the C++ runtime.
c_link_flags=$flags
[[ $flags == *-fsanitize* && $cc == *clang* ]] && c_link_flags+=" -fsanitize-link-c++-runtime -lstdc++"
run_cmake() { # LOG ARGUMENT...: fails with the log shown; a warning fails too
  cmake "${@:2}" >"$work/$1.log" 2>&1 || { cat "$work/$1.log"; exit 1; }
  ! grep -q 'CMake Warning' "$work/$1.log" || { echo "$route: CMake warns:"; cat "$work/$1.log"; exit 1; }
}

has_language() { [[ ";$languages;" == *";$1;"* ]]; }
# A project without C++ links its programs and libraries as C.
linked_as_c=()
has_language CXX || linked_as_c=(-DCMAKE_EXE_LINKER_FLAGS="$c_link_flags" -DCMAKE_SHARED_LINKER_FLAGS="$c_link_flags")

configure() { # PROJECT_DIR ARGUMENT...
  run_cmake configure -S "$1" -B "$work/consumer" "${compilers[@]}" -DCONSUMER_LANGUAGES="$languages" "${linked_as_c[@]}" "${@:2}"
  run_cmake build --build "$work/consumer"
  ! cmake --build "$work/consumer" --target internals_probe >/dev/null 2>&1 \
    || { echo "$route: the layer's internal headers reach its users"; exit 1; }
  cxx_program= c_program=
  if has_language CXX; then cxx_program=$work/consumer/consumer; fi
  if has_language C; then c_program=$work/consumer/c_consumer; fi
}

install_development() { # PREFIX
  cmake --install "$build" --prefix "$1" --component development >/dev/null
}

only_the_library_came_along() { # PROJECT_DIR
  local tests installed
  tests=$(cd "$work/consumer" && ctest -N | awk '/^Total Tests:/ {print $3}')
  [ "${tests:-0}" = 0 ] || { echo "$route: the consumer got $tests of our tests"; exit 1; }
  ! grep -q '^GTest_DIR' "$work/consumer/CMakeCache.txt" || { echo "$route: the consumer was made to look for GoogleTest"; exit 1; }
  [ ! -e "$work/consumer/CPackConfig.cmake" ] || { echo "$route: the consumer got our package settings"; exit 1; }
  ! cmake --build "$work/consumer" --target corvel >/dev/null 2>&1 || { echo "$route: the consumer got our programs"; exit 1; }
  cmake --install "$work/consumer" --prefix "$work/installed" >/dev/null
  installed=$(cd "$work/installed" && find . -type f | sort | tr '\n' ' ')
  local expected=
  if has_language C; then expected+="./bin/c_consumer "; fi
  if has_language CXX; then expected+="./bin/consumer "; fi
  [ "$installed" = "$expected" ] || { echo "$route: the consumer's install holds $installed"; exit 1; }

  # Every entry a builder sees in the consumer's cache on its own (its
  # install folders, build type, flags) keeps its value with the layer in.
  local entries='^[A-Za-z_][^:]*:(BOOL|STRING|PATH|FILEPATH)='
  run_cmake bare -S "$1" -B "$work/bare" "${compilers[@]}" -DCONSUMER_LANGUAGES="$languages" "${linked_as_c[@]}"
  local changed
  changed=$(grep -E "$entries" "$work/bare/CMakeCache.txt" | sort | comm -23 - <(grep -E "$entries" "$work/consumer/CMakeCache.txt" | sort))
  [ -z "$changed" ] || { echo "$route: the layer changed the consumer's cache; without it:"; echo "$changed"; exit 1; }
}

case $route in
find_package)
  install_development "$work/prefix"
  configure "$here/find_package" -DCMAKE_PREFIX_PATH="$work/prefix"
  # The version header says what the project's version is.
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
  numbers=$(printf '#include <console/version.h>\nCONSOLE_VERSION_MAJOR CONSOLE_VERSION_MINOR CONSOLE_VERSION_PATCH CONSOLE_VERSION_STRING\n' \
    | "$cc" -E -P -I "$work/prefix/include" - | tail -n 1)
  [ "$numbers" = "${version//./ } \"$version\"" ] || { echo "$route: console/version.h gives $numbers, not $version"; exit 1; }
  ;;
pkg_config)
  install_development "$work/first"
  mv "$work/first" "$work/moved" # the .pc file finds its prefix wherever it lies
  pc_dir=$(dirname "$(find "$work/moved" -name console.pc)")
  export PKG_CONFIG_PATH=$pc_dir
  # shellcheck disable=SC2046,SC2086 # word splitting wanted
  "$cxx" $flags -o "$work/consumer" "$here/main.cpp" $(pkg-config --cflags --libs console)
  # shellcheck disable=SC2046,SC2086
  "$cc" $c_link_flags -o "$work/c_consumer" "$here/main.c" $(pkg-config --cflags --libs --static console)
  # shellcheck disable=SC2046
  ! "$cxx" -std=c++20 -fsyntax-only "$here/internals_probe.cpp" $(pkg-config --cflags console) 2>/dev/null \
    || { echo "$route: the layer's internal headers reach its users"; exit 1; }
  cxx_program=$work/consumer c_program=$work/c_consumer
  ;;
add_subdirectory)
  configure "$here/add_subdirectory" -DCONSOLE_SOURCE_DIR="$source"
  only_the_library_came_along "$here/add_subdirectory"
  ;;
exporting)
  run_cmake configure -S "$here/exporting" -B "$work/greeting" "${compilers[@]}" -DCONSOLE_SOURCE_DIR="$source" -DCONSOLE_INSTALL=ON
  run_cmake build --build "$work/greeting"
  cmake --install "$work/greeting" --prefix "$work/prefix" >/dev/null
  run_cmake downstream -S "$here/exporting/downstream" -B "$work/greeter" "${compilers[@]}" -DCMAKE_PREFIX_PATH="$work/prefix"
  run_cmake downstream-build --build "$work/greeter"
  cmp <("$work/greeter/greeter" </dev/null) <(printf 'hello\r\n') || { echo "$route: the greeter's output differs"; exit 1; }
  echo "$route: a library that links the layer is exported, and a program over it runs"
  exit 0
  ;;
fetch_content)
  # The source package holds every file git holds, and no build folder or
  # git's own files.
  cpack --config "$build/CPackSourceConfig.cmake" -B "$work/source" >/dev/null
  archive=$(ls "$work"/source/*.tar.gz)
  packed=$(tar -tzf "$archive" | grep -v '/$' | sed 's|^[^/]*/||' | sort)
  ! grep -E '(^|/)(build/|\.git(/|$))' <<<"$packed" || { echo "$route: the source package holds the files above"; exit 1; }
  if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
    missing=$(git -C "$source" ls-files | sort | comm -23 - <(echo "$packed"))
    [ -z "$missing" ] || { echo "$route: the source package lacks"; echo "$missing"; exit 1; }
  fi
  configure "$here/fetch_content" -DCONSOLE_ARCHIVE="$archive"
  only_the_library_came_along "$here/fetch_content"
  ;;
shared)
  run_cmake library-configure -S "$source" -B "$work/library" "${compilers[@]}" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF \
    -DCONSOLE_BUILD_PROGRAMS=OFF -DCMAKE_BUILD_TYPE=Release
  run_cmake library-build --build "$work/library"
  cmake --install "$work/library" --prefix "$work/prefix" >/dev/null
  library=$(find "$work/prefix" -name 'libconsole.so.*.*.*')
  soname=$(readelf -d "$library" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ "$soname" = libconsole.so.1 ] || { echo "$route: the library's soname is '$soname', not libconsole.so.1"; exit 1; }
  # The public operations of console/console.h and console/console_c.h,
  # and nothing else.
  exported=$(nm -DC --defined-only "$library" | awk '$2 != "A" {$1 = $2 = ""; sub(/^ +/, ""); print}' | sed 's/@.*//' | sort)
  expected=$(sort <<'LIST'
console::end_line()
console::output_open()
console::read_integer(int&)
console::read_real(double&)
console::report_error(char const*)
console::run(char const*, int (*)())
console::write_integer(int)
console::write_real(double)
console::write_text(char const*)
console_end_line
console_output_open
console_read_integer
console_read_real
console_report_error
console_run
console_write_integer
console_write_real
console_write_text
LIST
)
  [ "$exported" = "$expected" ] || { echo "$route: the library exports"; diff <(echo "$expected") <(echo "$exported"); exit 1; }
  # Each under the version its users were linked against.
  unversioned=$(nm -D --defined-only "$library" | awk '$2 != "A" && $3 !~ /@@CONSOLE_1$/ {print $3}')
  [ -z "$unversioned" ] || { echo "$route: exported without the version CONSOLE_1:"; echo "$unversioned"; exit 1; }
  configure "$here/find_package" -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_EXE_LINKER_FLAGS="$c_link_flags"
  for program in "$cxx_program" "$c_program"; do
    readelf -d "$program" | grep -q 'NEEDED.*\[libconsole\.so\.1\]' || { echo "$route: $program does not load libconsole.so.1"; exit 1; }
  done
  # Loaded, used and unloaded twice: the second instance's line arrives too.
  # shellcheck disable=SC2086 # word splitting wanted
  "$cc" $c_link_flags -o "$work/reload_host" "$here/reload_host.c" -ldl
  reloaded=$("$work/reload_host" "$library" | od -An -c | tr -s ' ') || { echo "$route: the reload host failed"; exit 1; }
  [ "$reloaded" = "$(printf 'first\r\nsecond\r\n' | od -An -c | tr -s ' ')" ] || { echo "$route: reloaded twice, the library wrote $reloaded"; exit 1; }
  ;;
c_only)
  install_development "$work/prefix"
  run_cmake configure -S "$here/c_only" -B "$work/consumer" -G Ninja -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="$c_link_flags" -DCMAKE_PREFIX_PATH="$work/prefix"
  run_cmake build --build "$work/consumer"
  c_program=$work/consumer/c_consumer cxx_program=
  ;;
examples)
  install_development "$work/prefix"
  run_cmake configure -S "$source/examples" -B "$work/examples" "${compilers[@]}" -DCMAKE_PREFIX_PATH="$work/prefix"
  run_cmake build --build "$work/examples"
  printf '3 -7 0x10\n12\n' >"$work/numbers"
  cmp <("$work/examples/largest" <"$work/numbers") <(printf 'largest of 4: 16\r\n') || { echo "$route: largest's output differs"; exit 1; }
  printf '32 212 -40 98.6' >"$work/temperatures"
  cmp <("$work/examples/celsius" <"$work/temperatures") <(printf '32 F = 0 C\r\n212 F = 100 C\r\n-40 F = -40 C\r\n98.6 F = 37 C\r\n') \
    || { echo "$route: celsius's output differs"; exit 1; }
  echo "$route: both examples build and run"
  exit 0
  ;;
*)
  echo "unknown route $route"; exit 1
  ;;
esac

# Octal and hexadecimal in, CR LF out; a real number with its three-digit
# exponent; no line end left pending.
if [ -n "$cxx_program" ]; then
  cmp <(printf '012 0x10' | "$cxx_program") <(printf '26\r\n') || { echo "$route: the C++ program's output differs"; exit 1; }
fi
if [ -n "$c_program" ]; then
  cmp <(printf '0x10 1e-5' | "$c_program") <(printf '16 1e-005\r\n') || { echo "$route: the C program's output differs"; exit 1; }
fi
echo "$route: the consumer's programs build and run (languages $languages)"
