// The result view of a pane: its header strip and buttons, the panel area with its tabs and web
// panels, the market place and the vacancy list of the workspace.
#include "grids/ui/GridView.h"

#include <gtest/gtest.h>
#include <json/value.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <cwchar>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "grids/GridsStringIds.h"
#include "common/WindowMessageIds.h"
#include "application/OfferViewApp.h"
#include "application/SPLITTER.h"
#include "grids/ui/GridViewHost.h"
#include "grids/ui/HotelGridTags.h"
#include "grids/ui/StdGrid.h"
#include "offers/ui/VakanzListView.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "search/ui/OfferDlgBarBase.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/TabBarKL.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

// The three constants are bits of the second feature word of the login answer, which SetFeatures1
// fills. The first two turn buttons and dialogs on, while kNoMarketPlace works the other way: with
// it set no market place is made.
constexpr DWORD kHotelTags = 0x10000;
constexpr DWORD kHotelComments = 0x20000;
constexpr DWORD kNoMarketPlace = 0x2000;

// The main window as the views see it: one workspace and no other grids.
struct TestHost : IGridViewHost
{
    // Hands out the same workspace on every call, so all views of a test share its vacancy data.
    // ViewsOfAWorkspaceShareOneVacancyList rests on that.
    SPLITTER* GetCurrentWorkspace() override { return &workspace; }
    CStdGrid* GetGrid(int) override { return nullptr; }
    IExternalDispatch* GetPageDispatch() override { return nullptr; }
    SPLITTER workspace;
};

// Takes the place of the real dialogs and writes down what a view asked for. A test can then tell
// "not opened" (empty list) from "opened with these values" without a window coming up.
struct RecordingDialogs : IHotelDialogs
{
    void OpenHotelComments(const CString& name, int iff, wxWindow*) override
    {
        // Number first, then the name: iff 12 with the name "Sol" is kept as "12 Sol".
        comments.push_back(std::to_string(iff) + " " + WideToUtf8(name.Std()));
    }
    bool OpenHotelTags(int region, const std::vector<int>& iffs, const CString&, UINT captionId, wxWindow*) override
    {
        // Of the hotels just the count is kept, not their numbers. A call for region 0 without
        // hotels is recorded as {0, 0, captionId}.
        tags.push_back({region, static_cast<int>(iffs.size()), static_cast<int>(captionId)});
        return true;
    }
    std::vector<std::string> comments;
    std::vector<std::vector<int>> tags;
};

// The labels from left to right as UTF-8, with blanks at both ends stripped, so that the tests
// compare words and not padding.
std::vector<std::string> TabLabels(const CTabBarKL& tabs)
{
    std::vector<std::string> labels;
    for (int i = 0; i < tabs.GetTabCount(); ++i)
        labels.push_back(tabs.GetTabText(i).Strip(wxString::both).ToStdString(wxConvUTF8));
    return labels;
}

// The view takes its host, its dialogs and its list creator from static setters, so SetUp sets
// them before a test makes a view and TearDown takes them back. The fixture's members must outlive
// the windows, which is why TearDown removes the windows first.
class GridViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
        // SetFeatures1 reads this id back to keep it over a new login answer, and the market place
        // test looks for it in the URL.
        m_app.MutableAgent().SetSessionId(L"S1");
        CGridView::SetHost(&m_host);
        CGridView::SetHotelDialogs(&m_dialogs);
        // The lambda captures the fixture, so it must not stay registered after the test; TearDown
        // replaces it with an empty one.
        CGridView::SetVacancyListCreator([this](wxWindow* parent, wxWindowID id, const wxRect& rect,
                                             std::shared_ptr<CVakanzData> data) -> wxWindow* {
            auto* list = new CVakanzListView(m_app.OffersContext(), parent, id, rect.GetPosition(), rect.GetSize());
            list->Attach(std::move(data));
            return list;
        });
        m_frame = new wxFrame(nullptr, wxID_ANY, "grid view test", wxPoint(0, 0), wxSize(900, 700));
        // The bar is a child of the frame and goes with it, so nothing deletes it separately. The
        // views send their search and map requests to it.
        m_bar = new COfferDlgBarBase(m_frame, m_app.SearchContext(), 2000);
        // Watching starts before a test makes its first view, so no request to the bar is missed.
        m_barMessages.Watch(m_bar);
        m_bar->Hide();
        m_frame->Show();
    }
    void TearDown() override
    {
        // Destroy on a frame only queues the deletion; the idle processing after it carries it
        // out. Without that step the views and the bar would still exist when the host, the
        // dialogs and the profile below are taken away.
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        CGridView::SetHost(nullptr);
        CGridView::SetHotelDialogs(nullptr);
        CGridView::SetVacancyListCreator({});
        CProfile::Close();
    }

    // Sends the bits through the session's own login parser: a complete login answer is loaded,
    // its first feature word set to 0 and the second to `bits`. Call it before NewView where the
    // header buttons matter, as they depend on the features when the grid is created.
    void SetFeatures1(DWORD bits)
    {
        Json::Value answer;
        std::ifstream in(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json");
        in >> answer;
        answer["features"][0] = 0;
        answer["features"][1] = static_cast<Json::UInt>(bits);
        // The session id the fixture set stays the session's.
        answer["session"]["id"] = WideToUtf8(m_app.Agent().SessionId().Std());
        // Parsing takes over the whole answer, not just the features, hence the session id put
        // back into it above.
        m_app.MutableAgent().m_session.ParseLoginJson(answer);
    }

    // A view filling the frame's client area with its grid of `kind`.
    CGridView* NewView(int kind, const wchar_t* travelType = L"654", UINT caption = IDS_GRID_REGIONS)
    {
        // The bar's travel type as a change of it sets it: the number and its text.
        m_bar->SetPort(static_cast<int>(std::wcstol(travelType, nullptr, 10)));
        // The frame owns the view. A test that makes several views in a loop destroys each one
        // itself, the others leave it to TearDown.
        auto* view = new CGridView(m_app.GridsContext(), m_frame);
        // The expected rectangles in the tests are counted from this client area, for example the
        // refresh button at width - 111.
        view->SetSize(m_frame->GetClientSize());
        view->CreateGrid(caption, kind, m_bar);
        return view;
    }

    // A hotels view with its panel area at rest: the tabs Vakanzen and News, with News (index 1)
    // selected.
    CGridView* ViewWithPanels()
    {
        CGridView* view = NewView(1, L"654", IDS_GRID_HOTELS);
        view->InitInfoViews(L"http://127.0.0.1:9/news");
        // The layout is queued, so rectangles and shown panels can be read only after the loop has
        // run. If the loop does not come to rest the test is marked as failed, but it still goes
        // on after this call, since the ASSERT leaves just Pump.
        Pump();
        return view;
    }

    // Runs the loop until what the view queued (its layouts, its panels' changes) has been handled.
    static void Pump() { ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the view did not come to rest"; }

    // The wParam of each received `message`, in order of arrival. For UM_STARTSEARCH and
    // UM_SHOWMAP that is the kind of the grid, so {0, 0, 2} reads as two requests from a regions
    // view and then one from an offers view. The list grows over the whole test and is not reset
    // between steps.
    std::vector<UINT> BarMessages(UINT message) const
    {
        std::vector<UINT> kinds;
        for (const auto& received : m_barMessages.Received()) {
            if (received.message == message)
                kinds.push_back(static_cast<UINT>(received.wParam));
        }
        return kinds;
    }

    // Declared first and so destroyed last: the profile lies in this folder, and TearDown has
    // closed it by then.
    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    TestHost m_host;
    RecordingDialogs m_dialogs;
    wxFrame* m_frame = nullptr;
    COfferDlgBarBase* m_bar = nullptr;
    vel::test::CBarMessageRecorder m_barMessages;
};

// Walks through the flags of UpdateHeader: 3 enables refresh and map, 1 refresh alone, and 0
// disables both and clears away the tabs that belong to a single result.
TEST_F(GridViewTest, UpdateHeaderSetsCaptionButtonsAndDropsTheRatingAndHotelTabs)
{
    CGridView* view = NewView(0);
    view->InitInfoViews(L"http://127.0.0.1:9/news");
    ASSERT_TRUE(view->ShowRatingTab(L"http://127.0.0.1:9/rating"));
    view->ShowHotelInfo(L"http://127.0.0.1:9/hotel");
    view->ShowHotelTab(true);
    ASSERT_EQ(TabLabels(*view->GetTabBar()), (std::vector<std::string>{"Vakanzen", "News", "Bewertung", "Hotel"}));

    view->UpdateHeader(3, L"Mallorca");
    // The second argument is appended to the caption after " - "; an empty one leaves the bare
    // caption without a dash, as checked below.
    EXPECT_EQ(view->GetHeaderText(), L"Zielgebiete - Mallorca");
    EXPECT_TRUE(view->GetButton(CGridView::IdRefresh)->IsEnabled());
    EXPECT_TRUE(view->GetButton(CGridView::IdMap)->IsEnabled());
    EXPECT_EQ(TabLabels(*view->GetTabBar()).size(), 4u) << "flags other than 0 leave the tabs";

    view->UpdateHeader(0, L"");
    EXPECT_EQ(view->GetHeaderText(), L"Zielgebiete");
    EXPECT_FALSE(view->GetButton(CGridView::IdRefresh)->IsEnabled());
    EXPECT_FALSE(view->GetButton(CGridView::IdMap)->IsEnabled());
    EXPECT_EQ(TabLabels(*view->GetTabBar()), (std::vector<std::string>{"Vakanzen", "News"}));
    // Whether the two tabs are shown is also kept in the program object, outside the view, and
    // must follow when the tabs go.
    EXPECT_FALSE(m_app.Program().m_bRatingTabShown);
    EXPECT_FALSE(m_app.Program().m_bHotelTabShown);

    // Flag 0x1 alone: the map stays disabled.
    view->UpdateHeader(1, L"Kreta");
    EXPECT_TRUE(view->GetButton(CGridView::IdRefresh)->IsEnabled());
    EXPECT_FALSE(view->GetButton(CGridView::IdMap)->IsEnabled());
    EXPECT_EQ(view->GetHeaderText(), L"Zielgebiete - Kreta");
}

TEST_F(GridViewTest, RatingTabComesAtIndexTwoAndGoesOnlyWhenShown)
{
    CGridView* view = ViewWithPanels();
    CTabBarKL* tabs = view->GetTabBar();
    // An empty URL means "remove the tab". The result tells whether there was one, so it is false
    // here and true for the removal further down.
    EXPECT_FALSE(view->ShowRatingTab(L"")) << "no rating tab to remove";
    EXPECT_EQ(tabs->GetTabCount(), 2);
    EXPECT_EQ(tabs->GetCurSel(), 1);

    ASSERT_TRUE(view->ShowRatingTab(L"http://127.0.0.1:9/rating"));
    // The panels change in the event loop, after the tab is already there. The outcome of the wait
    // is not tested here; if the 2 s run out, the check of the news view below fails.
    RunLoopUntil([&] { return !view->GetNewsView()->IsShown(); }, 2s);
    EXPECT_EQ(TabLabels(*tabs), (std::vector<std::string>{"Vakanzen", "News", "Bewertung"}));
    EXPECT_EQ(tabs->GetCurSel(), 2);
    ASSERT_NE(view->GetRatingView(), nullptr);
    EXPECT_EQ(view->GetRatingView()->GetUrl(), L"http://127.0.0.1:9/rating");
    EXPECT_TRUE(view->GetRatingView()->IsShown());
    EXPECT_FALSE(view->GetNewsView()->IsShown()) << "one panel at a time";

    // A second URL reuses tab and panel.
    ASSERT_TRUE(view->ShowRatingTab(L"http://127.0.0.1:9/rating2"));
    EXPECT_EQ(tabs->GetTabCount(), 3);

    EXPECT_TRUE(view->ShowRatingTab(L""));
    Pump();
    EXPECT_EQ(TabLabels(*tabs), (std::vector<std::string>{"Vakanzen", "News"}));
    // With the selected tab gone the selection falls back to News.
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_TRUE(view->GetNewsView()->IsShown());
    // Removing the tab hides the panel but does not destroy it, so GetRatingView still returns a
    // window.
    EXPECT_FALSE(view->GetRatingView()->IsShown());
}

TEST_F(GridViewTest, WithoutPanelAreaTheTabOperationsDoNothing)
{
    // InitInfoViews is left out on purpose, as it is what makes the panel area.
    CGridView* view = NewView(1, L"654", IDS_GRID_HOTELS);
    EXPECT_FALSE(view->ShowRatingTab(L"http://127.0.0.1:9/rating"));
    EXPECT_FALSE(view->ShowNewsTab(L"http://127.0.0.1:9/news"));
    view->ShowUsp(L"{\"a\":1}");
    view->ShowHotelInfo(L"http://127.0.0.1:9/hotel");
    view->ResetInfoTabs();
    // The calls above must not create the tab bar or a panel as a side effect either.
    EXPECT_EQ(view->GetTabBar(), nullptr);
    EXPECT_EQ(view->GetRatingView(), nullptr);
    EXPECT_EQ(view->GetUspView(), nullptr);
    EXPECT_EQ(view->GetHotelView(), nullptr);
}

TEST_F(GridViewTest, ResetInfoTabsKeepsVakanzenAndNewsAndRebuildsTheListColumns)
{
    CGridView* view = ViewWithPanels();
    view->ShowRatingTab(L"http://127.0.0.1:9/rating");
    view->ShowHotelInfo(L"http://127.0.0.1:9/hotel");
    view->ShowHotelTab(true);
    ASSERT_EQ(view->GetTabBar()->GetTabCount(), 4);
    // The view knows its list just as a window from the creator; the counters the test needs are
    // in the concrete class.
    auto* list = dynamic_cast<CVakanzListView*>(view->GetVacancyView());
    ASSERT_NE(list, nullptr);
    const int columnInits = list->GetColumnInits();

    // The change of language makes visible that the reset fetches the texts anew: "Vakanzen"
    // becomes "Vacancies".
    SetAppLanguage(AppLanguage::English);
    view->ResetInfoTabs();
    EXPECT_EQ(TabLabels(*view->GetTabBar()), (std::vector<std::string>{"Vacancies", "News"}));
    EXPECT_EQ(list->GetColumnInits(), columnInits + 1);
    // Tabs that exist keep their English text, since nothing resets them again. That is why the
    // list expected below mixes "Vacancies" with the German "Inklusivleistungen".
    SetAppLanguage(AppLanguage::German);

    // The tabs that went take their state along: a new selling-points tab is the third one.
    view->ShowUsp(L"{\"x\":1}");
    EXPECT_EQ(TabLabels(*view->GetTabBar()), (std::vector<std::string>{"Vacancies", "News", "Inklusivleistungen"}));
    // Had the reset kept the old rating and hotel tabs in its count, the new tab would not be
    // selected at index 2.
    EXPECT_EQ(view->GetTabBar()->GetCurSel(), 2);
}

TEST_F(GridViewTest, SellingPointsKeepOneTabAndEmptyTextRemovesIt)
{
    CGridView* view = ViewWithPanels();
    CTabBarKL* tabs = view->GetTabBar();
    view->ShowUsp(L"{\"usp\":[1]}");
    view->ShowUsp(L"{\"usp\":[2]}");
    EXPECT_EQ(TabLabels(*tabs), (std::vector<std::string>{"Vakanzen", "News", "Inklusivleistungen"}));
    EXPECT_EQ(tabs->GetCurSel(), 2);
    ASSERT_NE(view->GetUspView(), nullptr);
    // Find returns -1 when the text does not occur, so this demands the widget's path in the URL.
    EXPECT_NE(view->GetUspView()->GetUrl().Find(L"uspWidget/"), -1);

    // A rating tab goes in before it; the selling-points tab is still found by its index.
    view->ShowRatingTab(L"http://127.0.0.1:9/rating");
    // The rating tab took index 2 and pushed this one to 3. A view still holding the old index
    // would treat the rating tab as the selling points.
    view->ShowUsp(L"{\"usp\":[3]}");
    EXPECT_EQ(tabs->GetTabCount(), 4);
    EXPECT_EQ(TabLabels(*tabs)[3], "Inklusivleistungen");
    EXPECT_EQ(tabs->GetCurSel(), 3);

    view->ShowUsp(L"");
    EXPECT_EQ(TabLabels(*tabs), (std::vector<std::string>{"Vakanzen", "News", "Bewertung"}));
    view->ShowUsp(L"");
    EXPECT_EQ(tabs->GetTabCount(), 3) << "a second removal deletes nothing";
}

TEST_F(GridViewTest, MarketPlaceMovesGridAndButtonsAndBack)
{
    // Clears the blocking bit, without which CreateMarketPlaceView makes a view for travel type
    // 654.
    SetFeatures1(0);
    CGridView* view = NewView(1, L"654", IDS_GRID_HOTELS);
    view->InitInfoViews(L"http://127.0.0.1:9/news");
    Pump();
    ASSERT_TRUE(view->CreateMarketPlaceView(654));
    ASSERT_NE(view->GetMarketView(), nullptr);
    EXPECT_NE(view->GetMarketView()->GetUrl().Find(L"?SID=S1"), -1);
    // Creating and showing are separate steps; the market place stays hidden until
    // ShowMarketPlace.
    EXPECT_FALSE(view->GetMarketView()->IsShown());
    // Both positions are taken after the Pump above, so they are the settled ones that the way
    // back must reach again.
    const wxRect grid = view->GetGridRect();
    const wxPoint refresh = view->GetButton(CGridView::IdRefresh)->GetPosition();
    EXPECT_EQ(grid.y, 24);
    EXPECT_EQ(refresh.y, 2);

    view->ShowMarketPlace(true);
    EXPECT_TRUE(view->GetMarketView()->IsShown());
    // The strip is 130 high, so the grid's top goes from 24 to 154. Its bottom stays, which means
    // the grid loses 130 of its height instead of sliding out of the view.
    EXPECT_EQ(view->GetGridRect().y, grid.y + 130);
    EXPECT_EQ(view->GetGridRect().GetBottom(), grid.GetBottom());
    // The buttons move by the same amount: 2 + 130 = 132.
    EXPECT_EQ(view->GetButton(CGridView::IdRefresh)->GetPosition().y, 132);
    EXPECT_EQ(view->GetMarketView()->GetRect(), wxRect(0, 0, view->GetClientSize().x, 130));
    const wxRect shown = view->GetGridRect();

    // The shift is relative, so a repeated show must be ignored; applied twice it would put the
    // grid at 284.
    view->ShowMarketPlace(true);
    EXPECT_EQ(view->GetGridRect(), shown) << "a second show changes nothing";

    view->ShowMarketPlace(false);
    EXPECT_FALSE(view->GetMarketView()->IsShown());
    EXPECT_EQ(view->GetGridRect(), grid);
    EXPECT_EQ(view->GetButton(CGridView::IdRefresh)->GetPosition(), refresh);
}

TEST_F(GridViewTest, MarketPlaceOnlyForPackagesWithoutTheBlockingFeature)
{
    struct Case
    {
        DWORD features;
        int travelType;
        bool made;
    };
    // Travel types 651 and 653 get no market place even without the blocking bit; 654 gets one
    // unless the bit is set.
    const Case cases[] = {{0, 651, false}, {0, 653, false}, {kNoMarketPlace, 654, false}, {0, 654, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.travelType);
        SetFeatures1(c.features);
        // The bar stays at travel type 654 in every case, so the outcome depends on the argument
        // of CreateMarketPlaceView alone.
        CGridView* view = NewView(1, L"654", IDS_GRID_HOTELS);
        EXPECT_EQ(view->CreateMarketPlaceView(c.travelType), c.made);
        EXPECT_EQ(view->GetMarketView() != nullptr, c.made);
        // Holds for the case that makes the view too, because making it does not show it.
        EXPECT_EQ((view->GetFlags() & CGridView::FlagMarketPlaceShown), 0);
        view->Destroy();
    }
}

TEST_F(GridViewTest, HeaderButtonsFollowKindTravelTypeAndFeatures)
{
    struct Case
    {
        int kind;
        const wchar_t* travelType;
        DWORD features;
        bool refreshEnabled;
        bool map;  // shown
        bool tags;
        bool comments;
    };
    // Read by kind: regions (0) show the map for 654 but not for 652. Hotels (1) need the feature
    // bit as well as the travel type: 653 and 654 show the tags, 655 does not even with both bits.
    // Kind 2 shows neither, whatever the bits.
    const Case cases[] = {
        {0, L"654", 0, true, true, false, false},
        {0, L"652", 0, true, false, false, false},
        {1, L"653", 0, false, false, false, false},
        {1, L"653", kHotelTags, false, false, true, false},
        {1, L"654", kHotelTags | kHotelComments, false, false, true, true},
        {1, L"655", kHotelTags | kHotelComments, false, false, false, false},
        {2, L"654", kHotelTags, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + WideToUtf8(c.travelType) + " " + std::to_string(c.features));
        SetFeatures1(c.features);
        CGridView* view = NewView(c.kind, c.travelType);
        const int width = view->GetClientSize().x;
        CVRColorButton* refresh = view->GetButton(CGridView::IdRefresh);
        ASSERT_NE(refresh, nullptr);
        EXPECT_EQ(refresh->IsEnabled(), c.refreshEnabled);
        // 107 wide from width - 111, so 4 pixels remain to the right edge.
        EXPECT_EQ(refresh->GetRect(), wxRect(width - 111, 2, 107, 20));
        // A button that was never made and one that is hidden both count as not shown, so the test
        // does not fix which of the two the view does.
        const auto shown = [&](int id) { return view->GetButton(id) != nullptr && view->GetButton(id)->IsShown(); };
        EXPECT_EQ(shown(CGridView::IdMap), c.map);
        EXPECT_EQ(shown(CGridView::IdTags), c.tags);
        EXPECT_EQ(shown(CGridView::IdComments), c.comments);
        if (c.map) {
            // The map button waits for UpdateHeader with its flag, whereas refresh is enabled from
            // the start in a regions view.
            EXPECT_FALSE(view->GetButton(CGridView::IdMap)->IsEnabled());
            EXPECT_EQ(view->GetButton(CGridView::IdMap)->GetRect(), wxRect(width - 195, 2, 80, 20));
        }
        if (c.tags) {
            EXPECT_FALSE(view->GetButton(CGridView::IdTags)->IsEnabled());
            // Ends at width - 115, just where the map button ends, 4 pixels left of refresh. They
            // can share the place because the map belongs to kind 0 and the tags to kind 1.
            EXPECT_EQ(view->GetButton(CGridView::IdTags)->GetRect(), wxRect(width - 235, 2, 120, 20));
            view->EnableTagButtons(true);
            EXPECT_TRUE(view->GetButton(CGridView::IdTags)->IsEnabled());
        }
        view->Destroy();
    }
}

// Calls CreateGrid again on the same view with another kind. The grid's window id follows the
// kind, 3 here.
TEST_F(GridViewTest, ARecreatedGridKeepsItsButtonsAndDisablesRefresh)
{
    CGridView* view = NewView(0);
    CVRColorButton* refresh = view->GetButton(CGridView::IdRefresh);
    view->CreateGrid(IDS_GRID_OUTBOUND_FLIGHTS, 3, m_bar);
    EXPECT_EQ(view->GetGrid()->GetId(), 3);
    EXPECT_EQ(view->GetGrid()->GetParent(), view);
    // Compares pointers: the button is kept, not made anew, so a pointer taken before the change
    // stays good.
    EXPECT_EQ(view->GetButton(CGridView::IdRefresh), refresh);
    EXPECT_FALSE(refresh->IsEnabled());
    // The map button of the regions grid stays as an object and is merely hidden.
    EXPECT_FALSE(view->GetButton(CGridView::IdMap)->IsShown());
    EXPECT_EQ(view->GetHeaderText(), L"Hinflüge");
}

TEST_F(GridViewTest, RefreshAndMapAskTheBarForTheSearchOfTheKind)
{
    CGridView* regions = NewView(0);
    // A click of the button, and the regions grid's own request for a new search.
    wxCommandEvent click(wxEVT_BUTTON, CGridView::IdRefresh);
    click.SetEventObject(regions->GetButton(CGridView::IdRefresh));
    // The event starts at the button and climbs to the view, the way a real click does.
    regions->GetButton(CGridView::IdRefresh)->ProcessWindowEvent(click);
    wxCommandEvent queued(wxEVT_BUTTON, CGridView::IdRefresh);
    // Queues a copy of the event, which runs only when the loop does. The grid's request takes
    // this way, while the click above is handled at once.
    regions->GetEventHandler()->AddPendingEvent(queued);
    // The queued request is handled by the event loop, however slow the machine.
    RunLoopUntil([&] { return BarMessages(UM_STARTSEARCH).size() >= 2; }, 10s);
    // The wait ends at the second message. Letting the loop come to rest afterwards gives a
    // surplus third one the chance to show up in the exact comparison.
    Pump();
    EXPECT_EQ(BarMessages(UM_STARTSEARCH), (std::vector<UINT>{0, 0}));

    // Flag 3 includes the map, whose button is disabled until then.
    regions->UpdateHeader(3, L"");
    wxCommandEvent map(wxEVT_BUTTON, CGridView::IdMap);
    map.SetEventObject(regions->GetButton(CGridView::IdMap));
    regions->GetButton(CGridView::IdMap)->ProcessWindowEvent(map);
    EXPECT_EQ(BarMessages(UM_SHOWMAP), (std::vector<UINT>{0}));
    const int arrow = regions->GetButton(CGridView::IdMap)->ArrowDirection();
    regions->FlipMapButton();
    // The direction is a signed number and a flip negates it, so the test need not know which way
    // the arrow points at first.
    EXPECT_EQ(regions->GetButton(CGridView::IdMap)->ArrowDirection(), -arrow);

    CGridView* offers = NewView(2, L"654", IDS_GRID_OFFERS);
    wxCommandEvent offersClick(wxEVT_BUTTON, CGridView::IdRefresh);
    // Goes straight to the view without a button, since the id alone decides what is asked for.
    offers->GetEventHandler()->ProcessEvent(offersClick);
    EXPECT_EQ(BarMessages(UM_STARTSEARCH), (std::vector<UINT>{0, 0, 2}));
}

TEST_F(GridViewTest, CommentsAndTagsOpenOnlyWithTheirFeatureInAHotelsView)
{
    // Both views exist before the features change, so this shows that the features are looked up
    // when a dialog is opened and not remembered from the view's creation.
    CGridView* hotels = NewView(1, L"654", IDS_GRID_HOTELS);
    CGridView* regions = NewView(0);
    SetFeatures1(0);
    hotels->OpenHotelComments();
    hotels->OpenHotelTags();
    EXPECT_TRUE(m_dialogs.comments.empty());
    EXPECT_TRUE(m_dialogs.tags.empty());

    SetFeatures1(kHotelTags | kHotelComments);
    regions->OpenHotelComments();
    regions->OpenHotelTags();
    EXPECT_TRUE(m_dialogs.comments.empty()) << "only a hotels grid";
    hotels->OpenHotelComments();
    hotels->OpenHotelTags();
    EXPECT_EQ(m_dialogs.comments.size(), 1u);
    ASSERT_EQ(m_dialogs.tags.size(), 1u);
    // The grid is empty, so region and hotel count are 0, and the dialog is opened all the same.
    EXPECT_EQ(m_dialogs.tags[0], (std::vector<int>{0, 0, static_cast<int>(IDS_GRIDVIEW_SET_TAGS)}));
}

TEST_F(GridViewTest, TagsButtonOpensTheTagDialogOfTheHotelTags)
{
    // Without dialogs of its own the view hands the button to the tag stores' dialog.
    struct RecordingTags : IHotelGridTags
    {
        // The answers here are empty; the test is interested in OpenTagsDialog alone.
        const ISearchTagStore& Store(EHotelTagStore) const override { return none; }
        std::vector<DWORD> GetObjectTags(EHotelTagStore, int) const override { return {}; }
        bool UpdateTagging(EHotelTagStore, const std::set<DWORD>&, int, int) override { return false; }
        bool OpenTagsDialog(EHotelTagStore store, int, const std::vector<int>& iffs, const CString&, wxWindow*) override
        {
            // Keeps whether the hotel store was asked for, together with the hotels.
            opened.push_back({store == EHotelTagStore::Hotel, iffs});
            return true;
        }
        void OpenAgencyTagSettings(wxWindow*) override { }
        int GetCommentCount(int) const override { return 0; }
        // Store returns a reference to it, so it has to be a member and not a temporary.
        CEmptySearchTagStore none;
        std::vector<std::pair<bool, std::vector<int>>> opened;
    } tags;
    SetHotelGridTags(&tags);
    // Takes away the recorder that SetUp installed; as long as it is there the view asks it and
    // not the tag stores.
    CGridView::SetHotelDialogs(nullptr);
    // Must come before NewView, or the view would show no tags button to click.
    SetFeatures1(kHotelTags);
    CGridView* hotels = NewView(1, L"654", IDS_GRID_HOTELS);
    CVRColorButton* button = hotels->GetButton(CGridView::IdTags);
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, CGridView::IdTags);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    SetHotelGridTags(nullptr);
    ASSERT_EQ(tags.opened.size(), 1u);
    EXPECT_TRUE(tags.opened[0].first) << "the hotel tags, not the agency tags";
}

TEST_F(GridViewTest, ViewsOfAWorkspaceShareOneVacancyList)
{
    CGridView* first = ViewWithPanels();
    CGridView* second = ViewWithPanels();
    // The data belongs to the workspace, and the first view with a panel area has already caused
    // it to be made; the second joins it.
    ASSERT_TRUE(m_host.workspace.pVakanzData);
    EXPECT_EQ(m_host.workspace.pVakanzData->GetViews().size(), 2u);
    auto* list = dynamic_cast<CVakanzListView*>(first->GetVacancyView());
    ASSERT_NE(list, nullptr);
    const int updates = list->GetUpdateCount();
    EXPECT_TRUE(second->ClearCurrentVacancyList());
    // The clear went through the second view, yet the first view's list is updated, once, because
    // both are views of the same data.
    EXPECT_EQ(list->GetUpdateCount(), updates + 1);

    // The list that goes leaves the data.
    second->Destroy();
    wxTheApp->ProcessIdle();
    // A list that stayed registered would leave a pointer to a destroyed window in the shared
    // data.
    EXPECT_EQ(m_host.workspace.pVakanzData->GetViews().size(), 1u);
}

TEST_F(GridViewTest, TheTabRowShowsOnePanelPerTab)
{
    CGridView* view = ViewWithPanels();
    view->SelectInfoTab(0);
    Pump();
    EXPECT_TRUE(view->GetVacancyView()->IsShown());
    EXPECT_FALSE(view->GetNewsView()->IsShown());
    // Sets the new URL on the existing panel and selects its tab as well, without a SelectInfoTab.
    EXPECT_TRUE(view->ShowNewsTab(L"http://127.0.0.1:9/news2"));
    Pump();
    EXPECT_EQ(view->GetTabBar()->GetCurSel(), 1);
    EXPECT_TRUE(view->GetNewsView()->IsShown());
    EXPECT_FALSE(view->GetVacancyView()->IsShown());
    EXPECT_EQ(view->GetNewsView()->GetUrl(), L"http://127.0.0.1:9/news2");
}

// The regions view with its panel area, as the agent sees it; the colours are read back.
TEST_F(GridViewTest, ScreenshotOfARegionsViewWithPanelArea)
{
    CGridView* view = NewView(0);
    // A blank page keeps the picture free of anything a server would have to deliver.
    view->InitInfoViews(L"about:blank");
    view->UpdateHeader(3, L"Mallorca");
    // The caption is drawn differently with the focus, so the colour of the header strip checked
    // below depends on this.
    view->SetFocus();
    // The pixels are read back from the screen, so the view must have been painted before the
    // copy.
    ASSERT_TRUE(vel::test::ShowPainted(*view)) << "the view was not painted";
    vel::test::Screenshot("gridview-regions-panels");

    const wxSize client = view->GetClientSize();
    wxBitmap bitmap(client);
    {
        // The block ends the life of both device contexts before the conversion: a bitmap must not
        // be selected into a memory DC while it is used elsewhere.
        wxMemoryDC memory(bitmap);
        wxClientDC screen(view);
        memory.Blit(0, 0, client.x, client.y, &screen, 0, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    vel::test::KeepScreenshot(image, "gridview-regions-client");
    EXPECT_EQ(vel::test::PixelAt(image, 200, 20), wxColour(253, 236, 169)) << "header strip";
    // The panel area between the tab row's left edge and the panels: fill and frame.
    EXPECT_EQ(vel::test::PixelAt(image, 5, client.y - 60), wxColour(237, 240, 245)) << "panel fill";
    // One pixel left of the fill checked above: the frame is the column at x = 4 and the fill
    // starts at 5.
    EXPECT_EQ(vel::test::PixelAt(image, 4, client.y - 60), wxColour(0x66, 0x66, 0x66)) << "panel frame";
    // In a client area 600 high the grid covers 24 to 438, the tab row 444 to 470 and the news
    // panel 473 to 595. All three are counted from the bottom, so a change of the panel area's
    // height shifts each of them.
    EXPECT_EQ(view->GetTabBar()->GetRect(), wxRect(4, client.y - 156, client.x - 8, 26));
    EXPECT_EQ(view->GetNewsView()->GetRect(), wxRect(7, client.y - 127, client.x - 16, 122));
    EXPECT_EQ(view->GetGridRect(), wxRect(0, 24, client.x, client.y - 160 - 26));
}

// Keys typed into the window of `view` once it has the keyboard, each once the program has
// handled the one before.
bool TypeOnTheFrame(wxWindow& view, const std::vector<std::string>& keys)
{
    // If the window does not get the keyboard, nothing is typed, so no keys end up in another
    // window.
    return vel::test::FocusTopLevel(view) && vel::test::PressKeysFromThread(keys);
}

TEST_F(GridViewTest, TabReachesTheButtonsAndEnterOrSpaceRefreshes)
{
    // The keys are real ones typed by this tool, so without it the test is skipped and not failed.
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    CGridView* view = NewView(0);
    // Enables both buttons, since Tab passes over a disabled one.
    view->UpdateHeader(3, L"");
    view->GetButton(CGridView::IdMap)->SetFocus();
    ASSERT_TRUE(TypeOnTheFrame(*view, {"shift+Tab"})) << "the keys did not reach the frame";
    // Refresh comes before the map in the tab order, so going back from the map lands on it.
    EXPECT_EQ(wxWindow::FindFocus(), view->GetButton(CGridView::IdRefresh));
    ASSERT_TRUE(TypeOnTheFrame(*view, {"Return", "space"})) << "the keys did not reach the frame";
    // One search for each of the two keys, both of kind 0.
    EXPECT_EQ(BarMessages(UM_STARTSEARCH), (std::vector<UINT>{0, 0}));
    ASSERT_TRUE(TypeOnTheFrame(*view, {"Tab"})) << "the keys did not reach the frame";
    EXPECT_EQ(wxWindow::FindFocus(), view->GetButton(CGridView::IdMap));
    EXPECT_TRUE(view->IsActive()) << "the view with the focus draws its caption active";
}

}  // namespace
