#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole runs of the optimised programs against their references in C, each
# pair run alternately (A B A B) in one go; prints the medians and ratios
# that BENCHMARKS.md quotes. Takes about a minute.
# Usage: bash bench/whole_runs.sh [GXX_BUILD CLANG_BUILD]
# The two build folders hold other builds of the programs to measure (an
# older checkout's, say); by default the programs are built here, as the
# release preset builds them, with g++ and with clang++. The references, and
# corvel as processors without AVX2 run it, are always this tree's.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset bench >/dev/null
if [ $# -eq 2 ]; then
  bin=$1 clang_bin=$2
else
  cmake --preset bench -B build/bench-clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build build/bench-clang --target corvel >/dev/null
  bin=build/bench clang_bin=build/bench-clang
fi
references=build/bench/bench
compare=$references/compare_runs

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '501' >"$work/position"
printf '12 34' >"$work/tiny"
# yes ends by a broken pipe when head has had enough.
lines() { (yes "$1" || true) | head "$2" "$3"; }
# 1,000,000 repetitions of 100 bytes: two numbers, each on a 50-byte line.
{ printf '1000000\r\n'; lines "$(printf '%32s12.3456789012345\r\n%32s42.5000000000000\r' '' '')" -n 2000000; } >"$work/repetitions"
# 100 MiB of 80-byte lines of spaces, then the two numbers.
{ lines "$(printf '%78s\r' '')" -c 104857600; printf '12 34'; } >"$work/whitespace"

row() {
  echo "== $1"
  shift
  "$compare" "$@"
}
row "corvel whole run, g++ release, against the plain fill" \
  21 $bin/corvel/corvel "$work/position" $references/fill_reference "$work/position"
row "corvel whole run, clang++ release, against the plain fill" \
  21 $clang_bin/corvel/corvel "$work/position" $references/fill_reference "$work/position"
row "corvel whole run, g++ release, without AVX2, against the plain fill" \
  21 $references/corvel_without_avx2 "$work/position" $references/fill_reference "$work/position"
row "braxen, 100 MB (1,000,000 repetitions), against strtod and %.6g in C" \
  7 $bin/braxen/braxen "$work/repetitions" $references/braxen_reference "$work/repetitions"
row "mulvar, 100 MiB of whitespace before the numbers, against a plain skip loop in C" \
  11 $bin/mulvar/mulvar "$work/whitespace" $references/mulvar_reference "$work/whitespace"
row "a tiny run (mulvar on 12 34), against an empty dynamically linked C program" \
  301 $bin/mulvar/mulvar "$work/tiny" $references/empty_reference "$work/tiny"
