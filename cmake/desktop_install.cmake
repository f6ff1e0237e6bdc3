# The desktop game as a player installs it: the program in bin/, the content in
# share/tamsovar (where the program looks first, relative to itself), a menu entry, the icon
# in the desktop's sizes (drawn from the game's own sprites at build time), AppStream
# metadata, and a Debian package of all that through CPack (bash scripts/package).
include(GNUInstallDirs)

if(NOT EMSCRIPTEN)
  add_executable(tamsovar_make_icons tools/icons/make_icons.cpp)
  target_link_libraries(tamsovar_make_icons PRIVATE tamsovar_core SDL2::SDL2 SDL2_image::SDL2_image)
  file(GLOB icon_art CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sprites/*.spr)
  set(icon_dir ${CMAKE_BINARY_DIR}/icons)
  add_custom_command(
    OUTPUT ${icon_dir}/hicolor/256x256/apps/tamsovar.png
    # the icon maker is a short-lived tool: a sanitized build need not hunt its leaks
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:tamsovar_make_icons> ${CMAKE_SOURCE_DIR}/assets ${icon_dir}
    DEPENDS tamsovar_make_icons ${icon_art} ${CMAKE_SOURCE_DIR}/assets/palette.txt
    COMMENT "Drawing the icons from the sprites")
  add_custom_target(tamsovar_icons ALL DEPENDS ${icon_dir}/hicolor/256x256/apps/tamsovar.png)
  install(DIRECTORY ${icon_dir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# The program goes where the platform puts it: bin/ by default, games/ in the Debian package
# (scripts/package sets CMAKE_INSTALL_BINDIR); the content is found as ../share/tamsovar either way.
install(TARGETS tamsovar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tamsovar
        PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tamsovar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${TAMSOVAR_APP_ID}.desktop)

# The metainfo and the manual page carry the project's version; the manual page and the
# changelog are installed compressed, as Debian keeps them (gzip -n: no name, no time stamp).
set(packaging_out ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tamsovar.metainfo.xml.in
               ${packaging_out}/${TAMSOVAR_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tamsovar.6.in ${packaging_out}/tamsovar.6 @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
foreach(page IN ITEMS ${packaging_out}/tamsovar.6 ${CMAKE_SOURCE_DIR}/packaging/changelog)
  get_filename_component(name ${page} NAME)
  execute_process(COMMAND gzip -9 -n -c ${page} OUTPUT_FILE ${packaging_out}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()
install(FILES ${packaging_out}/${TAMSOVAR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_out}/tamsovar.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${packaging_out}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamsovar)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait side-scrolling auto-battler with roguelite progression")
# one paragraph, its lines wrapped to fit a terminal
string(JOIN "" CPACK_PACKAGE_DESCRIPTION
       "The Knight runs right on his own and fights whatever stands in his way;\n"
       "you decide the economy: upgrades, items, guardians and cards, stage\n"
       "after stage. Played with the mouse or a touch screen in a tall window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_FILE_NAME tamsovar)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAMSOVAR_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)  # no debug symbols in the package
# Debian's own SDL2 libraries and the bitmap font the game rasterises its type from
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0 (>= 2.26), libsdl2-mixer-2.0-0 (>= 2.6), libsdl2-image-2.0-0 (>= 2.6), libstdc++6 (>= 12), libc6 (>= 2.36)")
include(CPack)
