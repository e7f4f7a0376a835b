#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every transcript in the given Markdown files (an indented line that
# starts with "$ ", then the lines of its output) with this build's
# programs, and checks that they write exactly the output shown.
# Usage: check_transcripts.sh BUILD_DIR FILE...
set -euo pipefail
build=$1
shift
checked=0
for file in "$@"; do
  command='' expected=''
  finish() {
    [ -n "$command" ] || return 0
    # The transcripts show the release build's programs; these are this build's.
    actual=$(bash -c "${command//build\/release\//$build/}")
    [ "$actual" = "$expected" ] \
      || { echo "$file: \$ $command"; diff <(echo "$expected") <(echo "$actual") || true; exit 1; }
    checked=$((checked + 1)) command=''
  }
  while IFS= read -r line; do
    if [[ $line == '    $ '* ]]; then
      finish
      command=${line#'    $ '} expected=''
    elif [ -n "$command" ] && [[ $line == '    '* ]]; then
      expected+=${expected:+$'\n'}${line#'    '}
    else
      finish
    fi
  done <"$file"
  finish
done
[ $checked -gt 0 ] || { echo "no transcript found in $*"; exit 1; }
echo "transcripts: $checked, each the programs' output"
