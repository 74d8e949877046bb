# Run by CTest before the tests start (see game_tests): asks one test
# executable for its test cases and registers one CTest test per test suite,
# which runs that suite's cases in one process. Starting a sanitized test
# executable costs far more than most of its cases, and the cases of one
# suite share their fixture's set-up code anyway; suites stay apart, so a
# suite that changes process-wide state (audio drivers, environment) keeps
# it to itself.
#
# Expects _exe (the executable), _top (the folder name used as prefix) and
# _env (the environment of each test).
if(NOT EXISTS "${_exe}")
  add_test("${_top}.NOT_BUILT" "${_exe}")
  return()
endif()
execute_process(COMMAND "${_exe}" --gtest_list_tests
  OUTPUT_VARIABLE _list ERROR_VARIABLE _err RESULT_VARIABLE _rc TIMEOUT 120)
if(NOT _rc EQUAL 0)
  message(WARNING "${_exe} could not list its tests (${_rc}): ${_err}")
  add_test("${_top}.LIST_FAILED" "${_exe}" --gtest_list_tests)
  return()
endif()
string(REPLACE "\n" ";" _lines "${_list}")
foreach(_line IN LISTS _lines)
  # Suite lines start in the first column and end with a dot; a typed suite
  # has "  # TypeParam = ..." after it. Case lines are indented.
  if(_line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(_suite "${CMAKE_MATCH_1}")
    add_test("${_top}.${_suite}" "${_exe}" "--gtest_filter=${_suite}.*")
    set_tests_properties("${_top}.${_suite}" PROPERTIES ENVIRONMENT "${_env}")
  endif()
endforeach()
