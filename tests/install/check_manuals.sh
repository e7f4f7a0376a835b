#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every manual page renders without a single warning and has the usual sections.
# Usage: check_manuals.sh PAGE...
set -euo pipefail
for page in "$@"; do
  warnings=$(groff -ww -man -Tutf8 "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
  for section in NAME SYNOPSIS DESCRIPTION INPUT TERMINAL OUTPUT "EXIT STATUS" DIAGNOSTICS EXAMPLES; do
    grep -q "^\.SH $section\$" "$page" || { echo "$page has no $section section"; exit 1; }
  done
done
echo "manual pages: $# render cleanly"
