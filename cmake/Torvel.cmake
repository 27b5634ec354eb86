# Shared build helpers. Every source folder has two tiers, each its own static library:
#   the engine  (src/<folder>/,    target torvel_<folder>):    Qt Core, Gui, Sql (and Network where asked);
#   the windows (src/<folder>/ui/, target torvel_<folder>_ui): Qt Widgets, PrintSupport, Multimedia.
# Engine targets never see the widget, multimedia or test include paths, so an engine file that includes
# <QWidget> or <QMessageBox> does not compile. Only test programs link Qt Test.

add_library(torvel_engine_qt INTERFACE)
target_link_libraries(torvel_engine_qt INTERFACE Qt6::Core Qt6::Gui Qt6::Sql SQLite::SQLite3)
target_include_directories(torvel_engine_qt INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(torvel_engine_qt INTERFACE -Wall -Wextra -Wno-unused-parameter)

add_library(torvel_ui_qt INTERFACE)
target_link_libraries(torvel_ui_qt INTERFACE torvel_engine_qt
  Qt6::Widgets Qt6::PrintSupport Qt6::Multimedia Qt6::Network)

function(torvel_check_deps kind target)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "_ui$" OR dep MATCHES "^Qt6::(Widgets|Multimedia|MultimediaWidgets|PrintSupport|Test)$")
      message(FATAL_ERROR "${target}: an engine library cannot depend on ${dep}")
    endif()
  endforeach()
endfunction()

# torvel_engine(<folder> SOURCES ... [DEPS ...]) builds the engine library torvel_<folder>.
function(torvel_engine folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  torvel_check_deps(engine torvel_${folder} ${ARG_DEPS})
  add_library(torvel_${folder} STATIC ${ARG_SOURCES})
  target_link_libraries(torvel_${folder} PUBLIC torvel_engine_qt ${ARG_DEPS})
endfunction()

# torvel_ui(<folder> SOURCES ... [DEPS ...]) builds the window library torvel_<folder>_ui; it links the
# folder's engine when there is one.
function(torvel_ui folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(torvel_${folder}_ui STATIC ${ARG_SOURCES})
  set(deps ${ARG_DEPS})
  if(TARGET torvel_${folder})
    list(PREPEND deps torvel_${folder})
  endif()
  if(NOT folder STREQUAL "common")
    list(APPEND deps torvel_common_ui)
  endif()
  target_link_libraries(torvel_${folder}_ui PUBLIC torvel_ui_qt ${deps})
endfunction()

# torvel_library(<folder> SOURCES ... [DEPS ...]): a folder whose engine and windows are not apart yet;
# it builds torvel_<folder> with the window tier's libraries. Each such folder is being split.
function(torvel_library folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(torvel_${folder} STATIC ${ARG_SOURCES})
  target_link_libraries(torvel_${folder} PUBLIC torvel_ui_qt torvel_common_ui ${ARG_DEPS})
endfunction()

# Test programs. A folder's tests share one program: each test class registers itself with
# TORVEL_TEST_CLASS(Class) (tests/support/testmain.h) and CTest runs each class as its own test.
# torvel_test(<program> SOURCES ... [DEPS ...] [CLASSES ...]): with CLASSES, one CTest test per class
# (named as the class's file); without, the program is one test using its own QTEST_MAIN.
function(torvel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;CLASSES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE torvel_testsupport Qt6::Test ${ARG_DEPS})
  set(env "QT_QPA_PLATFORM=offscreen;TORVEL_SHIPPED_DIR=${TORVEL_SHIPPED_DIR}")
  if(ARG_CLASSES)
    foreach(c IN LISTS ARG_CLASSES)
      add_test(NAME ${c} COMMAND ${name} ${c})
      set_tests_properties(${c} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
  endif()
endfunction()

# torvel_bench(<name> SOURCES ... [DEPS ...]) builds a benchmark program (not a test).
function(torvel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE torvel_benchsupport ${ARG_DEPS})
endfunction()

# The moc output of a target's headers (AUTOMOC's mocs_compilation.cpp) compiles inside one of the
# target's own batches instead of as a translation unit of its own, which would read every Qt header
# once more. A small wrapper source includes it when the target has one.
function(torvel_join_mocs target)
  get_target_property(type ${target} TYPE)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(bindir ${target} BINARY_DIR)
  get_target_property(autogen ${target} AUTOGEN_BUILD_DIR)
  if(NOT autogen)
    set(autogen ${bindir}/${target}_autogen)
  endif()
  set(mocs ${autogen}/mocs_compilation.cpp)
  set_source_files_properties(${mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  set(wrapper ${bindir}/${target}_mocs.cpp)
  file(CONFIGURE OUTPUT ${wrapper} CONTENT "// The moc output of ${target}'s headers.
#if __has_include(\"${mocs}\")
#include \"${mocs}\"
#endif
")
  target_sources(${target} PRIVATE ${wrapper})
endfunction()

# Applies torvel_join_mocs to every target defined in <dir> and below it.
function(torvel_join_mocs_below dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    torvel_join_mocs(${target})
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    torvel_join_mocs_below(${sub})
  endforeach()
endfunction()
