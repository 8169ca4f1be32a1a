# Run by CPack (CPACK_POST_BUILD_SCRIPTS) once a generator has made its
# package: the zip is written again by packaging/windows/write_zip.py from
# the folder CPack installed, with its entries in the order of their names,
# the source's time and fixed modes (CPack's own takes the order in which
# the file system lists each folder, and the builder's user and group ids).
# The installer is left as NSIS makes it: NSIS orders the files itself, and
# stores no time (SetDateSave off, InstallWindows.cmake).

if(NOT CPACK_GENERATOR STREQUAL "ZIP")
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackageEpoch.cmake)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.zip$")
    execute_process(
      COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows/write_zip.py
              ${CPACK_TEMPORARY_DIRECTORY} ${package} ${epoch}
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
