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

# Every command the project ships. A command not built in this configuration is left out, and
# so is its man page. Pages are installed compressed, as Debian keeps them; -n leaves the name
# and time out of the gzip header, so the same page gives the same bytes.
set(QUARNEL_COMMANDS quarnel quarnel-info brantwick quarnel-gltf quarnel-view)
set(man_pages)
foreach(command IN LISTS QUARNEL_COMMANDS)
  if(NOT TARGET ${command})
    continue()
  endif()
  install(TARGETS ${command} RUNTIME DESTINATION bin)
  set(page ${PROJECT_SOURCE_DIR}/docs/man/${command}.1)
  if(EXISTS ${page})
    set(compressed ${PROJECT_BINARY_DIR}/man/${command}.1.gz)
    add_custom_command(OUTPUT ${compressed}
      COMMAND sh -c "gzip -9n -c \"$1\" > \"$2.partial\" && mv \"$2.partial\" \"$2\"" sh ${page} ${compressed}
      DEPENDS ${page}
      VERBATIM)
    list(APPEND man_pages ${compressed})
  endif()
endforeach()
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
add_custom_target(quarnel_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION share/man/man1)

# brantwick, its three plug-in builds and the host library they all share.
if(TARGET brantwick)
  set_target_properties(brantwick PROPERTIES INSTALL_RPATH "$ORIGIN/../${QUARNEL_PLUGIN_DESTINATION}")
  set_target_properties(brantwick7 brantwick6 brantwick51 host_api PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS brantwick7 brantwick6 brantwick51 host_api
    LIBRARY DESTINATION ${QUARNEL_PLUGIN_DESTINATION})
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

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${QUARNEL_DOC_DESTINATION})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${QUARNEL_DOC_DESTINATION}
  FILES_MATCHING PATTERN "*.md" PATTERN man EXCLUDE)

# The package configuration: find_package(Quarnel) in a game's build.
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuarnelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/QuarnelConfig.cmake
  INSTALL_DESTINATION ${QUARNEL_CONFIG_DESTINATION})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/QuarnelConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/package/QuarnelConfig.cmake
  ${PROJECT_BINARY_DIR}/package/QuarnelConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/QuarnelAddCharacter.cmake
  ${CMAKE_CURRENT_LIST_DIR}/QuarnelRunStep.cmake
  DESTINATION ${QUARNEL_CONFIG_DESTINATION})

include(${CMAKE_CURRENT_LIST_DIR}/QuarnelPackage.cmake)
