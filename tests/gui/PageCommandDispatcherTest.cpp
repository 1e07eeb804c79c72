// The page commands on a real main search bar: every context carries its commands out on the
// bar, the main frame (a recording stand-in), the pop-up frames and the application, and a
// command of another context does nothing.
#include "search/ui/PageCommandDispatcher.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/AppStrings.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/OfferViewApp.h"
#include "platform/CodePage.h"
#include "platform/MessageTarget.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "search/SearchBarIds.h"
#include "search/ui/MainBarTemplates.h"
#include "search/ui/OfferDlgBar.h"
#include "server/BookingPages.h"
#include "server/TestServer.h"
#include "shell/ui/KLHtmlView.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/TempHome.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "shell/ui/MyFrame.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

// Stands for a result grid and writes down what the commands ask of it. Searching and clearing do
// nothing, so no request leaves a test through a grid.
class CRecordingGrid : public ISearchResultGrid
{
public:
    void SetData(const CString&, const CString&) override { }
    void ClearGrid() override { }
    void UpdateHeaderInfo(const CString& mode) override { headerUpdates.push_back(mode); }
    void SetMapPlaces(const CString& places) override { mapPlaces.push_back(places); }
    // Key and data are joined with a bar to make one entry to compare, such as "K1|D1".
    void UpdateOfferRow(const CString& key, const CString& data) override { rowUpdates.push_back(key + L"|" + data); }
    void RequestPriceComparison() override { ++comparisons; }
    // Tells whether the region is already in the grid. With knownRegion at -1 no ordinary id is,
    // so a command has to leave the id with SetRegionToSelect for later.
    bool SelectRegionById(int id) override { return id == knownRegion; }
    void SetRegionToSelect(int id) override { regionToSelect = id; }

    std::vector<CString> headerUpdates, mapPlaces, rowUpdates;
    int comparisons = 0;
    int knownRegion = -1;
    int regionToSelect = 0;
};

// Keeps each call in a list rather than the last state, so a test can check the order of opening
// and closing as well as the number of calls.
class CRecordingView : public ISearchGridView
{
public:
    void SetHeaderState(int, const CString&) override { }
    void ResetMapButton() override { ++mapButtonResets; }
    void ShowHotelTab(bool show) override { hotelTabs.push_back(show); }
    void SelectInfoTab(int index) override { infoTabs.push_back(index); }
    int mapButtonResets = 0;
    std::vector<bool> hotelTabs;
    std::vector<int> infoTabs;
};

// The main frame as the bar sees it: records what the commands ask of it.
class CRecordingFrame : public ISearchBarFrame
{
public:
    // The kind is used as the index without a check, so only 0 to 2 are allowed here. The pointers
    // lead into this frame, which must live as long as the bar uses it.
    ISearchResultGrid* GetResultGrid(int kind) override { return &grids[kind]; }
    ISearchGridView* GetResultGridView(int kind, bool) override { return &views[kind]; }
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { }
    void RefreshNotepadWidgets() override { ++notepadRefreshes; }
    // The label is recorded even when canMakeTabs is false. A test can thus play a main frame that
    // refuses the tab.
    bool SelectOrCreateCustomerTab(const CString& label) override
    {
        tabs.push_back(label);
        return canMakeTabs;
    }
    void OpenWorkspaceTab(const CString& url, const CString& label, DWORD flags, BOOL) override
    {
        // Label first, then address, so a test can check both ends of the entry without knowing
        // the server part in the middle.
        webTabs.push_back(label + L"|" + url);
        webTabFlags = flags;
    }
    BOOL SendToServiceCenter(int, const CString& text, const CString&) override
    {
        serviceCenter.push_back(text);
        return TRUE;
    }
    bool ActivateWorkspaceOf(DWORD flags) override
    {
        activated.push_back(flags);
        return true;
    }
    void OpenSearchInCustomerTab(int port, int option, const CString& record) override
    {
        // Port and option are put before the record, which may itself contain bars: port 654,
        // option 2 and the record "Kunde 5|PMI" give "654|2|Kunde 5|PMI".
        searches.push_back(CString(std::to_wstring(port) + L"|" + std::to_wstring(option) + L"|") + record);
    }

    CRecordingGrid grids[3];
    CRecordingView views[3];
    int notepadRefreshes = 0;
    bool canMakeTabs = true;
    std::vector<CString> tabs, webTabs, serviceCenter, searches;
    DWORD webTabFlags = 0;
    std::vector<DWORD> activated;
};

// Sends commands to a real search bar the way a page does, as a window message with a context
// number. The effects are read from the bar's fields, the recording frame, the application's
// switches and the messages seen on the way.
class PageCommandDispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Folder and language are set before the bar is built and before any text is compared, as
        // the tests expect the German wording.
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        fs::create_directories(m_home.Home());
        // The profile lies in the temporary home, so that what the commands store does not touch
        // the settings of the user running the tests.
        CProfile::OpenFile(m_home.Home() / "profile.sqlite");
        Json::Value answer;
        std::ifstream in(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json");
        in >> answer;
        // A stored login answer takes the place of a login over the network. It gives the session
        // the agent number that the tests of a lost session expect to see reset.
        m_app.MutableAgent().m_session.ParseLoginJson(answer);
        m_app.MutableAgent().SetSessionId(L"a1b2c3d4e5f6");
        // Message boxes would block the test, so their texts are collected instead. The handler is
        // static and refers to this fixture, which is why TearDown has to remove it.
        CPageCommandDispatcher::SetMessageBox([this](const CString& text) { m_messages.push_back(text); });
        m_window = new wxFrame(nullptr, wxID_ANY, wxS("Suchmaske"), wxPoint(0, 0), wxSize(1280, 400));
        m_bar = new COfferDlgBar(m_window, m_app.SearchContext(), kMainBarWideTemplate);
        m_barMessages.Watch(m_bar);
        m_bar->SetFrame(&m_frame);
        // A bare message target in place of the main window: it notes the number of each message
        // and answers 0.
        m_mainWindow.Create([this](UINT message, WPARAM, LPARAM) {
            m_mainMessages.push_back(message);
            return LRESULT(0);
        });
        // Needs the target's handle, so the target must have been created before.
        m_bar->SetMainWindowTarget(m_mainWindow.GetSafeHwnd());
        m_bar->SetSize(wxRect(wxPoint(0, 0), wxSize(1280, MainBarTemplateHeight())));
        m_window->Show();
        ASSERT_TRUE(vel::test::WaitUntilShown(*m_window));
    }
    void TearDown() override
    {
        // Taken away first, so that a message raised while the windows close does not reach this
        // fixture.
        CPageCommandDispatcher::SetMessageBox(nullptr);
        m_bar->Destroy();
        m_window->Destroy();
        // Destroying a top-level window is put off until idle time, so one idle round is run here
        // to have it carried out while the profile is still open.
        wxTheApp->ProcessIdle();
        CProfile::Close();
    }

    // Sends the command and returns the dispatcher's answer. SendMessage waits for the handler, so
    // passing the address of the local string is allowed, and direct effects are visible as soon
    // as this returns.
    LRESULT Command(int context, const wchar_t* text)
    {
        const CString command(text);
        return SendMessage(
            m_bar->GetSafeHwnd(), UM_TITLECOMMAND, static_cast<WPARAM>(context), reinterpret_cast<LPARAM>(&command));
    }
    // The messages of one kind the bar received after `from`.
    std::vector<vel::test::CBarMessageRecorder::SReceived> Received(UINT message) const
    {
        // Goes through everything recorded since SetUp began watching, in the order of arrival.
        // Counts therefore add up over a whole test.
        std::vector<vel::test::CBarMessageRecorder::SReceived> found;
        for (const auto& received : m_barMessages.Received())
            if (received.message == message)
                found.push_back(received);
        return found;
    }
    CString FieldText(int id) const
    {
        auto* field = dynamic_cast<wxTextCtrl*>(m_bar->FindWindow(id));
        return field != nullptr ? FromWx(field->GetValue()) : CString(L"<none>");
    }
    bool Checked(int id) const
    {
        auto* radio = dynamic_cast<wxRadioButton*>(m_bar->FindWindow(id));
        // A missing button counts as not checked, so a wrong id makes a test fail instead of
        // crashing it.
        return radio != nullptr && radio->GetValue();
    }
    DWORD Switches() const { return m_app.Switches().m_dwSwitches; }
    // The ServiceCenter counts the windows that show it read at each count notice so far.
    const std::vector<int>& ToldCounts()
    {
        // The notices come through the event queue, so it is worked off before the list is looked
        // at. Without that, "no notice" could merely mean "not yet".
        EXPECT_TRUE(vel::test::RunLoopUntilQueueHandled());
        return m_counts;
    }
    // A new pop-up for a test to put into one of the bar's frame slots, from where a command is
    // then expected to close it.
    CMyFrame* Popup() { return new CMyFrame(0, m_bar->GetSafeHwnd(), wxS("popup"), wxRect(40, 40, 300, 200)); }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    CMessageTarget m_mainWindow;
    CRecordingFrame m_frame;
    std::vector<int> m_counts;
    // Declared after the application and the list it fills, so it ends before either of them is
    // destroyed. The count is read when the notice arrives, not at the end, so each entry shows
    // the value of that moment.
    CNoticeSubscription m_countsTold = m_app.Notices().Subscribe(
        EAppNotice::ServiceCenterCountChanged, [this] { m_counts.push_back(m_app.ServiceCenterCount()); });
    wxFrame* m_window = nullptr;
    COfferDlgBar* m_bar = nullptr;
    vel::test::CBarMessageRecorder m_barMessages;
    std::vector<CString> m_messages;
    std::vector<UINT> m_mainMessages;
};

TEST_F(PageCommandDispatcherTest, NullTextAndUnknownContextsAndWordsDoNothing)
{
    // A missing text answers -1, whereas a text that no context handles answers 1.
    EXPECT_EQ(SendMessage(m_bar->GetSafeHwnd(), UM_TITLECOMMAND, 3, 0), -1);
    const DWORD before = Switches();
    // Each pair fails for another reason. KLVM_FLYTAB belongs to context 4 and the offer count to
    // context 3, context 9 is not used elsewhere, the command word is case-sensitive, and "drei"
    // is no number.
    for (const auto& [context, text] : std::vector<std::pair<int, const wchar_t*>>{{3, L"KLVM_FLYTAB"},
             {4, L"KLVM_NEWOFFERCOUNT#3"}, {9, L"KLVM_NEWOFFERCOUNT#3"}, {3, L"klvm_newoffercount#3"},
             {7, L"VEQ_UNKNOWN"}, {3, L"KLVM_NEWOFFERCOUNT#drei"}})
        EXPECT_EQ(Command(context, text), 1) << text;
    EXPECT_TRUE(m_messages.empty());
    EXPECT_TRUE(ToldCounts().empty());
    EXPECT_EQ(Switches(), before);
}

TEST_F(PageCommandDispatcherTest, ServiceCenterCommandsOfWebTabsAndWidgets)
{
    // Each notice is read when it arrives: the count kept then.
    Command(3, L"KLVM_NEWOFFERCOUNT#3");
    EXPECT_EQ(ToldCounts(), (std::vector<int>{3}));
    // Context -1 accepts the same command as the web tabs' context 3.
    Command(-1, L"KLVM_NEWOFFERCOUNT#4");
    EXPECT_EQ(ToldCounts(), (std::vector<int>{3, 4}));
    EXPECT_NE(Switches() & Switch0::ReloadServiceCenter, 0u);

    // Cleared by hand, so that the switch can only be set again by the reload command that
    // follows.
    m_app.MutableSwitches().m_dwSwitches &= ~Switch0::ReloadServiceCenter;
    Command(3, L"KLVM_RELOADOFFERS#SC-Count:5");
    // The number behind "SC-Count:" is taken over as the new count, so 5 joins the 3 and 4 from
    // before.
    EXPECT_EQ(ToldCounts(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(m_frame.notepadRefreshes, 1);
    EXPECT_NE(Switches() & Switch0::ReloadServiceCenter, 0u);

    Command(3, L"KLVM_START_TO_SC#angebot=1");
    // What follows the first # goes on unchanged, and the workspace with flag 0x40 is then brought
    // to the front.
    EXPECT_EQ(m_frame.serviceCenter, (std::vector<CString>{L"angebot=1"}));
    EXPECT_EQ(m_frame.activated, (std::vector<DWORD>{0x40}));

    // This command answers 0 although it succeeds, so the return value alone does not tell success
    // from failure.
    EXPECT_EQ(Command(3, L"KLVM_DMCENTER_SHOWOFFER#654#2#Kunde 5|PMI"), 0);
    EXPECT_EQ(m_frame.searches, (std::vector<CString>{L"654|2|Kunde 5|PMI"}));

    Command(3, L"KLM_PROFIPACKTAB#Profi#&x=1");
    ASSERT_EQ(m_frame.webTabs.size(), 1u);
    EXPECT_EQ(m_frame.webTabFlags, 0x40100u);
    // Only the two ends are compared: the label in front and the page's own parameters at the end
    // of the address.
    EXPECT_EQ(m_frame.webTabs[0].Left(6), CString(L"Profi|"));
    EXPECT_EQ(m_frame.webTabs[0].Right(4), CString(L"&x=1"));
}

// The whole way from page to bar: the page puts its commands into its title, the frame passes them
// to the bar with context 3, and the dispatcher carries them out.
TEST_F(PageCommandDispatcherTest, WebTabPageSendsItsCommandsThroughItsTitle)
{
    CTestServer server;
    RegisterBookingPagesEndpoints(server);
    server.Start();
    auto* frame = new CMyFrame(0, m_bar->GetSafeHwnd(), wxS("ServiceCenter"), wxRect(40, 40, 500, 300));
    // The target is set before the page is loaded, as the commands arrive while it loads.
    frame->SetCommandTarget(m_bar->GetSafeHwnd(), 3);
    frame->Show();
    // In the address %23 stands for # and %7C for the bar between two commands, so the page sends
    // KLVM_NEWOFFERCOUNT#3 and then KLVM_RELOADOFFERS#SC-Count:5.
    frame->Navigate(CString(
        Utf8ToWide(server.BaseUrl() + "/pages/commands?cmds=KLVM_NEWOFFERCOUNT%233%7CKLVM_RELOADOFFERS%23SC-Count:5")));
    // The second count shows that both commands came through; a page that replaced its title too
    // early would lose the first.
    EXPECT_TRUE(RunLoopUntil([this] { return m_counts.size() == 2; }, 15s));
    EXPECT_EQ(ToldCounts(), (std::vector<int>{3, 5}));
    EXPECT_EQ(m_frame.notepadRefreshes, 1);
    frame->Destroy();
}

TEST_F(PageCommandDispatcherTest, ReloadOffersInTheFrenchMarketOnlyRefreshesTheNotepads)
{
    Json::Value answer;
    std::ifstream in(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json");
    in >> answer;
    // Only the country differs from the login of SetUp, so the missing count notice is due to the
    // market.
    answer["country"] = "fr";
    m_app.MutableAgent().m_session.ParseLoginJson(answer);
    Command(3, L"KLVM_RELOADOFFERS#SC-Count:5");
    EXPECT_TRUE(ToldCounts().empty());
    EXPECT_EQ(m_frame.notepadRefreshes, 1);
}

TEST_F(PageCommandDispatcherTest, FullTextSearchFillsTheFormAndStartsTheSearch)
{
    // The parts are split at #. Here the last one is empty: hotel only is chosen, and the code H12
    // goes into the hotel field. With 654 and 4711 at the end, as in the second command below, it
    // is a package search for "IFF:4711".
    EXPECT_EQ(Command(3, L"KLVM_VOLLTEXTSUCHE#OP#H12#Name%255C%2527s#x#653#"), 1);
    EXPECT_EQ(m_frame.tabs, (std::vector<CString>{L"IC - Angebot"}));
    EXPECT_TRUE(Checked(BarId::RadioHotelOnly));
    EXPECT_EQ(FieldText(BarId::HotelName), CString(L"H12"));
    EXPECT_EQ(FieldText(BarId::TourOperators), CString(L"OP"));
    EXPECT_NE(Switches() & Switch0::OneHotelSearch, 0u);
    // The start message is posted, so the loop has to run before it can be counted. The ASSERT
    // after it checks that exactly one came.
    RunLoopUntil([this] { return !Received(UM_STARTSEARCH).empty(); }, 1s);
    ASSERT_EQ(Received(UM_STARTSEARCH).size(), 1u);
    EXPECT_EQ(Received(UM_STARTSEARCH)[0].wParam, 0u);

    EXPECT_EQ(Command(3, L"KLVM_VOLLTEXTSUCHE#OP2#H13#N#x#654#4711"), 1);
    EXPECT_TRUE(Checked(BarId::RadioPackage));
    EXPECT_EQ(FieldText(BarId::HotelName), CString(L"IFF:4711"));
    EXPECT_EQ(FieldText(BarId::TourOperators), CString(L"OP"));  // untouched
}

TEST_F(PageCommandDispatcherTest, FullTextSearchFailuresShowErrorAndReturnZero)
{
    // The same form as a valid command but with 652, which is refused with the error box and the
    // answer 0.
    EXPECT_EQ(Command(3, L"KLVM_VOLLTEXTSUCHE#OP#H12#N#x#652"), 0);
    EXPECT_EQ(m_messages, (std::vector<CString>{L"ERROR"}));
    m_frame.canMakeTabs = false;
    // This command is valid in itself and fails only because the main frame can't provide the tab.
    EXPECT_EQ(Command(3, L"KLVM_VOLLTEXTSUCHE#OP#H12#N#x#653"), 0);
    EXPECT_EQ(m_messages.size(), 2u);
    // Neither failure may leave a half-filled form behind.
    EXPECT_EQ(FieldText(BarId::HotelName), CString(L""));
}

TEST_F(PageCommandDispatcherTest, ExportGoesToTheCrsExportWithItsParameterText)
{
    // The parts are export type, booking id, operator, two empty ones and the port. They reach the
    // export in another order, with the port in front.
    EXPECT_EQ(Command(3, L"KLVM_DMCENTER_EXPORT#3#B1#XYZ###654"), 1);
    const auto exports = Received(UM_CRSEXPORTREQUEST);
    ASSERT_EQ(exports.size(), 1u);
    EXPECT_EQ(exports[0].wParam, 3u);
    EXPECT_EQ(exports[0].text, CString(L"&port=654&Buchungs_ID=B1&veranstalter=XYZ"));
    EXPECT_EQ(m_bar->GetExportType(), 3);
    EXPECT_EQ(m_bar->GetExportTravelType(), 654);

    // The export type has to be a number. With "x" the command answers 0, and the count stays at
    // the one export from before.
    EXPECT_EQ(Command(3, L"KLVM_DMCENTER_EXPORT#x#B1#XYZ###654"), 0);
    EXPECT_EQ(Received(UM_CRSEXPORTREQUEST).size(), 1u);
}

TEST_F(PageCommandDispatcherTest, NewsPanelCommands)
{
    Command(4, L"KLVM_FLYTAB");
    EXPECT_EQ(m_messages, (std::vector<CString>{L"Angekommen"}));

    // The port decides which grid is meant: with 654 the comparison goes to grid 2.
    m_bar->SetPort(654);
    Command(4, L"KLVM_GVHTML_USP_PRODUKTVG");
    EXPECT_EQ(m_frame.grids[2].comparisons, 1);

    Command(4, L"KLM_NEWSVIEW_HITAB#OPEN");
    Command(4, L"KLM_NEWSVIEW_HITAB#CLOSE");
    EXPECT_EQ(m_frame.views[1].hotelTabs, (std::vector<bool>{true, false}));
    // Brings the hotel view to the front, and from then on opening the hotel tab is ignored, as
    // the unchanged count of two shows.
    Command(4, L"KLVM_NEWSVIEW_HV_ACTIVE");
    EXPECT_EQ(m_frame.views[1].infoTabs, (std::vector<int>{1}));
    Command(4, L"KLM_NEWSVIEW_HITAB#OPEN");  // the hotel view is active now
    EXPECT_EQ(m_frame.views[1].hotelTabs.size(), 2u);

    Command(3, L"KL_SETTINGS_CLOSE");
    // The message to the main window arrives through the queue, so the test waits for it instead
    // of checking at once.
    EXPECT_TRUE(RunLoopUntil([this] { return !m_mainMessages.empty(); }, 1s));
    EXPECT_EQ(m_mainMessages, (std::vector<UINT>{WM_USER + 17}));

    Command(4, L"KLVM_NEWSVIEW_SHOWHOTELBEWERTUNG");
    EXPECT_EQ(m_frame.serviceCenter.back(), CString(L"hotelbewertung"));
}

// One command carries the whole form: operator, port, airport, two dates, duration, hotel and the
// customer's tab. The tab is asked for by its label, and the port 654 selects the package button.
TEST_F(PageCommandDispatcherTest, SpecialOfferFillsTheFormInItsCustomerTab)
{
    EXPECT_EQ(Command(4, L"KLVM_NEWSVIEW_SPEZANGEBOT#TUI#654#PMI#01.06.27#15.06.27#7#Sol#Kunde 3"), 1);
    EXPECT_EQ(m_frame.tabs, (std::vector<CString>{L"Kunde 3"}));
    EXPECT_TRUE(Checked(BarId::RadioPackage));
    EXPECT_EQ(FieldText(BarId::TourOperators), CString(L"TUI"));
    EXPECT_EQ(FieldText(BarId::DestAirports), CString(L"PMI"));
    EXPECT_EQ(FieldText(BarId::HotelName), CString(L"Sol"));
}

TEST_F(PageCommandDispatcherTest, MapCommandsSetThePlacesAndCloseTheMap)
{
    m_bar->SetMapPopup(Popup(), 1);
    // The closing semicolon is cut off, so "A;B;" reaches the grid as "A;B".
    Command(1, L"KLVM_MAP_IFFORTE#A;B;");
    EXPECT_EQ(m_frame.grids[1].mapPlaces, (std::vector<CString>{L"A;B"}));
    EXPECT_EQ(m_bar->GetMapPopup(), nullptr);
    EXPECT_EQ(m_frame.views[1].mapButtonResets, 1);

    m_bar->SetMapPopup(Popup(), 1);
    // With an empty list the places set before stay as they are, but the map closes all the same.
    Command(1, L"KLVM_MAP_IFFORTE#");
    EXPECT_EQ(m_frame.grids[1].mapPlaces.size(), 1u);
    EXPECT_EQ(m_bar->GetMapPopup(), nullptr);

    // Holiday homes: the text is a region id, the map stays open.
    m_bar->SetPort(655);
    m_bar->SetMapPopup(Popup(), 1);
    Command(1, L"4711");
    EXPECT_EQ(m_frame.grids[0].regionToSelect, 4711);
    EXPECT_NE(m_bar->GetMapPopup(), nullptr);
    RunLoopUntil([this] { return !Received(UM_STARTSEARCH).empty(); }, 1s);
    EXPECT_EQ(Received(UM_STARTSEARCH).size(), 1u);
}

TEST_F(PageCommandDispatcherTest, BookingPageComparisonUpdatesTheRegisteredGridOrRefreshesLater)
{
    CMyFrame* frame = Popup();
    // The accessor returns a reference to the bar's pointer, so the pop-up can be put straight
    // into it. The frame is then told where that pointer is kept, and the last check expects it to
    // be null after the close command.
    m_bar->BookingRequestFrame() = frame;
    frame->SetOwnerReference(&m_bar->BookingRequestFrame());
    // Switched off first, so that finding it on afterwards is the command's doing.
    frame->EnableTransferButton(FALSE);
    m_bar->SetComparisonGrid(&m_frame.grids[2]);
    Command(2, L"KLVM_QUERVERGLEICH#K1#D1#x#x#800:600");
    EXPECT_EQ(m_frame.grids[2].rowUpdates, (std::vector<CString>{L"K1|D1"}));
    // The registration serves for one comparison and is then dropped.
    EXPECT_EQ(m_bar->GetComparisonGrid(), nullptr);
    EXPECT_TRUE(frame->IsTransferEnabled());
    // The size 800:600 grows by 5 in each direction, and the frame's own bar is added to the
    // height: 805 by 605 plus BarHeight().
    EXPECT_EQ(frame->GetClientSize(), wxSize(805, 605 + frame->BarHeight()));

    m_bar->SetPortText(L"654");
    // With no grid registered any more, D2 changes no row. Instead the header of the grid for port
    // 654 is refreshed a little later, hence the wait.
    Command(2, L"KLVM_QUERVERGLEICH#K1#D2#x#x#");
    EXPECT_EQ(m_frame.grids[2].rowUpdates.size(), 1u);
    EXPECT_TRUE(RunLoopUntil([this] { return !m_frame.grids[2].headerUpdates.empty(); }, 3s));

    Command(2, L"KLVM_VAKANZ_CLOSE");
    EXPECT_EQ(m_bar->BookingRequestFrame(), nullptr);
}

// The first part tells which date is meant, 1 for the outward and 2 for the return field. The
// state's code goes into the profile, from where a later choice can read it.
TEST_F(PageCommandDispatcherTest, SchoolHolidayChoiceFillsTheDateAndKeepsTheState)
{
    Command(5, L"KLVM_FERIEN#1#01.07.27#NW");
    EXPECT_EQ(FieldText(BarId::DateHin), CString(L"01.07.27"));
    EXPECT_EQ(CProfile::Instance().GetString(L"Initialisierung", L"BL_Ferien", L""), CString(L"NW"));
    Command(5, L"KLVM_FERIEN#2#14.08.27#NW");
    EXPECT_EQ(FieldText(BarId::DateRue), CString(L"14.08.27"));
}

TEST_F(PageCommandDispatcherTest, PopupsCloseAndTheSessionEnds)
{
    m_bar->ImageClipFrame() = Popup();
    // In context 6 the text does not matter: whatever arrives closes the image window.
    Command(6, L"anything");
    EXPECT_EQ(m_bar->ImageClipFrame(), nullptr);

    m_bar->InformationFrame() = Popup();
    Command(7, L"VEQ_CLOSE");
    EXPECT_EQ(m_bar->InformationFrame(), nullptr);

    // Makes sure that there is a session to lose; otherwise the 0 checked at the end would prove
    // nothing.
    ASSERT_NE(m_app.Agent().m_session.GetKid(), 0u);
    Command(7, L"VEQ_SESSION_ERROR");
    ASSERT_EQ(m_messages.size(), 1u);
    // The placeholder must have been replaced by the application's name before the text is shown.
    EXPECT_EQ(m_messages[0].Find(L"%APPLICATIONNAME%"), -1);
    EXPECT_GE(m_messages[0].Find(L"Bitte loggen Sie sich erneut"), 0);
    EXPECT_EQ(m_app.Agent().m_session.GetKid(), 0u);
    EXPECT_EQ(m_app.Agent().SessionId(), CString(L"-1"));
}

TEST_F(PageCommandDispatcherTest, NewsSessionErrorAppendsItsTextAndKeepsTheUserName)
{
    // The user name is expected in the profile with this setting at 1.
    CProfile::Instance().WriteInt(L"LOGIN", L"SAVE", 1);
    Command(4, L"KLVM_NEWSVIEW_SESSIONERROR# (Code 7)#1#jan.meier");
    ASSERT_EQ(m_messages.size(), 1u);
    // The page's addition is the last nine characters, counting the space in front, which shows
    // that the text was appended to the message unchanged.
    EXPECT_EQ(m_messages[0].Right(9), CString(L" (Code 7)"));
    EXPECT_EQ(CProfile::Instance().GetString(L"LOGIN", L"Name", L""), CString(L"jan.meier"));
    EXPECT_EQ(m_app.Agent().SessionId(), CString(L"-1"));

    Command(4, L"KLVM_NEWSVIEW_SESSIONERROR#x#0#");
    EXPECT_EQ(m_messages.size(), 1u);  // "0": no message
}

}  // namespace
