# The Debian package: `cpack -G DEB` in a build folder packs what `cmake --install` installs,
# under /usr, as a package lintian accepts: stripped binaries (the build's own stay as built),
# a machine-readable copyright file, a changelog, a maintainer with an address, and no
# maintainer scripts (the plug-ins' private folder needs no ldconfig).
#
# Included by QuarnelInstall.cmake, whose QUARNEL_SHIPPED_TARGETS, QUARNEL_DOC_DESTINATION and
# quarnel_add_gzip_copy it uses.

set(packaging ${PROJECT_SOURCE_DIR}/packaging)

# The changelog's newest entry names the release and its maintainer. Its version must be the
# project's: a release never goes out with a changelog that does not describe it.
file(STRINGS ${packaging}/changelog changelog_lines)
list(GET changelog_lines 0 newest_entry)
if(NOT newest_entry MATCHES "^quarnel \\(([^)]+)\\)")
  message(FATAL_ERROR "${packaging}/changelog: its first line must be \"quarnel (VERSION) ...\"")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${packaging}/changelog: its newest entry is ${CMAKE_MATCH_1}, the project "
    "is ${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION}")
endif()
list(FILTER changelog_lines INCLUDE REGEX "^ -- ")
list(GET changelog_lines 0 newest_signature)
string(REGEX REPLACE "^ -- (.*>)  .*$" "\\1" QUARNEL_MAINTAINER "${newest_signature}")

quarnel_add_gzip_copy(compressed ${packaging}/changelog ${PROJECT_BINARY_DIR}/package/changelog.gz)
list(APPEND quarnel_compressed_docs ${compressed})
install(FILES ${compressed} DESTINATION ${QUARNEL_DOC_DESTINATION})

# The copyright file, in Debian's machine-readable form: the project's licence (from LICENSE),
# then a paragraph from packaging/copyright/ for each library packed into the package rather
# than depended on, with the version this build packs.
set(QUARNEL_COPYRIGHT_PARTS ${packaging}/copyright)

# The paragraphs of packaging/copyright/PART.in, with VERSION put in.
function(quarnel_copyright_part out part VERSION)
  file(READ ${QUARNEL_COPYRIGHT_PARTS}/${part}.in paragraphs)
  string(CONFIGURE "${paragraphs}" paragraphs @ONLY)
  set(${out} "${paragraphs}" PARENT_SCOPE)
endfunction()

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines REGEX "^Copyright \\(c\\) ")
string(REGEX REPLACE "^Copyright \\(c\\) " "" QUARNEL_COPYRIGHT "${license_lines}")
file(READ ${QUARNEL_COPYRIGHT_PARTS}/quarnel.in copyright_text)
string(CONFIGURE "${copyright_text}" copyright_text @ONLY)

if(TARGET quarnel_viewer)
  file(READ ${PROJECT_SOURCE_DIR}/viewer/package.json viewer_package)
  string(JSON three_version GET "${viewer_package}" dependencies three)
  quarnel_copyright_part(part three.js ${three_version})
  string(APPEND copyright_text "${part}")
endif()
if(TARGET quarnel-info OR TARGET quarnel-gltf OR TARGET quarnel-view)
  find_package(nlohmann_json REQUIRED)
  quarnel_copyright_part(part nlohmann-json ${nlohmann_json_VERSION})
  string(APPEND copyright_text "${part}")
endif()
if(TARGET quarnel-gltf)
  find_package(Eigen3 REQUIRED NO_MODULE)
  quarnel_copyright_part(part eigen ${Eigen3_VERSION})
  string(APPEND copyright_text "${part}")
endif()
if(TARGET quarnel_command_line)
  find_package(CLI11 REQUIRED)
  quarnel_copyright_part(part cli11 ${CLI11_VERSION})
  string(APPEND copyright_text "${part}")
endif()

# The project's licence text last, as Debian writes one: every line indented by one space, an
# empty line as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" license_text "${license_text}")
string(STRIP "${license_text}" license_text)
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text "${license_text}")
string(APPEND copyright_text "\nLicense: Expat\n ${license_text}\n")
# Rewritten only when its text changes.
file(WRITE ${PROJECT_BINARY_DIR}/package/copyright.new "${copyright_text}")
configure_file(${PROJECT_BINARY_DIR}/package/copyright.new ${PROJECT_BINARY_DIR}/package/copyright COPYONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/copyright DESTINATION ${QUARNEL_DOC_DESTINATION})

# The run-time dependencies, worked out by dpkg-shlibdeps from what the build's binaries link,
# when cpack runs (QuarnelPackageDepends.cmake). CPack's own way (SHLIBDEPS) would add ldconfig
# calls for any library under /usr/lib, the plug-ins' private folder included.
list(TRANSFORM QUARNEL_SHIPPED_TARGETS REPLACE "(.+)" "$<TARGET_FILE:\\1>" OUTPUT_VARIABLE shipped_files)
list(JOIN shipped_files "\n" shipped_files)
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/package/shipped-binaries.txt CONTENT "${shipped_files}\n")
configure_file(${CMAKE_CURRENT_LIST_DIR}/QuarnelPackageDepends.cmake.in
  ${PROJECT_BINARY_DIR}/package/QuarnelPackageDepends.cmake @ONLY)

set(CPACK_PACKAGE_NAME quarnel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${QUARNEL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "carry skinned, animated characters from 3D scenes into game files")
set(CPACK_PACKAGE_DESCRIPTION [[
brantwick exports a skinned, animated character from any scene file that
assimp reads (FBX, glTF, Collada, X and more) into a .skl text file; quarnel
converts that file into the .mds skeleton, .mdm mesh and .mda animation
files a game's skeletal animation system loads, the same bytes on every
machine.

quarnel-info reads the game files back and checks them, quarnel-gltf writes
them as a glTF 2.0 binary, and quarnel-view packs them with a browser viewer
into one HTML page. The CMake package Quarnel, with quarnel_add_character,
converts a game's characters as part of its build.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package/QuarnelPackageDepends.cmake)
set(CPACK_GENERATOR DEB)
include(CPack)
