// The news panel of a customer tab after the demo login, as the agent uses it: each of the news
// page's buttons reaches the action its command stands for (the hotel suggestion fills the
// form, the hotel-information tab opens, "Flüge" shows its message, the special offer searches
// in its customer tab), and the window the page opens closes on Escape.
#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/webview.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "application/ui/MainFrame.h"
#include "net/JsonText.h"
#include "net/SessionContext.h"
#include "platform/CodePage.h"
#include "support/ServerTourOperators.h"
#include "grids/ui/GridView.h"
#include "grids/ui/StdGrid.h"
#include "search/SearchBarIds.h"
#include "search/ui/OfferDlgBarBase.h"
#include "search/ui/PageCommandDispatcher.h"
#include "shell/ui/HtmlPopUp.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/TabBarKL.h"
#include "shell/ui/TabDlgBar.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/XTools.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

class NewsPanelRoad : public vel::test::LoggedInFrame
{
protected:
    // The README's demo agent, with the session the server gives mia.demo.
    void ArrangeAgent() override
    {
        auto client = m_server->NewClient();
        client->set_basic_auth(vel::test::kDemoUser, vel::test::kDemoPassword);
        const auto answer =
            client->Get(std::string("/vr-scripts/api/login.php?version=5.5.9.1937&agent=") + vel::test::kDemoAgency);
        ASSERT_TRUE(answer);
        Json::Value login;
        std::string errors;
        ASSERT_TRUE(ParseJsonText(answer->body, login, errors)) << answer->body;
        CSessionContext session;
        session.ParseLoginJson(login);
        m_app.ApplyLoginData(login, session);
        m_app.MutableAgent().SetSessionId(CString(Utf8ToWide(login["session"]["id"].asString())));
    }

    void SetUp() override
    {
        LoggedInFrame::SetUp();
        if (m_frame == nullptr || IsSkipped())
            return;
        CPageCommandDispatcher::SetMessageBox([this](const CString& text) { m_messages.push_back(text); });
        m_frame->SetQuestion([this](UINT id) {
            m_questions.push_back(id);
            return IDOK;
        });
        m_frame->HandelLogin(SLoginResult{});
    }

    void TearDown() override
    {
        CPageCommandDispatcher::SetMessageBox({});
        LoggedInFrame::TearDown();
    }

    CGridView* HotelsView() const { return dynamic_cast<CGridView*>(m_frame->Workspaces().GetGridView(GridKind::Hotels, FALSE)); }

    // The browser of the hotels view's news panel, whatever it shows now.
    wxWebView* NewsBrowser() const
    {
        CGridView* view = HotelsView();
        CKLHtmlView* news = view != nullptr ? view->GetNewsView() : nullptr;
        return news != nullptr && !news->GetChildren().empty() ? dynamic_cast<wxWebView*>(news->GetChildren().front())
                                                               : nullptr;
    }

    // The news page of the hotels view, loaded with its buttons.
    wxWebView* NewsPage()
    {
        wxWebView* web = nullptr;
        const bool loaded = RunLoopUntil(
            [&] {
                web = NewsBrowser();
                wxString count;
                return web != nullptr && web->RunScript("document.querySelectorAll('button').length", &count) &&
                    count == "5";
            },
            20s);
        return loaded ? web : nullptr;
    }

    // The agent's click on the page's button of that label. The panel may load its page again
    // after the login (each view that learns the news address navigates to it), so the click
    // waits until the page in view has finished loading and shows the button, as an agent would.
    static void Press(wxWebView& page, const std::string& label)
    {
        wxString result;
        const std::string script = "(function(){if(document.readyState!=='complete') return 'loading';"
                                   "var b=[].slice.call(document.querySelectorAll('button'))"
                                   ".filter(function(e){return e.textContent==='" +
            label + "';})[0]; if(!b) return 'none'; b.click(); return 'clicked';})()";
        // The wait asks its condition once more when it ends: the button is clicked once only.
        bool clicked = false;
        RunLoopUntil(
            [&] {
                clicked = clicked || (page.RunScript(wxString::FromUTF8(script), &result) && result == "clicked");
                return clicked;
            },
            5s);
        ASSERT_TRUE(clicked) << label << ": " << result.utf8_string();
    }

    // The search sends a day as its local midnight in seconds.
    static long long LocalMidnight(int year, int month, int day)
    {
        std::tm date{};
        date.tm_year = year - 1900;
        date.tm_mon = month - 1;
        date.tm_mday = day;
        date.tm_isdst = -1;
        return static_cast<long long>(std::mktime(&date));
    }

    std::vector<CString> m_messages;
    std::vector<UINT> m_questions;
};

TEST_F(NewsPanelRoad, TheWindowTheNewsPageOpensClosesOnEscape)
{
    wxWebView* page = NewsPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(Press(*page, "Neues Fenster"));
    CHtmlPopUp* popup = nullptr;
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* shown = dynamic_cast<CHtmlPopUp*>(window); shown != nullptr && shown->IsShown())
                    popup = shown;
            return popup != nullptr;
        },
        10s))
        << "no window opened";
    ASSERT_TRUE(vel::test::FocusTopLevel(*popup)) << "the new window did not get the keyboard";
    popup->GetView()->SetFocus();
    vel::test::RunTool("xdotool", {"key", "--clearmodifiers", "Escape"});
    EXPECT_TRUE(RunLoopUntil(
        [&] {
            for (wxWindow* window : wxTopLevelWindows)
                if (dynamic_cast<CHtmlPopUp*>(window) != nullptr && window->IsShown())
                    return false;
            return true;
        },
        5s))
        << "Escape left the window open";
}

TEST_F(NewsPanelRoad, EveryButtonOfTheNewsPageReachesItsAction)
{
    wxWebView* page = NewsPage();
    ASSERT_NE(page, nullptr) << "the hotels view shows no news page";
    COfferDlgBarBase* bar = m_frame->Bars().GetCurrentBar();

    ASSERT_NO_FATAL_FAILURE(Press(*page, "Flüge"));
    ASSERT_TRUE(RunLoopUntil([&] { return !m_messages.empty(); }, 5s)) << "Flüge showed nothing";
    EXPECT_EQ(m_messages.front(), L"Angekommen");

    ASSERT_NO_FATAL_FAILURE(Press(*page, "Hotelvorschlag"));
    const auto* hotel = dynamic_cast<wxTextCtrl*>(bar->FindWindow(BarId::HotelName));
    ASSERT_NE(hotel, nullptr);
    EXPECT_TRUE(RunLoopUntil([&] { return hotel->GetValue() == "Hotel Sonnenhof"; }, 5s))
        << "the suggested hotel is not in the form: " << hotel->GetValue().utf8_string();

    CTabBarKL* tabs = HotelsView()->GetTabBar();
    ASSERT_NE(tabs, nullptr);
    const int before = tabs->GetTabCount();
    ASSERT_NO_FATAL_FAILURE(Press(*page, "Hotelinfo öffnen"));
    EXPECT_TRUE(RunLoopUntil([&] { return tabs->GetTabCount() == before + 1; }, 5s)) << "no hotel tab came";

    // The special offer goes into its own customer tab and searches there: its operator (the
    // demo agent's form shows operator sets, so the typed field takes over), the destination
    // airport, the dates of the page and the duration.
    const std::size_t mark = ServerLog().size();
    ASSERT_NO_FATAL_FAILURE(Press(*page, "Spezialangebot"));
    EXPECT_TRUE(RunLoopUntil(
        [&] {
            CString label;
            m_frame->Bars().GetTabStrip()->GetTabText(label, m_frame->Workspaces().GetCurrentIndex());
            return label.Find(L"Sonderangebot") >= 0;
        },
        10s))
        << "the special offer's customer tab is not the current one";
    const std::optional<std::string> search = ServerLineAfter(mark, {"/vr-scripts/api/search.php?", "uc=re"});
    ASSERT_TRUE(search.has_value()) << "the special offer searched nothing\n" << ServerLog().substr(mark);
    for (const std::string& part : {std::string("port=654&"), std::string("&veranstalter=AABT5"),
             std::string("&DLC=PMI&"), "&termin=" + std::to_string(LocalMidnight(2027, 7, 1)) + ";100&",
             "&ruecktermin=" + std::to_string(LocalMidnight(2027, 7, 8)) + ";100&", std::string(";7&")})
        EXPECT_NE(search->find(part), std::string::npos) << part << " is not in " << *search;
    const auto* operators = dynamic_cast<wxTextCtrl*>(m_frame->Bars().GetCurrentBar()->FindWindow(BarId::TourOperators));
    ASSERT_NE(operators, nullptr);
    EXPECT_TRUE(operators->IsShown()) << "the agent does not see the operator the search used";
    EXPECT_EQ(operators->GetValue(), "AABT5");
    EXPECT_EQ(m_messages.size(), 1u) << "a command failed: " << WideToUtf8(m_messages.back().Std());
    EXPECT_TRUE(m_questions.empty()) << "the frame told the agent " << m_questions.front();
    vel::test::Screenshot("news-panel-commands");
}

// A language switch makes the bars anew while the hotels view and its news page stay: the page's
// commands then reach the new bar, not the one that is gone.
TEST_F(NewsPanelRoad, AfterALanguageSwitchTheNewsPageReachesTheNewBar)
{
    ASSERT_NE(NewsPage(), nullptr) << "the hotels view shows no news page";
    const CKLHtmlView* newsBefore = HotelsView()->GetNewsView();
    m_frame->SetLoginRunner([](int) { return IDCANCEL; });
    m_frame->Commands().OnLanguageSwitch(1);
    ASSERT_EQ(m_app.Program().m_strLanguage, L"LANG_ENGLISH");
    // The agent logs in again, and the news page loads again.
    m_frame->HandelLogin(SLoginResult{});
    ASSERT_EQ(HotelsView()->GetNewsView(), newsBefore) << "the case needs the panel made before the switch";

    // The page's language follows the server's session, so its button is found by its command.
    const auto* hotel = dynamic_cast<wxTextCtrl*>(m_frame->Bars().GetCurrentBar()->FindWindow(BarId::HotelName));
    ASSERT_NE(hotel, nullptr);
    const wxString click = "(function(){if(document.readyState!=='complete') return 'loading';"
                           "var b=document.querySelector('button[onclick*=\"KLVM_NEWSVIEW_HOTELVORSCHLAG\"]');"
                           "if(!b) return 'none'; b.click(); return 'clicked';})()";
    wxString result;
    bool clicked = false;  // the wait asks once more when it ends: one click only
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            wxWebView* page = NewsBrowser();
            clicked = clicked || (page != nullptr && page->RunScript(click, &result) && result == "clicked");
            return clicked;
        },
        20s))
        << "the news page's hotel suggestion could not be pressed: " << result.utf8_string();
    EXPECT_TRUE(RunLoopUntil([&] { return hotel->GetValue() == "Hotel Sonnenhof"; }, 5s))
        << "the suggested hotel is not in the new bar: " << hotel->GetValue().utf8_string();
}

}  // namespace
