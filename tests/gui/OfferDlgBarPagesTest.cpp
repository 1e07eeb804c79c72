// The main bar's information pages and the searches that reach it from outside: the hotel page of
// the hotels view, the shared information popup (hotel and region), the map popup under the
// grids' map buttons, the news and market-place pages, the desk request, the destination record
// and the web start. The frame, the grids and the views are small recording stand-ins; the
// pop-ups are the real frames.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/AppPaths.h"
#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/OfferViewApp.h"
#include "application/WebStartRequest.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "search/SearchBarIds.h"
#include "search/ui/MainBarTemplates.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/OfferDlgBarNurFlug.h"
#include "GridTestSupport.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/TempHome.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"
#include "shell/PopupPlacement.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/MyFrame.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

// A distinctive value, so the tests can find it in the page addresses and prove that the page log
// holds it nowhere.
constexpr const wchar_t* kSessionId = L"SECRET42";

// A result grid with one current row: what the bar asks of it and the searches it was given.
class CPagesGrid : public ISearchResultGrid
{
public:
    // Only records the call and starts no search, so a lookup gets an answer when the test itself
    // sets one on the bar.
    void SetData(const CString& key, const CString& params) override { searches.push_back({key, params}); }
    void ClearGrid() override { }
    // The ampersand in column 0 is deliberate: it would split the query if it went out raw, so the
    // popup's address must carry IFF=1001%26x. Column 18 supplies the 77 expected as
    // Laender_Ref_ID; other columns are empty.
    CString GetCurrentRowCell(int col) override
    {
        if (col == 0)
            return L"1001&x";
        return col == 18 ? CString(L"77") : CString();
    }
    // The hotel page carries this text twice, once as it stands and once packed into ParamsVEQ
    // with its ampersands escaped.
    CString GetHotelRowParams() override { return L"&IFF=1001&KAT=4"; }
    // Appends, so what the caller already has in the string stays. The lower-case iff tells this
    // text apart from the row parameters in the finished address.
    void AppendGiataParams(CString& params) override { params += L"&iff=1001&GiataID=5"; }
    // Two entries, so the separator shows up in the map's address as 501%3B502.
    CString GetPlaceIffList() override { return L"501;502"; }
    int GetSelectedPlaceIff() override { return 502; }
    int GetCurrentRegionId() override { return 33; }

    // Key first, parameters second, in the order of the calls.
    std::vector<std::pair<CString, CString>> searches;
};

// Keeps the addresses instead of loading them. There is one object for each grid kind, so a test
// sees which view the bar spoke to as well as what it sent.
class CPagesView : public ISearchGridView
{
public:
    void SetHeaderState(int, const CString&) override { }
    void ResetMapButton() override { ++mapButtonResets; }
    void ShowHotelInfo(const CString& url) override { hotelPages.push_back(url); }
    bool ShowNewsTab(const CString& url) override
    {
        news.push_back(url);
        return true;
    }
    void RequestMarketPlace(const CString& json) override { marketPlace.push_back(json); }

    // Only counts; no real button is flipped. The count is not cleared within a test, so expected
    // values are totals since the start.
    int mapButtonResets = 0;
    std::vector<CString> hotelPages, news, marketPlace;
};

// Owns the grids, views and placements and hands out plain pointers to them. It therefore has to
// outlive the bar, which the fixture ensures by destroying the bar in TearDown, before its members
// go.
class CPagesFrame : public ISearchBarFrame
{
public:
    // Kind 2 has a view but no grid here, so the bar gets null for it, as it does for kind 0 once
    // withRegions is off.
    ISearchResultGrid* GetResultGrid(int kind) override
    {
        if (kind == 0)
            return withRegions ? &regions : nullptr;
        return kind == 1 ? &hotels : nullptr;
    }
    ISearchGridView* GetResultGridView(int kind, bool) override
    {
        // The range check keeps an unexpected kind from indexing past the three views.
        return kind >= 0 && kind < 3 ? &views[kind] : nullptr;
    }
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { }
    BOOL IsMarketplaceWorkspace() override { return marketplace ? TRUE : FALSE; }
    CPopupPlacement* GetPopupPlacement(EPopupPlacement which) override
    {
        // Any value other than RegionInfo gets the hotel placement.
        return which == EPopupPlacement::RegionInfo ? &regionPlacement : &hotelPlacement;
    }
    bool ActivateWorkspaceOf(DWORD flags) override
    {
        // Records the request and reports success; the flags pile up over the test, so comparisons
        // are with the whole list.
        activated.push_back(flags);
        return true;
    }
    BOOL ShowInStartTab(const CString& url) override
    {
        startTab.push_back(url);
        return TRUE;
    }

    CPagesGrid regions, hotels;
    // Switched off to reach the path where a web start's lookup has no grid to run in.
    bool withRegions = true;
    // Switched on to make the bar believe it is inside the market place, where it must give no
    // search context.
    bool marketplace = false;
    // Indexed by grid kind: 1 is the hotels view, 2 the one behind the second map button.
    CPagesView views[3];
    CPopupPlacement hotelPlacement{L"hotel_info_pos", SIZE{640, 420}, SIZE{240, 180}};
    CPopupPlacement regionPlacement{L"region_info_pos", SIZE{600, 400}, SIZE{240, 180}};
    std::vector<DWORD> activated;
    std::vector<CString> startTab;
};

// Gives each test its own temporary home, application and bar. The bar is a real window in a real
// wxFrame, while its questions about grids and views go to m_pages. Windows are held as raw
// pointers because wxWidgets frees them through Destroy.
class OfferDlgBarPages : public ::testing::Test
{
protected:
    // Texts, profile and agent are ready before the bar is built, since its constructor already
    // receives the search context. The recorder is attached before the bar gets its frame, so
    // messages from that step on are counted. If the final assertion fails, GoogleTest skips the
    // test body but still runs TearDown; both windows exist by then.
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
        m_app.MutableProgram().m_strVersion = L"5.5";
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        vel::test::LogInGermanAgent(m_app, L"http://127.0.0.1:9/search");
        // Set after the login helper, so nothing the helper does can replace it.
        m_app.MutableAgent().SetSessionId(kSessionId);
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Suchmaske"), wxPoint(0, 0), wxSize(1280, 400));
        m_bar = new COfferDlgBar(m_frame, m_app.SearchContext(), kMainBarWideTemplate);
        m_barMessages.Watch(m_bar);
        m_bar->SetFrame(&m_pages);
        m_bar->SetSize(wxRect(0, 0, 1280, MainBarTemplateHeight()));
        m_frame->Show();
        ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame));
    }
    // The bar goes before its parent. A top-level wxFrame is only queued for deletion by Destroy,
    // so the loop has to run once more while m_app and m_pages still exist. The log's feature word
    // and the profile are shared by the whole process and would otherwise leak into the next test.
    void TearDown() override
    {
        m_bar->Destroy();
        m_frame->Destroy();
        vel::test::RunLoopUntilLaidOut();
        CApplicationLog::Instance().SetFeatureWord(0);
        CProfile::Close();
    }

    // Counts over everything recorded since SetUp. A test that triggers several searches must
    // compare with the count it took beforehand.
    int StartSearches() const
    {
        int count = 0;
        for (const auto& received : m_barMessages.Received())
            count += received.message == UM_STARTSEARCH ? 1 : 0;
        return count;
    }
    // A missing frame gives an empty address, so a check for expected text fails instead of
    // crashing.
    static CString Url(CMyFrame* frame) { return frame != nullptr ? frame->GetView()->GetUrl() : CString(); }
    // A file that cannot be opened reads as empty text. A check that something is absent proves
    // little by itself, so the log test first checks for lines that must be there.
    static std::string ReadText(const std::string& path)
    {
        std::ifstream file(path);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    // Declared first and so destroyed last, after the members that may still use files under it.
    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    CPagesFrame m_pages;
    wxFrame* m_frame = nullptr;
    COfferDlgBar* m_bar = nullptr;
    // Holds the messages that reached the bar; StartSearches reads them.
    vel::test::CBarMessageRecorder m_barMessages;
};

TEST_F(OfferDlgBarPages, TheSameHotelCodeOpensTheHotelPageOnce)
{
    CPagesView& hotels = m_pages.views[1];
    m_bar->ShowHotelInfo(L"L1");
    m_bar->ShowHotelInfo(L"L1");
    // The second call with L1 adds no page: the bar compares the code with the one it showed last.
    ASSERT_EQ(hotels.hotelPages.size(), 1u);
    const CString& url = hotels.hotelPages[0];
    EXPECT_NE(url.Find(L"?view=hotel_info&VERSION=5.5&KID=4711&SID=SECRET42"), -1) << url.Std();
    EXPECT_NE(url.Find(L"&LCode=L1"), -1);
    // Inside ParamsGIC and ParamsVEQ only the ampersands are escaped, the equals signs stay.
    // "&iff=1001&GiataID=5" becomes "%26iff=1001%26GiataID=5", so the outer query reads it as one
    // value.
    EXPECT_NE(url.Find(L"&IFF=1001&KAT=4&ParamsGIC=%26iff=1001%26GiataID=5&ParamsVEQ=%26IFF=1001%26KAT=4"), -1);

    m_bar->ShowHotelInfo(L"L2");
    EXPECT_EQ(hotels.hotelPages.size(), 2u);
    // Charter has no hotel page.
    m_bar->SetPortText(L"652");
    // L3 is a new code, so the unchanged count comes from the port and not from the rule against
    // repeats.
    m_bar->ShowHotelInfo(L"L3");
    EXPECT_EQ(hotels.hotelPages.size(), 2u);
}

// One information popup for hotels and regions; the page log has one parameter a line and no
// session id; Escape closes the popup.
TEST_F(OfferDlgBarPages, InformationPopupForHotelAndRegion)
{
    CString folder;
    ASSERT_TRUE(CAppPaths::GetDataFolder(folder, true));
    const std::string logPath = WideToUtf8((folder + L"klveq.log").Std());
    // Empties the log; the temporary stream closes at the end of the statement, before the bar
    // writes to the file.
    std::ofstream(logPath) << "";
    CApplicationLog::Instance().SetFeatureWord(CApplicationLog::FullLoggingFeature);

    const CString extra = L"&START=9";
    // SendMessage returns only after the bar has handled the message, so passing the address of a
    // local string is valid and the result can be checked at once. The value 3 asks for the
    // current hotel row to be added.
    SendMessage(m_bar->GetSafeHwnd(), UM_SHOWHOTELINFO, 3, reinterpret_cast<LPARAM>(&extra));
    CMyFrame* popup = m_bar->InformationFrame();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(FromWx(popup->GetTitle()), LoadAppText(IDS_HOTELMENU_HOTEL_INFO));
    EXPECT_EQ(popup->GetCommandContext(), 7);
    const CString hotelUrl = Url(popup);
    EXPECT_NE(hotelUrl.Find(L"?KID=4711"), -1) << hotelUrl.Std();
    // The caller's text comes first, then the row: cell 0 as IFF with its ampersand escaped, cell
    // 18 as Laender_Ref_ID.
    EXPECT_NE(hotelUrl.Find(L"&SID=SECRET42&lang=de&START=9&IFF=1001%26x&Laender_Ref_ID=77&country=de"), -1)
        << hotelUrl.Std();
    EXPECT_NE(hotelUrl.Find(L"&port=654"), -1);

    const std::string log = ReadText(logPath);
    // The log breaks the address before each raw ampersand. The escaped one in 1001%26x does not
    // start a line, so the value stays whole.
    EXPECT_NE(log.find("\n&IFF=1001%26x\n&Laender_Ref_ID=77"), std::string::npos) << log;
    // The parameter keeps its line and only its value is masked.
    EXPECT_NE(log.find("\n&SID=***"), std::string::npos) << log;
    EXPECT_EQ(log.find("SECRET42"), std::string::npos) << log;

    const CString region = L"&Laender_Ref_ID=33";
    SendMessage(m_bar->GetSafeHwnd(), UM_SHOWREGIONINFO, 0, reinterpret_cast<LPARAM>(&region));
    // Only title and address change. Code holding the frame pointer stays valid across the switch
    // from hotel to region.
    EXPECT_EQ(m_bar->InformationFrame(), popup) << "one popup, reused";
    EXPECT_EQ(FromWx(popup->GetTitle()), LoadAppText(IDS_REGION_INFO));
    // Equal positions mean that the first question mark begins this text, so the region parameter
    // follows KID directly.
    EXPECT_EQ(Url(popup).Find(L"?KID=4711&Laender_Ref_ID=33&"), Url(popup).Find(L"?")) << Url(popup).Std();
    EXPECT_EQ(ReadText(logPath).find("SECRET42"), std::string::npos);

    // Without wParam 3 the popup names no hotel row.
    SendMessage(m_bar->GetSafeHwnd(), UM_SHOWHOTELINFO, 0, 0);
    // The message also carried a null text pointer, which the bar takes as no extra parameters.
    EXPECT_EQ(Url(popup).Find(L"&IFF="), -1) << Url(popup).Std();

    ASSERT_TRUE(vel::test::WaitUntilShown(*popup)) << "the information popup did not come on the screen";
    vel::test::LetWebKitPaintForPicture(300ms);
    vel::test::Screenshot("OfferDlgBar-information-popup");

    // The key press comes from xdotool as real input and goes to whichever window has the
    // keyboard. The popup must be raised, focused and settled first, or Escape would land
    // elsewhere.
    popup->Raise();
    ASSERT_TRUE(vel::test::FocusTopLevel(*popup)) << "the information popup did not get the keyboard";
    popup->SetFocus();
    ASSERT_TRUE(vel::test::RunLoopUntilInputHandled()) << "the popup did not take the focus";
    vel::test::RunTool("xdotool", {"key", "Escape"});
    // The key arrives through the event loop, so the closing has to be waited for.
    EXPECT_TRUE(RunLoopUntil([this] { return m_bar->InformationFrame() == nullptr; }, 3s))
        << "Escape closes the information popup";
}

// The map button of the same grid closes the map; the one of another grid moves it there.
TEST_F(OfferDlgBarPages, MapButtonsOpenMoveAndCloseTheMap)
{
    // The frame owns both buttons. They lie at different places, so a map that failed to move
    // would be noticed.
    auto* hotelsButton = new CVRColorButton(m_frame, wxID_ANY, wxS("Karte"), wxPoint(900, 150), wxSize(60, 20));
    auto* offersButton = new CVRColorButton(m_frame, wxID_ANY, wxS("Karte"), wxPoint(760, 250), wxSize(60, 20));
    vel::test::RunLoopUntilLaidOut();
    // Right edges must match and the map must start on the pixel row below the button. GetBottom
    // is the last row inside the rectangle: a button at 150 with height 20 ends at 169, so the map
    // starts at 170.
    const auto underButton = [](CMyFrame* map, CVRColorButton* button) {
        const wxRect anchor = button->GetScreenRect();
        const wxRect rect = map->GetScreenRect();
        return rect.GetRight() == anchor.GetRight() && rect.GetTop() == anchor.GetBottom() + 1;
    };

    SendMessage(m_bar->GetSafeHwnd(), UM_SHOWMAP, 1, reinterpret_cast<LPARAM>(hotelsButton));
    CMyFrame* map = m_bar->GetMapPopup();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetGridKind(), 1);
    EXPECT_EQ(map->GetCommandContext(), 1);
    EXPECT_TRUE(RunLoopUntil([&] { return map->GetClientSize() == wxSize(681, 423); }, 2s));
    // The arrow is -1 while the map hangs under this button.
    EXPECT_EQ(hotelsButton->ArrowDirection(), -1);
    EXPECT_NE(
        Url(map).Find(L"?KID=4711&IFF_HOTEL=&Laender_Ref_ID=&SID=SECRET42&IFF_Orts_Liste=501%3B502&IFF_Ort=502"), -1)
        << Url(map).Std();
    // The window may reach its place only after some turns of the loop. The check is repeated
    // below, outside the wait, so a failure prints the actual edge.
    RunLoopUntil([&] { return underButton(map, hotelsButton); }, 1s);
    EXPECT_TRUE(underButton(map, hotelsButton)) << map->GetScreenRect().GetRight();
    vel::test::Screenshot("OfferDlgBar-map-popup");

    SendMessage(m_bar->GetSafeHwnd(), UM_SHOWMAP, 2, reinterpret_cast<LPARAM>(offersButton));
    EXPECT_EQ(m_bar->GetMapPopup(), map) << "moved, not made again";
    EXPECT_EQ(map->GetGridKind(), 2);
    // The bar resets the old button through the view of the grid it leaves, not through the button
    // pointer it was once given.
    EXPECT_EQ(m_pages.views[1].mapButtonResets, 1) << "the hotels view's button flips back";
    EXPECT_EQ(offersButton->ArrowDirection(), -1);
    EXPECT_TRUE(RunLoopUntil([&] { return underButton(map, offersButton); }, 1s));

    // A button near the left edge: the map stays on the screen.
    offersButton->Move(100, 250);
    // Moves the map back to the hotels button first. It currently belongs to kind 2, so a second
    // message for kind 2 would close it instead of placing it anew.
    SendMessage(m_bar->GetSafeHwnd(), UM_SHOWMAP, 1, reinterpret_cast<LPARAM>(hotelsButton));
    EXPECT_EQ(m_bar->GetMapPopup(), map);
    SendMessage(m_bar->GetSafeHwnd(), UM_SHOWMAP, 2, reinterpret_cast<LPARAM>(offersButton));
    // The moved button ends 160 pixels from the frame's left edge and the map is at least 681
    // wide. Aligned right it would start near -521, so it is held at 0.
    EXPECT_TRUE(RunLoopUntil([&] { return map->GetScreenRect().GetLeft() == 0; }, 1s));
    EXPECT_EQ(m_pages.views[2].mapButtonResets, 1);

    // Remembered before the click, since closing is checked as a reversal of whatever the
    // direction was.
    const int arrow = offersButton->ArrowDirection();
    SendMessage(m_bar->GetSafeHwnd(), UM_SHOWMAP, 2, reinterpret_cast<LPARAM>(offersButton));
    EXPECT_EQ(m_bar->GetMapPopup(), nullptr) << "the same grid's button closes the map";
    EXPECT_EQ(offersButton->ArrowDirection(), -arrow);
    vel::test::RunLoopUntilLaidOut();

    // Holiday homes: the smaller map of its own page.
    m_bar->SetPortText(L"655");
    // The map was closed above, so this opens a new one, which takes its size and page from the
    // port set just before.
    SendMessage(m_bar->GetSafeHwnd(), UM_SHOWMAP, 1, reinterpret_cast<LPARAM>(hotelsButton));
    ASSERT_NE(m_bar->GetMapPopup(), nullptr);
    EXPECT_TRUE(RunLoopUntil([&] { return m_bar->GetMapPopup()->GetClientSize() == wxSize(548, 406); }, 2s));
    EXPECT_NE(Url(m_bar->GetMapPopup()).Find(L"?country=de&lang=de"), -1) << Url(m_bar->GetMapPopup()).Std();
}

TEST_F(OfferDlgBarPages, DeskRequestsStartARegionsSearch)
{
    // The first line holds the four arguments of SurfaceRequest, the second the state expected in
    // the bar afterwards.
    struct Case
    {
        const wchar_t *filter, *text, *place, *dlc;
        const wchar_t *pendingFilter, *hotelName, *pendingPlace, *pendingDestination;
    };
    // "0" stands for no filter or no place. In the second row the blanks are trimmed, so " 4711 "
    // gives "4711", and the empty text is replaced by a fixed hotel name; PMI is not kept as a
    // destination there. In the third row, with neither filter nor place, "PMI;AYT" becomes
    // "&DLC=PMI%3BAYT".
    const Case cases[] = {
        {L"0", L"", L"0", L"", L"", L"", L"", L""},
        {L" 4711 ", L"", L" 12 ", L"PMI", L"4711", L"SurFace Anfrage", L"12", L""},
        {L"0", L"Sol", L"0", L"PMI;AYT", L"", L"Sol", L"", L"&DLC=PMI%3BAYT"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the check below proves that this very request set the switch
        // and not the one before.
        m_app.MutableSwitches().m_dwSwitches &= ~Switch0::OneHotelSearch;
        m_bar->State().strPendingDestination.Empty();
        // Taken before the request, because the recorder also holds the searches of earlier cases.
        const int searches = StartSearches();
        m_bar->SurfaceRequest(c.filter, c.text, c.place, c.dlc);
        EXPECT_EQ(m_bar->GetPendingIffFilter(), CString(c.pendingFilter)) << c.filter;
        EXPECT_EQ(m_bar->Form().GetText(BarId::HotelName), CString(c.hotelName)) << c.text;
        EXPECT_EQ(m_bar->GetLastHotelName(), CString(c.hotelName));
        EXPECT_EQ(m_bar->State().strPendingIffPlace, CString(c.pendingPlace));
        EXPECT_EQ(m_bar->State().strPendingDestination, CString(c.pendingDestination));
        EXPECT_NE(m_app.Switches().m_dwSwitches & Switch0::OneHotelSearch, 0u);
        // The start message is posted and reaches the bar only when the loop runs. Waiting for
        // exactly one more also ties it to this case.
        EXPECT_TRUE(RunLoopUntil([&] { return StartSearches() == searches + 1; }, 2s)) << c.filter;
    }
}

TEST_F(OfferDlgBarPages, DestinationRecordFillsTheForm)
{
    // Fields are separated by bars and empty ones keep their place: name, room, board and duration
    // come first, the filter 4711 is the tenth and the ages are the twelfth.
    m_bar->SetDestinationText(L"Hotel Sol|DZ|HP|7|ABC||FRA|PMI||4711|Kunde|25;25;8;12", 1);
    const CSearchForm& form = m_bar->Form();
    EXPECT_EQ(form.GetText(BarId::HotelName), CString(L"Hotel Sol"));
    EXPECT_EQ(form.GetSelection(BarId::Room), 2);
    EXPECT_EQ(form.GetSelection(BarId::Board), 3);
    EXPECT_EQ(form.GetText(BarId::Duration), CString(L"7"));
    // The ages 25;25;8;12 are split into two adults and two children. The list starts at one
    // adult, so two adults are entry 1; 8 and 12 fill the first child fields and the third stays
    // "0".
    EXPECT_EQ(form.GetSelection(BarId::Adults), 1) << "two adults";
    EXPECT_EQ(form.GetText(BarId::ChildAge1), CString(L"8"));
    EXPECT_EQ(form.GetText(BarId::ChildAge2), CString(L"12"));
    EXPECT_EQ(form.GetText(BarId::ChildAge3), CString(L"0"));
    EXPECT_EQ(m_bar->GetPendingIffFilter(), CString(L"4711"));
    EXPECT_NE(m_app.Switches().m_dwSwitches & Switch0::OneHotelSearch, 0u);
    EXPECT_TRUE(RunLoopUntil([&] { return StartSearches() == 1; }, 2s));

    // Another start value only fills the form.
    m_bar->SetDestinationText(L"Hotel Mar|EZ|XX", 0);
    // A record of only three fields is accepted too.
    EXPECT_EQ(m_bar->Form().GetSelection(BarId::Room), 1);
    EXPECT_EQ(m_bar->Form().GetSelection(BarId::Board), 0) << "an unknown board is the first entry";
    // The first call had set this switch; a record that only fills the form takes it back.
    EXPECT_EQ(m_app.Switches().m_dwSwitches & Switch0::OneHotelSearch, 0u);
    // Lets a posted search arrive before counting. Without this the count would still be 1 even if
    // one were on its way.
    vel::test::RunLoopUntilLaidOut();
    EXPECT_EQ(StartSearches(), 1);
}

TEST_F(OfferDlgBarPages, WebStartLooksUpFirstThenFillsTheForm)
{
    // Lc2Iff asks for the lookup; the other flags concern the record that follows it.
    m_app.SetWebStartOptions(WebStartOption::Lc2Iff | WebStartOption::Parsed | 0x200);
    m_bar->SetPendingLookupUrl(L"http://127.0.0.1:9/lookup?job=LC2IFF");
    m_bar->SetPendingSearch(L"ws|ag||3|FRA|PMI|0108|1508|7|ABC|3|8||||||Sol|Palma|0");
    // The first of two calls: with a lookup address pending it only sends the lookup to the
    // regions grid and leaves the form alone.
    m_bar->ApplyPendingSearch();
    ASSERT_EQ(m_pages.regions.searches.size(), 1u);
    EXPECT_EQ(m_pages.regions.searches[0].first, CString(L"LC2IFF"));
    // Emptying the address is what lets the second call go on to the form instead of looking up
    // again.
    EXPECT_TRUE(m_bar->GetPendingLookupUrl().IsEmpty());
    EXPECT_FALSE(m_bar->GetPendingSearch().IsEmpty()) << "the record waits for the lookup's answer";

    // The answer names a hotel, kept through the form's reset: it replaces the record's hotel
    // name.
    m_bar->SetLookupNumber(815);
    m_bar->SetLookupText(L"Hotel Palma Bay");
    m_bar->ApplyPendingSearch();
    const CSearchForm& form = m_bar->Form();
    EXPECT_EQ(form.GetText(BarId::DepartureAirports), CString(L"FRA"));
    EXPECT_EQ(form.GetText(BarId::DestAirports), CString(L"PMI"));
    EXPECT_EQ(form.GetText(BarId::Duration), CString(L"7"));
    // The record's "3|8" after ABC means three adults and a child of eight. Entry 0 is one adult,
    // so three are entry 2.
    EXPECT_EQ(form.GetSelection(BarId::Adults), 2);
    EXPECT_EQ(form.GetText(BarId::ChildAge1), CString(L"8"));
    // The record itself says "Sol". The place below still comes from the record.
    EXPECT_EQ(form.GetText(BarId::HotelName), CString(L"Hotel Palma Bay"));
    EXPECT_EQ(form.GetText(BarId::Place), CString(L"Palma"));
    // Used up, so a further call cannot apply the same record again.
    EXPECT_TRUE(m_bar->GetPendingSearch().IsEmpty());
    EXPECT_TRUE(RunLoopUntil([&] { return StartSearches() == 1; }, 2s)) << "flag 0x200 asks for the search";

    // Without a regions grid the lookup is only logged and dropped.
    m_pages.withRegions = false;
    m_app.SetWebStartOptions(WebStartOption::Lc2Iff);
    m_bar->SetPendingLookupUrl(L"http://127.0.0.1:9/lookup");
    m_bar->ApplyPendingSearch();
    EXPECT_TRUE(m_bar->GetPendingLookupUrl().IsEmpty());
    // Still the one search from the first half; the second lookup reached no grid.
    EXPECT_EQ(m_pages.regions.searches.size(), 1u);
}

TEST_F(OfferDlgBarPages, NewsHotelSearchMarketPlaceAndServiceCenter)
{
    CPagesView& hotels = m_pages.views[1];
    // With an empty address the bar builds its own news page.
    m_bar->ShowNews(L"");
    ASSERT_EQ(hotels.news.size(), 1u);
    EXPECT_NE(hotels.news[0].Find(L"?view=news&VERSION=5.5&KID=4711"), -1) << hotels.news[0].Std();
    // Here the given address is used unchanged, and the flags are added to the application's
    // switches.
    m_bar->ShowNewsAndSetFlags(0x4000, L"http://127.0.0.1:9/n");
    EXPECT_EQ(hotels.news.back(), CString(L"http://127.0.0.1:9/n"));
    EXPECT_NE(m_app.Switches().m_dwSwitches & 0x4000, 0u);

    // Search news: nothing for a date that cannot be read.
    auto* departure = dynamic_cast<wxTextCtrl*>(m_bar->FindWindow(BarId::DateHin));
    ASSERT_NE(departure, nullptr);
    // Day, month, year: 31 February does not exist. ChangeValue sets the text without sending a
    // text event, so no handler of the field steps in.
    departure->ChangeValue(wxS("310227"));
    m_bar->ShowSearchNews(L"http://127.0.0.1:9/sn?x=1", 1);
    EXPECT_EQ(hotels.news.size(), 2u);
    departure->ChangeValue(wxS("010827"));
    // The same call as before, now with a readable date. The address already has a query, so date
    // and port are appended with ampersands.
    m_bar->ShowSearchNews(L"http://127.0.0.1:9/sn?x=1", 1);
    ASSERT_EQ(hotels.news.size(), 3u);
    EXPECT_NE(hotels.news.back().Find(L"&termin="), -1) << hotels.news.back().Std();
    EXPECT_NE(hotels.news.back().Find(L"&port=654"), -1);
    // The date is valid here, so it is the second argument of 0 that keeps the page from opening.
    m_bar->ShowSearchNews(L"http://127.0.0.1:9/sn", 0);
    EXPECT_EQ(hotels.news.size(), 3u);

    // The "Volltextsuche" link opens the web hotel search in the start tab.
    wxCommandEvent click(wxEVT_BUTTON, BarId::FullTextSearch);
    if (wxWindow* link = m_bar->FindWindow(BarId::FullTextSearch))
        click.SetEventObject(link);
    // Runs the bar's handler directly, without mouse or loop, so the start tab can be checked on
    // the next line.
    m_bar->ProcessWindowEvent(click);
    ASSERT_EQ(m_pages.startTab.size(), 1u);
    EXPECT_NE(m_pages.startTab[0].Find(L"&VA_Select=&suchb=&LANG=DE&COUNTRY=DE"), -1) << m_pages.startTab[0].Std();

    // The bar both returns the JSON and passes it to the hotels view. The session parameter is put
    // in to show that it is left out of the result, and 3 selects the hotel list trigger.
    const CString json = m_bar->GetSearchContextJson(L"&s_ort=Palma&SID=x&port=654", 3);
    ASSERT_EQ(hotels.marketPlace.size(), 1u);
    EXPECT_EQ(hotels.marketPlace[0], json);
    EXPECT_NE(json.Find(L"\"regionId\":\"33\""), -1) << json.Std();
    EXPECT_NE(json.Find(L"\"Trigger\":\"REFRESH_HOTELLIST\""), -1);
    EXPECT_EQ(json.Find(L"SID"), -1);
    m_pages.marketplace = true;
    EXPECT_TRUE(m_bar->GetSearchContextJson(L"&port=654", 1).IsEmpty()) << "not in the market place itself";
    // Nothing may be sent to the view either, hence the unchanged count.
    EXPECT_EQ(hotels.marketPlace.size(), 1u);

    SendMessage(m_bar->GetSafeHwnd(), UM_SHOWSERVICECENTER, 0, 0);
    EXPECT_EQ(m_pages.activated, (std::vector<DWORD>{0x40}));
    // The one-way grids' "ServiceCenter" reaches the flight-only bar, which shows the tab too.
    auto* flightBar = new COfferDlgBarNurFlug(m_frame, m_app.SearchContext());
    flightBar->SetFrame(&m_pages);
    SendMessage(flightBar->GetSafeHwnd(), UM_SHOWSERVICECENTER, 0, 0);
    EXPECT_EQ(m_pages.activated, (std::vector<DWORD>{0x40, 0x40}));
    // TearDown knows only m_bar, so this second bar is removed here.
    flightBar->Destroy();
}

}  // namespace
