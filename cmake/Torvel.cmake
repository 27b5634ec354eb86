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
  torvel_use_pch(torvel_${folder} engine)
  torvel_moc_later(torvel_${folder})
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
  torvel_use_pch(torvel_${folder}_ui ui)
  torvel_moc_later(torvel_${folder}_ui)
endfunction()

# Qt Test names each program's own build and source folder in two macros that its headers test; that
# would make every test program's precompiled header its own. They serve only QFINDTESTDATA, which finds
# a file next to the test's source without them.
function(torvel_test_defines target)
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

# Test programs. A folder's tests share one program: each test class registers itself with
# TORVEL_TEST_CLASS(Class) (tests/support/testmain.h) and CTest runs each class as its own test.
# torvel_test(<program> SOURCES ... [DEPS ...] [CLASSES ...]): with CLASSES, one CTest test per class
# (named as the class's file); without, the program is one test using its own QTEST_MAIN.
function(torvel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;CLASSES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE torvel_testsupport Qt6::Test ${ARG_DEPS})
  torvel_test_defines(${name})
  torvel_use_pch(${name} test)
  torvel_moc_later(${name})
  set(env "QT_QPA_PLATFORM=offscreen;TORVEL_SHIPPED_DIR=${TORVEL_SHIPPED_DIR}")
  # Each test function stays within Qt Test's own five minutes. A class may not: the repair's,
  # hundreds of damaged files, takes some 6.5 minutes on a shared 8-core machine, and may take 2.5
  # times that on two cores.
  set(timeout 1000)
  if(ARG_CLASSES)
    foreach(c IN LISTS ARG_CLASSES)
      # "class@n": a long class run as n tests, each a part of its functions ("class_1of4"...).
      if(c MATCHES "^(.+)@([0-9]+)$")
        set(class ${CMAKE_MATCH_1})
        set(parts ${CMAKE_MATCH_2})
        foreach(k RANGE 1 ${parts})
          add_test(NAME ${class}_${k}of${parts} COMMAND ${name} ${class}@${k}/${parts})
          set_tests_properties(${class}_${k}of${parts} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout})
        endforeach()
      else()
        add_test(NAME ${c} COMMAND ${name} ${c})
        set_tests_properties(${c} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout})
      endif()
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout})
  endif()
endfunction()

# torvel_bench(<name> SOURCES ... [DEPS ...]) builds a benchmark program (not a test).
function(torvel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE torvel_benchsupport ${ARG_DEPS})
  set(tier engine)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "_ui$")
      set(tier ui)
    endif()
  endforeach()
  torvel_use_pch(${name} ${tier})
  torvel_moc_later(${name})
endfunction()

# Meta-object code. Every target runs moc itself on each of its files that declares Q_OBJECT, Q_GADGET
# or Q_NAMESPACE, with no include paths: a meta-object needs nothing from the headers its class includes,
# and walking Qt's headers cost each run up to two seconds. A header's moc output compiles inside the
# target's own batch through one wrapper source; a source file's (<name>.moc) is included by that file.
function(torvel_moc target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(srcdir ${target} SOURCE_DIR)
  get_target_property(bindir ${target} BINARY_DIR)
  set(outdir ${bindir}/${target}_moc)
  set(wrapped)
  set(names)
  foreach(src IN LISTS sources)
    if(src MATCHES "^\\$<" OR NOT src MATCHES "\\.(h|cpp)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${srcdir} OUTPUT_VARIABLE abs)
    if(NOT EXISTS ${abs})
      continue()
    endif()
    file(STRINGS ${abs} hits REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)" LIMIT_COUNT 1)
    if(NOT hits)
      continue()
    endif()
    get_filename_component(name ${abs} NAME_WE)
    if(abs MATCHES "\\.h$")
      set(out ${outdir}/moc_${name}.cpp)
      list(APPEND wrapped "#include \"moc_${name}.cpp\"")
    else()
      set(out ${outdir}/${name}.moc)
    endif()
    if(out IN_LIST names)
      message(FATAL_ERROR "${target}: two files would write ${out}")
    endif()
    list(APPEND names ${out})
    add_custom_command(OUTPUT ${out} COMMAND Qt6::moc ${abs} -o ${out}
      DEPENDS ${abs} Qt6::moc COMMENT "moc ${name}" VERBATIM)
    set_source_files_properties(${out} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${out})
  endforeach()
  if(NOT names)
    return()
  endif()
  target_include_directories(${target} PRIVATE ${outdir})
  if(wrapped)
    list(JOIN wrapped "\n" lines)
    file(CONFIGURE OUTPUT ${outdir}/mocs.cpp CONTENT "// The moc output of ${target}'s headers.\n${lines}\n")
    target_sources(${target} PRIVATE ${outdir}/mocs.cpp)
  endif()
endfunction()

# Runs torvel_moc once the calling folder has added all of the target's sources.
function(torvel_moc_later target)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL torvel_moc [[${target}]])")
endfunction()

# Precompiled headers: one per tier (engine, windows, tests), built once by a small target of its own
# and reused by every target of that tier. Each holds the Qt classes that tier's files include most.
# -DTORVEL_PCH=OFF builds without them.
option(TORVEL_PCH "Reuse one precompiled header per tier" ON)
function(torvel_pch_target tier)
  add_library(torvel_pch_${tier} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/empty.cpp)
  target_link_libraries(torvel_pch_${tier} PRIVATE ${ARGN})
  target_precompile_headers(torvel_pch_${tier} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${tier}.h)
  set_target_properties(torvel_pch_${tier} PROPERTIES UNITY_BUILD OFF)
endfunction()
if(TORVEL_PCH)
  torvel_pch_target(engine torvel_engine_qt)
  torvel_pch_target(ui torvel_ui_qt)
  torvel_pch_target(test torvel_ui_qt Qt6::Test)
  torvel_test_defines(torvel_pch_test)
endif()

# torvel_use_pch(<target> <tier>)
function(torvel_use_pch target tier)
  if(TORVEL_PCH)
    target_precompile_headers(${target} REUSE_FROM torvel_pch_${tier})
  endif()
endfunction()
