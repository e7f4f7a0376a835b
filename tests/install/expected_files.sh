# SPDX-License-Identifier: MIT
# What each component of a build installs, for the install and package
# checks. Sourced with $build (the build folder) and $prefix ("." below an
# install prefix, "./usr" in a package) set; sets $programs_files and
# $development_files (a plain install), and $programs_debian_files and
# $development_debian_files (what the Debian packages hold besides), each
# sorted.
# Libraries go where the build put them (lib/<multiarch triple> on Debian).
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")

listed() { sed -e "s|^LIBDIR/|$libdir/|" -e "s|^|$prefix/|" | sort; }
programs_files=$(listed <<'LIST'
bin/braxen
bin/corvel
bin/mulvar
share/man/man1/braxen.1.gz
share/man/man1/corvel.1.gz
share/man/man1/mulvar.1.gz
LIST
)
development_files=$(listed <<'LIST'
include/console/console.h
include/console/console_c.h
include/console/export.h
include/console/version.h
LIBDIR/cmake/console/consoleConfig.cmake
LIBDIR/cmake/console/consoleConfigVersion.cmake
LIBDIR/cmake/console/consoleTargets.cmake
LIBDIR/libconsole.a
LIBDIR/pkgconfig/console.pc
LIST
)
programs_debian_files=$(listed <<'LIST'
share/doc/console-programs/changelog.gz
share/doc/console-programs/copyright
share/lintian/overrides/console-programs
LIST
)
development_debian_files=$(listed <<'LIST'
share/doc/libconsole-dev/changelog.gz
share/doc/libconsole-dev/copyright
LIST
)
