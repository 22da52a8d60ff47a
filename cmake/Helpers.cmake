# Sources are listed one way in every CMakeLists.txt: after the keyword SOURCES, one file a line, then the links
# after DEPS:
#   pawpath_test(test_board
#     SOURCES
#       LevelSolverTest.cpp
#       LevelSceneTest.cpp
#     DEPS pawpath_board)
# The helpers below take only that form: anything before the first keyword (a file before SOURCES, say) stops
# the configure step instead of being dropped without a word.
macro(pawpath_reject_loose_arguments function name)
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${function}(${name}): expected every file after SOURCES and every link after DEPS, "
                        "got ${ARG_UNPARSED_ARGUMENTS}")
  endif()
endmacro()

# pawpath_library(NAME [SOURCES file...] [DEPS library...]) - a module library rooted at src/; header only
# without SOURCES. Each one is recorded (folder, sources, declared links) for the layers check.
function(pawpath_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  pawpath_reject_loose_arguments(pawpath_library ${name})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE pawpath_options)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  set(sources "")
  foreach(source IN LISTS ARG_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    list(APPEND sources "\"${source}\"")
  endforeach()
  set(deps "")
  foreach(dep IN LISTS ARG_DEPS)
    list(APPEND deps "\"${dep}\"")
  endforeach()
  list(JOIN sources ", " sources)
  list(JOIN deps ", " deps)
  set_property(GLOBAL APPEND PROPERTY PAWPATH_LIBRARY_RECORDS
    "\"${name}\": {\"dir\": \"${CMAKE_CURRENT_SOURCE_DIR}\", \"sources\": [${sources}], \"deps\": [${deps}]}")
endfunction()

# Writes the recorded libraries to FILE as one JSON object, for scripts/check_layers.py.
function(pawpath_write_library_records file)
  get_property(records GLOBAL PROPERTY PAWPATH_LIBRARY_RECORDS)
  list(JOIN records ",\n  " body)
  file(WRITE "${file}" "{\n  ${body}\n}\n")
endfunction()

# pawpath_test(NAME SOURCES file... [DEPS library...] [ENVIRONMENT VAR=value]) - one GoogleTest executable, its
# cases registered with CTest; ENVIRONMENT, one variable, is set on every case.
function(pawpath_test name)
  cmake_parse_arguments(ARG "" "ENVIRONMENT" "SOURCES;DEPS" ${ARGN})
  pawpath_reject_loose_arguments(pawpath_test ${name})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "pawpath_test(${name}): expected the test's files after SOURCES")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock pawpath_options)
  target_compile_definitions(${name} PRIVATE PAWPATH_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The test presets set the environment (SDL_AUDIODRIVER, PAWPATH_SOURCE_DIR): a list-valued ENVIRONMENT
  # property does not survive test discovery.
  if(ARG_ENVIRONMENT)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# pawpath_bench(NAME SOURCES file... [DEPS library...]) - one Google Benchmark executable.
function(pawpath_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  pawpath_reject_loose_arguments(pawpath_bench ${name})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "pawpath_bench(${name}): expected the benchmark's files after SOURCES")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/bench")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark pawpath_options)
endfunction()
