# The Debian package, made by CPack from the install rules (`cpack --preset release`): its
# dependencies are worked out from the shared libraries the game links (dpkg-shlibdeps).
set(BOXFALL_MAINTAINER "Boxfall developers <developers@boxfall.com>" CACHE STRING
    "Maintainer of the Debian package, as Name <address>")

# The package's documents: the copyright (with the embedded font's license) and a changelog,
# compressed without a timestamp as Debian expects.
set(BOXFALL_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/boxfall")
configure_file(packaging/copyright.in "${CMAKE_BINARY_DIR}/packaging/copyright" @ONLY)
configure_file(packaging/changelog.in "${CMAKE_BINARY_DIR}/packaging/changelog" @ONLY)
boxfall_gzip("${CMAKE_BINARY_DIR}/packaging/changelog")
install(FILES "${CMAKE_BINARY_DIR}/packaging/copyright" "${CMAKE_BINARY_DIR}/packaging/changelog.gz"
        DESTINATION "${BOXFALL_DOC_DIR}")
# The game is in bin/ rather than games/, so that it is on every PATH (root's and a
# container's too); the override says so to lintian.
install(FILES packaging/lintian-overrides DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
        RENAME boxfall)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME boxfall)
set(CPACK_PACKAGE_VENDOR "The Boxfall developers")
set(CPACK_PACKAGE_CONTACT "${BOXFALL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling-block puzzle game with levels and endless modes")
set(CPACK_PACKAGE_DESCRIPTION "\
Pieces of coloured boxes fall onto an 11 by 19 board: move them, turn them,
drop them fast or keep one in the hold slot, and clear full rows. Forty
hand-made levels with missions, an endless hard mode with sixteen shapes and
an endless classic mode that speeds up. Endless games are saved after every
step.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BOXFALL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
