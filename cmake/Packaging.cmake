# `cpack -G DEB` in the build folder makes a Debian package of what `cmake --install`
# installs, under /usr.
set(VELLUMAIRE_PACKAGE_MAINTAINER "The Vellumaire developers <developers@vellumaire.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME vellumaire)
set(CPACK_PACKAGE_VENDOR "The Vellumaire developers")
set(CPACK_PACKAGE_CONTACT "${VELLUMAIRE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turns photographs into drawings and paintings")
set(CPACK_PACKAGE_DESCRIPTION
    "Vellumaire turns photographs into pencil and pen sketches, paintings, mosaics,\n\
cartoons and photo effects, with a live preview, soft edges and paper texture,\n\
undo and redo. A silent command-line mode draws one picture in one style\n\
without opening a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.vellumaire.org/")
# The library packages the program links against, found by dpkg-shlibdeps; OpenSSL is
# loaded by Qt's TLS plugin at run time (https downloads and update checks), so it is named.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libssl3")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Qt's own texts in the interface languages and fonts for every language's script.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-noto-core, fonts-wqy-microhei")

include(CPack)
