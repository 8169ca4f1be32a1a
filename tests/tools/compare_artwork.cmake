cmake_minimum_required(VERSION 3.25)

# Runs a tool that writes stored data (the artwork tool, the faces' subsetter) into a fresh
# folder and compares every file it writes, byte for byte, with the committed one.
#
#   cmake -DTOOL=<ovr-artwork> -DOUT=<folder> -DCOMMITTED=<resources> -DEXPECTED=<a;b;...>
#         [-DINTERPRETER=<python3>] [-DSAME=<argument...>] -P compare_artwork.cmake
#
# Every file the tool writes must be committed; the committed folder may hold others.
# With SAME, a file whose bytes differ still matches when the tool, run with those
# arguments and the two files, says they hold the same (its exit status 0).
foreach(var TOOL OUT COMMITTED EXPECTED)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "compare_artwork.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
get_filename_component(tool_name "${TOOL}" NAME)
execute_process(COMMAND ${INTERPRETER} "${TOOL}" "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${tool_name} failed (${status})")
endif()

file(GLOB written RELATIVE "${OUT}" "${OUT}/*")
set(problems "")
foreach(name IN LISTS EXPECTED)
    if(NOT name IN_LIST written)
        list(APPEND problems "${name}: not written by the tool")
    endif()
endforeach()
foreach(name IN LISTS written)
    if(NOT EXISTS "${COMMITTED}/${name}")
        list(APPEND problems "${name}: written by the tool but not committed")
        continue()
    endif()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${name}" "${COMMITTED}/${name}"
                    RESULT_VARIABLE different)
    if(NOT different EQUAL 0 AND DEFINED SAME)
        execute_process(COMMAND ${INTERPRETER} "${TOOL}" ${SAME} "${OUT}/${name}" "${COMMITTED}/${name}"
                        RESULT_VARIABLE different)
        if(different EQUAL 0)
            message(STATUS "${name}: other bytes, the same contents")
        endif()
    endif()
    if(NOT different EQUAL 0)
        list(APPEND problems "${name}: differs from the committed file")
    endif()
endforeach()

if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "The committed files are not what ${tool_name} writes:\n  ${text}\n"
                        "Run ${tool_name} into resources/ and commit the result.")
endif()
list(LENGTH written count)
message(STATUS "${count} files match the committed ones")
