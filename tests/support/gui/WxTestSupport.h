#pragma once

// What the gui test programs share: one wx application for the whole program (GTK is set up
// once per process, so every test of a program runs inside it), and pictures of controls drawn
// off screen for the tests to read pixels from and for a person to look at.
//
// Header only: the headless support library has no wx include path.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "shell/WebKitCompositing.h"
#include "support/Patience.h"

namespace vel::test {

class WxAppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static char name[] = "velmora-gui-test";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        // The test's home has no session bus: GLib's dconf backend would log every settings
        // write (a file dialog's state) it cannot commit. Settings stay in memory instead.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        // The test process reads the accessibility tree of the programs it starts
        // (AccessibilityTree.h); a bridge of its own would take libatspi's connection over.
        setenv("NO_AT_BRIDGE", "1", 1);
        // The windows under test speak German unless a test chooses otherwise: the program
        // takes an agent's first language from the desktop's messages locale.
        unsetenv("LC_ALL");
        unsetenv("LANGUAGE");
        setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
        // The browser views of the tests draw as velmain's do on this machine (no compositing
        // without a GPU), chosen as velmain chooses it, before the toolkit starts.
        CWebKitCompositing::ApplyToThisProcess();
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run";
        wxInitAllImageHandlers();
        // A failed wx check fails the test with its text; wx's own answer, a modal dialog on
        // the test's display, would wait for a click until the case times out.
        wxSetAssertHandler(&FailOnAssert);
    }
    void TearDown() override { wxEntryCleanup(); }

private:
    static void FailOnAssert(
        const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& message)
    {
        ADD_FAILURE_AT(file.utf8_str().data(), line) << "wx check failed in " << func.utf8_string() << ": "
                                                     << cond.utf8_string() << " " << message.utf8_string();
    }
};

// Registered once per program by whichever test file includes this header.
inline ::testing::Environment* const g_wxAppEnvironment = ::testing::AddGlobalTestEnvironment(new WxAppEnvironment);

// Runs a wx event loop until `done` holds or the patience runs out; a loop that never ends
// fails the test instead of hanging it.
inline bool RunLoopUntil(
    const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + Patience(patience);
    wxEventLoop loop;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // While a loop inside this one runs (a modal dialog, a wait of a handler) this one
        // cannot end yet; it ends at a tick after the inner one returned.
        if (!loop.IsRunning())
            return;
        if (done() || std::chrono::steady_clock::now() > deadline)
            loop.Exit();
    });
    poll.Start(10);
    loop.Run();
    return done();
}

// The control as its own Render(wxDC&) draws it, at its client size.
template <class Control> wxImage RenderToImage(const Control& control)
{
    wxBitmap bitmap(control.GetClientSize(), 24);
    {
        wxMemoryDC dc(bitmap);
        control.Render(dc);
    }
    return bitmap.ConvertToImage();
}

inline wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Writes the picture, enlarged four times, when VEL_SCREENSHOT_DIR names a folder.
inline void KeepScreenshot(const wxImage& image, const char* name)
{
    if (const char* folder = std::getenv("VEL_SCREENSHOT_DIR"))
        image.Scale(image.GetWidth() * 4, image.GetHeight() * 4)
            .SaveFile(wxString(folder) + "/" + name, wxBITMAP_TYPE_PNG);
}

}  // namespace vel::test
