# The libFuzzer targets: with -DTARNWELL_FUZZ=ON and clang, each is a ctest
# test with the label "fuzz", outside the default run, that runs for
# TARNWELL_FUZZ_SECONDS. New inputs go to the build tree; the seeds in the
# source tree's fuzz/corpus are only read.

option(TARNWELL_FUZZ "Build the libFuzzer targets (clang only)" OFF)
set(TARNWELL_FUZZ_SECONDS 60 CACHE STRING "How long each fuzz test runs")
if(TARNWELL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TARNWELL_FUZZ needs clang++ as the C++ compiler")
endif()
# Code under test is compiled with these too, and with _GLIBCXX_ASSERTIONS.
set(TW_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)

# tw_add_fuzz_test(<name> SOURCE <file> LIBS ... [ARGS ...])
# The fuzzer program <name> from fuzz/<file> of the current folder, and its
# ctest test of the same name over fuzz/corpus/<name>; ARGS go to libFuzzer.
function(tw_add_fuzz_test name)
  cmake_parse_arguments(ARG "" "SOURCE" "LIBS;ARGS" ${ARGN})
  add_executable(${name} fuzz/${ARG_SOURCE})
  target_compile_options(${name} PRIVATE ${TW_FUZZ_FLAGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE tw_build_flags ${ARG_LIBS})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/fuzz/${name})
  file(MAKE_DIRECTORY ${dir}/corpus ${dir}/artifacts)
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${TARNWELL_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=2048
            ${ARG_ARGS} -artifact_prefix=${dir}/artifacts/ ${dir}/corpus ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus/${name}
    WORKING_DIRECTORY ${dir})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 900)
endfunction()
