#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets, replays their seeds, and runs each for SECONDS
# (default 60) from the committed seeds; any finding fails the run and leaves
# its input in build/fuzz/findings/ as <target>-crash-*, -leak-* or -timeout-*.
# Usage: bash fuzz/run.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
cmake --workflow --preset fuzz >/dev/null
findings=build/fuzz/findings
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in read input output write_real share; do
  mkdir -p "$work/$target"
  dictionary=()
  [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
  echo "fuzzing $target for ${seconds}s"
  build/fuzz/fuzz/${target}_fuzzer -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "${dictionary[@]}" \
    "$work/$target" "fuzz/corpus/$target" 2>"$work/$target.log" \
    || { tail -n 40 "$work/$target.log"; echo "finding kept in $findings/"; exit 1; }
  grep -E '^stat::number_of_executed_units' "$work/$target.log" || true
done
