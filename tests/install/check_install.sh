#!/usr/bin/env bash
# Installs a build into a scratch prefix, checks that exactly the programs,
# their manual pages and the console package land there, and builds and
# runs a program from outside the tree against the installed package.
# Usage: check_install.sh BUILD_DIR CXX_COMPILER CXX_FLAGS
set -euo pipefail
build=$1 compiler=$2 flags=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
actual=$(cd "$work/prefix" && find . -type f | sort)
expected=$(sort <<'LIST'
./bin/braxen
./bin/corvel
./bin/mulvar
./include/console/console.h
./lib/cmake/console/consoleConfig.cmake
./lib/cmake/console/consoleConfigVersion.cmake
./lib/cmake/console/consoleTargets.cmake
./lib/libconsole.a
./share/man/man1/braxen.1
./share/man/man1/corvel.1
./share/man/man1/mulvar.1
LIST
)
# One consoleTargets-<config>.cmake per build type.
actual_without_config=$(grep -v '^./lib/cmake/console/consoleTargets-.*\.cmake$' <<<"$actual")
if [ "$actual_without_config" != "$expected" ] || ! grep -q '^./lib/cmake/console/consoleTargets-.*\.cmake$' <<<"$actual"; then
  echo "installed files differ:"; diff <(echo "$expected") <(echo "$actual") || true; exit 1
fi

[ "$(echo 4 | "$work/prefix/bin/corvel")" = "23" ] || { echo "installed corvel does not answer 23"; exit 1; }

cmake -S "$here/consumer" -B "$work/consumer" -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$work/consumer" >/dev/null
answer=$(printf '12 0x10' | "$work/consumer/consumer" | od -An -c | tr -s ' ')
[ "$answer" = " 2 8 \r \n" ] || { echo "consumer wrote '$answer'"; exit 1; }
echo "install: exact files, and an outside project builds and runs"
