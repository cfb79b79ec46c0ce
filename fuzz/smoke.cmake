# Runs one fuzz target for a few seconds from its seeds (new inputs go to a
# scratch folder, never into the committed seeds) and fails when it crashes
# or when its coverage is below MIN_COVERAGE: a fuzzer built without the
# libraries' instrumentation sees only its harness.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 ${WORK} ${SEEDS}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${rc}):\n${out}")
endif()
string(REGEX MATCHALL "cov: [0-9]+" covs "${out}")
if(NOT covs)
  message(FATAL_ERROR "${FUZZER} reported no coverage:\n${out}")
endif()
list(GET covs -1 last)
string(REGEX REPLACE "cov: " "" coverage "${last}")
if(coverage LESS ${MIN_COVERAGE})
  message(FATAL_ERROR "${FUZZER} covers ${coverage} edges, fewer than ${MIN_COVERAGE}: is the code instrumented?\n${out}")
endif()
message(STATUS "${FUZZER}: ${coverage} edges covered")
