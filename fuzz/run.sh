#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets, replays their seeds, and runs each for SECONDS
# (default 60) from the committed seeds, all targets at once; any finding
# fails the run and leaves its input in build/fuzz/findings/ as
# <target>-crash-*, -leak-* or -timeout-*.
# Usage: bash fuzz/run.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
cmake --workflow --preset fuzz >/dev/null
findings=build/fuzz/findings
mkdir -p "$findings"
work=$(mktemp -d)
declare -A fuzzer
# Fuzzers still running when this script ends early are stopped.
trap 'kill "${fuzzer[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
for target in read input output write_real share; do
  mkdir -p "$work/$target"
  dictionary=()
  [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
  echo "fuzzing $target for ${seconds}s"
  build/fuzz/fuzz/${target}_fuzzer -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/$target-" "${dictionary[@]}" \
    "$work/$target" "fuzz/corpus/$target" 2>"$work/$target.log" &
  fuzzer[$target]=$!
done
failed=0
for target in "${!fuzzer[@]}"; do
  status=0
  wait "${fuzzer[$target]}" || status=$?
  unset "fuzzer[$target]"
  if [ "$status" = 0 ]; then
    grep -E '^stat::number_of_executed_units' "$work/$target.log" | sed "s/^/$target: /" || true
  else
    tail -n 40 "$work/$target.log"
    failed=1
  fi
done
[ "$failed" = 0 ] || { echo "finding kept in $findings/"; exit 1; }
