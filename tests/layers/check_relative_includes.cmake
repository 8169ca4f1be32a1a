# No source reaches another folder by a relative include ("../x.h"): the
# compiler looks beside the including file first, so such an include would
# cross a layer whatever the include folders say.
file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${ROOT}
     ${ROOT}/core/* ${ROOT}/ui/* ${ROOT}/app/* ${ROOT}/tools/* ${ROOT}/bench/* ${ROOT}/tests/*)
list(FILTER sources INCLUDE REGEX "\\.(cpp|h|hpp|inc)$")
list(LENGTH sources count)
if(count EQUAL 0)
  message(FATAL_ERROR "no sources found under ${ROOT}")
endif()
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]*\\.\\./")
  foreach(line IN LISTS lines)
    string(APPEND found "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "relative includes, which reach past the layers:${found}")
endif()
