// A web page that asks for the program's own protocol, end to end: a real page in a browser
// view, on the program's host or on another loopback address, navigates to a web-start URL that
// carries another agent's credentials; the view hands it to the real main frame the way velmain
// wires it. The agent is asked before an own page logs in, and a foreign page is refused.
#include "application/ui/FrameHandOvers.h"
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "application/OfferViewApp.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "server/BridgePages.h"
#include "server/TestServer.h"
#include "shell/ui/KLHtmlView.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/gui/LoopWaits.h"

#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

// A search start for agency FREMD with "mallory:geheim": another agent than the one logged in.
constexpr const char* kOtherAgentStart =
    "velmora://webstart|FREMD|bWFsbG9yeTpnZWhlaW0=|3|x|01082030|15082030|y|Palma|z";
// The same start for the agent who is logged in ("jan.meier:Sommer-2024" of SONNE).
constexpr const char* kSameAgentStart =
    "velmora://webstart|SONNE|amFuLm1laWVyOlNvbW1lci0yMDI0|3|x|01082030|15082030|y|Palma|z";

class PageProtocolStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
        RegisterBridgePagesEndpoints(m_server);
        m_server.Start();
        ASSERT_FALSE(m_server.ForeignBaseUrl().empty()) << "127.0.0.2 cannot be bound here";

        m_frame = new CMainFrame();
        m_frame->SetQuestion([this](UINT question) {
            m_questions.push_back(question);
            return m_answer;
        });
        m_frame->HandOvers().SetLoginRunner([this](const CString&, const CString&, const CString&, int, DWORD) {
            ++m_logins;
            return IDOK;
        });
        m_frame->Show();
        CKLHtmlView::SetProtocolUrlHandler(CFrameHandOvers::PageUrlHandOver(m_frame->GetSafeHwnd()));

        m_pageFrame = new wxFrame(nullptr, wxID_ANY, "page", wxPoint(40, 40), wxSize(600, 400));
        m_view = new CKLHtmlView(m_pageFrame);
        m_view->Bind(wxEVT_WEBVIEW_LOADED, [this](wxWebViewEvent& event) {
            m_loaded = FromWx(event.GetURL());
            event.Skip();
        });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_view, 1, wxEXPAND);
        m_pageFrame->SetSizer(sizer);
        m_pageFrame->Show();
    }

    void TearDown() override
    {
        CKLHtmlView::SetProtocolUrlHandler(nullptr);
        m_pageFrame->Destroy();
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        CProfile::Close();
    }

    // The agent of the login fixture, logged in.
    void LogInFixtureAgent()
    {
        Json::Value answer;
        std::istringstream(
            vel::test::ReadFileBytes(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json")) >>
            answer;
        m_app.MutableAgent().m_session.ParseLoginJson(answer);
        m_app.MutableAgent().m_strAgencyName = L"SONNE";
        m_app.MutableAgent().m_strUserName = L"jan.meier";
        ASSERT_NE(m_app.Agent().m_session.GetKid(), 0u);
    }

    // Shows the page of `base` that navigates to `url` once asked, and asks it.
    void PageNavigatesTo(const std::string& base, const std::string& url)
    {
        const std::string page = base + "/bridge/navigate?to=" + httplib::detail::encode_query_param(url);
        const CString wanted(Utf8ToWide(page).c_str());
        m_loaded.Empty();
        m_view->Navigate(wanted);
        ASSERT_TRUE(RunLoopUntil([&] { return m_loaded == wanted && m_view->GetLocationUrl() == wanted; }, 20s));
        // A script call runs a loop of its own: never from inside RunLoopUntil. The page's
        // function is looked for every 50 ms until it can be called.
        const auto deadline = std::chrono::steady_clock::now() + vel::test::Patience(10s);
        bool followed = m_view->CallJSVoidFunction(CString(L"go"), L"") != FALSE;
        while (!followed && std::chrono::steady_clock::now() < deadline) {
            RunLoopUntil([] { return false; }, 50ms);
            followed = m_view->CallJSVoidFunction(CString(L"go"), L"") != FALSE;
        }
        ASSERT_TRUE(followed) << "the page's go() could not be called";
    }

    std::string Log() const
    {
        return vel::test::ReadFileBytes(m_home.DataHome() / "Korvell" / "Velmora" / "Application.log");
    }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    CTestServer m_server;
    CMainFrame* m_frame = nullptr;
    wxFrame* m_pageFrame = nullptr;
    CKLHtmlView* m_view = nullptr;
    CString m_loaded;
    std::vector<UINT> m_questions;
    int m_answer = IDNO;
    int m_logins = 0;
};

TEST_F(PageProtocolStart, AForeignPagesStartIsRefusedWithoutAQuestion)
{
    LogInFixtureAgent();
    const int workspaces = m_frame->Workspaces().GetWorkspaceCount();
    PageNavigatesTo(m_server.ForeignBaseUrl(), kOtherAgentStart);
    ASSERT_TRUE(RunLoopUntil([&] { return Log().find("fremden Webseite abgelehnt") != std::string::npos; }, 10s))
        << Log();
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the frame did not come to rest after the refusal";
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(m_logins, 0);
    EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), workspaces) << "no search started";
    const std::string log = Log();
    EXPECT_EQ(log.find("bWFsbG9yeTpnZWhlaW0="), std::string::npos) << "the credentials never reach the log";
    EXPECT_NE(log.find("VR-Webstart (foreign web page)"), std::string::npos) << log;
}

TEST_F(PageProtocolStart, AnOwnPageThatLogsInAsAnotherAgentAsksFirst)
{
    struct Case
    {
        const char* name;
        int answer;
        int logins;
        int newWorkspaces;
    };
    const Case cases[] = {
        {"the agent says No", IDNO, 0, 0},
        {"the agent says Yes", IDYES, 1, 1},
    };
    LogInFixtureAgent();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        m_questions.clear();
        m_logins = 0;
        m_answer = test.answer;
        const int workspaces = m_frame->Workspaces().GetWorkspaceCount();
        PageNavigatesTo(m_server.BaseUrl(), kOtherAgentStart);
        ASSERT_TRUE(RunLoopUntil([&] { return !m_questions.empty(); }, 10s)) << Log();
        ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the frame did not come to rest after the answer";
        EXPECT_EQ(m_questions, std::vector<UINT>{IDS_CONFIRM_PROTOCOL_LOGIN});
        EXPECT_EQ(m_logins, test.logins);
        EXPECT_EQ(m_frame->Workspaces().GetWorkspaceCount(), workspaces + test.newWorkspaces);
        EXPECT_TRUE(m_frame->IsShown()) << "a declined page start ends nothing";
    }
}

TEST_F(PageProtocolStart, AnOwnPagesSearchForTheAgentWhoIsLoggedInStartsWithoutAQuestion)
{
    LogInFixtureAgent();
    const int workspaces = m_frame->Workspaces().GetWorkspaceCount();
    PageNavigatesTo(m_server.BaseUrl(), kSameAgentStart);
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->Workspaces().GetWorkspaceCount() > workspaces; }, 10s)) << Log();
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(m_logins, 0);
}

}  // namespace
