#pragma once

// Waits of the gui tests on what a window does: until the loop has handled what is queued, a
// window is on the screen, the program has caught up with the keys and clicks a test made, a
// window has the keyboard focus. Each fails the test only when its patience runs out, so that a
// loaded machine makes a test slower, never wrong.
//
// Header only, like the rest of the gui support.

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/RequestService.h"
#include "support/Patience.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

namespace vel::test {

// RunLoopUntil that runs on when something the program does ends the loop early (a window
// that leaves a loop of its own exits the one running): until `done` holds or the patience is
// over.
inline bool RunLoopUntilHolds(const std::function<bool()>& done, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + Patience(patience);
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        RunLoopUntil(done, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now));
    }
    return true;
}

// Tries `attempt` every 50 ms with the loop running in between, until it succeeds or the
// patience is over: for what runs a loop of its own (a page's script call, a fetch of WebKit's
// records), which must never be asked from inside RunLoopUntil. Whether it succeeded.
inline bool RunLoopBetweenTries(const std::function<bool()>& attempt, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + Patience(patience);
    while (!attempt()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        RunLoopUntil([] { return false; }, std::chrono::milliseconds(50));
    }
    return true;
}

// Runs the loop until what is queued on it now has been handled: the messages a test posted,
// the layouts and notices windows put off with CallAfter. A marker queued behind them is
// handled in its turn; what those handlers queue anew is not waited for.
inline bool RunLoopUntilQueueHandled(std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    // Shared: after a wait that ran out the marker may still be handled later.
    const auto reached = std::make_shared<bool>(false);
    wxTheApp->CallAfter([reached] { *reached = true; });
    return RunLoopUntilHolds([reached] { return *reached; }, patience);
}

// Whether the program has caught up with the X server: a round trip to it brings every event
// it sent so far (the keys and clicks xdotool made, mappings, focus changes), GTK has handed all
// of them out, and wx has nothing queued. Call it from the loop (a RunLoopUntil condition).
inline bool CaughtUpWithX()
{
    gdk_display_sync(gdk_display_get_default());
    return !gdk_events_pending() && !wxTheApp->HasPendingEvents();
}

// Runs the loop until the program has handled the input a test just made with xdotool, and
// what handling it queued.
inline bool RunLoopUntilInputHandled(std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    return RunLoopUntilHolds([] { return CaughtUpWithX(); }, patience) && RunLoopUntilQueueHandled(patience);
}

// Runs the loop until GTK has laid out and painted a frame of every shown top-level window:
// GTK sizes and draws its widgets in the frame clock's phases, after the events that asked for
// it, so what a test changed in a window's layout (a size, a text, a language) is in place.
inline bool RunLoopUntilFramesPainted(std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    struct SWatch
    {
        GdkFrameClock* clock;
        gulong handler;
        bool* painted;
    };
    std::vector<SWatch> watches;
    for (wxWindow* window : wxTopLevelWindows) {
        GtkWidget* widget = window->IsShown() ? window->GetHandle() : nullptr;
        GdkWindow* surface = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
        GdkFrameClock* clock = surface != nullptr ? gdk_window_get_frame_clock(surface) : nullptr;
        if (clock == nullptr)
            continue;
        auto* painted = new bool(false);
        const gulong handler = g_signal_connect_data(
            clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer data) { *static_cast<bool*>(data) = true; }),
            painted, +[](gpointer data, GClosure*) { delete static_cast<bool*>(data); }, GConnectFlags(0));
        gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_AFTER_PAINT);
        watches.push_back({clock, handler, painted});
    }
    const bool done = RunLoopUntilHolds(
        [&watches] {
            for (const SWatch& watch : watches) {
                if (!*watch.painted)
                    return false;
            }
            return true;
        },
        patience);
    for (const SWatch& watch : watches)
        g_signal_handler_disconnect(watch.clock, watch.handler);
    return done;
}

// Whether GTK has mapped `window` and the X server confirmed the mapping.
inline bool IsOnScreen(wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    GdkWindow* surface = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    return window.IsShownOnScreen() && surface != nullptr && gtk_widget_get_mapped(widget) &&
        (gdk_window_get_state(surface) & GDK_WINDOW_STATE_WITHDRAWN) == 0;
}

// Runs the loop until `window` is on the screen: GTK mapped it, the X server confirmed the
// mapping, what its showing queued has been handled, and its first frame is laid out and painted.
inline bool WaitUntilShown(wxWindow& window, std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    const bool mapped = RunLoopUntilHolds([&window] { return IsOnScreen(window); }, patience);
    return mapped && RunLoopUntilQueueHandled(patience) && RunLoopUntilFramesPainted(patience);
}

// Whether GTK has the keyboard focus in the top-level window of `window` (the X server gave
// it; no window manager does).
inline bool HasTopLevelFocus(wxWindow& window)
{
    wxWindow* top = wxGetTopLevelParent(&window);
    GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
    return widget != nullptr && GTK_IS_WINDOW(widget) && gtk_window_has_toplevel_focus(GTK_WINDOW(widget));
}

// Gives the keyboard to the top-level window of `window` once it is on the screen, as a click
// of the agent would (no window manager does it here), and runs the loop until GTK has it.
inline bool FocusTopLevel(wxWindow& window, std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    wxWindow* top = wxGetTopLevelParent(&window);
    if (top == nullptr || !WaitUntilShown(*top, patience))
        return false;
    std::string title;
    for (const char letter : top->GetLabel().utf8_string()) {
        if (std::string_view("\\^$.|?*+()[]{}").find(letter) != std::string_view::npos)
            title += '\\';
        title += letter;
    }
    const auto ids = RunTool("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}, patience);
    if (!ids || ids->empty())
        return false;
    RunTool("xdotool", {"windowfocus", "--sync", ids->substr(0, ids->find('\n'))});
    return RunLoopUntilHolds([&window] { return HasTopLevelFocus(window); }, patience) &&
        RunLoopUntilInputHandled(patience);
}

// Runs the loop until `window`, destroyed, is deleted: wx deletes a top-level window once the
// loop is idle, and its place on the screen is free only then.
inline bool RunLoopUntilDeleted(wxWindow* window, std::chrono::milliseconds patience = std::chrono::seconds(10))
{
    return RunLoopUntilHolds(
        [window] { return !wxPendingDelete.Member(window) && !wxTopLevelWindows.Member(window); }, patience);
}

// The shown top-level window titled `title`, or none.
inline wxTopLevelWindow* ShownTopLevel(const wxString& title)
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        if (top != nullptr && top->IsShown() && top->GetTitle() == title)
            return top;
    }
    return nullptr;
}

// Runs the loop until the program has nothing left in progress: no request on its way, the
// input and the events of the X server handled, and what their handling queued. A test checks
// after it that something did NOT happen.
inline bool RunLoopUntilIdle(std::chrono::milliseconds patience = std::chrono::seconds(15))
{
    return RunLoopUntilHolds([] { return !IsRequestRunning() && CaughtUpWithX(); }, patience) &&
        RunLoopUntilQueueHandled(patience) && RunLoopUntilHolds([] { return !IsRequestRunning(); }, patience);
}

// Runs the loop until the program has handled the input and events so far and GTK has laid out
// and painted its windows anew, so that the geometry a test reads next (the place of a cell to
// click) is the one on the screen. Requests on their way may go on (a test may click while a
// search runs).
inline bool RunLoopUntilLaidOut(std::chrono::milliseconds patience = std::chrono::seconds(15))
{
    return RunLoopUntilInputHandled(patience) && RunLoopUntilFramesPainted(patience) &&
        RunLoopUntilQueueHandled(patience);
}

// Paints `window` now and lets the X server catch up, so that a picture of the screen taken
// next shows it as it is.
inline bool ShowPainted(wxWindow& window)
{
    window.Refresh();
    window.Update();
    return RunLoopUntilFramesPainted() && RunLoopUntilInputHandled();
}

// Whether the pictures of Screenshot are asked for (VEL_SCREENSHOT_DIR names a folder).
inline bool PicturesWanted()
{
    const char* folder = std::getenv("VEL_SCREENSHOT_DIR");
    return folder != nullptr && *folder != '\0';
}

// Before a picture of a web view: WebKit paints in its web process a moment after the page
// has run and tells the program nothing of it. Only a picture waits for that, so no test
// result depends on the pause.
inline void LetWebKitPaintForPicture(std::chrono::milliseconds pause)
{
    if (PicturesWanted())
        RunLoopUntil([] { return false; }, pause);
}

// Before a picture of another program's windows: they paint a moment after they came, and
// nothing tells the test when. Only a picture waits, so no test result depends on the pause.
inline void PauseForPicture(std::chrono::milliseconds pause)
{
    if (PicturesWanted())
        std::this_thread::sleep_for(Patience(pause));
}

// Whether a popup menu of this process is on the screen.
inline bool PopupMenuShown()
{
    bool shown = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        GtkWidget* child = GTK_IS_BIN(window) ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
        if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_mapped(window))
            shown = true;
    }
    g_list_free(windows);
    return shown;
}

// The keys that open the focused window's menu.
inline bool OpensAMenu(const std::string& key)
{
    return key == "Menu" || key == "shift+F10";
}

// Keys pressed from a second thread while this one runs the loop: a menu or a modal window one
// of them opens takes the keys after it. Each key waits until the program has handled the one
// before (the menu it opened is up); whether every key was typed and handled.
inline bool PressKeysFromThread(const std::vector<std::string>& keys)
{
    using namespace std::chrono_literals;
    std::atomic<std::size_t> typed{0};
    std::atomic<std::size_t> handled{0};
    std::atomic<bool> menuShown{false};
    std::atomic<bool> done{false};
    std::thread typing([&] {
        for (const std::string& key : keys) {
            RunTool("xdotool", {"key", "--clearmodifiers", key});
            ++typed;
            PollUntil([&] { return handled >= typed; }, 10s, 5ms);
            // A menu takes the keys only once it is on the screen with its grab; the keys typed
            // before that went to the window below it.
            if (OpensAMenu(key))
                PollUntil([&] { return menuShown.load(); }, 10s, 5ms);
        }
        done = true;
    });
    const bool ended = RunLoopUntilHolds(
        [&] {
            if (handled < typed && CaughtUpWithX())
                handled = typed.load();
            menuShown = PopupMenuShown();
            return done.load();
        },
        30s);
    typing.join();
    return ended && handled == keys.size() && RunLoopUntilInputHandled();
}

}  // namespace vel::test
