#pragma once

// The one wx application of a benchmark program that needs windows: started once, by the first
// fixture that asks; false when there is no display (run under xvfb-run).

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>

#include "shell/WebKitCompositing.h"

inline bool StartBenchWxApp()
{
    static const bool started = [] {
        static char name[] = "velmora-bench";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        // The browser views draw as velmain's do on this machine, chosen as velmain chooses it
        // before the toolkit starts: the views' acceleration policy follows that choice, and a
        // view whose policy the engine's renderer does not match loses its web process with the
        // first page it was asked to show.
        CWebKitCompositing::ApplyToThisProcess();
        wxApp::SetInstance(new wxApp());
        return wxEntryStart(argc, argv);
    }();
    return started;
}

// Runs the wx event loop until `done` holds or `patience` has passed; whether it holds.
inline bool RunBenchLoopUntil(
    const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    wxEventLoop loop;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done() || std::chrono::steady_clock::now() > deadline)
            loop.Exit();
    });
    poll.Start(1);
    if (!done())
        loop.Run();
    return done();
}
