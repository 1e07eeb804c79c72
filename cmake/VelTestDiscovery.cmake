# Turns every TEST of a test program into a ctest case named <File>.<Suite>.<Test>, where <File>
# is the source file the TEST is written in: a program holds all the test files of a folder, and
# the name still says which file to open.
#
# Like gtest_discover_tests(... DISCOVERY_MODE PRE_TEST), the cases are listed when ctest
# starts, and only again after the program was rebuilt. The listing is gtest's own JSON list
# (--gtest_list_tests --gtest_output=json), which carries the file of each test.

set(VEL_TEST_DISCOVERY_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# vel_discover_tests(<target> [LAUNCHER <program>] [PROPERTIES <name> <value>...]): registers the
# cases of <target>; each case runs under <program> when one is given (it gets the test program
# and its arguments); the properties go to every case.
function(vel_discover_tests target)
  cmake_parse_arguments(ARG "" "LAUNCHER" "PROPERTIES" ${ARGN})
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(properties "")
  foreach(word IN LISTS ARG_PROPERTIES)
    string(APPEND properties " [==[${word}]==]")
  endforeach()
  # Written at generate time, and only when its text changed: nothing here depends on the build.
  file(GENERATE OUTPUT ${base}_include.cmake CONTENT
"set(program [==[$<TARGET_FILE:${target}>]==])
set(cases [==[${base}_tests.cmake]==])
set(discovery [==[${VEL_TEST_DISCOVERY_SCRIPT}]==])
if(NOT EXISTS \"\${program}\")
  add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
elseif(NOT EXISTS \"\${cases}\" OR \"\${program}\" IS_NEWER_THAN \"\${cases}\"
       OR \"\${CMAKE_CURRENT_LIST_FILE}\" IS_NEWER_THAN \"\${cases}\" OR \"\${discovery}\" IS_NEWER_THAN \"\${cases}\")
  include(\"\${discovery}\")
  vel_write_test_cases(\"\${program}\" \"\${cases}\" [==[${CMAKE_CURRENT_BINARY_DIR}]==] [==[${ARG_LAUNCHER}]==]${properties})
endif()
if(EXISTS \"\${cases}\")
  include(\"\${cases}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()

# vel_write_test_cases(<program> <cases file> <working dir> <launcher or ""> [<property> <value>...]):
# runs at ctest time; writes the add_test() calls for every test <program> lists into <cases file>.
function(vel_write_test_cases program cases working_dir launcher)
  set(listing ${cases}.json)
  file(REMOVE ${listing})
  execute_process(
    COMMAND ${program} --gtest_list_tests --gtest_output=json:${listing}
    WORKING_DIRECTORY ${working_dir}
    TIMEOUT 60
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT EXISTS ${listing})
    message(FATAL_ERROR "Listing the tests of ${program} failed (${result}):\n${output}")
  endif()

  set(properties "")
  foreach(word IN LISTS ARGN)
    string(APPEND properties " [==[${word}]==]")
  endforeach()

  file(READ ${listing} json)
  set(command "[==[${program}]==]")
  if(launcher)
    set(command "[==[${launcher}]==] ${command}")
  endif()
  set(script "")
  string(JSON suite_count LENGTH "${json}" testsuites)
  if(suite_count GREATER 0)
    math(EXPR last_suite "${suite_count} - 1")
    foreach(suite_index RANGE ${last_suite})
      string(JSON suite_json GET "${json}" testsuites ${suite_index})
      string(JSON suite GET "${suite_json}" name)
      string(JSON test_count LENGTH "${suite_json}" testsuite)
      math(EXPR last_test "${test_count} - 1")
      foreach(test_index RANGE ${last_test})
        string(JSON test GET "${suite_json}" testsuite ${test_index} name)
        string(JSON file GET "${suite_json}" testsuite ${test_index} file)
        get_filename_component(file_name "${file}" NAME_WE)
        set(name "${file_name}.${suite}.${test}")
        string(APPEND script "add_test([==[${name}]==] ${command} [==[--gtest_filter=${suite}.${test}]==] "
                             "--gtest_also_run_disabled_tests)\n")
        if(suite MATCHES "^DISABLED_" OR test MATCHES "^DISABLED_")
          string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
        endif()
        string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${working_dir}]==] "
                             "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]${properties})\n")
      endforeach()
    endforeach()
  endif()
  file(WRITE ${cases} "${script}")
endfunction()
