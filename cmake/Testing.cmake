# How tests that start the program, its windows or a server are registered:
# each runs through tests/support/run_isolated.py, in an environment built
# from nothing, with a scratch home and runtime folder, and (with BUS) a
# session bus of its own. Nothing of the caller's desktop reaches it: a test
# that wants a display, a scale factor or a locale says so in ENVIRONMENT.
#
#   ostra_add_test(NAME name COMMAND command [argument...]
#                  [ENVIRONMENT NAME=VALUE...] [BUS] [TIMEOUT seconds]
#                  [LABELS label...] [RUN_SERIAL])
#
# A test that a desktop session could disturb (it starts the program, a
# server or Qt widgets, or depends on the display, the bus, the locale or the
# scale factor) has the label desktop: .ci/hostile_desktop.sh runs those
# again from inside a hostile desktop session.
#
# TIMEOUT (default 120) bounds the test itself: when it runs out, the
# wrapper ends every process the test started and removes its folders; CTest's
# own timeout, a little later, is only the last resort.

set(OSTRA_PYTHON /usr/bin/python3 CACHE FILEPATH
    "Debian's Python 3, with the accessibility bindings the end-to-end tests use")
if(NOT EXISTS ${OSTRA_PYTHON})
  message(FATAL_ERROR "${OSTRA_PYTHON} not found: install the Debian package python3 (sh scripts/install-deps.sh test)")
endif()
set(OSTRA_RUN_ISOLATED ${CMAKE_CURRENT_LIST_DIR}/../tests/support/run_isolated.py)

# How long any event a test awaits may take before the test calls it missing
# (a window mapped, a server answering, a field on the accessibility bus):
# one budget for every wait of every test, sized for a loaded runner (a
# build beside the suite on two cores), which each test reads from
# OSTRA_WAIT_SECONDS. A passing test never waits it out.
set(OSTRA_TEST_WAIT 60 CACHE STRING "Seconds any awaited event of a test may take")

# What every isolated test of this build gets on top of the bare environment:
# the wait, and where the facts the harness reads of the program lie.
set(OSTRA_TEST_ENVIRONMENT OSTRA_WAIT_SECONDS=${OSTRA_TEST_WAIT} OSTRA_HARNESS_FACTS=${OSTRA_HARNESS_FACTS_DIR})
if(OSTRA_SANITIZE)
  list(APPEND OSTRA_TEST_ENVIRONMENT
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitizer/lsan.supp:print_suppressions=0)
endif()

function(ostra_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "BUS;RUN_SERIAL" "NAME;TIMEOUT" "COMMAND;ENVIRONMENT;LABELS")
  if(NOT arg_NAME OR NOT arg_COMMAND)
    message(FATAL_ERROR "ostra_add_test: NAME and COMMAND are required")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ostra_add_test(${arg_NAME}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()
  set(options --timeout ${arg_TIMEOUT})
  if(arg_BUS)
    list(APPEND options --bus)
  endif()
  add_test(NAME ${arg_NAME}
           COMMAND ${OSTRA_PYTHON} ${OSTRA_RUN_ISOLATED} ${options}
                   ${OSTRA_TEST_ENVIRONMENT} ${arg_ENVIRONMENT} -- ${arg_COMMAND})
  math(EXPR ctest_timeout "${arg_TIMEOUT} + 30")
  set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${ctest_timeout})
  if(arg_LABELS)
    set_tests_properties(${arg_NAME} PROPERTIES LABELS "${arg_LABELS}")
  endif()
  if(arg_RUN_SERIAL)
    set_tests_properties(${arg_NAME} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

# One row of a table of test cases, its fields parted by "|" ("A|B|C"): each
# field into the variable named in its place. A row with another number of
# fields stops the configuration.
#
#   ostra_table_row("<row>" variable...)
function(ostra_table_row row)
  string(REPLACE "|" ";" fields "${row}")
  list(LENGTH fields count)
  list(LENGTH ARGN expected)
  if(NOT count EQUAL expected)
    list(JOIN ARGN ", " names)
    message(FATAL_ERROR "test table row \"${row}\": ${count} fields, ${expected} expected (${names})")
  endif()
  foreach(name IN LISTS ARGN)
    list(POP_FRONT fields field)
    set(${name} "${field}" PARENT_SCOPE)
  endforeach()
endfunction()

# A widget test: a QtTest program linked with the program's start-up, run on
# Qt's offscreen platform in the C locale unless ENVIRONMENT says otherwise
# (a later NAME=VALUE wins). Labelled desktop.
#
#   add_widget_test(name source... [ENVIRONMENT NAME=VALUE...])
function(add_widget_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ENVIRONMENT")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  # What the harness knows of the program (harness_facts.h).
  target_link_libraries(${name} PRIVATE startup test_support harness_facts Qt6::Test)
  ostra_add_test(NAME ${name} COMMAND $<TARGET_FILE:${name}>
                 ENVIRONMENT QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ${arg_ENVIRONMENT} LABELS desktop)
endfunction()

# A unit test (GoogleTest, no toolkit): each of its cases a test of its own in
# the Linux build; in the Windows build the whole program, run under Wine in
# a prefix of its own (tests/sessions/windows/wine_run.py), so that the
# arithmetic is proven on the platform it is built for.
#
#   ostra_add_unit_test(target [LABELS label...])
function(ostra_add_unit_test target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS")
  if(WIN32)
    ostra_add_test(NAME ${target}_under_wine TIMEOUT 300 LABELS windows ${arg_LABELS}
      COMMAND ${OSTRA_PYTHON} ${PROJECT_SOURCE_DIR}/tests/sessions/windows/wine_run.py $<TARGET_FILE:${target}>)
  elseif(arg_LABELS)
    gtest_discover_tests(${target} PROPERTIES LABELS "${arg_LABELS}")
  else()
    gtest_discover_tests(${target})
  endif()
endfunction()
