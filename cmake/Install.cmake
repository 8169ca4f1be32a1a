# Where the converter goes when installed, and the packages built from that
# (in the build folder: cpack -G DEB on Linux; on Windows the installer and
# the zip, cpack -G "NSIS;ZIP"). Included at the end of the top-level
# CMakeLists.txt, after the ostra-varnik target exists.

include(GNUInstallDirs)

set(OSTRA_APP_ID org.example.OstraVarnik)
set(OSTRA_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR}/../resources)

# The packages: what every one of them says of the program.
set(CPACK_PACKAGE_NAME ostra-varnik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Torvel")
set(CPACK_PACKAGE_CONTACT "Torvel <torvel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Convert temperatures between kelvin, Celsius and Fahrenheit")
set(CPACK_PACKAGE_DESCRIPTION
    "A small desktop temperature converter drawn as a thermometer. Its window\n"
    "holds three fields, for kelvin, degrees Celsius and degrees Fahrenheit:\n"
    "type a temperature into any one of them and the other two show the same\n"
    "temperature, with two decimals, held within each scale's limits.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://ostravarnik.example.org")
# Files and folders in the package get fixed modes, whatever the umask of
# whoever builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)


if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/InstallWindows.cmake)
  include(CPack)
  return()
endif()

install(TARGETS ostra-varnik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The compiler's notes in the .comment section serve no one on a user's
# machine (Debian's own packages leave them out too).
install(CODE "execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/ostra-varnik\")")

install(FILES ${OSTRA_RESOURCES_DIR}/${OSTRA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${OSTRA_RESOURCES_DIR}/${OSTRA_APP_ID}.metainfo.xml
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
set(OSTRA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/ostra-varnik)
install(FILES ${OSTRA_FONT_LICENSE} DESTINATION ${OSTRA_DOC_DIR})

# The manual page and the changelog, compressed as Debian wants them: at the
# highest level, with no name or time stamp in the header, so that the same
# source gives the same bytes.
set(OSTRA_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR}/../packaging)
set(OSTRA_MANUAL_PAGE ${CMAKE_CURRENT_LIST_DIR}/../doc/ostra-varnik.1)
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
install(FILES ${CMAKE_BINARY_DIR}/packaging/ostra-varnik.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${OSTRA_DOC_DIR})

# The machine-readable copyright file: the program's own terms, and those of
# the faces it carries, taken from the copyright file of the Debian package
# they come from.
get_property(font_paragraph GLOBAL PROPERTY OSTRA_FONT_COPYRIGHT_PARAGRAPH)
string(REGEX REPLACE "^Files: \\*\n"
  "Files: OstraSans-Regular.ttf OstraSans-Bold.ttf\nComment: Carried inside usr/bin/ostra-varnik. Modified Versions of Liberation\n Sans Regular and Bold 2.1.5 (Debian package fonts-liberation2): subsets\n holding only the characters the program shows, renamed Ostra Sans since\n Liberation is a Reserved Font Name.\n"
  font_paragraph "${font_paragraph}")
file(WRITE ${CMAKE_BINARY_DIR}/packaging/copyright.new
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: Ostra Varnik\n"
  "Upstream-Contact: Torvel <torvel@example.org>\n"
  "Source: https://ostravarnik.example.org\n"
  "\n"
  "Files: *\n"
  "Copyright: 2026 Torvel\n"
  "License: proprietary\n"
  " All rights reserved.\n"
  "\n"
  "${font_paragraph}\n")
file(COPY_FILE ${CMAKE_BINARY_DIR}/packaging/copyright.new ${CMAKE_BINARY_DIR}/packaging/copyright
     ONLY_IF_DIFFERENT)
file(REMOVE ${CMAKE_BINARY_DIR}/packaging/copyright.new)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright DESTINATION ${OSTRA_DOC_DIR})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${CPACK_PACKAGE_HOMEPAGE_URL}")
# dpkg-shlibdeps fills in the libraries the binary links to. Qt loads its
# platform plugins (xcb among them) at run time, which dpkg-shlibdeps cannot
# see, and libqt6gui6 only recommends them: without them the window never
# opens.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt draws natively on a Wayland desktop with its Wayland platform; without
# it the program still runs there, through Xwayland.
# Qt's own translations give the edit menu the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")


include(CPack)
