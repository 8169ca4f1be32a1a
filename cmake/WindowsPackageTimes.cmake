# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once it has installed the Windows
# program's folder into its staging folder, before the installer and the zip
# are made from it: every file and folder gets the source's time and a fixed
# mode, so that neither the time of the build, nor that of the checkout, nor
# the umask of whoever builds reaches the packages. The source's time is
# SOURCE_DATE_EPOCH (make windows sets it from the last commit when the
# caller gives none); without it, the last commit's time from git.

include(${CMAKE_CURRENT_LIST_DIR}/WindowsPackageEpoch.cmake)
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "CPack's staging folder '${CPACK_TEMPORARY_DIRECTORY}' is not there")
endif()
execute_process(
  COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -type d -exec chmod 0755 {} +
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -type f -exec chmod 0644 {} +
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch --no-dereference --date=@${epoch} {} +
  COMMAND_ERROR_IS_FATAL ANY)
