# The tiers check over small source trees, one per way of writing an include: each include of
# another folder's window, or of a window tier or the program-wide state from an engine, is caught
# however it is spelt; the includes the tiers allow pass.
# Trees: src/a (windows in a/ui), src/b (windows in b/ui), src/e (an engine with its window tier).
# Each case: the file that gets the line | the include line | 1 when the check must fail.
set(cases
  "a/ui/w.cpp|#include \"b/ui/form.h\"|1"
  "a/ui/w.cpp|#include <b/ui/form.h>|1"
  "a/ui/w.cpp|#  include   <b/ui/form.h>|1"
  "a/ui/w.cpp|#include \"../../b/ui/form.h\"|1"
  "a/ui/w.cpp|#include \"./../../b/ui/form.h\"|1"
  "a/ui/w.cpp|#include \"../ui/../../b/ui/form.h\"|1"
  "a/ui/w.cpp|#include \"a/../b/ui/form.h\"|1"
  "a/ui/w.h|#include <a/../b/./ui/form.h>|1"
  "e/engine.cpp|#include \"ui/form.h\"|1"
  "e/engine.cpp|#include <e/ui/form.h>|1"
  "e/engine.cpp|#include \"../common/state.h\"|1"
  "e/engine.cpp|#include <common/../common/state.h>|1"
  "a/ui/w.cpp|#include \"b/ui/hooks.h\"|0"
  "a/ui/w.cpp|#include <b/ui/procediments.h>|0"
  "a/ui/w.cpp|#include \"../../common/ui/floor.h\"|0"
  "a/ui/w.cpp|#include \"form.h\"|0"
  "a/ui/w.cpp|#include <a/ui/form.h>|0"
  "a/ui/w.cpp|#include \"e/engine.h\"|0"
  "e/engine.cpp|#include \"common/messages.h\"|0"
  "e/engine.cpp|#include <QString>|0"
)
set(root ${WORK}/tree)
set(failed)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 line)
  list(GET parts 2 fault)
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/src/a/CMakeLists.txt "torvel_ui(a SOURCES)\n")
  file(WRITE ${root}/src/e/CMakeLists.txt "torvel_engine(e SOURCES)\n")
  foreach(h a/ui/form.h a/ui/w.h a/ui/w.cpp b/ui/form.h b/ui/hooks.h b/ui/procediments.h common/ui/floor.h
            common/state.h common/messages.h e/engine.h e/engine.cpp e/ui/form.h)
    file(WRITE ${root}/src/${h} "#pragma once\n")
  endforeach()
  file(APPEND ${root}/src/${file} "${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${root} -P ${TIERS} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(fault AND rc EQUAL 0)
    list(APPEND failed "not caught in ${file}: ${line}")
  elseif(NOT fault AND NOT rc EQUAL 0)
    list(APPEND failed "refused in ${file}: ${line}")
  endif()
endforeach()
file(REMOVE_RECURSE ${root})
if(failed)
  list(JOIN failed "\n" text)
  message(FATAL_ERROR "${text}")
endif()
