# GoogleTest suites of the host-free cores, run once against the plain
# libraries and once against a sanitized build of the same cores.
include(GoogleTest)

# cofil_add_core_tests(<test name> EXECUTABLE <name> TESTS <files...> CORES <cores...>
#                      [INCLUDES <dirs...>] [DISCOVER_PREFIX <prefix>]
#                      [SANITIZED_ENVIRONMENT <vars...>] [BASELINE_FORMS])
# <name> links the CORES and runs as the test <test name> (or, with
# DISCOVER_PREFIX, as one test per case named <prefix><case>); <name>_sanitized
# compiles the same tests with each core's <core>_core_sources under the
# sanitizers and runs as <test name>_sanitized, with SANITIZED_ENVIRONMENT set.
# INCLUDES are the tests' own header folders. BASELINE_FORMS runs both
# executables once more, as <test name>_baseline_forms and
# <test name>_sanitized_baseline_forms, with the stages held to their baseline
# (non-AVX2) forms, which processors without AVX2 run.
function(cofil_add_core_tests test_name)
  cmake_parse_arguments(ARG "BASELINE_FORMS" "EXECUTABLE;DISCOVER_PREFIX"
                        "TESTS;CORES;INCLUDES;SANITIZED_ENVIRONMENT" ${ARGN})
  set(plain ${ARG_EXECUTABLE})
  set(sanitized ${ARG_EXECUTABLE}_sanitized)
  set(core_sources ${ARG_CORES})
  list(TRANSFORM core_sources APPEND _core_sources)

  add_executable(${plain} ${ARG_TESTS})
  target_include_directories(${plain} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${plain} PRIVATE ${ARG_CORES} GTest::gtest_main)
  if(ARG_DISCOVER_PREFIX)
    gtest_discover_tests(${plain} TEST_PREFIX ${ARG_DISCOVER_PREFIX})
  else()
    add_test(NAME ${test_name} COMMAND ${plain})
  endif()
  # BASELINE_FORMS: the same tests once more with the stages' baseline forms.
  if(ARG_BASELINE_FORMS)
    target_sources(${plain} PRIVATE ${CMAKE_SOURCE_DIR}/tests/baseline_forms.cpp)
    add_test(NAME ${test_name}_baseline_forms COMMAND ${plain})
    set_tests_properties(${test_name}_baseline_forms PROPERTIES
                         ENVIRONMENT "COFIL_TEST_BASELINE_FORMS=1")
  endif()

  add_executable(${sanitized} ${ARG_TESTS})
  target_include_directories(${sanitized} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${sanitized} PRIVATE ${core_sources} GTest::gtest_main)
  cofil_sanitize(${sanitized})
  add_test(NAME ${test_name}_sanitized COMMAND ${sanitized})
  if(ARG_SANITIZED_ENVIRONMENT)
    set_tests_properties(${test_name}_sanitized PROPERTIES
                         ENVIRONMENT "${ARG_SANITIZED_ENVIRONMENT}")
  endif()
  if(ARG_BASELINE_FORMS)
    target_sources(${sanitized} PRIVATE ${CMAKE_SOURCE_DIR}/tests/baseline_forms.cpp)
    add_test(NAME ${test_name}_sanitized_baseline_forms COMMAND ${sanitized})
    set(environment ${ARG_SANITIZED_ENVIRONMENT} COFIL_TEST_BASELINE_FORMS=1)
    set_tests_properties(${test_name}_sanitized_baseline_forms PROPERTIES
                         ENVIRONMENT "${environment}")
  endif()
endfunction()
