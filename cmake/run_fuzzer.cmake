# Runs one fuzzer on its seed corpus: the CTest of zelk_fuzzer. It runs for
# $ZELK_FUZZ_SECONDS seconds, 3 when that is not set. What it finds goes to a
# fresh scratch folder, never into the tree's corpus; a crash, leak, time-out
# or memory blow-up fails the test and leaves the input that caused it in the
# scratch folder.
# SEEDS: further seed folders, separated by "|" (may be empty).
#   cmake -DFUZZER=program -DCORPUS=dir [-DSEEDS=dir|dir] -DSCRATCH=dir -P run_fuzzer.cmake
set(seconds 3)
if(DEFINED ENV{ZELK_FUZZ_SECONDS})
  set(seconds "$ENV{ZELK_FUZZ_SECONDS}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}/corpus")
set(seeds)
if(SEEDS)
  string(REPLACE "|" ";" seeds "${SEEDS}")
endif()
# New inputs are written to the first folder only.
execute_process(
  COMMAND "${FUZZER}" "-max_total_time=${seconds}" -timeout=20 -rss_limit_mb=2048
          "-artifact_prefix=${SCRATCH}/" "${SCRATCH}/corpus" "${CORPUS}" ${seeds}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${result}); the input is in ${SCRATCH}")
endif()
