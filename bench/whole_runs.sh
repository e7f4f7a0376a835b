#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole runs of the optimised programs against their references, each
# pair run alternately (A B A B) in one go; prints the medians and ratios
# that BENCHMARKS.md quotes. Takes a few minutes.
# Usage: [ROWS=REGEX] bash bench/whole_runs.sh [GXX_BUILD CLANG_BUILD]
# ROWS, when set, runs only the rows whose title it matches (bash regex).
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
# 100 MiB of 80-byte lines of spaces, then the two numbers; and 100 MiB
# dense with line ends.
{ lines "$(printf '%78s\r' '')" -c 104857600; printf '12 34'; } >"$work/whitespace"
{ lines "$(printf ' \t\n\r')" -c 104857600; printf '12 34'; } >"$work/line_ends"
# 3,000,000 whole numbers of 1 to 10 digits, a quarter negative, and
# 2,000,000 reals of 1 to 16 significant digits with the point anywhere,
# an eighth with an exponent: 8 to a line, the same every time.
awk -v count=3000000 '
  function random() { seed = seed * 16807 % 2147483647; return seed }
  BEGIN {
    seed = 12345
    for (i = 1; i <= count; ++i) {
      digits = 1 + random() % 10
      value = random() % (digits == 10 ? 2147483647 : 10 ^ digits)
      if (random() % 4 == 0) value = -value
      printf "%d%s", value, (i % 8 == 0 ? "\r\n" : " ")
    }
  }' >"$work/integers"
awk -v count=2000000 '
  function random() { seed = seed * 16807 % 2147483647; return seed }
  BEGIN {
    seed = 54321
    for (i = 1; i <= count; ++i) {
      digits = 1 + random() % 16
      text = 1 + random() % 9
      for (k = 2; k <= digits; ++k) text = text (random() % 10)
      point = random() % (digits + 1)
      if (point == 0) text = "0." text
      else if (point < digits) text = substr(text, 1, point) "." substr(text, point + 1)
      if (random() % 8 == 0) text = text "e" (random() % 61 - 30)
      if (random() % 4 == 0) text = "-" text
      printf "%s%s", text, (i % 8 == 0 ? "\r\n" : " ")
    }
  }' >"$work/reals"

row() {
  [[ -z ${ROWS:-} || $1 =~ $ROWS ]] || return 0
  echo "== $1"
  shift
  "$compare" "$@"
}
row "corvel whole run, g++ release, against the plain fill" \
  21 $bin/corvel/corvel "$work/position" $references/fill_reference "$work/position"
row "corvel whole run, clang++ release, against the plain fill" \
  21 $clang_bin/corvel/corvel "$work/position" $references/fill_reference "$work/position"
row "corvel whole run, g++ release, without AVX2, against the plain fill" \
  21 build/bench/corvel/corvel_without_avx2 "$work/position" $references/fill_reference "$work/position"
row "braxen, 100 MB (1,000,000 repetitions), against strtod and %.6g in C" \
  7 $bin/braxen/braxen "$work/repetitions" $references/braxen_reference "$work/repetitions"
row "mulvar, 100 MiB of 80-byte lines of spaces before the numbers, against a plain skip loop in C" \
  11 $bin/mulvar/mulvar "$work/whitespace" $references/mulvar_reference "$work/whitespace"
row "mulvar, 100 MiB of whitespace dense with line ends before the numbers, against the same" \
  11 $bin/mulvar/mulvar "$work/line_ends" $references/mulvar_reference "$work/line_ends"
for kind in integer real; do
  # Builds from before the stream programs existed have none to measure.
  [ -x $bin/bench/${kind}_stream ] || { echo "== no $bin/bench/${kind}_stream: no $kind stream rows"; continue; }
  for reference in from_chars scanf cin cin_unsynced; do
    # Each reference reads the whole stream, as the layer does.
    [ "$($bin/bench/${kind}_stream <"$work/${kind}s" | head -n 1 | tr -d '\r')" = \
      "$($references/${kind}_$reference <"$work/${kind}s" | head -n 1)" ] \
      || { echo "${kind}_$reference counts other numbers than ${kind}_stream"; exit 1; }
    row "the $kind stream through the layer, CPU, against ${kind}_$reference" \
      11 $bin/bench/${kind}_stream "$work/${kind}s" $references/${kind}_$reference "$work/${kind}s"
  done
done
row "a tiny run (mulvar on 12 34), against an empty dynamically linked C program" \
  301 $bin/mulvar/mulvar "$work/tiny" $references/empty_reference "$work/tiny"

# Each stream and braxen against its floor: a C program making exactly the
# layer's read and write calls and nothing else (floor_reference.c), and
# the tiny run against an empty program linked as the programs are.
for kind in integer real; do
  [ -x $bin/bench/${kind}_stream ] || continue
  row "the $kind stream through the layer, CPU, against its system-call floor" \
    11 $bin/bench/${kind}_stream "$work/${kind}s" $references/stream_floor "$work/${kind}s"
done
row "braxen, 100 MB (1,000,000 repetitions), against its system-call floor" \
  7 $bin/braxen/braxen "$work/repetitions" $references/braxen_floor "$work/repetitions"
row "a tiny run (mulvar on 12 34), against an empty C program linked as the programs are (static-pie)" \
  301 $bin/mulvar/mulvar "$work/tiny" $references/empty_program "$work/tiny"

# Streams of numbers written (write_streams.cpp times its four ways in turn
# in one process), to /dev/null and to a file.
if [[ -z ${ROWS:-} || "write streams" =~ $ROWS ]] && [ -x $bin/bench/write_streams ]; then
  echo "== write streams, output to /dev/null"
  $bin/bench/write_streams 15 >/dev/null
  echo "== write streams, output to a file"
  $bin/bench/write_streams 15 >"$work/written"
fi
