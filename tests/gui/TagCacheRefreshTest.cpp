// "Extras → Doro-Attribute aktualisieren" after the demo agent's login against the test server:
// the command empties the caches of both tag stores and of the hotel comments at once (their
// ages 0, the comments' cache file gone) and a second later asks the service for everything
// again, whose answer fills them anew.
#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/menu.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "application/MainMenuPlan.h"
#include "application/ui/MainFrame.h"
#include "application/ui/MainMenu.h"
#include "net/JsonText.h"
#include "net/SessionContext.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "support/gui/LoggedInFrame.h"
#include "tags/HotelcommentsManager.h"
#include "tags/TagStores.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

class TagCacheRefresh : public vel::test::LoggedInFrame
{
protected:
    TagCacheRefresh()
        : LoggedInFrame({.needsXdotool = false, .nameSearchDropDown = false})
    { }

    // The README's demo agent, with the session the server gives mia.demo.
    void ArrangeAgent() override
    {
        const Json::Value login =
            LogInAtTheServer(vel::test::kDemoUser, vel::test::kDemoPassword, vel::test::kDemoAgency);
        CSessionContext session;
        session.ParseLoginJson(login);
        m_app.ApplyLoginData(login, session);
    }

    // What the login does for the stores: the service URLs of the URL directory (the test
    // server), session and owners, then the inventory answer's "hoteltags=" line.
    void ArrangeApplication() override
    {
        CString hotelTags;
        CString agencyTags;
        CUrlDirectory::Instance().GetUrl(URLID_API_HOTELTAGS, hotelTags, L"DE", L"LANG_GERMAN");
        CUrlDirectory::Instance().GetUrl(URLID_API_AGENCYTAGS, agencyTags, L"DE", L"LANG_GERMAN");
        CTagStores& stores = m_app.TagStores();
        stores.SetServiceUrls(hotelTags, agencyTags);
        const CString queries = stores.ChangedAfterQueries();
        stores.AttachSession(m_app.Agent().m_session);
        const CString sessionId = m_app.Agent().SessionId();
        stores.HotelTags().SetSessionId(sessionId);
        stores.AgencyTags().SetSessionId(sessionId);
        m_app.HotelComments().SetSessionId(sessionId);
        const auto answer = m_server->NewClient()->Get(
            "/vr-scripts/api/inventory.php?SID=" + WideToUtf8(sessionId.Std()) + WideToUtf8(queries.Std()));
        ASSERT_TRUE(answer);
        const std::size_t key = answer->body.find("\nhoteltags=");
        ASSERT_NE(key, std::string::npos) << answer->body;
        const std::size_t start = key + 11;
        Json::Value root;
        std::string errors;
        ASSERT_TRUE(ParseJsonText(answer->body.substr(start, answer->body.find('\n', start) - start), root, errors));
        std::wstring log;
        stores.ApplyLoginUpdate(root, log);
    }

    // The ages the periodic request would send now, by member and kind.
    std::vector<int> CacheAges()
    {
        std::vector<std::pair<ITimedUpdateClient*, std::uint32_t>> owners;
        Json::Value body;
        std::string errors;
        const std::string text = m_app.TagStores().PeriodicBody(owners);
        std::vector<int> ages;
        if (!ParseJsonText(text, body, errors))
            return ages;
        for (const std::string& member : body.getMemberNames()) {
            if (body[member].isObject()) {
                for (const std::string& kind : body[member].getMemberNames())
                    ages.push_back(body[member][kind].asInt());
            } else {
                ages.push_back(body[member].asInt());
            }
        }
        return ages;
    }

    bool CommentsCached()
    {
        std::error_code ignored;
        return m_app.HotelComments().GetCacheAge() > 0 &&
            std::filesystem::exists(std::filesystem::path(m_app.HotelComments().GetCacheFile().Std()), ignored);
    }

    static bool AllZero(const std::vector<int>& ages)
    {
        return !ages.empty() && std::all_of(ages.begin(), ages.end(), [](int age) { return age == 0; });
    }

    static bool NoneZero(const std::vector<int>& ages)
    {
        return !ages.empty() && std::none_of(ages.begin(), ages.end(), [](int age) { return age == 0; });
    }

    // The agent's click on the menu entry of `command`, once the menu shows it enabled.
    void ChooseMenu(UINT command)
    {
        m_frame->Commands().BuildMenus();
        m_frame->Commands().UpdateMenuState();
        wxMenuItem* entry = m_frame->GetMenuBar()->FindItem(CMainMenu::ItemId(command));
        ASSERT_NE(entry, nullptr) << "the demo agent's menu lacks " << command;
        ASSERT_TRUE(entry->IsEnabled());
        wxCommandEvent click(wxEVT_MENU, entry->GetId());
        click.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(click);
    }
};

TEST_F(TagCacheRefresh, TheCommandEmptiesTheTagAndCommentCachesAndLoadsThemAgain)
{
    ASSERT_TRUE(NoneZero(CacheAges())) << "the login left a cache without its age";
    ASSERT_TRUE(CommentsCached()) << "the login did not cache the commented hotels";

    const std::size_t mark = ServerLog().size();
    ASSERT_NO_FATAL_FAILURE(ChooseMenu(MainMenuCommand::ClearAttributeCache));
    EXPECT_TRUE(AllZero(CacheAges())) << "a cache kept its age";
    EXPECT_EQ(m_app.HotelComments().GetCacheAge(), 0);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_app.HotelComments().GetCacheFile().Std())))
        << "the comments' cache file stayed";

    // A second later the service is asked for everything, and its answer fills the caches.
    EXPECT_TRUE(RunLoopUntil([&] { return ServerLog().find("ressource=load", mark) != std::string::npos; }, 5s))
        << "nothing asked the tag service again\n"
        << ServerLog().substr(mark);
    EXPECT_TRUE(RunLoopUntil([&] { return NoneZero(CacheAges()) && CommentsCached(); }, 10s))
        << "the caches were not filled again";
}

}  // namespace
