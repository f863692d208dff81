# What `cmake --install` puts where, and the Debian package made from the same tree. Included
# once at the end of the top-level list file, after every subdirectory, so a command defined
# anywhere in the tree is installed as soon as its target exists.
#
# The tree is relocatable: nothing installed records the prefix. brantwick finds its plug-ins
# in ../lib/brantwick from its own location (host/app/PluginLocation.cpp; keep the two in step),
# the plug-ins and brantwick find the host library through $ORIGIN run paths, quarnel-view
# finds its page in ../share/quarnel, and the package configuration works out the prefix from
# its own folder.

include(CMakePackageConfigHelpers)

set(QUARNEL_PLUGIN_DESTINATION lib/brantwick)
set(QUARNEL_CONFIG_DESTINATION lib/cmake/Quarnel)
set(QUARNEL_DOC_DESTINATION share/doc/quarnel)

# Every command the project ships is in QUARNEL_COMMANDS (the top-level list file): the one
# list of them. A command this configuration does not build is left out, and so is its man page.
# Each installed command becomes the imported target Quarnel::COMMAND of the package
# configuration, through the export set QuarnelTargets.

# The build's binaries that the package holds, for working out its dependencies.
set(QUARNEL_SHIPPED_TARGETS)

# A copy of source compressed as Debian keeps documentation, made at build time; -n leaves the
# name and time out of the gzip header, so the same text gives the same bytes.
function(quarnel_add_gzip_copy out source compressed)
  add_custom_command(OUTPUT ${compressed}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2.partial\" && mv \"$2.partial\" \"$2\"" sh ${source} ${compressed}
    DEPENDS ${source}
    VERBATIM)
  set(${out} ${compressed} PARENT_SCOPE)
endfunction()

set(quarnel_compressed_docs)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
foreach(command IN LISTS QUARNEL_COMMANDS)
  if(NOT TARGET ${command})
    continue()
  endif()
  install(TARGETS ${command} EXPORT QuarnelTargets RUNTIME DESTINATION bin)
  list(APPEND QUARNEL_SHIPPED_TARGETS ${command})
  set(page ${PROJECT_SOURCE_DIR}/docs/man/${command}.1)
  if(EXISTS ${page})
    quarnel_add_gzip_copy(compressed ${page} ${PROJECT_BINARY_DIR}/man/${command}.1.gz)
    install(FILES ${compressed} DESTINATION share/man/man1)
    list(APPEND quarnel_compressed_docs ${compressed})
  endif()
  # Where bash-completion looks for a command's completion, by the command's name.
  set(completion ${PROJECT_SOURCE_DIR}/completion/bash/${command})
  if(EXISTS ${completion})
    install(FILES ${completion} DESTINATION share/bash-completion/completions)
  endif()
endforeach()

# brantwick, its three plug-in builds and the host library they all share.
if(TARGET brantwick)
  set_target_properties(brantwick PROPERTIES INSTALL_RPATH "$ORIGIN/../${QUARNEL_PLUGIN_DESTINATION}")
  set(plugin_targets brantwick7 brantwick6 brantwick51 host_api)
  set_target_properties(${plugin_targets} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${plugin_targets} LIBRARY DESTINATION ${QUARNEL_PLUGIN_DESTINATION})
  list(APPEND QUARNEL_SHIPPED_TARGETS ${plugin_targets})
endif()

# The viewer page, when this configuration builds one (target quarnel_viewer): where the
# target's QUARNEL_PAGE property says, else where viewer/ builds it. quarnel-view looks for it
# in ../share/quarnel from its own folder.
if(TARGET quarnel_viewer)
  get_target_property(viewer_page quarnel_viewer QUARNEL_PAGE)
  if(NOT viewer_page)
    set(viewer_page ${PROJECT_BINARY_DIR}/viewer/viewer.html)
  endif()
  install(FILES ${viewer_page} DESTINATION share/quarnel RENAME viewer.html)
endif()

# The Bazel rules, a repository of their own that a game's WORKSPACE names with
# local_repository (docs/bazel.md); their tests stay in the source tree.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/bazel/ DESTINATION share/quarnel/bazel
  PATTERN tests EXCLUDE)

# The Blender add-on, where Debian's Blender finds system add-ons (/usr/share/blender/scripts/
# addons in the package; the same path under any other prefix). It finds the commands in
# ../../../../../bin from its own folder, wherever the tree was copied (io_quarnel/tools.py).
# The zip for Blender's Preferences > Add-ons > Install goes beside the viewer page.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/blender/io_quarnel DESTINATION share/blender/scripts/addons
  FILES_MATCHING PATTERN "*.py" PATTERN __pycache__ EXCLUDE)
install(FILES ${PROJECT_BINARY_DIR}/blender/io_quarnel.zip DESTINATION share/quarnel)

# The README and docs/ keep their places relative to each other, so that every link between
# them, and every image they show, resolves in the installed tree as in the source tree.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${QUARNEL_DOC_DESTINATION})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${QUARNEL_DOC_DESTINATION}/docs
  FILES_MATCHING PATTERN "*.md" PATTERN "*.png" PATTERN man EXCLUDE)

# The package configuration: find_package(Quarnel) in a game's build. The imported targets are
# generated from the export set; the configuration file adds quarnel_add_character.
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuarnelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/QuarnelConfig.cmake
  INSTALL_DESTINATION ${QUARNEL_CONFIG_DESTINATION})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/QuarnelConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(EXPORT QuarnelTargets NAMESPACE Quarnel:: DESTINATION ${QUARNEL_CONFIG_DESTINATION})
install(FILES
  ${PROJECT_BINARY_DIR}/package/QuarnelConfig.cmake
  ${PROJECT_BINARY_DIR}/package/QuarnelConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/QuarnelAddCharacter.cmake
  DESTINATION ${QUARNEL_CONFIG_DESTINATION})

include(${CMAKE_CURRENT_LIST_DIR}/QuarnelPackage.cmake)

add_custom_target(quarnel_compressed_docs ALL DEPENDS ${quarnel_compressed_docs})
