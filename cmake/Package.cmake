# ---------------------------------------------------------------------------
# The Debian package (scripts/package): CPack's DEB generator over the
# install rules of cmake/Install.cmake, installed under /usr. Dependencies
# come from dpkg-shlibdeps on the installed programs and library, so they
# name exactly the Debian packages of the libraries linked (Qt 6 widgets,
# pugixml, libudev, the C++ runtime). Included after cmake/Install.cmake.
# ---------------------------------------------------------------------------

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "vorla")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Vorla")
set(CPACK_PACKAGE_CONTACT "Vorla developers <vorla@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration program for a USB gaming mouse")
# The long description under the summary; CPack indents its lines as Debian wants them.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Vorla sets what the buttons of the gaming mouse do in each of its three\n"
    "modes, the DPI levels with their colours, the report rates, the lighting\n"
    "and recorded macros. It keeps five profiles and shows a popup when the DPI\n"
    "level or the mode is changed on the mouse itself; vorlactl does the same\n"
    "from a terminal.\n"
    "\n"
    "The package's udev rule gives the logged-in user access to the mouse.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VORLA_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs find libquorvel.so beside themselves; dpkg-shlibdeps needs to
# know the folder only to skip it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS "${CMAKE_BINARY_DIR}/bin")
# Where the rule is applied and the programs are started: udev, and an X or
# Wayland session that Qt's platform plugins reach (they come with libqt6gui6).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb, xauth")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_SOURCE_DIR}/packaging/debian/postinst;${CMAKE_SOURCE_DIR}/packaging/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
