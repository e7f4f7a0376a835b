#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs a build into a scratch prefix, checks that exactly the programs,
# their manual pages and the console library's headers and packages land
# there (no file that only a Debian package wants), that each component
# holds its part, and that the uninstall target removes them again.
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

for debian_only in share/doc share/lintian; do
  [ ! -e "$work/all/$debian_only" ] || { echo "a plain install writes $debian_only, which only the Debian packages want"; exit 1; }
done
# The pkg-config file names a system prefix as it is, and finds any other
# from where it lies.
DESTDIR=$work/staged cmake --install "$build" --prefix /usr --component development >/dev/null
grep -qx 'prefix=/usr' "$work/staged/usr/$libdir/pkgconfig/console.pc" || { echo "console.pc under /usr does not name /usr"; exit 1; }
grep -qx 'prefix=${pcfiledir}/.*' "$work/all/$libdir/pkgconfig/console.pc" || { echo "console.pc under a scratch prefix is not relocatable"; exit 1; }
[ "$(echo 4 | "$work/all/bin/corvel")" = "23" ] || { echo "installed corvel does not answer 23"; exit 1; }

# The uninstall target takes away what the last installs put in place, and
# the folders of the layer's own with them.
cmake --build "$build" --target uninstall >/dev/null
for prefix in all programs; do
  left=$(cd "$work/$prefix" && find . -type f -o -type d -name console)
  [ -z "$left" ] || { echo "uninstall leaves under the $prefix prefix:"; echo "$left"; exit 1; }
done
echo "install: exact files, by component too, none of the Debian packages' own, and uninstalled"
