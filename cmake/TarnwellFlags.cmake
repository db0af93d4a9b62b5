# Flags every Tarnwell target links through tw_build_flags.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

add_library(tw_build_flags INTERFACE)
target_compile_features(tw_build_flags INTERFACE cxx_std_20)
# Project headers are included from the repository root, generated ones from the build root.
target_include_directories(tw_build_flags INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
target_compile_options(tw_build_flags INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Winvalid-pch>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>
  # Line tables are enough for backtraces and profiles; full debug
  # information would cost a third of the build time.
  $<$<CONFIG:RelWithDebInfo>:-g1>)
# mold links the test programs in a fraction of ld's time. Each segment
# starts on a page of its own: otherwise mold can begin the read-only-after-
# relocation range (led by .tbss) on a page no segment maps, and the loader
# refuses the program ("cannot apply additional memory protection").
find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
  target_link_options(tw_build_flags INTERFACE -fuse-ld=mold -Wl,-z,separate-loadable-segments)
endif()
# TW_SANITIZER: the build's sanitizer, "address", "thread" or empty.
string(TOLOWER "${TARNWELL_SANITIZE}" TW_SANITIZER)
if(NOT TARNWELL_SANITIZE)
  set(TW_SANITIZER "")
elseif(NOT TW_SANITIZER STREQUAL "thread")
  set(TW_SANITIZER address)
endif()
# A target whose property TW_UNINSTRUMENTED is set (a program that links no
# C library, which no sanitizer runtime could serve) is built without them.
set(tw_instrumented "$<NOT:$<BOOL:$<TARGET_PROPERTY:TW_UNINSTRUMENTED>>>")
if(TW_SANITIZER STREQUAL "thread")
  target_compile_options(tw_build_flags INTERFACE
    $<${tw_instrumented}:-fsanitize=thread> $<${tw_instrumented}:-fno-omit-frame-pointer>)
  target_link_options(tw_build_flags INTERFACE $<${tw_instrumented}:-fsanitize=thread>)
elseif(TW_SANITIZER STREQUAL "address")
  target_compile_options(tw_build_flags INTERFACE
    $<${tw_instrumented}:-fsanitize=address,undefined> $<${tw_instrumented}:-fno-omit-frame-pointer>)
  target_link_options(tw_build_flags INTERFACE $<${tw_instrumented}:-fsanitize=address,undefined>)
endif()
# TW_SANITIZER_PRELOAD: what a program built without the sanitizer (the
# system perl) must preload to load a library built with it: the sanitizer's
# runtime first, and the C++ runtime beside it, as the sanitizer finds the
# exception functions it wraps only in libraries loaded before it starts.
# TW_SANITIZER_RUNTIME and TW_CXX_RUNTIME are the two; all empty without a
# sanitizer.
set(TW_SANITIZER_RUNTIME "")
set(TW_CXX_RUNTIME "")
if(TW_SANITIZER)
  if(TW_SANITIZER STREQUAL "thread")
    set(tw_runtime_name libtsan.so)
  else()
    set(tw_runtime_name libasan.so)
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${tw_runtime_name}
    OUTPUT_VARIABLE TW_SANITIZER_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH "${TW_SANITIZER_RUNTIME}" TW_SANITIZER_RUNTIME)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++.so.6
    OUTPUT_VARIABLE TW_CXX_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH "${TW_CXX_RUNTIME}" TW_CXX_RUNTIME)
endif()
string(STRIP "${TW_SANITIZER_RUNTIME} ${TW_CXX_RUNTIME}" TW_SANITIZER_PRELOAD)

# Qt targets link this too: no implicit ASCII casts, no context-free connects.
add_library(tw_qt_flags INTERFACE)
target_compile_definitions(tw_qt_flags INTERFACE QT_NO_CAST_FROM_ASCII QT_NO_CONTEXTLESS_CONNECT)
target_link_libraries(tw_qt_flags INTERFACE tw_build_flags)
