# Checks the two tiers of every source folder: a folder built with torvel_engine() is an engine, and no
# file of an engine includes the program-wide state or a header of a window tier. (The widget, multimedia
# and test headers are not on an engine's include path at all, so those fail to compile.)
cmake_policy(SET CMP0057 NEW)
file(GLOB folders LIST_DIRECTORIES true ${SOURCE_DIR}/src/*)
set(faults)
foreach(folder IN LISTS folders)
  if(NOT EXISTS ${folder}/CMakeLists.txt)
    continue()
  endif()
  file(READ ${folder}/CMakeLists.txt lists)
  if(NOT lists MATCHES "torvel_engine\\(")
    continue()
  endif()
  file(GLOB files ${folder}/*.h ${folder}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} includes REGEX "^#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "common/state\\.h" OR line MATCHES "\"[a-z_]+/ui/")
        list(APPEND faults "${f}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Engine files that reach into the window tier:\n${text}")
endif()
message(STATUS "every engine keeps to its tier")

# A window tier meets the other folders through their engines, their hook sets (ui/hooks.h) and the
# procedures they offer the windows (ui/procediments.h); the shared window floor (common/ui) is open
# to all. Any other window header of another folder is a fault. The pairs listed in pending still
# reach across and wait to be moved behind hooks; the list only shrinks (a pair no longer
# found is named, to be taken off).
set(pending
  "competition_window/ui/deskadapter.cpp scoring/ui/deskwidget.h"
  "competition_window/ui/deskadapter.cpp scoring/ui/registrenotes.h"
  "competition_window/ui/form2.cpp display/ui/tabpanel.h"
  "competition_window/ui/form2_lectura.cpp scoring/ui/deskwidget.h"
)
set(faults)
set(used)
file(GLOB windows ${SOURCE_DIR}/src/*/ui/*.h ${SOURCE_DIR}/src/*/ui/*.cpp)
foreach(f IN LISTS windows)
  file(RELATIVE_PATH rel ${SOURCE_DIR}/src ${f})
  string(REGEX REPLACE "/.*" "" own ${rel})
  file(STRINGS ${f} includes REGEX "^#[ \t]*include[ \t]*\"[a-z_]+/ui/")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"([a-z_]+)/ui/([a-z0-9_]+)\\.h\"" header "${line}")
    set(folder ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(NOT header OR folder STREQUAL own OR folder STREQUAL "common" OR name STREQUAL "hooks"
       OR name STREQUAL "procediments")
      continue()
    endif()
    set(pair "${rel} ${folder}/ui/${name}.h")
    if(pair IN_LIST pending)
      list(APPEND used "${pair}")
    else()
      list(APPEND faults "${f}: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Windows that include another folder's windows (use its ui/hooks.h or ui/procediments.h):\n${text}")
endif()
foreach(pair IN LISTS pending)
  if(NOT pair IN_LIST used)
    message(STATUS "no longer reaches across, to take off the pending list: ${pair}")
  endif()
endforeach()
message(STATUS "every window meets other folders through their hooks")
