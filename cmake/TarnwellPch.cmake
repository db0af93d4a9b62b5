# Shared precompiled headers. Each target reuses the one that fits its code
# (target_precompile_headers REUSE_FROM) instead of parsing Qt or GoogleTest
# again in every source. A header is only used when the user's flags match
# the ones it was built with, so each links the same flag targets as its users;
# -Winvalid-pch (in tw_build_flags) reports a header that a target cannot use.
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)

set(TW_PCH_STD <algorithm> <array> <chrono> <cstdint> <cstring> <filesystem> <functional> <map> <memory> <mutex>
  <optional> <string> <string_view> <thread> <utility> <vector>)
set(TW_PCH_QTCORE <QByteArray> <QDateTime> <QDir> <QFile> <QHash> <QList> <QObject> <QString> <QStringList> <QVariant>)
set(TW_PCH_WIDGETS <QAction> <QDialog> <QImage> <QLabel> <QLayout> <QPainter> <QPushButton> <QWidget>)

# tw_add_pch(<name> HEADERS ... LIBS ...): an object library that only builds the header.
function(tw_add_pch name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  add_library(${name} OBJECT ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pch/PchAnchor.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

tw_add_pch(tw_pch_std HEADERS ${TW_PCH_STD} LIBS tw_build_flags)
tw_add_pch(tw_pch_qtcore HEADERS ${TW_PCH_STD} ${TW_PCH_QTCORE} LIBS tw_qt_flags Qt6::Core)
tw_add_pch(tw_pch_widgets HEADERS ${TW_PCH_STD} ${TW_PCH_QTCORE} ${TW_PCH_WIDGETS} LIBS tw_qt_flags Qt6::Widgets)
# Test programs are compiled at a lower optimisation level than the libraries
# they test: optimising them was three quarters of their compile time, and
# the time they run is spent in the libraries. Benchmarks stay at the build
# type's level. The test headers are built with the same option.
set(TW_TEST_OPTIMIZATION "-O0" CACHE STRING "Optimisation option of test programs")
set(TW_TEST_OPTIONS $<$<NOT:$<CONFIG:Debug>>:${TW_TEST_OPTIMIZATION}>)
tw_add_pch(tw_pch_test HEADERS ${TW_PCH_STD} <gmock/gmock.h> <gtest/gtest.h> LIBS tw_build_flags GTest::gtest GTest::gmock)
# Test programs without Qt are position-independent executables, not shared code.
set_target_properties(tw_pch_test PROPERTIES POSITION_INDEPENDENT_CODE OFF)
target_compile_options(tw_pch_test PRIVATE -fPIE ${TW_TEST_OPTIONS})
tw_add_pch(tw_pch_qt_test
  HEADERS ${TW_PCH_STD} ${TW_PCH_QTCORE} ${TW_PCH_WIDGETS} <QSignalSpy> <QTest> <gmock/gmock.h> <gtest/gtest.h>
  LIBS tw_qt_flags Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
# QTest names each program's build and source folders in macros; no test here looks
# files up through them, and one value for all lets every program share the header.
# Qt test programs take the same options (tw_add_gtest).
set(TW_QT_TEST_OPTIONS -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR ${TW_TEST_OPTIONS})
target_compile_options(tw_pch_qt_test PRIVATE ${TW_QT_TEST_OPTIONS})

# tw_use_pch(<target> STD|QTCORE|WIDGETS): a library reuses the shared header
# of its kind: plain C++, QtCore, or Widgets code.
function(tw_use_pch target kind)
  # clang refuses a header built with other visibility than the library that
  # reuses it (the C export libraries compile hidden); its builds here are the
  # fuzzing builds, which go without the shared headers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  if(kind STREQUAL "STD")
    target_precompile_headers(${target} REUSE_FROM tw_pch_std)
  elseif(kind STREQUAL "QTCORE")
    target_precompile_headers(${target} REUSE_FROM tw_pch_qtcore)
  elseif(kind STREQUAL "WIDGETS")
    target_precompile_headers(${target} REUSE_FROM tw_pch_widgets)
  else()
    message(FATAL_ERROR "tw_use_pch: unknown kind ${kind}")
  endif()
endfunction()
