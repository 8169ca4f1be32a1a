# The source's time, for the Windows packages' scripts (epoch, in seconds):
# SOURCE_DATE_EPOCH (make windows sets it from the last commit when the
# caller gives none), or else the last commit's time from git.

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(epoch STREQUAL "")
  execute_process(COMMAND git -C ${CMAKE_CURRENT_LIST_DIR}/.. log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "the packages need the source's time: set SOURCE_DATE_EPOCH (make windows "
                      "takes it from the last commit)")
endif()
