# Test and benchmark helpers. Tests run with LC_ALL=C, TZ=UTC and Qt offscreen.

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

# tw_add_gtest(<name> SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s])
# Builds one GoogleTest program and registers each of its tests with ctest.
function(tw_add_gtest name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tw_build_flags GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LIBS})
  # The environment is pinned through an `env` launcher: list-valued test
  # properties do not survive test discovery.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;LC_ALL=C;TZ=UTC;QT_QPA_PLATFORM=offscreen")
  set(properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND properties LABELS ${ARG_LABELS})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# tw_add_benchmark(<name> SOURCES ... [LIBS ...])
# Benchmarks are built with everything else and run by hand, never by ctest.
function(tw_add_benchmark name)
  if(NOT TARNWELL_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tw_build_flags benchmark::benchmark_main ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
