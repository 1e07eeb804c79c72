#pragma once

// The main window built in the test's own process, without a server and without a login: the
// string tables and a private profile under the test's home, the application and its message
// pump, and the frame with hooks that record the questions and logins it asks for instead of
// showing them. The tear-down answers the quit question and destroys the frame, so a test
// leaves no window behind. LoggedInFrame builds on it.
//
// Header only, like the rest of the gui support.

#include <gtest/gtest.h>
#include <wx/app.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "application/OfferViewApp.h"
#include "application/ui/MainFrame.h"
#include "common/AppStrings.h"
#include "common/RequestService.h"
#include "platform/Profile.h"
#include "platform/wx/WxMessagePump.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"

namespace vel::test {

struct SFrameInHomeOptions
{
    // A home the whole test program shares (the application log keeps the folder it first
    // wrote to); a fresh one for the test without.
    TempHome* sharedHome = nullptr;
    // The profile opened in the home's config folder; the frame without one otherwise.
    bool profile = true;
    // Tests that type or click with xdotool are skipped where it is missing.
    bool needsXdotool = false;
    // The German texts; otherwise the language the tables were left in.
    bool german = true;
    // The program's version and language as the start leaves them (the title, the requests).
    bool programOfTheStart = false;
    // The frame's questions and logins go to AnswerQuestion and m_loginAnswer, and are recorded.
    bool questionHook = true;
    bool loginHook = true;
    // The frame's place and size before it is shown; left to wx without.
    std::optional<wxRect> place = std::nullopt;
    // The frame shown at the end of the set-up, and waited for until it is on the screen.
    bool show = true;
    bool waitUntilShown = false;
    // Requests still on their way end before the frame goes.
    bool endRequests = false;
};

class FrameInHome : public ::testing::Test
{
protected:
    explicit FrameInHome(SFrameInHomeOptions options = {})
        : m_frameOptions(options)
        , m_home(options.sharedHome != nullptr ? *options.sharedHome : m_ownHome.emplace())
    { }

    void SetUp() override
    {
        if (m_frameOptions.needsXdotool && !ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        if (m_frameOptions.german)
            SetAppLanguage(AppLanguage::German);
        if (m_frameOptions.profile) {
            std::filesystem::create_directories(m_home.ConfigHome());
            CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
        }
        if (m_frameOptions.programOfTheStart) {
            m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
            m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        }
        ASSERT_NO_FATAL_FAILURE(ArrangeHome());
        ASSERT_NO_FATAL_FAILURE(ArrangeApplication());
        ASSERT_NO_FATAL_FAILURE(MakeFrame());
    }

    // The main window as the set-up makes it: the hooks, what the fixture family attaches, its
    // place, the test's own hooks, shown. A test that wants a frame anew (one that reads back
    // what the last wrote to the profile) calls it after DestroyFrame.
    void MakeFrame()
    {
        m_frame = new CMainFrame();
        if (m_frameOptions.questionHook) {
            m_frame->SetQuestion([this](UINT question) {
                m_questions.push_back(question);
                return AnswerQuestion(question);
            });
        }
        if (m_frameOptions.loginHook) {
            m_frame->SetLoginRunner([this](int kid) {
                m_logins.push_back(kid);
                return m_loginAnswer;
            });
        }
        ASSERT_NO_FATAL_FAILURE(FrameMade());
        if (m_frameOptions.place) {
            m_frame->SetPosition(m_frameOptions.place->GetPosition());
            m_frame->SetSize(m_frameOptions.place->GetSize());
        }
        ASSERT_NO_FATAL_FAILURE(ArrangeFrame());
        if (m_frameOptions.show) {
            m_frame->Show();
            if (m_frameOptions.waitUntilShown) {
                ASSERT_TRUE(WaitUntilShown(*m_frame)) << "the main window did not come on the screen";
            }
        }
    }

    // Destroys the frame as the program's end does (its placement and splitters go to the
    // profile) and lets wx delete it.
    void DestroyFrame()
    {
        if (m_frame != nullptr) {
            if (m_frameOptions.endRequests)
                EndRequests();
            FrameGoing();
            m_frame->SetQuestion([](UINT) { return IDYES; });
            m_frame->Destroy();
            m_frame = nullptr;
        }
        wxTheApp->ProcessIdle();
    }

    void TearDown() override
    {
        DestroyFrame();
        FrameGone();
        if (m_frameOptions.profile)
            CProfile::Close();
    }

    // Stops the requests on their way and waits until they have ended.
    static void EndRequests()
    {
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, std::chrono::seconds(5));
    }

    // What a fixture family sets up in the home before the application (a server, an agent).
    virtual void ArrangeHome() { }
    // What the test's application needs before its main window is made (settings, a session).
    virtual void ArrangeApplication() { }
    // The frame just made, before it is placed: what a fixture family attaches to it.
    virtual void FrameMade() { }
    // The frame made and placed, not shown yet: the test's own hooks.
    virtual void ArrangeFrame() { }
    // Before the frame is destroyed, and once it has gone (before the profile closes).
    virtual void FrameGoing() { }
    virtual void FrameGone() { }

    // The answer to a question of the frame's (m_answer unless a test knows better).
    virtual int AnswerQuestion(UINT /*question*/) { return m_answer; }

    SFrameInHomeOptions m_frameOptions;
    std::optional<TempHome> m_ownHome;
    TempHome& m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    CMainFrame* m_frame = nullptr;
    std::vector<UINT> m_questions;
    int m_answer = IDYES;
    std::vector<int> m_logins;
    int m_loginAnswer = IDCANCEL;
};

}  // namespace vel::test
