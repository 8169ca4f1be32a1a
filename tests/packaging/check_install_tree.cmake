# Installs the build into a fresh prefix and checks what lands there: exactly
# the program, its desktop entry, its metainfo, its icons, the licence of
# the faces it carries, its copyright file, changelog and manual page, each
# under the name the desktop looks it up by, and each pointing at the others
# correctly.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... -DVERSION=... -DAPP_ID=...
#         -DPROGRAM=... -DDISPLAY_NAME=... -DBINDIR=bin -DDATADIR=share
#         -P check_install_tree.cmake
#
# VERSION, APP_ID, PROGRAM (the command) and DISPLAY_NAME are the build's.

foreach(variable BUILD_DIR PREFIX VERSION APP_ID PROGRAM DISPLAY_NAME BINDIR DATADIR)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "check_install_tree.cmake needs -D${variable}=...")
  endif()
endforeach()

set(failures 0)
macro(fail)
  message(SEND_ERROR ${ARGN})
  math(EXPR failures "${failures} + 1")
endmacro()

file(REMOVE_RECURSE ${PREFIX})
file(MAKE_DIRECTORY ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE install_result)
if(NOT install_result EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BUILD_DIR} failed: ${install_result}")
endif()

set(program ${BINDIR}/${PROGRAM})
set(desktop_entry ${DATADIR}/applications/${APP_ID}.desktop)
set(metainfo ${DATADIR}/metainfo/${APP_ID}.metainfo.xml)
set(icon_32 ${DATADIR}/icons/hicolor/32x32/apps/${APP_ID}.png)
set(icon_48 ${DATADIR}/icons/hicolor/48x48/apps/${APP_ID}.png)
set(icon_svg ${DATADIR}/icons/hicolor/scalable/apps/${APP_ID}.svg)
set(font_licence ${DATADIR}/doc/${PROGRAM}/OstraSans-OFL.txt)
set(copyright ${DATADIR}/doc/${PROGRAM}/copyright)
set(changelog ${DATADIR}/doc/${PROGRAM}/changelog.gz)
set(manual_page ${DATADIR}/man/man1/${PROGRAM}.1.gz)

# Nothing missing and nothing else: a package carries what the install puts
# down, so a stray library or test program would ship too.
set(expected ${program} ${desktop_entry} ${metainfo} ${icon_32} ${icon_48} ${icon_svg} ${font_licence}
             ${copyright} ${changelog} ${manual_page})
list(SORT expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
if(NOT installed STREQUAL expected)
  set(missing ${expected})
  set(extra ${installed})
  if(installed)
    list(REMOVE_ITEM missing ${installed})
    list(REMOVE_ITEM extra ${expected})
  endif()
  fail("installed tree differs: missing [${missing}], unexpected [${extra}]")
endif()

# The program: an ELF executable.
if(EXISTS ${PREFIX}/${program})
  file(READ ${PREFIX}/${program} magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    fail("${program} is not an ELF file")
  endif()
  # Every user may run it, not only the one who installed it.
  execute_process(COMMAND stat --format=%a ${PREFIX}/${program}
                  OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE stat_result)
  if(NOT stat_result EQUAL 0 OR NOT mode MATCHES "^[0-7]*[1357][1357][1357]$")
    fail("${program} has mode '${mode}', not executable by owner, group and others")
  endif()
endif()

# The text files go in as they were configured from their templates, with
# every fact filled in.
foreach(pair "${desktop_entry}=${APP_ID}.desktop" "${metainfo}=${APP_ID}.metainfo.xml")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 installed_file)
  list(GET pair 1 configured_file)
  if(EXISTS ${PREFIX}/${installed_file})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                            ${PREFIX}/${installed_file} ${BUILD_DIR}/resources/${configured_file}
                    RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
      fail("${installed_file} differs from the build's resources/${configured_file}")
    endif()
    file(READ ${PREFIX}/${installed_file} text)
    if(text MATCHES "@[A-Z_]+@")
      fail("${installed_file} still holds ${CMAKE_MATCH_0}")
    endif()
  endif()
endforeach()

# The manual page too has every fact filled in.
if(EXISTS ${PREFIX}/${manual_page})
  execute_process(COMMAND gzip -dc ${PREFIX}/${manual_page} OUTPUT_VARIABLE page RESULT_VARIABLE unzipped)
  if(NOT unzipped EQUAL 0)
    fail("${manual_page} does not decompress")
  elseif(page MATCHES "@[A-Z_]+@")
    fail("${manual_page} still holds ${CMAKE_MATCH_0}")
  elseif(NOT page MATCHES "\"${DISPLAY_NAME} ${VERSION}\"")
    fail("${manual_page} does not name version ${VERSION}")
  endif()
endif()

# Each bitmap icon has the size of the folder it sits in.
foreach(pair "${icon_32}=32" "${icon_48}=48")
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 icon)
  list(GET pair 1 size)
  if(NOT EXISTS ${PREFIX}/${icon})
    continue()
  endif()
  # PNG signature (8 bytes), IHDR length and type (8), width (4), height (4).
  file(READ ${PREFIX}/${icon} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 24 8 chunk)
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
    fail("${icon} is not a PNG file")
    continue()
  endif()
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    fail("${icon} is ${width}x${height}, expected ${size}x${size}")
  endif()
endforeach()

if(EXISTS ${PREFIX}/${icon_svg})
  file(READ ${PREFIX}/${icon_svg} svg)
  if(NOT svg MATCHES "<svg[ \t\r\n]")
    fail("${icon_svg} is not an SVG picture")
  endif()
endif()

# The faces inside the program may only be passed on with their copyright
# notice and licence, saying that they are modified (subsets, renamed).
if(EXISTS ${PREFIX}/${font_licence})
  file(READ ${PREFIX}/${font_licence} licence)
  foreach(needed "SIL OPEN FONT LICENSE Version 1.1" "Copyright (c) 2012 Red Hat, Inc." "Reserved Font Name"
                 "Modified Versions of Liberation Sans" "subsets" "renamed \"Ostra Sans\"")
    string(FIND "${licence}" "${needed}" at)
    if(at LESS 0)
      fail("${font_licence} lacks \"${needed}\"")
    endif()
  endforeach()
endif()

# The desktop entry starts the installed program and names the installed icons.
if(EXISTS ${PREFIX}/${desktop_entry})
  file(STRINGS ${PREFIX}/${desktop_entry} exec_lines REGEX "^Exec=")
  file(STRINGS ${PREFIX}/${desktop_entry} icon_lines REGEX "^Icon=")
  string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec "${exec_lines}")
  string(REGEX REPLACE "^Icon=" "" icon "${icon_lines}")
  if(NOT EXISTS ${PREFIX}/${BINDIR}/${exec})
    fail("desktop entry runs '${exec}', which is not installed in ${BINDIR}")
  endif()
  if(NOT icon STREQUAL APP_ID)
    fail("desktop entry names icon '${icon}', but the icons are installed as ${APP_ID}")
  endif()
endif()

# The metainfo names itself, the desktop entry, the program and this version.
if(EXISTS ${PREFIX}/${metainfo})
  file(READ ${PREFIX}/${metainfo} xml)
  string(REGEX MATCH "<id>([^<]*)</id>" ignored "${xml}")
  if(NOT CMAKE_MATCH_1 STREQUAL APP_ID)
    fail("metainfo id is '${CMAKE_MATCH_1}', expected ${APP_ID}")
  endif()
  string(REGEX MATCH "<launchable type=\"desktop-id\">([^<]*)</launchable>" ignored "${xml}")
  if(NOT CMAKE_MATCH_1 STREQUAL "${APP_ID}.desktop")
    fail("metainfo launches '${CMAKE_MATCH_1}', expected ${APP_ID}.desktop")
  endif()
  string(REGEX MATCH "<binary>([^<]*)</binary>" ignored "${xml}")
  if(CMAKE_MATCH_1 STREQUAL "" OR NOT EXISTS ${PREFIX}/${BINDIR}/${CMAKE_MATCH_1})
    fail("metainfo provides binary '${CMAKE_MATCH_1}', which is not installed in ${BINDIR}")
  endif()
  # Releases are listed newest first.
  string(REGEX MATCH "<release[^>]* version=\"([^\"]*)\"" ignored "${xml}")
  if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    fail("newest release in the metainfo is '${CMAKE_MATCH_1}', the project is ${VERSION}")
  endif()
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} problem(s) in the installed tree under ${PREFIX}")
endif()
message(STATUS "installed tree under ${PREFIX} is complete")
