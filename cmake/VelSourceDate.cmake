# vel_source_date_epoch(<out>): the time the build describes, in seconds since 1970:
# SOURCE_DATE_EPOCH when it is set (reproducible package builds), else the time of the checked-out
# commit; empty outside a checkout without that variable.
function(vel_source_date_epoch out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  find_program(vel_git_program git)
  set(epoch "")
  if(vel_git_program)
    execute_process(COMMAND ${vel_git_program} -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
      RESULT_VARIABLE result OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT result EQUAL 0)
      set(epoch "")
    endif()
  endif()
  set(${out} "${epoch}" PARENT_SCOPE)
endfunction()
