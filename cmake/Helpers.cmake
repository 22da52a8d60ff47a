# pawpath_library(NAME SOURCES ... [DEPS ...]) - a module library rooted at src/.
function(pawpath_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE pawpath_options)
endfunction()

# pawpath_test(NAME SOURCES ... [DEPS ...]) - one GoogleTest executable, its cases registered with CTest.
function(pawpath_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock pawpath_options)
  target_compile_definitions(${name} PRIVATE PAWPATH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The test presets set the environment (SDL_AUDIODRIVER, PAWPATH_SOURCE_DIR): a list-valued ENVIRONMENT
  # property does not survive test discovery.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
endfunction()

# pawpath_bench(NAME SOURCES ... [DEPS ...]) - one Google Benchmark executable.
function(pawpath_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/bench")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark pawpath_options)
endfunction()
