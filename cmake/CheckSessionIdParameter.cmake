# Checks that no code adds the session id to an address, a query or a form body by hand: only
# AppendSessionId / WithSessionId (src/net/SessionIdParameter.cpp) write the parameter, so that
# every request carries it escaped and under the name its service reads. ctest runs it as
# "Sources.SessionIdOnlyThroughOneFunction": `cmake -P cmake/CheckSessionIdParameter.cmake`.
#
# A fault is a string literal in code (not in a comment) that holds one of the session id's
# parameter names followed by "=": "SID=" (also "VRSID="), "bst=" (the ServiceCenter of the
# French and British markets) or "token=" (the scheduled-flight pages).
# -DSOURCE_DIR=<folder> checks another tree (the check's own test gives it a hand-made one).

cmake_minimum_required(VERSION 3.16)
get_filename_component(root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(NOT SOURCE_DIR)
  set(SOURCE_DIR ${root}/src)
endif()

# The one function, and the engine's web-process extension, which only reads an address to
# keep a page that carries the session out of the engine's disk cache (it runs in another
# process and links none of the program's libraries).
set(allowed net/SessionIdParameter.cpp platform/wx/webext/RequestHeadersExtension.cpp)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
  if(source IN_LIST allowed)
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${source} content)
  if(NOT content MATCHES "(SID|bst|token)=")
    continue()
  endif()
  # One list element per line: the characters a CMake list treats specially are put aside.
  string(REPLACE ";" "<semicolon>" content "${content}")
  string(REPLACE "[" "<open>" content "${content}")
  string(REPLACE "]" "<close>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "(SID|bst|token)=" OR line MATCHES "^[ \t]*(/?\\*)")
      continue()
    endif()
    # The literals of the line in order, and a comment that ends it: a comment may name the
    # parameter, only code builds it.
    string(REGEX MATCHALL "\"[^\"]*\"|//.*" pieces "${line}")
    foreach(piece IN LISTS pieces)
      if(piece MATCHES "^//")
        break()
      endif()
      if(piece MATCHES "(SID|bst|token)=")
        string(STRIP "${line}" shown)
        string(REPLACE "<semicolon>" ";" shown "${shown}")
        string(REPLACE "<open>" "[" shown "${shown}")
        string(REPLACE "<close>" "]" shown "${shown}")
        string(APPEND faults "  ${source}: ${shown}\n")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "The session id is added by hand; use AppendSessionId or WithSessionId "
    "(net/SessionIdParameter.h):\n${faults}")
endif()
message(STATUS "The session id goes on the wire through AppendSessionId only (${SOURCE_DIR}).")
