#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build into a scratch prefix, checks that exactly the programs,
# their manual pages, the packages' documents and the console library's
# headers and packages land there, and that each component holds its part.
# Usage: check_install.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

prefix=.
source "$(dirname "$0")/expected_files.sh"
programs=$programs_files
development=$development_files

# The files under a prefix, less the one consoleTargets-<config>.cmake per
# build type, which must be there.
installed_files() {
  local actual
  actual=$(cd "$1" && find . -type f | sort)
  grep -q '/cmake/console/consoleTargets-.*\.cmake$' <<<"$actual" || [ "$2" = programs ] \
    || { echo "no consoleTargets-<config>.cmake"; exit 1; }
  grep -v '/cmake/console/consoleTargets-.*\.cmake$' <<<"$actual" || true
}

check() { # PREFIX WHAT EXPECTED
  local actual
  actual=$(installed_files "$1" "$2")
  [ "$actual" = "$3" ] || { echo "$2: installed files differ:"; diff <(echo "$3") <(echo "$actual") || true; exit 1; }
}

cmake --install "$build" --prefix "$work/all" >/dev/null
check "$work/all" everything "$(sort <<<"$programs"$'\n'"$development")"
cmake --install "$build" --prefix "$work/programs" --component programs >/dev/null
check "$work/programs" programs "$programs"
cmake --install "$build" --prefix "$work/development" --component development >/dev/null
check "$work/development" development "$development"

[ "$(echo 4 | "$work/all/bin/corvel")" = "23" ] || { echo "installed corvel does not answer 23"; exit 1; }
cmp "$work/all/share/doc/console-programs/copyright" "$(dirname "$0")/../../LICENSE" || { echo "copyright is not the licence"; exit 1; }
echo "install: exact files, by component too"
