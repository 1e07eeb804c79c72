# Checks that every include between the folders of src/ runs down the library order, windows
# libraries included: `cmake -P cmake/CheckLayers.cmake` (ctest runs it as "Layers.IncludesRunDown").
# Each folder belongs to one library; a file may include its own library's headers and those of
# the libraries below it. The order is the one the libraries link in (cmake/VelTargets.cmake):
# the headless cores, the starter's core, the wx binding, the windows libraries, the programs.
# The windows of the libraries below the application's own reach the application object only
# through the narrow context their library is given (application/<Library>Context.h): they neither
# include application/OfferViewApp.h nor call AfxGetApp.

get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/VelTargets.cmake)

# Libraries from the bottom up, each a folder of src/.
set(levels ${VEL_CORE_ORDER} starter platform/wx)
foreach(sub IN LISTS VEL_UI_ORDER)
  list(APPEND levels ${sub}/ui)
endforeach()
list(APPEND levels main starter/main plugin)

# vel_layer_of(<out> <path below src/>): the index of the library the path belongs to; the
# longest folder that names a library wins (grids/ui/X.h is a window of grids, grids/X.h its core).
function(vel_layer_of out path)
  set(best -1)
  set(best_length 0)
  set(index 0)
  foreach(folder IN LISTS levels)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/" AND length GREATER best_length)
      set(best ${index})
      set(best_length ${length})
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${root}/src ${root}/src/*.h ${root}/src/*.cpp)
set(faults "")
set(count 0)
foreach(source IN LISTS sources)
  vel_layer_of(own ${source})
  if(own LESS 0)
    string(APPEND faults "  src/${source}: in no library's folder\n")
    continue()
  endif()
  list(GET levels ${own} own_name)
  set(window_below_application FALSE)
  if(own_name MATCHES "/ui$" AND NOT own_name STREQUAL "application/ui")
    set(window_below_application TRUE)
    file(STRINGS ${root}/src/${source} calls REGEX "AfxGetApp[ \t]*\\(")
    if(calls)
      string(APPEND faults "  src/${source} (${own_name}) calls AfxGetApp; its windows get their context passed in\n")
    endif()
  endif()
  file(STRINGS ${root}/src/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
    if(NOT EXISTS ${root}/src/${included})
      continue()
    endif()
    math(EXPR count "${count} + 1")
    if(window_below_application AND included STREQUAL "application/OfferViewApp.h")
      string(APPEND faults "  src/${source} (${own_name}) includes ${included}; its windows get their context passed in\n")
    endif()
    vel_layer_of(target ${included})
    if(target GREATER own)
      list(GET levels ${own} own_name)
      list(GET levels ${target} target_name)
      string(APPEND faults "  src/${source} (${own_name}) includes ${included} (${target_name})\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that run up the library order (${levels}):\n${faults}")
endif()
message(STATUS "${count} includes between the folders of src/ all run down the library order")
