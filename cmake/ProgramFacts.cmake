# The program's facts, each stated once, in the top-level CMakeLists.txt: its
# version (the project's), its application id (the name of its desktop entry,
# metainfo and icons, and its Wayland app id) and its home page (the
# project's HOMEPAGE_URL). From there they reach
# - the code, through a header written into the build tree
#   (#include "programfacts.h", target program_facts);
# - the desktop entry, the metainfo and the manual page, configured from
#   their templates (resources/*.in, doc/ostra-varnik.1.in) into the build
#   tree, where the install and the tests take them;
# - the tests, through the same header or their command lines.
# The files the Debian tools read before CMake runs (the changelogs, the
# package's Homepage and the copyright's Source) and the metainfo's release
# history carry them as text; configuring fails when one of them differs.

set(OSTRA_FACTS_DIR ${PROJECT_BINARY_DIR}/facts)
configure_file(${CMAKE_CURRENT_LIST_DIR}/programfacts.h.in ${OSTRA_FACTS_DIR}/programfacts.h @ONLY)
add_library(program_facts INTERFACE)
target_include_directories(program_facts INTERFACE ${OSTRA_FACTS_DIR})

# The desktop files and the manual page, named as the desktop looks them up.
set(OSTRA_DESKTOP_ENTRY ${PROJECT_BINARY_DIR}/resources/${OSTRA_APP_ID}.desktop)
set(OSTRA_METAINFO ${PROJECT_BINARY_DIR}/resources/${OSTRA_APP_ID}.metainfo.xml)
set(OSTRA_MANUAL_PAGE ${PROJECT_BINARY_DIR}/doc/ostra-varnik.1)
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop-entry.desktop.in ${OSTRA_DESKTOP_ENTRY} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/metainfo.xml.in ${OSTRA_METAINFO} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/doc/ostra-varnik.1.in ${OSTRA_MANUAL_PAGE} @ONLY)

function(ostra_check_fact file pattern wanted what)
  file(READ ${PROJECT_SOURCE_DIR}/${file} text)
  string(REGEX MATCH "${pattern}" ignored "${text}")
  if(NOT CMAKE_MATCH_1 STREQUAL wanted)
    message(FATAL_ERROR "${file}: ${what} is '${CMAKE_MATCH_1}', the project's is '${wanted}' "
                        "(CMakeLists.txt states it)")
  endif()
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${file})
endfunction()
ostra_check_fact(debian/changelog "^ostra-varnik \\(([^)-]*)-[^)]*\\)" "${PROJECT_VERSION}" "the newest upstream version")
ostra_check_fact(packaging/changelog "^ostra-varnik \\(([^)]*)\\)" "${PROJECT_VERSION}" "the newest version")
ostra_check_fact(resources/metainfo.xml.in "<release version=\"([^\"]*)\"" "${PROJECT_VERSION}" "the newest release")
ostra_check_fact(debian/control "\nHomepage: ([^\n]*)" "${PROJECT_HOMEPAGE_URL}" "the Homepage")
ostra_check_fact(debian/copyright "\nSource: ([^\n]*)" "${PROJECT_HOMEPAGE_URL}" "the Source")
