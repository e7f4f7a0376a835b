#!/usr/bin/env bash
# Builds the Debian package, checks its fields and contents, unpacks it into
# a scratch root and runs the programs from there.
# Usage: check_deb.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >/dev/null
deb=$(ls "$work"/out/*.deb)
[ "$(dpkg-deb -f "$deb" Package)" = "console-programs" ] || { echo "wrong package name"; exit 1; }
[ -n "$(dpkg-deb -f "$deb" Version)" ] && [ -n "$(dpkg-deb -f "$deb" Description)" ] || { echo "no version or description"; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || { echo "no dependency on libc6"; exit 1; }

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
expected=$(printf '%s\n' ./usr/bin/braxen ./usr/bin/corvel ./usr/bin/mulvar \
  ./usr/share/man/man1/braxen.1 ./usr/share/man/man1/corvel.1 ./usr/share/man/man1/mulvar.1)
[ "$files" = "$expected" ] || { echo "package holds:"; echo "$files"; exit 1; }

dpkg -x "$deb" "$work/root"
[ "$(echo 4 | "$work/root/usr/bin/corvel")" = "23" ] || { echo "packaged corvel does not answer 23"; exit 1; }
[ "$(echo '-5 +7' | "$work/root/usr/bin/mulvar")" = $'-5\r\n7\r' ] || { echo "packaged mulvar is wrong"; exit 1; }
echo "deb: $(basename "$deb") installs and runs"
