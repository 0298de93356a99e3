# `cpack -G DEB` in the build folder: mapedit_VERSION_amd64.deb with what
# `cmake --install` puts under /usr, its dependencies the Debian packages of
# the libraries the programs link against (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mapedit)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "mapedit")
set(CPACK_PACKAGE_CONTACT "mapedit maintainers <mapedit@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the tile maps of an online role-playing game client")
set(CPACK_PACKAGE_DESCRIPTION
    "Paints maps with big tiles and small tiles with automatic edges, objects, object sets, \
marks, lights and doors; reads and writes the game's .map files, edits segment projects and \
exports overview pictures. mapedit-cli runs the same jobs and edit scripts without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface draws the Chinese and Korean texts with this font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
# The package is made from what the build folder holds; cpack does not
# rebuild the whole project (tests and benchmarks included) first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)
