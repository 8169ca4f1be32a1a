# The Windows program as installed: one folder holding the program
# (OSTRA_PROGRAM.exe), the Qt libraries it links to as DLLs beside it (Qt is
# used under the LGPL: a user may put other builds of them in their place),
# Qt's Windows platform plugin, the compiler's runtime DLLs Qt needs, and the
# licences. The same folder goes into the installer (NSIS: a Start-menu entry
# and an uninstaller) and into the zip. Included from Install.cmake.

install(TARGETS ${OSTRA_PROGRAM} RUNTIME DESTINATION .)

# Qt's libraries and the platform plugin, from the Qt the program is built
# against; the plugin is looked up in platforms/ beside the program.
foreach(library Qt6::Core Qt6::Gui Qt6::Widgets)
  install(FILES $<TARGET_FILE:${library}> DESTINATION .)
endforeach()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)

# The compiler's runtime, which the program and the Qt DLLs share. Under the GCC Runtime Library Exception and, for
# winpthreads, the MIT licence: their texts go into the licence folder.
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${dll} not found by ${CMAKE_CXX_COMPILER}: install MinGW-w64 (make windows)")
  endif()
  install(FILES ${path} DESTINATION .)
endforeach()

# Debian's MinGW runtime DLLs and the Qt build keep their symbols; the
# program's folder needs none of them (CPack strips the program itself).
install(CODE "
  file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
  foreach(dll IN LISTS dlls)
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded \"\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")

# The licences: the program's, the carried faces', Qt's (LGPL 3, which
# builds on the GPL 3) and the runtime's.
set(OSTRA_WINDOWS_LICENSES_DIR ${CMAKE_BINARY_DIR}/licenses)
file(MAKE_DIRECTORY ${OSTRA_WINDOWS_LICENSES_DIR})
# scripts/windows-qt.sh notes beside the Qt it builds which source it came
# from and how it was configured: the LGPL asks that a user can rebuild it.
set(qt_source_note ${QT6_INSTALL_PREFIX}/qt-source.txt)
if(NOT EXISTS ${qt_source_note})
  message(FATAL_ERROR "${qt_source_note} not found: the Qt for Windows must come from scripts/windows-qt.sh")
endif()
file(STRINGS ${qt_source_note} qt_source_lines)
list(POP_FRONT qt_source_lines OSTRA_QT_SOURCE)
list(TRANSFORM qt_source_lines PREPEND "    ")
string(JOIN "\n" OSTRA_QT_OPTIONS ${qt_source_lines})
configure_file(${CMAKE_CURRENT_LIST_DIR}/../packaging/windows/THIRD-PARTY.txt.in
               ${OSTRA_WINDOWS_LICENSES_DIR}/THIRD-PARTY.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${OSTRA_WINDOWS_LICENSES_DIR}/THIRD-PARTY.txt ${OSTRA_FONT_LICENSE}
        DESTINATION licenses)
foreach(text LGPL-3.0-only.txt GPL-3.0-only.txt)
  if(NOT EXISTS ${QT6_INSTALL_PREFIX}/${text})
    message(FATAL_ERROR "${QT6_INSTALL_PREFIX}/${text} not found: the Qt for Windows must come from "
                        "scripts/windows-qt.sh, which keeps Qt's licence beside it")
  endif()
  install(FILES ${QT6_INSTALL_PREFIX}/${text} DESTINATION licenses RENAME Qt-${text})
endforeach()
# What Qt carries inside its DLLs (FreeType, HarfBuzz, PCRE2, zlib, libpng
# and others), each with its licence and Qt's note of where it comes from.
install(DIRECTORY ${QT6_INSTALL_PREFIX}/3rdparty-licenses/ DESTINATION licenses/Qt-3rdparty)
# Debian's copyright files of the packages the runtime DLLs come from.
foreach(package mingw-w64-x86-64-dev gcc-mingw-w64-x86-64-posix-runtime)
  install(FILES /usr/share/doc/${package}/copyright DESTINATION licenses RENAME ${package}.txt)
endforeach()

# The installer and the zip, saying of the program what its Debian package
# says (debian/control: the one description of the package, and the
# maintainer's address), under the program's names and vendor.
file(READ ${OSTRA_DEBIAN_DIR}/control control)
foreach(field Maintainer Description)
  if(NOT control MATCHES "\n${field}: ([^\n]*)")
    message(FATAL_ERROR "debian/control has no ${field} field")
  endif()
  set(control_${field} "${CMAKE_MATCH_1}")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${OSTRA_DEBIAN_DIR}/control)
set(CPACK_PACKAGE_NAME ${OSTRA_PROGRAM})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${OSTRA_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${control_Maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${control_Description}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "NSIS;ZIP")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${OSTRA_DISPLAY_NAME}")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "${OSTRA_DISPLAY_NAME}")
set(CPACK_PACKAGE_FILE_NAME ${OSTRA_WINDOWS_PACKAGE})
set(CPACK_NSIS_PACKAGE_NAME "${OSTRA_DISPLAY_NAME}")
set(CPACK_NSIS_DISPLAY_NAME "${OSTRA_DISPLAY_NAME} ${PROJECT_VERSION}")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer (the program is 64-bit too): NSIS's amd64 stub. NSIS
# stores no file's time: besides the program's folder it takes the page
# settings CPack writes just before it runs (NSIS.InstallOptions.ini), whose
# time is that of the build.
set(CPACK_NSIS_DEFINES "  Target amd64-unicode\n  SetDateSave off")
# Start menu: the program, with its icon (the one in the .exe).
set(CPACK_PACKAGE_EXECUTABLES ${OSTRA_PROGRAM} "${OSTRA_DISPLAY_NAME}")
set(CPACK_NSIS_INSTALLED_ICON_NAME ${OSTRA_PROGRAM}.exe)
set(CPACK_NSIS_MUI_ICON ${OSTRA_RESOURCES_DIR}/mainicon.ico)
set(CPACK_NSIS_MUI_UNIICON ${OSTRA_RESOURCES_DIR}/mainicon.ico)
set(CPACK_NSIS_URL_INFO_ABOUT "${CPACK_PACKAGE_HOMEPAGE_URL}")
set(CPACK_NSIS_CONTACT "${CPACK_PACKAGE_CONTACT}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)

# The same source gives the same installer and zip, whoever builds them and
# whenever: once CPack has installed the folder, every file and folder in it
# gets fixed modes and the source's time (SOURCE_DATE_EPOCH, which make
# windows takes from the last commit when the caller gives none), which NSIS
# and the zip record.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/WindowsPackageTimes.cmake)
# The zip's entries in the order of their names, with no owner.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/WindowsPackageZip.cmake)
include(CPack)
