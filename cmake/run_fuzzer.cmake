# Runs one fuzzer for a few seconds on its seed corpus (the CTest of
# zelk_fuzzer). What it finds goes to a fresh scratch folder, never into the
# tree's corpus; a crash, leak, time-out or memory blow-up fails the test and
# leaves the input that caused it in the scratch folder.
#   cmake -DFUZZER=program -DCORPUS=dir -DSCRATCH=dir [-DSECONDS=n] -P run_fuzzer.cmake
if(NOT SECONDS)
  set(SECONDS 3)
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/corpus")
# New inputs are written to the first folder only.
execute_process(
  COMMAND "${FUZZER}" "-max_total_time=${SECONDS}" -timeout=20 -rss_limit_mb=2048
          "-artifact_prefix=${SCRATCH}/" "${SCRATCH}/corpus" "${CORPUS}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input is in ${SCRATCH}")
endif()
