# Runs desktop-file-validate over DESKTOP_FILE and appstreamcli over METAINFO_FILE; any message
# of either fails (hints and pedantic notes aside).
foreach(tool desktop-file-validate appstreamcli)
  find_program(${tool}_PROGRAM ${tool})
  if(NOT ${tool}_PROGRAM)
    message(FATAL_ERROR "${tool} is not installed (scripts/install-deps installs it)")
  endif()
endforeach()
execute_process(COMMAND ${desktop-file-validate_PROGRAM} ${DESKTOP_FILE}
  RESULT_VARIABLE desktop_result OUTPUT_VARIABLE desktop_output ERROR_VARIABLE desktop_output)
if(NOT desktop_result EQUAL 0 OR NOT desktop_output STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate ${DESKTOP_FILE}:\n${desktop_output}")
endif()
execute_process(COMMAND ${appstreamcli_PROGRAM} validate --no-net --explain ${METAINFO_FILE}
  RESULT_VARIABLE metainfo_result OUTPUT_VARIABLE metainfo_output ERROR_VARIABLE metainfo_output)
if(NOT metainfo_result EQUAL 0 OR metainfo_output MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "appstreamcli validate ${METAINFO_FILE}:\n${metainfo_output}")
endif()
