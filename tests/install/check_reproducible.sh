#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages twice from this tree, in two build folders of
# different names and at different times, with nothing set by the builder,
# and checks that both builds give the same bytes.
# Usage: check_reproducible.sh SOURCE_DIR CXX CC
set -euo pipefail
source=$1 cxx=$2 cc=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset SOURCE_DATE_EPOCH

for build in one second; do
  { cmake -S "$source" --preset deb -B "$work/$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" \
      && cmake --build "$work/$build" -j 2 \
      && cpack --config "$work/$build/CPackConfig.cmake" -B "$work/$build/packages"; } >"$work/$build.log" 2>&1 \
    || { cat "$work/$build.log"; exit 1; }
  sleep 1 # the second build's files are newer to the second
done
for package in console-programs libconsole-dev; do
  first=$(ls "$work"/one/packages/${package}_*.deb)
  cmp "$first" "$work/second/packages/$(basename "$first")" \
    || { echo "$package: two builds of one tree differ"; exit 1; }
done
echo "reproducible: both Debian packages are the same bytes from two builds"
