# The graph of the platform's modules, read from their sources, and the check of its layers.
#   cmake -DROOT=<platform folder> -DLAYERS=kernel,advapi,... [-DCHECK=ON] -P module_graph.cmake
# Prints each module and the modules it uses. A module uses another by including its door
# (<module>/internal.h) or a public header the other module answers (the table below). With
# CHECK, it fails on a source that includes a module above its own in LAYERS, or a header of
# another module that is not its door; either would let a cycle back in.

cmake_minimum_required(VERSION 3.20)

if(NOT ROOT OR NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -DROOT=<platform folder> -DLAYERS=<modules, lowest first> "
                      "[-DCHECK=ON] -P module_graph.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
string(REPLACE "," ";" LAYERS "${LAYERS}")

# Which module answers each public header and test seam (include/ and test_seams/).
set(header_owners
    w32/types.h=kernel w32/winerror.h=kernel w32/kernel.h=kernel w32/machine.h=kernel
    w32/host_library.h=kernel w32/clock.h=kernel w32/session.h=kernel
    w32/static_platform.h=kernel w32/test_seam.h=kernel
    w32/advapi.h=advapi w32/registry_admin.h=advapi
    w32/winver.h=version w32/command_line.h=version
    w32/mapi.h=mapi
    w32/gdi.h=gdi w32/user_draw.h=gdi
    w32/user.h=user w32/user_controls.h=user w32/user_dialogs.h=user w32/user_menus.h=user
    w32/dlgs.h=user w32/resources.h=user w32/winhelp.h=user w32/wm.h=user
    w32/display.h=display
    w32/commctrl.h=comctl w32/commctrl_imagelist.h=comctl w32/commctrl_rebar.h=comctl
    w32/commctrl_status.h=comctl w32/commctrl_toolbar.h=comctl w32/commctrl_tooltips.h=comctl
    w32/commctrl_trackbar.h=comctl w32/commctrl_updown.h=comctl w32/prsht.h=comctl
    w32/commdlg.h=comdlg
    w32/mmsystem.h=winmm
    w32/vfw.h=vfw
    w32/avicap.h=avicap
    w32/msacm.h=msacm
    w32/ddeml.h=dde
    w32/ddraw.h=ddraw)

set(problems "")
set(graph "")
set(edges "")
foreach(module IN LISTS LAYERS)
  list(FIND LAYERS ${module} level)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${module}/*.cpp ${ROOT}/${module}/*.h)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  set(uses "")
  foreach(source IN LISTS sources)
    file(STRINGS ${ROOT}/${source} includes REGEX "^#include \"[a-z_0-9]+/[^\"]+\"")
    set(shown ${source})
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX REPLACE "/.*" "" folder "${header}")
      set(used "")
      if(folder STREQUAL "w32" OR folder STREQUAL "afx")
        if(folder STREQUAL "afx")
          set(used afx)
        else()
          foreach(pair IN LISTS header_owners)
            if(pair MATCHES "^${header}=(.+)$")
              set(used ${CMAKE_MATCH_1})
            endif()
          endforeach()
          if(NOT used)
            string(APPEND problems "  ${shown}: ${header} is in no module's table of public headers\n")
            continue()
          endif()
        endif()
      else()
        list(FIND LAYERS ${folder} is_module)
        if(is_module EQUAL -1)
          continue()
        endif()
        set(used ${folder})
        if(NOT used STREQUAL module AND NOT header STREQUAL "${folder}/internal.h")
          string(APPEND problems
                 "  ${shown}: includes ${header}; another module is entered by ${folder}/internal.h only\n")
        endif()
      endif()
      if(used STREQUAL module)
        continue()
      endif()
      list(FIND LAYERS ${used} used_level)
      if(used_level GREATER level)
        string(APPEND problems "  ${shown}: includes ${header} of ${used}, a module above ${module}\n")
      endif()
      list(APPEND uses ${used})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES uses)
  # Listed lowest first, as the layers are.
  set(ordered "")
  foreach(other IN LISTS LAYERS)
    if(other IN_LIST uses)
      list(APPEND ordered ${other})
      list(APPEND edges "${module}>${other}")
    endif()
  endforeach()
  string(REPLACE ";" " " ordered "${ordered}")
  string(APPEND graph "  ${module} -> ${ordered}\n")
endforeach()

# A cycle, whatever the layers say: take away the modules that use none of those left, and those
# none of those left uses, until none is left, or those left are the cycle.
set(left ${LAYERS})
set(progress TRUE)
while(left AND progress)
  set(progress FALSE)
  foreach(module IN LISTS left)
    set(uses_left FALSE)
    set(used_by_left FALSE)
    foreach(edge IN LISTS edges)
      if(edge MATCHES "^${module}>(.+)$" AND CMAKE_MATCH_1 IN_LIST left)
        set(uses_left TRUE)
      endif()
      if(edge MATCHES "^(.+)>${module}$" AND CMAKE_MATCH_1 IN_LIST left)
        set(used_by_left TRUE)
      endif()
    endforeach()
    if(NOT uses_left OR NOT used_by_left)
      list(REMOVE_ITEM left ${module})
      set(progress TRUE)
    endif()
  endforeach()
endwhile()

message("The platform's modules, lowest first, and the modules each uses:\n${graph}")
if(left)
  string(REPLACE ";" " " left "${left}")
  string(APPEND problems "  a cycle among: ${left}\n")
else()
  message("No cycle.")
endif()
if(problems)
  if(CHECK)
    message(FATAL_ERROR "The platform's layers are broken:\n${problems}")
  endif()
  message("The platform's layers are broken:\n${problems}")
endif()
