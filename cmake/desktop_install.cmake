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

install(TARGETS tamsovar RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tamsovar
        PATTERN "*.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tamsovar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tamsovar.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamsovar)
set(CPACK_PACKAGE_VERSION 0.1.0)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Portrait side-scrolling auto-battler with roguelite progression")
set(CPACK_PACKAGE_DESCRIPTION
    "The Knight runs right on his own and fights whatever stands in his way; you decide the economy: upgrades, items, guardians and cards, stage after stage.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_FILE_NAME tamsovar)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tamsovar developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Debian's own SDL2 libraries and the bitmap font the game rasterises its type from
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0 (>= 2.26), libsdl2-mixer-2.0-0 (>= 2.6), libsdl2-image-2.0-0 (>= 2.6), libstdc++6 (>= 12), libc6 (>= 2.36)")
include(CPack)
