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

# The subsystems; each has a headless core library (src/<name>/) and a ui library
# (src/<name>/ui/).
set(VEL_SUBSYSTEMS app net ui search grids offers export tags CACHE INTERNAL "")

# Always a static library, so that the subsystem libraries can form one link group
# (the subsystems call each other both ways, as the application object and the
# connection do).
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
