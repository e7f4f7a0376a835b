#!/usr/bin/env bash
# Builds the fuzz targets and runs each for SECONDS (default 60), starting
# from the committed seeds; any finding fails the run and leaves its input
# in the current folder as crash-*, leak-* or timeout-*.
# Usage: bash fuzz/run.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
cd "$(dirname "$0")/.."
cmake --workflow --preset fuzz >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in read write_real; do
  mkdir -p "$work/$target"
  echo "fuzzing $target for ${seconds}s"
  build/fuzz/fuzz/${target}_fuzzer -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    "$work/$target" "fuzz/corpus/$target" 2>"$work/$target.log" \
    || { tail -n 40 "$work/$target.log"; exit 1; }
  grep -E '^stat::number_of_executed_units' "$work/$target.log" || true
done
