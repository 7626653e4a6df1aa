# Run by cpack once the files are staged (CPACK_PRE_BUILD_SCRIPTS): the
# package's changelog names the maintainer the package is made for, who may be
# given at configure time or to cpack itself (-D CPACK_DEBIAN_PACKAGE_MAINTAINER=...).
set(TWIN_VERSION "${CPACK_PACKAGE_VERSION}")
set(TWIN_MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
set(plain "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/twin-paradox/changelog")
configure_file("${CPACK_TWIN_CHANGELOG}" "${plain}" @ONLY)
file(REMOVE "${plain}.gz")
execute_process(COMMAND gzip -9n "${plain}" COMMAND_ERROR_IS_FATAL ANY)
