// The ServiceCenter tab's page after the README's demo login, as the agent uses it: "In die
// Buchungsmaske" takes the page's marked offer into the program's own booking mask, which
// opens for it (no web booking mask exists in a fresh session) and is filled with the record
// the export service gives for that offer.
#include <gtest/gtest.h>
#include <wx/webview.h>

#include <chrono>
#include <optional>
#include <string>

#include "application/SPLITTER.h"
#include "application/WorkspaceFlags.h"
#include "application/ui/MainFrame.h"
#include "export/GridKLModel.h"
#include "export/ui/MaskeView.h"
#include "net/JsonText.h"
#include "net/SessionContext.h"
#include "platform/CodePage.h"
#include "shell/ui/KLHtmlView.h"
#include "support/ServerTourOperators.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/XTools.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;
using namespace WorkspaceFlags;

namespace {

class ServiceCenterPageRoad : public vel::test::LoggedInFrame
{
protected:
    // The README's demo agent, with the session the server gives mia.demo.
    void ArrangeAgent() override
    {
        const Json::Value login =
            LogInAtTheServer(vel::test::kDemoUser, vel::test::kDemoPassword, vel::test::kDemoAgency);
        CSessionContext session;
        session.ParseLoginJson(login);
        m_app.ApplyLoginData(login, session);
    }

    void SetUp() override
    {
        LoggedInFrame::SetUp();
        if (m_frame == nullptr || IsSkipped())
            return;
        m_frame->SetQuestion([this](UINT id) {
            m_questions.push_back(id);
            return IDOK;
        });
        m_frame->HandelLogin(SLoginResult{});
    }

    int ServiceCenterTab() const
    {
        for (int i = 0; i < m_frame->Workspaces().GetWorkspaceCount(); ++i)
            if (m_frame->Workspaces().GetWorkspace(i).nFlags & ServiceCenter)
                return i;
        return -1;
    }

    // The web view of the ServiceCenter tab once its page shows its buttons.
    wxWebView* ServiceCenterPage()
    {
        wxWebView* web = nullptr;
        const bool loaded = RunLoopUntil(
            [&] {
                const int tab = ServiceCenterTab();
                CKLHtmlView* view = tab >= 0 ? m_frame->Workspaces().GetWorkspace(tab).pWebView : nullptr;
                web = view != nullptr && !view->GetChildren().empty()
                    ? dynamic_cast<wxWebView*>(view->GetChildren().front())
                    : nullptr;
                wxString state;
                return web != nullptr && web->IsShownOnScreen() &&
                    web->RunScript("document.readyState+document.querySelectorAll('button').length", &state) &&
                    state.StartsWith("complete") && state != "complete0";
            },
            20s);
        return loaded ? web : nullptr;
    }

    // The agent's mouse click on the page's button of that label.
    static void Click(wxWebView& page, const std::string& label)
    {
        wxString centre;
        const std::string script = "(function(){var b=[].slice.call(document.querySelectorAll('button'))"
                                   ".filter(function(e){return e.textContent==='" +
            label +
            "';})[0]; if(!b) return 'none'; b.scrollIntoView(); var r=b.getBoundingClientRect();"
            "return Math.round(r.left+r.width/2)+','+Math.round(r.top+r.height/2);})()";
        ASSERT_TRUE(page.RunScript(wxString::FromUTF8(script), &centre));
        ASSERT_NE(centre, "none") << label;
        long x = 0;
        long y = 0;
        ASSERT_TRUE(centre.BeforeFirst(',').ToLong(&x) && centre.AfterFirst(',').ToLong(&y)) << centre;
        const wxPoint origin = page.GetScreenPosition();
        vel::test::RunTool("xdotool",
            {"mousemove", "--sync", std::to_string(origin.x + x), std::to_string(origin.y + y), "click", "1"});
    }

    CMaskeView* OwnMask() const
    {
        for (int i = 0; i < m_frame->Workspaces().GetWorkspaceCount(); ++i)
            if (m_frame->Workspaces().GetWorkspace(i).nFlags == BookingMaskTab)
                return m_frame->Workspaces().GetWorkspace(i).pMaskView;
        return nullptr;
    }

    std::vector<UINT> m_questions;
};

TEST_F(ServiceCenterPageRoad, TheMarkedOfferGoesIntoTheOwnBookingMask)
{
    ASSERT_GE(ServiceCenterTab(), 0) << "the demo agent has no ServiceCenter tab";
    ASSERT_TRUE(m_frame->Workspaces().SelectTab(ServiceCenterTab()));
    wxWebView* page = ServiceCenterPage();
    ASSERT_NE(page, nullptr) << "the ServiceCenter tab shows no page";
    ASSERT_EQ(OwnMask(), nullptr) << "a fresh session has no booking mask yet";

    const std::size_t mark = ServerLog().size();
    ASSERT_NO_FATAL_FAILURE(Click(*page, "In die Buchungsmaske"));

    // The mask opens in front, and the export service is asked for the page's offer.
    ASSERT_TRUE(RunLoopUntil([&] { return OwnMask() != nullptr && OwnMask()->IsShownOnScreen(); }, 10s))
        << "no booking mask opened";
    EXPECT_EQ(m_frame->Workspaces().GetWorkspace(m_frame->Workspaces().GetCurrentIndex()).nFlags, BookingMaskTab);
    ASSERT_TRUE(RunLoopUntil([&] { return ServerLog().find("Buchungs_ID=4711_0815", mark) != std::string::npos; }, 10s))
        << "the offer did not reach the export service\n"
        << ServerLog().substr(mark);
    const std::string log = ServerLog().substr(mark);
    const std::string request = log.substr(log.rfind('\n', log.find("Buchungs_ID=4711_0815")) + 1);
    EXPECT_NE(request.find("KL-Buchungsmaske"), std::string::npos) << request;

    // The mask holds the record of that offer.
    CMaskeView& mask = *OwnMask();
    ASSERT_TRUE(RunLoopUntil([&] { return mask.GetAnswerCount() >= 1; }, 10s)) << "the mask was not filled";
    EXPECT_EQ(mask.GetSession().BookingId(), L"4711_0815");
    EXPECT_EQ(mask.GetModel().GetFieldText(L"Action"), L"BA");
    EXPECT_TRUE(m_questions.empty()) << "the frame told the agent " << m_questions.front();
    vel::test::ShowPainted(*m_frame);
    vel::test::Screenshot("service-center-offer-in-mask");
}

}  // namespace
