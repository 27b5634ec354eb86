# Shared build helpers: one interface target carrying Qt and SQLite, one precompiled header reused by
# every library, test and benchmark, and short functions to declare them.

add_library(torvel_qt INTERFACE)
target_link_libraries(torvel_qt INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network Qt6::Multimedia
  SQLite::SQLite3)
# Qt Test is taken without its per-folder build-directory definition, so that every library, test
# and benchmark compiles with the same flags and shares one precompiled header.
get_target_property(TORVEL_QTTEST_INCLUDES Qt6::Test INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(torvel_qt INTERFACE ${TORVEL_QTTEST_INCLUDES})
target_link_libraries(torvel_qt INTERFACE $<TARGET_FILE:Qt6::Test>)
target_compile_definitions(torvel_qt INTERFACE QT_TESTLIB_LIB QT_TESTCASE_BUILDDIR="${CMAKE_BINARY_DIR}")
target_include_directories(torvel_qt INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(torvel_qt INTERFACE -Wall -Wextra -Wno-unused-parameter)

add_library(torvel_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(torvel_pch PUBLIC torvel_qt)
target_precompile_headers(torvel_pch PRIVATE
  <QtCore> <QtGui> <QtWidgets> <QtSql> <QtTest> <vector> <string> <memory> <functional> <algorithm>)

# torvel_library(<folder> SOURCES ... [DEPS ...]) builds library torvel_<folder>.
function(torvel_library folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(torvel_${folder} STATIC ${ARG_SOURCES})
  target_link_libraries(torvel_${folder} PUBLIC torvel_qt ${ARG_DEPS})
  target_precompile_headers(torvel_${folder} REUSE_FROM torvel_pch)
endfunction()

# torvel_test(<name> SOURCES ... [DEPS ...]) builds a Qt Test program and registers it with CTest.
function(torvel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE torvel_qt torvel_testsupport ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM torvel_pch)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TORVEL_SHIPPED_DIR=${TORVEL_SHIPPED_DIR}"
    TIMEOUT 600)
endfunction()

# torvel_bench(<name> SOURCES ... [DEPS ...]) builds a benchmark program (not a test).
function(torvel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE torvel_qt torvel_testsupport ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM torvel_pch)
endfunction()
