# Test and benchmark helpers. Tests run with LC_ALL=C, TZ=UTC and Qt offscreen.

enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

# tw_add_gtest(<name> SOURCES ... [LIBS ...] [QT] [MAIN <object library>] [LABELS ...] [TIMEOUT s])
# Builds the one GoogleTest program of a folder from all its test sources and
# registers each of its tests with ctest. QT programs link Qt Widgets and
# QTest and reuse the Qt test header; MAIN names an object library with the
# program's own main(), otherwise GoogleTest's main is used. Sources are
# compiled in unity batches, so each test file keeps its helpers in a
# namespace named after the file.
function(tw_add_gtest name)
  cmake_parse_arguments(ARG "QT" "TIMEOUT;MAIN" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tw_build_flags GTest::gtest GTest::gmock ${ARG_LIBS})
  if(ARG_MAIN)
    target_link_libraries(${name} PRIVATE ${ARG_MAIN})
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE tw_qt_flags Qt6::Widgets Qt6::Test)
    target_precompile_headers(${name} REUSE_FROM tw_pch_qt_test)
    target_compile_options(${name} PRIVATE ${TW_QT_TEST_OPTIONS})
  else()
    target_precompile_headers(${name} REUSE_FROM tw_pch_test)
    target_compile_options(${name} PRIVATE ${TW_TEST_OPTIONS})
  endif()
  tw_use_unity(${name})
  # The environment is pinned through an `env` launcher: list-valued test
  # properties do not survive test discovery.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "env;LC_ALL=C;TZ=UTC;QT_QPA_PLATFORM=offscreen")
  set(properties TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND properties LABELS ${ARG_LABELS})
  endif()
  # tw_tests_<label> builds the programs of a label, and what they start.
  foreach(label ${ARG_LABELS})
    if(NOT TARGET tw_tests_${label})
      add_custom_target(tw_tests_${label})
    endif()
    add_dependencies(tw_tests_${label} ${name})
  endforeach()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()

# Benchmarks are run by hand, never by ctest, and built by their own command:
# `cmake --build build --target benchmarks` (scripts/bench.sh). The test build
# does not build them.
if(TARNWELL_BENCHMARKS)
  find_package(benchmark REQUIRED)
  add_custom_target(benchmarks)
endif()

# tw_add_benchmark(<name> [RATIOS] [GUI] SOURCES ... [LIBS ...])
# RATIOS: the program's main calls tw::testsupport::RunBenchmarksWithRatios
# (testing/BenchRatios.h); with GUI, RunGuiBenchmarksWithRatios
# (testing/GuiBenchRatios.h). Without RATIOS the program takes
# testing/BenchMain.cpp, Google Benchmark's main with the build type in its
# header.
function(tw_add_benchmark name)
  if(NOT TARNWELL_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "RATIOS;GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${ARG_SOURCES})
  if(ARG_RATIOS AND ARG_GUI)
    set(main tw_bench_ratios_gui)
  elseif(ARG_RATIOS)
    set(main tw_bench_ratios)
  else()
    set(main tw_bench_main)
  endif()
  target_link_libraries(${name} PRIVATE tw_build_flags ${main} ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  add_dependencies(benchmarks ${name})
endfunction()
