# Where the converter goes when installed. On Linux the Debian package is
# made from this install by debhelper (debian/, make package); on Windows
# CPack makes the installer and the zip (cpack -G "NSIS;ZIP"). Included at
# the end of the top-level CMakeLists.txt, after the program's target
# (named OSTRA_PROGRAM) exists.

include(GNUInstallDirs)

set(OSTRA_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR}/../resources)
set(OSTRA_DEBIAN_DIR ${PROJECT_SOURCE_DIR}/debian)

if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/InstallWindows.cmake)
  return()
endif()

install(TARGETS ${OSTRA_PROGRAM} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compiler's notes in the .comment section serve no one on a user's
# machine (Debian's own packages leave them out too).
install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${OSTRA_PROGRAM}\")")

install(FILES ${OSTRA_DESKTOP_ENTRY}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${OSTRA_METAINFO}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon theme looks icons up by the application id, so each picture is
# renamed on the way in.
set(OSTRA_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${OSTRA_RESOURCES_DIR}/mainicon.png
        DESTINATION ${OSTRA_ICON_DIR}/32x32/apps RENAME ${OSTRA_APP_ID}.png)
install(FILES ${OSTRA_RESOURCES_DIR}/mainicon-48.png
        DESTINATION ${OSTRA_ICON_DIR}/48x48/apps RENAME ${OSTRA_APP_ID}.png)
install(FILES ${OSTRA_RESOURCES_DIR}/icon.svg
        DESTINATION ${OSTRA_ICON_DIR}/scalable/apps RENAME ${OSTRA_APP_ID}.svg)

# The licence of the faces the program carries inside it.
set(OSTRA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${OSTRA_PROGRAM})
install(FILES ${OSTRA_FONT_LICENSE} DESTINATION ${OSTRA_DOC_DIR})

# The manual page and the changelog, compressed as Debian wants them: at the
# highest level, with no name or time stamp in the header, so that the same
# source gives the same bytes.
set(OSTRA_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR}/../packaging)
set(compressed "")
foreach(document ${OSTRA_MANUAL_PAGE} ${OSTRA_PACKAGING_DIR}/changelog)
  get_filename_component(name ${document} NAME)
  set(output ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9nc ${document} > ${output}
    DEPENDS ${document} VERBATIM)
  list(APPEND compressed ${output})
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/packaging/${OSTRA_PROGRAM}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${OSTRA_DOC_DIR})

# The machine-readable copyright file: the package's own (debian/copyright),
# with the program's terms, the carried faces' and the metainfo's.
# The faces' paragraph there must be, word for word, the copyright notice and
# licence of the package the faces come from.
get_property(font_paragraph GLOBAL PROPERTY OSTRA_FONT_COPYRIGHT_PARAGRAPH)
string(REGEX REPLACE "^Files: \\*\n" "" font_paragraph "${font_paragraph}")
file(READ ${OSTRA_DEBIAN_DIR}/copyright copyright)
string(FIND "${copyright}" "\nFiles: resources/OstraSans-Regular.ttf resources/OstraSans-Bold.ttf\n" faces)
string(FIND "${copyright}" "\n${font_paragraph}" notice)
if(faces LESS 0 OR notice LESS faces)
  message(FATAL_ERROR "debian/copyright: the carried faces' paragraph must hold the copyright notice and "
                      "licence of ${OSTRA_FONT_COPYRIGHT} as they are there")
endif()
install(FILES ${OSTRA_DEBIAN_DIR}/copyright DESTINATION ${OSTRA_DOC_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${OSTRA_DEBIAN_DIR}/copyright)
