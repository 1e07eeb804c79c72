#pragma once

// A second thread that types with xdotool while the UI thread runs a loop it does not own (a
// modal dialog, a popup menu): the typist waits after each key until the UI thread has handled
// it, and after a key that opens a menu until the menu is on the screen. The UI thread tells by
// calling Poll from what it runs anyway (a timer of the test, a RunLoopUntil condition).
//
// Header only, like the rest of the gui support.

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/RequestService.h"
#include "support/Patience.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/XTools.h"

namespace vel::test {

class CTypistHandshake
{
public:
    // ---- the UI thread

    // Notes what the program has handled so far; call it often from the UI thread's loop.
    void Poll()
    {
        const std::size_t typed = m_typed.load();
        if (m_handled.load() < typed && CaughtUpWithX()) {
            m_idle = !IsRequestRunning();
            m_handled = typed;
        }
        m_menuShown = PopupMenuShown();
    }

    // The loop the keys went to has ended (the last key closed the dialog): what was typed
    // counts as handled, and every wait of the typist from now on ends at once, as there is no
    // window left to wait for.
    void LoopEnded()
    {
        m_idle = true;
        m_handled = std::numeric_limits<std::size_t>::max();
        m_menuShown = true;
    }

    // ---- the typist

    // Waits until the UI thread has handled what the X server got so far: a focus given with
    // xdotool, the keys typed.
    bool WaitUntilHandled(std::chrono::milliseconds patience = std::chrono::seconds(10))
    {
        const std::size_t typed = ++m_typed;
        return PollUntil([this, typed] { return m_handled.load() >= typed; }, patience);
    }

    // Waits until the UI thread has handled all so far and no request of the program is on its
    // way any more (what a key started has been answered).
    bool WaitUntilIdle(std::chrono::milliseconds patience = std::chrono::seconds(20))
    {
        return PollUntil([this, patience] { return WaitUntilHandled(patience) && m_idle.load(); }, patience);
    }

    // Presses `keys` (xdotool key names, one chord each) one after the other, each once the one
    // before it is handled; after a key that opens a menu, the next waits for the menu (it takes
    // the keys only once it is up with its grab). Whether every key was handled.
    bool PressKeys(const std::vector<std::string>& keys)
    {
        for (const std::string& key : keys) {
            RunTool("xdotool", {"key", key});
            if (!WaitUntilHandled())
                return false;
            if (OpensAMenu(key) && !PollUntil([this] { return m_menuShown.load(); }, std::chrono::seconds(10)))
                return false;
        }
        return true;
    }

    // Runs one xdotool command (a key, a text typed, a click) and waits until the UI thread has
    // handled what it did. Whether it was handled.
    bool RunHandled(const std::vector<std::string>& xdotoolArguments)
    {
        RunTool("xdotool", xdotoolArguments);
        return WaitUntilHandledSoon();
    }

    // Whether `seen` came to hold within the patience, looked at every 5 ms: for what the UI
    // thread sets from its timer (every 20 ms or so); a test of dozens of steps would spend most
    // of its time between looks 50 ms apart.
    static bool SeenSoon(
        const std::function<bool()>& seen, std::chrono::milliseconds patience = std::chrono::seconds(30))
    {
        return PollUntil(seen, patience, std::chrono::milliseconds(5));
    }

    // Gives the focus to the visible window whose name matches `namePattern` (as xdotool search
    // reads it) once it is there, and waits until the UI thread has handled the focus. Whether
    // the window was found and the focus handled.
    bool FocusWindowNamed(const std::string& namePattern, std::chrono::milliseconds patience = std::chrono::seconds(20))
    {
        const auto windows = RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", namePattern}, patience);
        if (!windows || windows->empty())
            return false;
        RunTool("xdotool", {"windowfocus", "--sync", windows->substr(0, windows->find('\n'))});
        return WaitUntilHandledSoon();
    }

    // A step of a test's own kind, done by the test: whether it was done in time; nothing for an
    // ordinary step, an xdotool command.
    using OwnStep = std::function<std::optional<bool>(const std::vector<std::string>& step)>;

    // Once `go` holds, gives the window named `namePattern` the focus and runs the steps in turn,
    // each once the one before is handled; a step that is not handled in time fails the test and
    // ends the steps. No steps: nothing is focused.
    void RunSteps(const std::atomic<bool>& go, const std::string& namePattern,
        const std::vector<std::vector<std::string>>& steps, const OwnStep& own = {})
    {
        if (!SeenSoon([&] { return go.load(); }) || steps.empty())
            return;
        if (!FocusWindowNamed(namePattern)) {
            ADD_FAILURE() << "the window " << namePattern << " did not take the focus";
            return;
        }
        for (const std::vector<std::string>& step : steps) {
            const std::optional<bool> ownDone = own ? own(step) : std::nullopt;
            if (!(ownDone ? *ownDone : RunHandled(step))) {
                ADD_FAILURE() << "the program did not handle " << step.back();
                return;
            }
        }
    }

private:
    // WaitUntilHandled, looked at as often as SeenSoon looks.
    bool WaitUntilHandledSoon()
    {
        const std::size_t typed = ++m_typed;
        return SeenSoon([this, typed] { return m_handled.load() >= typed; }, std::chrono::seconds(10));
    }

    std::atomic<std::size_t> m_typed{0};
    std::atomic<std::size_t> m_handled{0};
    std::atomic<bool> m_idle{false};
    std::atomic<bool> m_menuShown{false};
};

}  // namespace vel::test
