# Helpers that turn the folder layout into targets, so that adding a source file
# or a test file never needs an edit here.

# vel_glob(<out> <dir>): the .cpp files directly in <dir>.
function(vel_glob out dir)
  file(GLOB files CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# vel_library(<name> <dir> [DEPS ...]): a static library of the .cpp files in <dir>,
# or an interface library while the folder holds none yet.
function(vel_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  vel_glob(sources ${dir})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# The headless libraries from the bottom up. Each links only the ones before it: the platform
# layer, the program's common kit (strings, log, paths, switches, the request service), the
# subsystems in the order of their dependencies (`shell` is the UI shell's headless rules:
# browser view, tabs, balloons, popups), and on top `application`, the code that drives several
# subsystems (the application object, start-up, login). The order is
# enforced when compiling: a library sees only the source folders of itself and the ones below
# (vel_include_farm), so an include of a higher library fails with "No such file".
set(VEL_CORE_ORDER platform common net shell search offers grids export tags application CACHE INTERNAL "")
# The subsystems with a ui library (src/<name>/ui/), in the same order; the application's ui
# library holds the wx application, the main frame and its menus, and sits on top.
set(VEL_UI_ORDER shell net search offers grids export tags application CACHE INTERNAL "")

# vel_include_farm(<target> <folders...>): a folder of the build tree with a link to each of
# the given source folders, as <target>'s public include path; include paths start at the
# subsystem ("common/ApplicationLog.h").
function(vel_include_farm target)
  set(farm ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${farm})
  foreach(folder IN LISTS ARGN)
    if(NOT EXISTS ${farm}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${farm}/${folder} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${farm})
endfunction()

# Always a static library, also while its folder holds no source yet, so that the order of
# the libraries stays the same as the folders fill.
function(vel_static_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  vel_glob(sources ${dir})
  if(NOT sources)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// no sources in this library yet\n")
    endif()
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()
