#pragma once

// A second thread that types with xdotool while the UI thread runs a loop it does not own (a
// modal dialog, a popup menu): the typist waits after each key until the UI thread has handled
// it, and after a key that opens a menu until the menu is on the screen. The UI thread tells by
// calling Poll from what it runs anyway (a timer of the test, a RunLoopUntil condition).
//
// Header only, like the rest of the gui support.

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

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

private:
    std::atomic<std::size_t> m_typed{0};
    std::atomic<std::size_t> m_handled{0};
    std::atomic<bool> m_idle{false};
    std::atomic<bool> m_menuShown{false};
};

}  // namespace vel::test
