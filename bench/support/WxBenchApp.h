#pragma once

// The one wx application of a benchmark program that needs windows: started once, by the first
// fixture that asks; false when there is no display (run under xvfb-run).

#include <wx/app.h>
#include <wx/init.h>

inline bool StartBenchWxApp()
{
    static const bool started = [] {
        static char name[] = "velmora-bench";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp());
        return wxEntryStart(argc, argv);
    }();
    return started;
}
