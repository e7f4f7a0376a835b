#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How the project configures on its own, from the compile commands CMake
# writes: optimised when no build type is given; fortified unless the
# builder's flags choose a level; the library position-independent with or
# without hardening, so it links into a shared library.
# Usage: check_configure.sh SOURCE_DIR CXX CC
set -euo pipefail
source=$1 cxx=$2 cc=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

configure() { # NAME ARGUMENT...: the compile command of the library's console.cpp
  cmake -S "$source" -B "$work/$1" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" -DBUILD_TESTING=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${@:2}" >"$work/$1.log" 2>&1 || { cat "$work/$1.log"; exit 1; }
  command=$(grep -m 1 '"command": .*console/console\.cpp' "$work/$1/compile_commands.json")
}
fail() { echo "$1:"; echo "$command"; exit 1; }

configure plain
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$work/plain/CMakeCache.txt" || fail "no build type given, and the build is not Release"
[[ $command == *' -O3 '* ]] || fail "a plain configure does not optimise"
[[ $command == *' -D_FORTIFY_SOURCE=2 '* && $command == *' -fPIC '* ]] || fail "the hardened library is not fortified and position-independent"

configure debug -DCMAKE_BUILD_TYPE=Debug
grep -qx 'CMAKE_BUILD_TYPE:STRING=Debug' "$work/debug/CMakeCache.txt" || fail "the build type given is not kept"

configure chosen "-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=3" "-DCMAKE_C_FLAGS=-D_FORTIFY_SOURCE=3"
[ "$(grep -o '_FORTIFY_SOURCE[=0-9]*' <<<"$command")" = _FORTIFY_SOURCE=3 ] || fail "the builder's fortify level is not the only one"

configure unhardened -DCONSOLE_HARDENING=OFF
[[ $command == *' -fPIC '* ]] || fail "without hardening the library is not position-independent"
[[ $command != *_FORTIFY_SOURCE* ]] || fail "without hardening the library is still fortified"
# The deb preset, on a machine without the tools the Debian packages need,
# stops at configure and names the package to install, rather than failing
# at the very end. The tool is hidden in a mount namespace of its own.
file_tool=$(command -v file || true)
if [ -n "$file_tool" ] && unshare -rm true 2>/dev/null; then
  if unshare -rm bash -c 'mount --bind /dev/null "$1" && shift && exec "$@"' hide "$file_tool" \
      cmake -S "$source" --preset deb -B "$work/no_file" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" >"$work/no_file.log" 2>&1; then
    echo "the deb preset configures without file:"; cat "$work/no_file.log"; exit 1
  fi
  grep -q 'the Debian packages need file (Debian package file): apt install file' "$work/no_file.log" \
    || { echo "the deb preset without file does not name its package:"; cat "$work/no_file.log"; exit 1; }
else
  echo "no mount namespace to hide file in: the deb preset's check of its tools is left out"
fi
echo "configure: optimised by default, the builder's fortify level kept, the library position-independent"
