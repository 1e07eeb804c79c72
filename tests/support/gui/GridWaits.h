#pragma once

// Waits of the result-grid tests and their windows: until the window messages have arrived or the
// window timers have run out (a grid's delayed choice, its balloons), until the windows are ready
// for a picture, and keys typed into a grid's window in one burst or into a popup menu.
//
// Header only, like the rest of the gui support.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "platform/MessageRouter.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/XTools.h"

namespace vel::test {

// Whether no window timer of the program is set and no window message waits for the loop: what
// a grid put off (the choice after the last move, a balloon) has been delivered or dropped.
inline bool WindowTimersDone()
{
    const CMessageRouter& router = CMessageRouter::Global();
    return !router.TimeUntilNextTimer().has_value() && !router.HasPendingMessages();
}

// Runs the loop until no window message waits for it and what the messages' handlers queued has
// been handled: what was posted to a window has arrived.
inline bool RunLoopUntilMessagesDelivered(std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    return RunLoopUntilHolds([] { return !CMessageRouter::Global().HasPendingMessages(); }, patience) &&
        RunLoopUntilQueueHandled(patience);
}

// Runs the loop until the window timers have run out and what they posted has been handled, so
// that a test can check what they did not do (a second choice).
inline bool RunLoopUntilTimersDone(std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    return RunLoopUntilHolds(WindowTimersDone, patience) && RunLoopUntilIdle(patience);
}

// Before a picture of the screen: every shown top-level window is on it, and GTK has laid out
// and painted what changed in them.
inline bool ReadyForPicture(std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    std::vector<wxWindow*> windows;
    for (wxWindow* window : wxTopLevelWindows)
        windows.push_back(window);
    for (wxWindow* window : windows) {
        // One that went while the loop ran for another is no longer asked about.
        if (wxTopLevelWindows.Member(window) && window->IsShown() && !WaitUntilShown(*window, patience))
            return false;
    }
    return RunLoopUntilLaidOut(patience);
}

// Gives the keyboard to the top-level window of `window` and types `keys` there with xdotool,
// `delayMs` apart, in one burst (a grid takes moves that close together as one); runs the loop
// meanwhile and until the program has handled them. Whether all of that happened.
inline bool TypeBurstInto(wxWindow& window, const std::vector<std::string>& keys, int delayMs)
{
    using namespace std::chrono_literals;
    if (!FocusTopLevel(window))
        return false;
    std::vector<std::string> arguments{"key", "--delay", std::to_string(delayMs)};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    std::atomic<bool> typed{false};
    std::thread typing([&] {
        RunTool("xdotool", arguments);
        typed = true;
    });
    const bool ended = RunLoopUntilHolds([&typed] { return typed.load(); }, 30s);
    typing.join();
    return ended && RunLoopUntilInputHandled();
}

// Runs `show`, which opens a popup menu and returns once the menu has closed, and types `keys`
// into the menu, `delayMs` apart, once it is on the screen (keys typed before go to the window
// below). Whether the menu came and the keys were typed.
inline bool TypeIntoPopupMenu(const std::function<void()>& show, const std::vector<std::string>& keys, int delayMs = 50)
{
    using namespace std::chrono_literals;
    std::atomic<bool> shown{false};
    std::atomic<bool> typed{false};
    // The menu runs a loop of its own; the timer looks from inside it.
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&shown](wxTimerEvent&) {
        if (PopupMenuShown())
            shown = true;
    });
    watch.Start(20);
    std::vector<std::string> arguments{"key", "--delay", std::to_string(delayMs)};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    std::thread typing([&] {
        if (PollUntil([&shown] { return shown.load(); }, 20s))
            typed = RunTool("xdotool", arguments).has_value();
    });
    show();
    watch.Stop();
    typing.join();
    return typed && RunLoopUntilInputHandled();
}

}  // namespace vel::test
