# Runs one fuzz target for SECONDS on a fresh copy of its seed corpus; with
# SHORT_INPUTS on, with inputs of at most 48 bytes, then for a quarter of
# that with long inputs (see run_fuzzers.sh).
#   cmake -DFUZZER=... -DCORPUS=... -DWORK=... -DSECONDS=... -DSHORT_INPUTS=ON|OFF -P run_short.cmake
foreach(variable FUZZER CORPUS WORK SECONDS SHORT_INPUTS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "run_short.cmake needs -D${variable}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/artifacts)
file(COPY ${CORPUS}/ DESTINATION ${WORK}/corpus)
file(COPY ${CORPUS}/ DESTINATION ${WORK}/corpus-long)

set(ENV{ASAN_OPTIONS} "abort_on_error=1:detect_leaks=1:quarantine_size_mb=16")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
math(EXPR long_seconds "${SECONDS} / 4")
set(runs long)
if(SHORT_INPUTS)
  set(runs short long)
else()
  set(long_seconds ${SECONDS})
endif()
foreach(run IN LISTS runs)
  if(run STREQUAL "short")
    set(arguments -max_total_time=${SECONDS} -max_len=48 ${WORK}/corpus)
  else()
    set(arguments -max_total_time=${long_seconds} -max_len=4096 ${WORK}/corpus-long ${WORK}/corpus)
  endif()
  execute_process(
    COMMAND ${FUZZER} ${arguments} -timeout=10 -rss_limit_mb=2048
            -print_final_stats=1 -artifact_prefix=${WORK}/artifacts/
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(GLOB found ${WORK}/artifacts/*)
    message(FATAL_ERROR "${FUZZER} failed (${result}, ${run} inputs); reproducer: ${found}")
  endif()
endforeach()
