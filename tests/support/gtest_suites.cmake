# Run by ctest before it starts: lists the test program's suites and adds one
# ctest test per suite, which runs that suite's tests in one process. A suite
# shares its set-up and runs alone, so suites stay apart from one another;
# the tests inside one suite run in the order they were written.
#
# Inputs: TEST_PROGRAM, TEST_PREFIX, TEST_DIR, OUT_FILE.
execute_process(
  COMMAND "${TEST_PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_DIR}"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  TIMEOUT 120)
set(script "")
if(NOT result EQUAL 0)
  # A program that cannot list its tests still gets a test, which fails.
  string(APPEND script "add_test(\"${TEST_PREFIX}\" \"${TEST_PROGRAM}\")\n")
else()
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    # Suite lines start in the first column and end with a dot; a typed or
    # parameterised suite's line carries a comment after it.
    if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND script
        "add_test(\"${TEST_PREFIX}${suite}\" \"${TEST_PROGRAM}\" \"--gtest_filter=${suite}.*\")\n"
        "set_tests_properties(\"${TEST_PREFIX}${suite}\" PROPERTIES WORKING_DIRECTORY \"${TEST_DIR}\"\n"
        "  ENVIRONMENT \"XDG_DATA_HOME=${TEST_DIR}/xdg/${TEST_PREFIX}${suite}\")\n")
    endif()
  endforeach()
endif()
file(WRITE "${OUT_FILE}" "${script}")
