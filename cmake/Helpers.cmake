# pawpath_library(NAME [SOURCES ...] [DEPS ...]) - a module library rooted at src/; header only without SOURCES.
# Each one is recorded (folder, sources, declared links) for the layers check.
function(pawpath_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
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
