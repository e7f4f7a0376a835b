# A Debian package of the three programs and their manual pages.
set(CPACK_PACKAGE_NAME "console-programs")
set(CPACK_PACKAGE_VENDOR "console-programs maintainers")
set(CPACK_PACKAGE_CONTACT "console-programs maintainers <maintainers@console-programs.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small number-reading console tools: corvel, braxen, mulvar")
set(CPACK_PACKAGE_DESCRIPTION "corvel writes an entry of a table of primes 2q+1 with q prime, braxen
writes negated percentages, and mulvar echoes two whole numbers. All three
read numbers from standard input in one fixed syntax, with octal and
hexadecimal whole numbers and limited lengths, and end lines with CR LF.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Only the programs and their pages: the library and its header are for
# building, not for running.
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_GENERATOR DEB)
include(CPack)
