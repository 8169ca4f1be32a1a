# Preprocesses a file asking for HEADER with the include folders INCLUDES
# ("|" between them): with EXPECTED=found it must be included, with
# EXPECTED=refused it must not be there to include (asked with
# __has_include, so that the check reads no compiler's wording).
file(MAKE_DIRECTORY ${WORK})
if(EXPECTED STREQUAL "found")
  file(WRITE ${WORK}/probe.cpp "#include \"${HEADER}\"\n")
elseif(EXPECTED STREQUAL "refused")
  file(WRITE ${WORK}/probe.cpp
       "#if __has_include(\"${HEADER}\")\n#error \"${HEADER} can be included here\"\n#endif\n")
else()
  message(FATAL_ERROR "EXPECTED must be found or refused, not '${EXPECTED}'")
endif()
string(REPLACE "|" ";" folders "${INCLUDES}")
set(flags "")
foreach(folder IN LISTS folders)
  list(APPEND flags -I${folder})
endforeach()
execute_process(COMMAND ${COMPILER} -std=c++20 -E ${flags} ${WORK}/probe.cpp -o ${WORK}/probe.i
                RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 60)
if(NOT status EQUAL 0 AND EXPECTED STREQUAL "found")
  message(FATAL_ERROR "${HEADER} should be found with these include folders (${folders}):\n${errors}")
elseif(NOT status EQUAL 0)
  message(FATAL_ERROR "${HEADER} belongs to a layer this one may not include, "
                      "yet these include folders reach it (${folders}):\n${errors}")
endif()
