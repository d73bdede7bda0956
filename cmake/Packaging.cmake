# `make deb`: a Debian package of what `make install` lays out, made by CPack's DEB generator.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvalis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Wendmark)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop workbench to edit, build and run Java programs")
# One string with its own line breaks: the control file keeps them, and Debian wants short lines.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Orvalis is a multiple-document editor for Java source files whose Java menu\n"
    "compiles a file with javac, runs a class with java and opens an applet page in\n"
    "an applet viewer. Each tool runs from a short batch script in a terminal\n"
    "window, where its messages can be read.")

set(ORVALIS_MAINTAINER "Orvalis developers <orvalis@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVALIS_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The workbench starts without either, but cannot build or run anything without a JDK, and shows
# the tools' messages in a terminal window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "openjdk-17-jdk | default-jdk, xterm | x-terminal-emulator")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian wants the manual pages compressed and the copyright and change log in the package's
# documentation folder; `make install` leaves the pages as they are.
set(CPACK_ORVALIS_DEBIAN_DATA ${PROJECT_SOURCE_DIR}/data/debian)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianFiles.cmake)

include(CPack)
