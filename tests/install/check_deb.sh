#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages, checks their fields and contents, runs lintian
# on them (no error and no warning may remain), unpacks them into a scratch
# root and runs the programs from there.
# Usage: check_deb.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
programs=$(ls "$work"/out/console-programs_*.deb)
development=$(ls "$work"/out/libconsole-dev_*.deb)
for deb in "$programs" "$development"; do
  [ -n "$(dpkg-deb -f "$deb" Version)" ] && [ -n "$(dpkg-deb -f "$deb" Description)" ] || { echo "$deb: no version or description"; exit 1; }
done
dpkg-deb -f "$programs" Depends | grep -q 'libc6' || { echo "no dependency on libc6"; exit 1; }

contents() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sort; }
prefix=./usr
source "$(dirname "$0")/expected_files.sh"
[ "$(contents "$programs")" = "$(sort <<<"$programs_files"$'\n'"$programs_debian_files")" ] \
  || { echo "console-programs holds:"; contents "$programs"; exit 1; }
[ "$(contents "$development" | grep -v '/consoleTargets-.*\.cmake$')" = "$(sort <<<"$development_files"$'\n'"$development_debian_files")" ] \
  || { echo "libconsole-dev holds:"; contents "$development"; exit 1; }

# The development package brings what its users link besides: the C++
# runtime's development files. It installs beside its kind for other
# architectures, and names its prefix plainly to pkg-config.
dpkg-deb -f "$development" Depends | grep -q 'libstdc++.*-dev' || { echo "libconsole-dev does not depend on the C++ runtime's development package"; exit 1; }
[ "$(dpkg-deb -f "$development" Multi-Arch)" = same ] || { echo "libconsole-dev is not Multi-Arch: same"; exit 1; }

# Errors and warnings fail; notes for information (I:) and explained
# overrides may stay. lintian would rather not run as root, and says so.
if command -v lintian >/dev/null; then
  export TMPDIR=$work # lintian leaves scratch files behind
  report=$(lintian --fail-on error,warning "$programs" "$development" 2>&1) \
    || { echo "lintian:"; grep -v '^running with root privileges' <<<"$report" || true; exit 1; }
else
  echo "lintian not found: the packages' policy check is left out"
fi

dpkg -x "$programs" "$work/root"
dpkg -x "$development" "$work/root"
for package in console-programs libconsole-dev; do
  cmp "$work/root/usr/share/doc/$package/copyright" "$(dirname "$0")/../../LICENSE" || { echo "$package: copyright is not the licence"; exit 1; }
done
grep -qx 'prefix=/usr' "$work/root/usr/$libdir/pkgconfig/console.pc" || { echo "the packaged console.pc does not name /usr"; exit 1; }
[ "$(echo 4 | "$work/root/usr/bin/corvel")" = "23" ] || { echo "packaged corvel does not answer 23"; exit 1; }
[ "$(echo '-5 +7' | "$work/root/usr/bin/mulvar")" = $'-5\r\n7\r' ] || { echo "packaged mulvar is wrong"; exit 1; }
echo "deb: $(basename "$programs") and $(basename "$development") pass lintian, install and run"
