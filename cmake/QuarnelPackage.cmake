# The Debian package: `cpack -G DEB` in a build folder packs what `cmake --install` installs,
# under /usr. Its run-time dependencies (assimp's library, the C and C++ run-times) are worked
# out by dpkg-shlibdeps from what the installed programs and plug-ins link.

set(CPACK_PACKAGE_NAME quarnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quarnel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "skinned character pipeline: scene export (brantwick) and game file converter (quarnel)")
set(CPACK_PACKAGE_DESCRIPTION
  "brantwick exports a skinned, animated character from a scene file to a .skl text file;\nquarnel converts it into the .mds skeleton, .mdm mesh and .mda animation files a game loads.\nIncludes the CMake package Quarnel with quarnel_add_character for game builds.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The host library is the package's own, beside the plug-ins: no other package provides it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/host)
set(CPACK_GENERATOR DEB)
include(CPack)
