# The program's facts, each stated once, in the top-level CMakeLists.txt: its
# version (the project's), its application id (the name of its desktop entry,
# metainfo and icons, and its Wayland app id), its home page (the project's
# HOMEPAGE_URL), its command (OSTRA_PROGRAM: the executable's, the package's
# and its files' name), its display name, its vendor and its copyright. From
# there they reach
# - the code, through a header written into the build tree
#   (#include "programfacts.h", target program_facts);
# - the desktop entry, the metainfo and the manual page, configured from
#   their templates (resources/*.in, doc/ostra-varnik.1.in) into the build
#   tree, where the install and the tests take them, and on Windows the
#   version information and the licence folder's notes;
# - the tests, through the same header or their command lines.
# The files the Debian tools read before CMake runs (the changelogs, the
# package's names, Maintainer and Homepage, the copyright's Upstream-Name,
# Source and Copyright lines) and the metainfo's release history carry them
# as text; configuring fails when one of them differs. The forms' texts (the
# About box's caption and lines) and their translations carry the display
# name, the vendor and the copyright as text too, as the windows show them.

set(OSTRA_FACTS_DIR ${PROJECT_BINARY_DIR}/facts)
configure_file(${CMAKE_CURRENT_LIST_DIR}/programfacts.h.in ${OSTRA_FACTS_DIR}/programfacts.h @ONLY)
add_library(program_facts INTERFACE)
target_include_directories(program_facts INTERFACE ${OSTRA_FACTS_DIR})

# The desktop files and the manual page, named as the desktop looks them up.
set(OSTRA_DESKTOP_ENTRY ${PROJECT_BINARY_DIR}/resources/${OSTRA_APP_ID}.desktop)
set(OSTRA_METAINFO ${PROJECT_BINARY_DIR}/resources/${OSTRA_APP_ID}.metainfo.xml)
set(OSTRA_MANUAL_PAGE ${PROJECT_BINARY_DIR}/doc/${OSTRA_PROGRAM}.1)
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop-entry.desktop.in ${OSTRA_DESKTOP_ENTRY} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/metainfo.xml.in ${OSTRA_METAINFO} @ONLY)
# The command as the manual page writes it (a hyphen there is "\-"), and in
# capitals as its title.
string(REPLACE "-" "\\-" OSTRA_MANUAL_COMMAND "${OSTRA_PROGRAM}")
string(TOUPPER "${OSTRA_MANUAL_COMMAND}" OSTRA_MANUAL_TITLE)
configure_file(${PROJECT_SOURCE_DIR}/doc/ostra-varnik.1.in ${OSTRA_MANUAL_PAGE} @ONLY)

function(ostra_check_fact file pattern wanted what)
  file(READ ${PROJECT_SOURCE_DIR}/${file} text)
  string(REGEX MATCH "${pattern}" found "${text}")
  if(found STREQUAL "" OR NOT CMAKE_MATCH_1 STREQUAL wanted)
    message(FATAL_ERROR "${file}: ${what} is '${CMAKE_MATCH_1}', the project's is '${wanted}' "
                        "(CMakeLists.txt states it)")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${file})
endfunction()
foreach(changelog debian/changelog packaging/changelog)
  ostra_check_fact(${changelog} "^([^ ]*) \\(" "${OSTRA_PROGRAM}" "the package's name")
  ostra_check_fact(${changelog} "\n -- ([^<\n]*[^ <\n]) *<" "${OSTRA_VENDOR}" "the newest entry's maintainer's name")
endforeach()
ostra_check_fact(debian/changelog "^[^ ]* \\(([^)-]*)-[^)]*\\)" "${PROJECT_VERSION}" "the newest upstream version")
ostra_check_fact(packaging/changelog "^[^ ]* \\(([^)]*)\\)" "${PROJECT_VERSION}" "the newest version")
ostra_check_fact(resources/metainfo.xml.in "<release version=\"([^\"]*)\"" "${PROJECT_VERSION}" "the newest release")
ostra_check_fact(debian/control "^Source: ([^\n]*)" "${OSTRA_PROGRAM}" "the source package's name")
ostra_check_fact(debian/control "\nPackage: ([^\n]*)" "${OSTRA_PROGRAM}" "the binary package's name")
ostra_check_fact(debian/control "\nMaintainer: ([^<\n]*[^ <\n]) *<" "${OSTRA_VENDOR}" "the Maintainer's name")
ostra_check_fact(debian/control "\nHomepage: ([^\n]*)" "${PROJECT_HOMEPAGE_URL}" "the Homepage")
ostra_check_fact(debian/copyright "\nUpstream-Name: ([^\n]*)" "${OSTRA_DISPLAY_NAME}" "the Upstream-Name")
ostra_check_fact(debian/copyright "\nUpstream-Contact: ([^<\n]*[^ <\n]) *<" "${OSTRA_VENDOR}" "the Upstream-Contact's name")
ostra_check_fact(debian/copyright "\nSource: ([^\n]*)" "${PROJECT_HOMEPAGE_URL}" "the Source")
ostra_check_fact(debian/copyright "\nFiles: \\*\nCopyright: ([^\n]*)" "${OSTRA_COPYRIGHT}" "the program's Copyright")
ostra_check_fact(debian/copyright "\nFiles: resources/metainfo\\.xml\\.in\nCopyright: ([^\n]*)" "${OSTRA_COPYRIGHT}"
                 "the metainfo's Copyright")
