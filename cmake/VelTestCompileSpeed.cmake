# The test programs are most of what a clean build compiles: each test file parses the standard
# library, GoogleTest and, for the gui tests, wxWidgets and GTK (about 9 MB of headers), then
# optimises code that runs once. So a test program parses those headers once, in a precompiled
# header, and its own code is not optimised. The libraries and programs under test keep their
# optimisation; only the test code is built this way. Without optimisation GCC's flow-based
# warnings (array bounds, maybe-uninitialized) do not run over the test code; they still run over
# everything the tests call.

# Headers most test files include; any test file may include more.
set(vel_test_headers
  <algorithm> <atomic> <chrono> <cstdlib> <filesystem> <fstream> <functional> <map> <memory>
  <mutex> <optional> <set> <sstream> <string> <thread> <vector>
  <gtest/gtest.h> ${CMAKE_SOURCE_DIR}/tests/support/BuildPaths.h)
set(vel_gui_test_headers
  <gtk/gtk.h> <json/json.h> <httplib.h>
  <wx/app.h> <wx/button.h> <wx/checkbox.h> <wx/choice.h> <wx/dcmemory.h> <wx/frame.h> <wx/menu.h>
  <wx/panel.h> <wx/radiobut.h> <wx/sizer.h> <wx/stattext.h> <wx/textctrl.h> <wx/timer.h>
  <wx/webview.h>)

# vel_test_compile_options(<target>): test code compiled for a quick build.
function(vel_test_compile_options target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# vel_test_precompiled_headers(<program> <label>): the gui program has its own precompiled header
# (with the toolkit); the other test programs, compiled alike, share the first one's, so that a
# build makes and stores a few hundred megabytes of them once, not once a program.
function(vel_test_precompiled_headers program label)
  if(label STREQUAL "gui")
    target_precompile_headers(${program} PRIVATE ${vel_test_headers} ${vel_gui_test_headers})
    return()
  endif()
  get_property(donor GLOBAL PROPERTY vel_test_pch_program)
  if(donor)
    target_precompile_headers(${program} REUSE_FROM ${donor})
  else()
    target_precompile_headers(${program} PRIVATE ${vel_test_headers})
    set_property(GLOBAL PROPERTY vel_test_pch_program ${program})
  endif()
endfunction()
