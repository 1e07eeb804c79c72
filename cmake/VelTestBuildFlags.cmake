# The tests and benchmarks keep line tables in their debug data but not GCC's tracking of each
# variable's location through optimised code: that tracking takes about a third of a test file's
# compile time, and a failing test is read from its message and its lines, rarely from the
# values of optimised-out locals. The programs the agent runs keep their full debug data.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-var-tracking)
endif()
