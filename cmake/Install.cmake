# What `cmake --install` lays out: the program, its assets, and what desktops need to list and show it.
install(TARGETS grumpel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/grumpel/assets)

set(GRUMPEL_DIST_DIR ${PROJECT_BINARY_DIR}/dist)
set(id ${GRUMPEL_APP_ID})
configure_file(packaging/grumpel.desktop.in ${GRUMPEL_DIST_DIR}/${id}.desktop @ONLY)
configure_file(packaging/grumpel.metainfo.xml.in ${GRUMPEL_DIST_DIR}/${id}.metainfo.xml @ONLY)
install(FILES ${GRUMPEL_DIST_DIR}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GRUMPEL_DIST_DIR}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Icon theme files drawn by the same code as the window's icon.
add_custom_command(OUTPUT ${GRUMPEL_DIST_DIR}/icons.stamp
  COMMAND make_icons ${id} ${GRUMPEL_DIST_DIR}/icons
  COMMAND ${CMAKE_COMMAND} -E touch ${GRUMPEL_DIST_DIR}/icons.stamp
  DEPENDS make_icons
  COMMENT "Drawing the icon theme files")
add_custom_target(icons ALL DEPENDS ${GRUMPEL_DIST_DIR}/icons.stamp)
install(DIRECTORY ${GRUMPEL_DIST_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The manual page is the program's own --help, so the two never disagree.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  add_custom_command(OUTPUT ${GRUMPEL_DIST_DIR}/grumpel.6.gz
    COMMAND ${HELP2MAN} --no-info --section 6 --name "swipe up to throw food at a grumpy cartoon character"
            --include ${PROJECT_SOURCE_DIR}/packaging/grumpel.h2m --output ${GRUMPEL_DIST_DIR}/grumpel.6
            $<TARGET_FILE:grumpel>
    COMMAND gzip -9nf ${GRUMPEL_DIST_DIR}/grumpel.6
    DEPENDS grumpel ${PROJECT_SOURCE_DIR}/packaging/grumpel.h2m
    COMMENT "Writing the manual page from --help")
  add_custom_target(manpage ALL DEPENDS ${GRUMPEL_DIST_DIR}/grumpel.6.gz)
  install(FILES ${GRUMPEL_DIST_DIR}/grumpel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man not found: no manual page is installed (scripts/install-deps installs it)")
endif()

# Licence and history, where Debian tools and people look for them.
configure_file(packaging/copyright.in ${GRUMPEL_DIST_DIR}/copyright @ONLY)
configure_file(packaging/changelog.in ${GRUMPEL_DIST_DIR}/changelog @ONLY)
add_custom_command(OUTPUT ${GRUMPEL_DIST_DIR}/changelog.gz
  COMMAND gzip -9nkf ${GRUMPEL_DIST_DIR}/changelog
  DEPENDS ${GRUMPEL_DIST_DIR}/changelog)
add_custom_target(changelog ALL DEPENDS ${GRUMPEL_DIST_DIR}/changelog.gz)
install(FILES ${GRUMPEL_DIST_DIR}/copyright ${GRUMPEL_DIST_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
