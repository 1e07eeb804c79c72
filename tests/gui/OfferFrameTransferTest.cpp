// The offer frame's transfer bar from the agent's side. A package search against the
// velmora-testserver program runs to the offers; a double click opens the offer's vacancy page
// in the booking frame; the agent picks a reservation system in the bar's combo box and ticks the
// trip page with the keyboard and presses "Übertragen": the export record reaches a stand-in
// Sabre Shop Holiday client, the offer joins the workspace's vacancy list, and the trip page is
// asked for. A page of a host that is not the program's gets no window.external in the frame,
// and a page that hands over another offer than the frame's exports nothing, in the booking frame
// of an offer row as in the booking-request frame a page opens. On a search bar of its own: a
// booking hand-over exports its own offer text, a double press on the transfer sends once, and a
// second frame's transfer while the first export waits for the server is refused and keeps its
// frame. The bar hides the export choice for an operator without one. When the export service
// fails (random bytes, HTTP 500, no answer in time, a cut answer, a reset connection), the agent
// reads what happened under the target's name, the log says it, no client hears of the offer,
// and the frame stays for another try.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/webview.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "application/MainWindow.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/RequestFailure.h"
#include "common/RequestService.h"
#include "export/ExportStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/SwitchBits.h"
#include "common/WinInetErrorCodes.h"
#include "common/WindowMessageIds.h"
#include "export/CrsExportHub.h"
#include "export/ExportMessageText.h"
#include "export/ExportType.h"
#include "export/ui/BarExportHost.h"
#include "grids/HotelColumns.h"
#include "grids/ui/GridView3.h"
#include "grids/ui/StdGrid.h"
#include "offers/VakanzData.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/MessageTarget.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WebKitPage.h"
#include "search/SearchBarIds.h"
#include "search/ui/DreamReader.h"
#include "search/ui/OfferDlgBar.h"
#include "server/BookingPages.h"
#include "server/BridgePages.h"
#include "server/CrsExportEndpoints.h"
#include "server/FaultSwitch.h"
#include "server/StandInTcpClient.h"
#include "server/TestServer.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/MyDialogBar.h"
#include "shell/ui/MyFrame.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/ChildProcess.h"
#include "support/ServerTourOperators.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

constexpr int kMySabre = 1;
constexpr int kSabreShopHoliday = 23;

// The main frame as the application object reaches it, with a record of what reaches it.
class CRecordingMainWindow : public IMainWindow
{
public:
    explicit CRecordingMainWindow(CMainFrame& frame)
        : m_frame(frame)
    { }
    void HandelLogin(const SLoginResult&) override { }
    HWND GetSafeHwnd() const override { return m_target.GetSafeHwnd(); }
    std::shared_ptr<CVakanzData> CurrentVakanzData() override { return m_frame.CurrentVakanzData(); }

    std::vector<std::pair<UINT, WPARAM>> received;

private:
    CMainFrame& m_frame;
    CMessageTarget m_target{[this](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
        received.emplace_back(message, wParam);
        return 0;
    }};
};

class OfferFrameExport : public vel::test::LoggedInFrame
{
protected:
    OfferFrameExport()
        : LoggedInFrame({.focus = true})
    { }

    void ArrangeAgent() override { LogInWithExportRights(); }

    void ArrangeApplication() override
    {
        CString messages;
        ASSERT_TRUE(m_app.MutableReferenceData().m_paginar2Lists.Parse(
            R"({"PortWhitelist":[651,652,653,654,655],"TouroperatorBlacklist":[]})", messages));

        // Two Sabre clients on the loopback, each on its port file's range.
        m_sabre = CStandInTcpClient::InRange(12000, 12250);
        m_holidays = CStandInTcpClient::InRange(12251, 12300);
        vel::test::WriteFileBytes(
            KnownFolders::DataFolder() / "sabre_port.ini", std::to_string(m_sabre->Port()) + "\n");
        vel::test::WriteFileBytes(
            KnownFolders::DataFolder() / "sabreholidays_port.ini", std::to_string(m_holidays->Port()) + "\n");
        CBarExportHost::SetMessageSink([this](UINT id, const CString&) { m_told.push_back(id); });
        CMyFrame::SetMessageSink([this](UINT id) { m_told.push_back(id); });
    }

    void ArrangeFrame() override
    {
        m_main = std::make_unique<CRecordingMainWindow>(*m_frame);
        m_app.SetMainWindow(m_main.get());
    }

    void TearDown() override
    {
        CMyFrame::SetMessageSink(nullptr);
        if (m_frame != nullptr) {
            CBarExportHost::SetMessageSink(nullptr);
            EndRequests();
            m_app.SetMainWindow(nullptr);
        }
        LoggedInFrame::TearDown();
    }

    // An agent with the trip page who may export to MySabre+merlin (preferred) and to Sabre
    // Shop Holiday.
    void LogInWithExportRights()
    {
        m_app.MutableSwitches().m_dwSwitches |= Switch0::BookedOutShown;
        m_app.MutableAgent().m_session.ParseLoginJson(VacancyAgentLogin(CPopupBarRules::kTripPageRight));
        m_app.MutableAgent().m_session.SetReservationSystems(0x4 | 0x8 | (0x4u << 16));
    }

    void FocusWindow(const std::string& name)
    {
        const auto window = RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", name}, 10s);
        ASSERT_TRUE(window.has_value() && !window->empty()) << "no window " << name;
        RunTool("xdotool", {"windowfocus", "--sync", window->substr(0, window->find('\n'))});
        ASSERT_TRUE(vel::test::RunLoopUntilInputHandled());
    }

    // Searches packages from the first region's first hotel and opens the booking frame of an
    // offer the test server reports available; its page comes from the test server.
    CMyFrame* OpenAvailableOffer()
    {
        const wxRect field = Bar().FindWindow(BarId::DepartureAirports)->GetScreenRect();
        Xdotool({"mousemove", "--sync", std::to_string(field.x + field.width / 2),
            std::to_string(field.y + field.height / 2)});
        Xdotool({"click", "1"});
        Xdotool({"key", "Return"});
        if (!RunLoopUntil([&] { return m_frame->GetGrid(0)->Model().GetRowCount() > 0; }, 10s))
            return nullptr;
        ClickCell(GridKind::Regions, 1, 1);
        const CGridModel& hotels = Grid(GridKind::Hotels).Model();
        if (!RunLoopUntil([&] { return hotels.GetRowCount() > 0; }, 10s))
            return nullptr;
        ClickCell(GridKind::Hotels, 1, HotelCol::Name);
        const CGridModel& offers = Grid(GridKind::Offers).Model();
        if (!RunLoopUntil([&] { return offers.GetRowCount() >= 4; }, 10s))
            return nullptr;
        for (int row = 1; row <= offers.GetRowCount() && m_offerId.IsEmpty(); ++row) {
            if (std::wcstoll(offers.GetValue(row, OfferCol::BookingId).GetString(), nullptr, 10) % 4 == 0) {
                m_offerId = offers.GetValue(row, OfferCol::BookingId);
                ClickCell(GridKind::Offers, row, OfferCol::Operator, true);
            }
        }
        if (!RunLoopUntil([&] { return Bar().BookingRequestFrame() != nullptr; }, 10s))
            return nullptr;
        CMyFrame* booking = Bar().BookingRequestFrame();
        if (!RunLoopUntil([&] { return booking->IsVacancyConfirmed(); }, 15s))
            return nullptr;
        return booking;
    }

    std::unique_ptr<CStandInTcpClient> m_sabre;
    std::unique_ptr<CStandInTcpClient> m_holidays;
    std::unique_ptr<CRecordingMainWindow> m_main;
    CString m_offerId;
    std::vector<UINT> m_told;
};

TEST_F(OfferFrameExport, TheAgentTransfersTheCheckedOfferToTheChosenReservationSystemByKeyboard)
{
    CMyFrame* booking = OpenAvailableOffer();
    ASSERT_NE(booking, nullptr) << "no available offer in a booking frame";
    CMyDialogBar* bar = booking->GetBar();
    ASSERT_NE(bar, nullptr);
    const std::vector<int> targets = bar->GetExportTypes();
    const auto holidays = std::find(targets.begin(), targets.end(), kSabreShopHoliday);
    ASSERT_NE(holidays, targets.end()) << "Sabre Shop Holiday is not offered";
    ASSERT_EQ(bar->GetExportType(), kMySabre) << "the preferred system is chosen first";
    ASSERT_TRUE(bar->GetPaginarCheckBox()->IsShown());
    ASSERT_TRUE(bar->GetPaginarCheckBox()->IsEnabled()) << "the page named an operator of the trip-page lists";

    // Keys from the check box on: the space bar ticks it, Tab leads on to the combo box, which
    // takes the arrow keys, and on to the transfer button, and Enter presses it.
    EXPECT_EQ(booking->GetView()->GetLocationUrl().Find(
                  CString(L"http://127.0.0.1:") + std::to_wstring(m_server->Port()).c_str()),
        0)
        << "the page comes from the test server through the URL directory";
    booking->Raise();
    FocusWindow("^Buchungsanfrage$");
    bar->GetPaginarCheckBox()->SetFocus();
    Xdotool({"key", "space"});
    ASSERT_TRUE(RunLoopUntil([&] { return bar->GetPaginarCheck() == TRUE; }, 2s)) << "the space bar did not tick it";
    // GTK gives the focus to the combo box's own button, which the toolkit names as no window:
    // the arrow keys show where Tab went.
    Xdotool({"key", "Tab"});
    const int steps = static_cast<int>(holidays - targets.begin()) - bar->GetExportCombo()->GetSelection();
    for (int step = 0; step < std::abs(steps); ++step)
        Xdotool({"key", steps > 0 ? "Down" : "Up"});
    ASSERT_TRUE(RunLoopUntil([&] { return bar->GetExportType() == kSabreShopHoliday; }, 2s))
        << "Tab did not lead from the check box to the export target, or its arrow keys did not choose Sabre "
           "Shop Holiday";
    Xdotool({"key", "Tab"});
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == bar->GetTransferButton(); }, 2s))
        << "Tab does not lead to the transfer button";
    vel::test::Screenshot("offer-frame-transfer-bar");
    Xdotool({"key", "Return"});

    ASSERT_TRUE(m_holidays->WaitForRecords(1, 15s))
        << "no record reached the Sabre Shop Holiday client; told " << m_told.size() << ", Sabre got "
        << m_sabre->Received().size() << "\n"
        << vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home));
    EXPECT_TRUE(m_sabre->Received().empty());
    const std::string record = m_holidays->Received()[0];
    EXPECT_NE(record.find(WideToUtf8(m_offerId.Std())), std::string::npos) << record;
    EXPECT_TRUE(RunLoopUntil([&] { return Bar().BookingRequestFrame() == nullptr; }, 5s)) << "the frame stays";
    EXPECT_TRUE(m_told.empty()) << "told " << m_told.front();

    // The offer the page confirmed is in the vacancy list once, with the page's session and prices.
    const std::shared_ptr<CVakanzData> list = m_frame->CurrentVakanzData();
    ASSERT_TRUE(list);
    int rows = 0;
    const CVakanzDataRow* listed = nullptr;
    for (int row = 0; row < list->GetRowCount(); ++row) {
        if (list->GetRow(row)->offer.OfferID == m_offerId) {
            ++rows;
            listed = listed != nullptr ? listed : list->GetRow(row);
        }
    }
    ASSERT_EQ(rows, 1);
    EXPECT_EQ(listed->offer.VakanzSessionId, L"VS-" + m_offerId);
    EXPECT_EQ(listed->offer.prices.unitPrices.size(), 2u);

    // The trip page is asked of the main window for the exported type.
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            return std::count(m_main->received.begin(), m_main->received.end(),
                       std::make_pair(UM_GENERATEPAGINAR, static_cast<WPARAM>(kSabreShopHoliday))) == 1;
        },
        10s))
        << "no trip page";
}

// A press on the transfer button without a chosen system is told, and the keyboard stays on the
// button: Escape still closes the frame.
TEST_F(OfferFrameExport, ARefusedTransferLeavesTheKeyboardOnTheButton)
{
    CMyFrame* booking = OpenAvailableOffer();
    ASSERT_NE(booking, nullptr) << "no available offer in a booking frame";
    CMyDialogBar* bar = booking->GetBar();
    ASSERT_NE(bar, nullptr);
    bar->GetExportCombo()->SetSelection(wxNOT_FOUND);
    ASSERT_LT(bar->GetExportType(), 0) << "no system is chosen";
    booking->Raise();
    FocusWindow("^Buchungsanfrage$");
    bar->GetTransferButton()->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == bar->GetTransferButton(); }, 2s));

    Xdotool({"key", "Return"});
    ASSERT_TRUE(RunLoopUntil([&] { return !m_told.empty(); }, 5s)) << "the refused press was not told";
    EXPECT_EQ(m_told, std::vector<UINT>{IDS_POPUP_NO_TARGET});
    EXPECT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == bar->GetTransferButton(); }, 2s))
        << "the keyboard went nowhere after the refused press";

    Xdotool({"key", "Escape"});
    EXPECT_TRUE(RunLoopUntil([&] { return Bar().BookingRequestFrame() == nullptr; }, 5s))
        << "Escape does not close the frame after the refused press";
    EXPECT_TRUE(m_sabre->Received().empty());
}

// The page hands over another offer than the frame shows: nothing is exported and the agent is told.
TEST_F(OfferFrameExport, APageThatHandsOverAnotherOfferExportsNothing)
{
    CMyFrame* booking = OpenAvailableOffer();
    ASSERT_NE(booking, nullptr);
    const CString url = booking->GetView()->GetLocationUrl() + L"&pageoffer=999";
    // The same offer again, now from a page that names another one; it reports on load.
    booking->OpenOffer(booking->GetOfferRecord(), url, booking->GetOfferId());
    ASSERT_TRUE(RunLoopUntil([&] { return booking->IsVacancyConfirmed(); }, 10s));
    booking->OnBarCommand(CMyDialogBar::kTransferId);
    EXPECT_EQ(m_told, std::vector<UINT>{IDS_POPUP_INVALID_OFFER});
    EXPECT_EQ(Bar().BookingRequestFrame(), booking) << "the frame stays for another try";
    EXPECT_TRUE(vel::test::RunLoopUntilIdle());
    EXPECT_TRUE(m_sabre->Received().empty());
    EXPECT_TRUE(m_holidays->Received().empty());
}

// The frame's window.external serves only the program's own hosts.
class OfferFrameBridge : public vel::test::GridTestBase
{
protected:
    CTestServer::SOptions On(const std::string& host)
    {
        CTestServer::SOptions options;
        options.host = host;
        return options;
    }

    CMessageTarget m_bar{[this](UINT message, WPARAM, LPARAM) -> LRESULT {
        m_received.push_back(message);
        return 0;
    }};
    std::vector<UINT> m_received;
};

TEST_F(OfferFrameBridge, APageOfAnotherLoopbackAddressHasNoWindowExternal)
{
    vel::test::LogInGermanAgent(m_app, L"/search");
    for (const auto& [host, own] : {std::pair<const char*, bool>{"127.0.0.1", true}, {"127.0.0.2", false}}) {
        SCOPED_TRACE(host);
        CTestServer server(On(host));
        RegisterBookingPagesEndpoints(server);
        server.Start();
        m_received.clear();
        auto* frame = new CMyFrame(3, m_bar.GetSafeHwnd(), wxS("bridge"), wxRect(0, 0, 700, 500));
        frame->Show();
        const CString url(
            Utf8ToWide(server.BaseUrl() + "/vr-scripts/vakanzweiche_5.2.0.php?Buchungs_ID=4000&veranstalter=TUI"));
        frame->OpenOffer(url, L"4000");
        ASSERT_TRUE(RunLoopUntil([&] { return frame->GetView()->GetLocationUrl() == url; }, 10s));
        RunLoopUntil([&] { return frame->IsVacancyConfirmed(); }, 2s);
        EXPECT_EQ(frame->IsVacancyConfirmed(), own) << "the page reached window.external";
        EXPECT_EQ(std::count(m_received.begin(), m_received.end(), UM_OFFERSTATUS), own ? 1 : 0);
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
}

// A scheduled-flight page narrows the choice to the flight booking form, and the transfer asks
// the main window for it.
TEST_F(OfferFrameBridge, AScheduledFlightPageTransfersToTheFlightBookingForm)
{
    vel::test::LogInGermanAgent(m_app, L"/search");
    m_app.MutableAgent().m_session.SetReservationSystems(0x4 | (0x4u << 16));
    std::vector<UINT> mainGot;
    CMessageTarget main([&mainGot](UINT message, WPARAM, LPARAM) -> LRESULT {
        mainGot.push_back(message);
        return 0;
    });
    struct CMain : IMainWindow
    {
        HWND hwnd = nullptr;
        void HandelLogin(const SLoginResult&) override { }
        HWND GetSafeHwnd() const override { return hwnd; }
    } mainWindow;
    mainWindow.hwnd = main.GetSafeHwnd();
    m_app.SetMainWindow(&mainWindow);
    CTestServer server(On("127.0.0.1"));
    RegisterBookingPagesEndpoints(server);
    server.Start();

    CMyFrame* frame = new CMyFrame(3, m_bar.GetSafeHwnd(), wxS("flight"), wxRect(0, 0, 700, 500));
    CMyFrame* owner = frame;
    frame->SetOwnerReference(&owner);
    frame->SetOfferContext(L"TUI", CString(), 652);
    ASSERT_NE(frame->GetBar(), nullptr);
    EXPECT_NE(frame->GetBar()->GetExportTypes(), std::vector<int>{25}) << "a package's targets first";
    frame->Show();
    const CString url(Utf8ToWide(server.BaseUrl() +
        "/vr-scripts/vakanzweiche_5.2.0.php?Buchungs_ID=4000&veranstalter=TUI&port=652&offertype=27"));
    frame->OpenOffer(url, L"4000");
    ASSERT_TRUE(RunLoopUntil([&] { return frame->IsScheduledFlight(); }, 10s)) << "the page reported no offer type";
    EXPECT_EQ(frame->GetBar()->GetExportTypes(), std::vector<int>{25});
    EXPECT_EQ(frame->GetBar()->GetExportType(), 25);
    vel::test::Screenshot("offer-frame-scheduled-flight");

    frame->OnBarCommand(CMyDialogBar::kTransferId);
    ASSERT_TRUE(RunLoopUntil([&] { return !mainGot.empty(); }, 5s));
    EXPECT_EQ(mainGot, std::vector<UINT>{UM_OPENFLIGHTFORM});
    EXPECT_EQ(std::count(m_received.begin(), m_received.end(), UM_CRSEXPORTREQUEST), 0);
    EXPECT_TRUE(RunLoopUntil([&] { return owner == nullptr; }, 5s)) << "the frame stays after the transfer";
    EXPECT_EQ(m_app.GetBookingOfferData().VakanzSessionId, CString(L"VS-4000"));
    m_app.SetMainWindow(nullptr);
}

// A page that gives no booking session is told only to a developer (the debug switch), and only
// for travel types whose pages have one.
TEST_F(OfferFrameBridge, WithTheDebugSwitchAPageWithoutBookingSessionIsTold)
{
    vel::test::LogInGermanAgent(m_app, L"/search");
    m_app.MutableAgent().m_session.SetReservationSystems(0x4 | (0x4u << 16));
    CTestServer server(On("127.0.0.1"));
    RegisterBridgePagesEndpoints(server);
    server.Start();
    std::vector<UINT> told;
    CMyFrame::SetMessageSink([&told](UINT id) { told.push_back(id); });
    const struct
    {
        bool debug;
        int travelType;
        bool toldExpected;
    } cases[] = {{false, 654, false}, {true, 653, false}, {true, 654, true}};
    for (const auto& c : cases) {
        told.clear();
        DWORD& switches = m_app.MutableSwitches().m_dwSwitches;
        switches = c.debug ? (switches | Switch0::DebugMode) : (switches & ~Switch0::DebugMode);
        CMyFrame* frame = new CMyFrame(3, m_bar.GetSafeHwnd(), wxS("offer"), wxRect(0, 0, 700, 500));
        CMyFrame* owner = frame;
        frame->SetOwnerReference(&owner);
        frame->SetOfferContext(L"TUI", CString(), c.travelType);
        frame->Show();
        frame->OpenOffer(CString(Utf8ToWide(server.BaseUrl() + "/bridge/title")), L"4000");
        ASSERT_TRUE(RunLoopUntil([&] { return frame->GetView()->GetLocationUrl().Find(L"/bridge/title") >= 0; }, 10s));
        frame->OnBarCommand(CMyDialogBar::kTransferId);
        EXPECT_EQ(told, c.toldExpected ? std::vector<UINT>{IDS_POPUP_JS_CALL_FAILED} : std::vector<UINT>{})
            << c.debug << " " << c.travelType;
        if (owner != nullptr)
            owner->Destroy();
        RunLoopUntil([&] { return owner == nullptr; }, 2s);
    }
    m_app.MutableSwitches().m_dwSwitches &= ~Switch0::DebugMode;
    CMyFrame::SetMessageSink(nullptr);
}

// A navigation without the cache asks the browser to check the page with its server.
TEST_F(OfferFrameBridge, ANavigationWithoutTheCacheAsksTheServerAgain)
{
    CTestServer server(On("127.0.0.1"));
    std::mutex mutex;
    std::vector<std::string> cacheControl;
    server.OnGet("/offer", [&](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(mutex);
            cacheControl.push_back(request.get_header_value("Cache-Control"));
        }
        response.set_content("<html><body>Angebot</body></html>", "text/html; charset=utf-8");
    });
    server.Start();
    const auto requests = [&] {
        std::lock_guard lock(mutex);
        return cacheControl;
    };
    CMyFrame* frame = new CMyFrame(3, m_bar.GetSafeHwnd(), wxS("offer"), wxRect(0, 0, 700, 500));
    frame->Show();
    const CString url(Utf8ToWide(server.BaseUrl() + "/offer"));
    frame->Navigate(url + L"?n=1", CString(), true);
    ASSERT_TRUE(RunLoopUntil([&] { return requests().size() == 1; }, 10s));
    frame->Navigate(url + L"?n=2");
    ASSERT_TRUE(RunLoopUntil([&] { return requests().size() == 2; }, 10s));
    EXPECT_EQ(requests(), (std::vector<std::string>{"no-cache", ""}));
    frame->Destroy();
}

// The IRIS.plus command of the own-booking-mask configuration: the search bar opens the IRIS.plus
// page of the frame's offer in the "IRISplus" workspace. The bar keeps its button hidden.
struct CIrisPlusMainFrame : ISearchBarFrame
{
    ISearchResultGrid* GetResultGrid(int) override { return nullptr; }
    ISearchGridView* GetResultGridView(int, bool) override { return nullptr; }
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { }
    void OpenWorkspaceTab(const CString& url, const CString& label, DWORD flags, BOOL select) override
    {
        tabs.push_back({url, label, flags, select});
    }
    struct STab
    {
        CString url;
        CString label;
        DWORD flags = 0;
        BOOL select = FALSE;
    };
    std::vector<STab> tabs;
};

TEST_F(OfferFrameBridge, TheIrisPlusCommandOpensTheIrisPlusPageOfTheOffer)
{
    vel::test::LogInGermanAgent(m_app, L"/search");
    m_app.MutableSwitches().m_dwSwitches |= 0x40000;  // own booking mask
    m_app.MutableSwitches().m_dwSwitches2 |= Switch1::OwnIrisPlus;
    m_app.MutableProgram().m_strServerRoot = L"https://vr.example";
    CIrisPlusMainFrame mainFrame;
    auto* searchBar = new COfferDlgBar(m_frame, m_app.SearchContext(), 352);
    searchBar->SetFrame(&mainFrame);
    searchBar->SetPort(654);
    searchBar->State().strSelectedHotel = L"H1";

    CMyFrame* frame = new CMyFrame(3, searchBar->GetSafeHwnd(), wxS("iris"), wxRect(0, 0, 700, 500));
    CMyFrame* owner = frame;
    frame->SetOwnerReference(&owner);
    frame->SetOfferParams(L"&Buchungs_ID=4000&veranstalter=TUI&OfferDestination=PMI");
    frame->SetOfferContext(L"TUI", CString(), 654);
    ASSERT_NE(frame->GetBar(), nullptr);
    EXPECT_EQ(frame->GetBar()->GetExportType(), 100) << "the transfer goes to the own booking mask";
    EXPECT_EQ(frame->GetBar()->GetExportCombo(), nullptr) << "no choice of targets";
    ASSERT_NE(frame->GetBar()->GetIrisPlusButton(), nullptr);
    EXPECT_FALSE(frame->GetBar()->GetIrisPlusButton()->IsShown());
    EXPECT_TRUE(frame->GetBar()->GetTransferButton()->IsShown());

    frame->OnBarCommand(CMyDialogBar::kIrisPlusId);
    ASSERT_EQ(mainFrame.tabs.size(), 1u);
    const CString& url = mainFrame.tabs[0].url;
    EXPECT_EQ(url.Left(51), CString(L"https://vr.example/vr_export/vr2_irisplus.php?VERSI")) << WideToUtf8(url.Std());
    EXPECT_GE(url.Find(L"&IFF=H1&Buchungs_ID=4000&veranstalter=TUI&OfferDestination=PMI"), 0) << WideToUtf8(url.Std());
    EXPECT_GE(url.Find(L"&SID=SESSION42"), 0) << WideToUtf8(url.Std());
    EXPECT_EQ(mainFrame.tabs[0].label, CString(L"IRISplus"));
    EXPECT_EQ(mainFrame.tabs[0].flags, 0x20000u);
    EXPECT_TRUE(mainFrame.tabs[0].select);
    EXPECT_TRUE(RunLoopUntil([&] { return owner == nullptr; }, 5s)) << "the frame stays";
}

// An operator the agency lists without an export choice: the bar has neither the combo box nor
// the transfer button for its offer; another operator's offer has both again.
TEST_F(OfferFrameBridge, AnOperatorWithoutExportChoiceHidesTheComboAndTheTransfer)
{
    vel::test::LogInGermanAgent(m_app, L"/search");
    m_app.MutableAgent().m_session.SetReservationSystems(0x4 | (0x4u << 16));
    m_app.MutableReferenceData().m_strBauesp = L";XYZ;TUI;";
    auto* frame = new CMyFrame(3, m_bar.GetSafeHwnd(), wxS("choice"), wxRect(0, 0, 700, 500));
    frame->Show();
    CMyDialogBar* bar = frame->GetBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->GetExportCombo(), nullptr);
    frame->SetOfferContext(L"TUI", CString(), 654);
    EXPECT_FALSE(bar->GetExportCombo()->IsShown());
    EXPECT_FALSE(bar->GetTransferButton()->IsShown());
    EXPECT_TRUE(bar->GetExportTypes().empty());
    vel::test::ShowPainted(*frame);
    vel::test::Screenshot("offer-frame-no-export-choice");

    frame->SetOfferContext(L"FTI", CString(), 654);
    EXPECT_TRUE(bar->GetExportCombo()->IsShown());
    EXPECT_TRUE(bar->GetTransferButton()->IsShown());
    EXPECT_EQ(bar->GetExportType(), kMySabre);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

// The IRIS.plus export that the search bar refuses (another export still runs) keeps the frame
// for another try, as the transfer does; a taken one closes it.
TEST_F(OfferFrameBridge, ARefusedIrisPlusExportKeepsTheFrame)
{
    vel::test::LogInGermanAgent(m_app, L"/search");
    auto* frame = new CMyFrame(3, m_bar.GetSafeHwnd(), wxS("iris export"), wxRect(0, 0, 700, 500));
    CMyFrame* owner = frame;
    frame->SetOwnerReference(&owner);
    frame->SetOfferParams(L"&Buchungs_ID=4000&veranstalter=TUI");
    frame->Show();
    // The bar's stand-in answers 0: the export was refused.
    frame->OnIrisPlus();
    EXPECT_EQ(std::count(m_received.begin(), m_received.end(), UM_CRSEXPORTREQUEST), 1);
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the frame did not come to rest after the refusal";
    ASSERT_TRUE(vel::test::RunLoopUntilHolds([] { return wxPendingDelete.IsEmpty(); }, 10s))
        << "a window closed was not deleted";
    ASSERT_EQ(owner, frame) << "the frame went although nothing was exported";

    CMessageTarget accepting([](UINT message, WPARAM wParam, LPARAM) -> LRESULT {
        return message == UM_CRSEXPORTREQUEST && wParam == 10 ? 1 : 0;
    });
    frame->SetCommandTarget(accepting.GetSafeHwnd(), 2);
    frame->OnIrisPlus();
    EXPECT_TRUE(RunLoopUntil([&] { return owner == nullptr; }, 5s)) << "the frame stays after the export";
}

// A search bar of its own with the program's export hub, against the test server program and a
// stand-in MySabre client: the booking hand-over, the frames' transfers and the booking-request
// page reach the export service as the agent's program sends them.
class OfferFrameOnTheBar : public vel::test::GridTestBase
{
protected:
    class COwnMask : public IOwnMaskExport
    {
    public:
        void TakeExportRecord(const CString& record, WPARAM) override { records.push_back(record); }
        std::vector<CString> records;
    };

    void SetUp() override
    {
        m_server.emplace(vel::test::TestServerProcess::SOptions{.logFile = (m_home.Root() / "server.log").string()});
        m_server->Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server->Port());
        vel::test::UseLoopbackServer(m_server->Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php?VERSION=5");
        m_app.MutableAgent().m_session.SetReservationSystems(0x4 | (0x4u << 16));
        m_sabre = CStandInTcpClient::InRange(12000, 12250);
        vel::test::WriteFileBytes(
            KnownFolders::DataFolder() / "sabre_port.ini", std::to_string(m_sabre->Port()) + "\n");
        CBarExportHost::SetMessageSink([this](UINT id, const CString& text) {
            m_told.push_back(id);
            m_toldTexts.push_back(text);
        });
        CBarExportHost::SetOwnMaskExport(&m_ownMask);
        CMyFrame::SetMessageSink([this](UINT id) { m_told.push_back(id); });
        m_bar = new COfferDlgBar(m_frame, m_app.SearchContext(), 352);
        m_barExports = std::make_unique<CBarExportHost>(m_app.ExportContext(), *m_bar);
        m_bar->SetExportHub(&m_barExports->Hub());
        m_barMessages.Watch(m_bar);
        m_bar->SetPort(654);
        m_frame->Show();
    }

    void TearDown() override
    {
        CMyFrame::SetMessageSink(nullptr);
        CBarExportHost::SetMessageSink(nullptr);
        CBarExportHost::SetOwnMaskExport(nullptr);
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
        m_bar->Destroy();
        wxTheApp->ProcessIdle();
        m_barExports.reset();
    }

    // The export requests the service received, in order.
    std::vector<std::string> ExportQueries() const
    {
        std::vector<std::string> queries;
        const auto response = m_server->NewClient()->Get("/test/crs-export");
        Json::Value journal;
        if (response && Json::Reader().parse(response->body, journal)) {
            for (const Json::Value& entry : journal) {
                if (entry["kind"].asString() == "export")
                    queries.push_back(entry["target"].asString());
            }
        }
        return queries;
    }

    // An offer frame of the bar on the test server's vacancy page of `offerId`, once the page
    // confirmed the offer.
    CMyFrame* OpenOfferFrame(const std::string& offerId, CMyFrame*& owner)
    {
        auto* frame = new CMyFrame(3, m_bar->GetSafeHwnd(), wxS("offer ") + offerId, wxRect(40, 40, 700, 500));
        owner = frame;
        frame->SetOwnerReference(&owner);
        frame->SetOfferContext(L"TUI", CString(), 654);
        frame->Show();
        const CString url(Utf8ToWide("http://127.0.0.1:" + std::to_string(m_server->Port()) +
            "/vr-scripts/vakanzweiche_5.2.0.php?Buchungs_ID=" + offerId + "&veranstalter=TUI&port=654&personen=25;25"));
        frame->OpenOffer(url, CString(Utf8ToWide(offerId)));
        if (!RunLoopUntil([&] { return frame->IsVacancyConfirmed(); }, 15s))
            return nullptr;
        if (!WaitUntilThePageHasReported(*frame)) {
            ADD_FAILURE() << "the page of offer " << offerId << " did not end its load handler";
            return nullptr;
        }
        return frame;
    }

    // The status reports the bar heard from its frames' pages.
    std::size_t StatusReports() const
    {
        return static_cast<std::size_t>(std::count_if(m_barMessages.Received().begin(), m_barMessages.Received().end(),
            [](const vel::test::CBarMessageRecorder::SReceived& received) {
                return received.message == UM_OFFERSTATUS;
            }));
    }

    // A page's load handler goes on with its further calls (its size) after its report: waits
    // until the handler has ended (it marks the page's body then), so the page functions answer.
    // The mark is looked for every 50 ms; a script call runs a loop of its own, so never from
    // inside RunLoopUntil.
    static bool WaitUntilThePageHasReported(CMyFrame& frame)
    {
        auto* web = dynamic_cast<wxWebView*>(frame.GetView()->GetChildren().front());
        if (web == nullptr)
            return false;
        const bool reported = vel::test::RunLoopBetweenTries(
            [web] {
                wxString mark;
                return !CWebKitPage::IsAnyPageWaiting() &&
                    web->RunScript("document.body.getAttribute('data-reported')", &mark) && mark == "1";
            },
            15s);
        return reported && vel::test::RunLoopUntilIdle();
    }

    std::optional<vel::test::TestServerProcess> m_server;
    std::unique_ptr<CStandInTcpClient> m_sabre;
    COwnMask m_ownMask;
    COfferDlgBar* m_bar = nullptr;
    std::unique_ptr<CBarExportHost> m_barExports;
    vel::test::CBarMessageRecorder m_barMessages;
    std::vector<UINT> m_told;
    std::vector<CString> m_toldTexts;
};

// The booking hand-over makes its text the bar's export offer text and exports it to the own
// booking mask, whatever an export before it sent.
TEST_F(OfferFrameOnTheBar, ABookingHandOverExportsItsOwnOfferText)
{
    auto handOver = [&](const CString& text) {
        const std::size_t before = m_ownMask.records.size();
        SendMessage(m_bar->GetSafeHwnd(), UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&text));
        return RunLoopUntil([&] { return m_ownMask.records.size() > before; }, 10s);
    };
    // The bar's first export.
    ASSERT_TRUE(handOver(L"&Buchungs_ID=4002&veranstalter=TUI&port=654&personen=25;25"));
    // An export with a text of its own, then another hand-over.
    const CString other = L"&Buchungs_ID=1111&veranstalter=FTI&port=654&personen=25";
    ASSERT_EQ(SendMessage(m_bar->GetSafeHwnd(), UM_CRSEXPORTREQUEST, 100, reinterpret_cast<LPARAM>(&other)), 1);
    ASSERT_TRUE(RunLoopUntil([&] { return m_ownMask.records.size() == 2; }, 10s));
    ASSERT_TRUE(handOver(L"&Buchungs_ID=4006&veranstalter=ITS&port=654&personen=25;25"));

    const std::vector<std::string> queries = ExportQueries();
    ASSERT_EQ(queries.size(), 3u);
    const std::pair<const char*, const char*> expected[] = {
        {"&Buchungs_ID=4002&veranstalter=TUI&", "1111"},
        {"&Buchungs_ID=1111&veranstalter=FTI&", "4002"},
        {"&Buchungs_ID=4006&veranstalter=ITS&", "1111"},
    };
    for (std::size_t i = 0; i < queries.size(); ++i) {
        EXPECT_NE(queries[i].find(expected[i].first), std::string::npos) << queries[i];
        EXPECT_EQ(queries[i].find(expected[i].second), std::string::npos) << queries[i];
        EXPECT_NE(queries[i].find("&crs=KL-Buchungsmaske"), std::string::npos) << queries[i];
    }
    EXPECT_EQ(m_ownMask.records[2].Find(L"<KLBUCHID>4006<"), m_ownMask.records[2].Find(L"<KLBUCHID>"))
        << "the mask document of that offer";
    EXPECT_GE(m_ownMask.records[2].Find(L"<KLBUCHID>4006<"), 0);
    EXPECT_TRUE(m_told.empty());
}

// "Datei -> Buchung anzeigen..." hands the bar the booking number: the export service gets the
// number and answers with the booking, which fills the mask; a number the service does not hold
// is its error, told as one, and fills nothing.
TEST_F(OfferFrameOnTheBar, ABookingLoadedByItsNumberReachesTheServiceAndFillsTheMask)
{
    const CString known = L"&action=9&header=-1&Buchungs_ID=4711";
    SendMessage(m_bar->GetSafeHwnd(), UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&known));
    ASSERT_TRUE(RunLoopUntil([&] { return m_ownMask.records.size() == 1; }, 10s)) << "the mask got nothing";
    std::vector<std::string> queries = ExportQueries();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_NE(queries[0].find("&exporttarget=TOMA&country=DE&action=9&header=-1&Buchungs_ID=4711&"), std::string::npos)
        << queries[0];
    for (const wchar_t* part : {L"<KLBUCHID>4711</KLBUCHID>", L"<TourOperator>FTI</TourOperator>",
             L"<Service>PMI1001</Service>", L"<NumberOfPersons>2</NumberOfPersons>"})
        EXPECT_GE(m_ownMask.records[0].Find(part), 0) << WideToUtf8(m_ownMask.records[0].Std());
    EXPECT_TRUE(m_told.empty());

    const CString unknown = L"&action=9&header=-1&Buchungs_ID=9999";
    SendMessage(m_bar->GetSafeHwnd(), UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&unknown));
    ASSERT_TRUE(RunLoopUntil([&] { return !m_told.empty(); }, 10s)) << "the agent was told nothing";
    EXPECT_EQ(m_told, std::vector<UINT>{IDS_EXPORT_INTERNAL_ERROR});
    EXPECT_GE(m_toldTexts.back().Find(L"41"), 0) << WideToUtf8(m_toldTexts.back().Std());
    EXPECT_EQ(m_ownMask.records.size(), 1u);
}

// The second press of a double click finds the transfer on its way: the offer is sent once and
// the agent is told nothing. A second frame's transfer while the first export still waits for
// the server is refused, and that frame stays for another try, which goes out once the first is done.
TEST_F(OfferFrameOnTheBar, ADoublePressSendsOnceAndASecondFrameWaitsForTheFirstExport)
{
    CMyFrame* firstOwner = nullptr;
    CMyFrame* first = OpenOfferFrame("4000", firstOwner);
    ASSERT_NE(first, nullptr);
    CMyFrame* secondOwner = nullptr;
    CMyFrame* second = OpenOfferFrame("4004", secondOwner);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->GetBar()->GetExportType(), kMySabre);

    // The service keeps the first answer back a while.
    m_server->SetFault(CCrsExportData::kPath, {EFaultKind::Delay, 1500ms, 1});
    first->OnBarCommand(CMyDialogBar::kTransferId);
    first->OnBarCommand(CMyDialogBar::kTransferId);
    EXPECT_TRUE(m_told.empty()) << "told " << m_told.front();

    second->OnBarCommand(CMyDialogBar::kTransferId);
    EXPECT_EQ(m_told, std::vector<UINT>{IDS_EXPORT_BUSY});
    EXPECT_EQ(secondOwner, second) << "the refused frame stays";
    EXPECT_TRUE(second->GetBar()->GetTransferButton()->IsEnabled()) << "and takes another press";

    ASSERT_TRUE(RunLoopUntil([&] { return !m_sabre->Received().empty(); }, 15s));
    EXPECT_NE(m_sabre->Received()[0].find("BID=4000"), std::string::npos) << m_sabre->Received()[0];
    EXPECT_TRUE(RunLoopUntil([&] { return firstOwner == nullptr; }, 5s)) << "the first frame stays";
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            const CCrsExportHub* hub = m_bar->GetExportHub();
            return hub != nullptr && !hub->IsBusy();
        },
        10s));

    m_told.clear();
    second->OnBarCommand(CMyDialogBar::kTransferId);
    ASSERT_TRUE(RunLoopUntil([&] { return m_sabre->Received().size() == 2; }, 15s));
    EXPECT_NE(m_sabre->Received()[1].find("BID=4004"), std::string::npos) << m_sabre->Received()[1];
    EXPECT_TRUE(m_told.empty());
    EXPECT_TRUE(RunLoopUntil([&] { return secondOwner == nullptr; }, 5s));
    EXPECT_EQ(ExportQueries().size(), 2u) << "one request for each offer";
}

// Each way the export service fails is told under the target's name with its own text, and
// logged with its own line; the Sabre client hears nothing and the frame stays with its offer.
// Once the service answers again, the next press delivers the offer and the frame goes.
TEST_F(OfferFrameOnTheBar, AFailedExportIsToldAndKeepsTheFrameForAnotherTry)
{
    CMyFrame* owner = nullptr;
    CMyFrame* frame = OpenOfferFrame("4000", owner);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetBar()->GetExportType(), kMySabre);
    g_sslConnection.m_receiveTimeout = 1500ms;
    const CString target = CExportMessageText::TargetName(kMySabre);
    const std::string logStart = "Export to " + WideToUtf8(ExportTypeName(kMySabre).Std()) + " failed: ";
    struct SCase
    {
        const char* name;
        SFault fault;
        CString text;
        std::string logWhat;
    };
    const SCase cases[] = {
        {"random bytes", {EFaultKind::GarbageBody, 0ms, 1, "text/plain; charset=utf-8"}, UnreadableAnswerText(),
            "unreadable answer \""},
        {"HTTP 500", {EFaultKind::Status500, 0ms, 1}, RequestFailureText(REQUESTDONE_OTHER_ERROR, 500), "HTTP 500"},
        {"time-out", {EFaultKind::Delay, 4000ms, 1},
            RequestFailureText(REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_TIMEOUT), "time-out (12002)"},
        {"cut answer", {EFaultKind::TruncatedBody, 0ms, 1},
            RequestFailureText(REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_CONNECTION_ABORTED),
            "connection lost (120"},
        {"reset", {EFaultKind::ConnectionReset, 0ms, 1},
            RequestFailureText(REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_CONNECTION_RESET),
            "connection lost (120"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        m_told.clear();
        m_toldTexts.clear();
        const std::size_t logBefore = vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)).size();
        m_server->SetFault(CCrsExportData::kPath, test.fault);
        frame->OnBarCommand(CMyDialogBar::kTransferId);
        ASSERT_TRUE(RunLoopUntil([&] { return !m_toldTexts.empty(); }, 20s));
        EXPECT_TRUE(vel::test::RunLoopUntilIdle());
        ASSERT_EQ(m_toldTexts.size(), 1u);
        EXPECT_EQ(m_toldTexts[0], CExportMessageText::AboutTargetText(target, test.text))
            << WideToUtf8(m_toldTexts[0].Std());
        const std::string added = vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)).substr(logBefore);
        EXPECT_NE(added.find(logStart + test.logWhat), std::string::npos) << added;
        EXPECT_EQ(owner, frame) << "the frame stays with its offer";
        EXPECT_TRUE(frame->GetBar()->GetTransferButton()->IsEnabled()) << "and takes another press";
        EXPECT_TRUE(m_sabre->Received().empty()) << "no client heard of the offer";
    }
    g_sslConnection.m_receiveTimeout = 30000ms;

    m_told.clear();
    frame->OnBarCommand(CMyDialogBar::kTransferId);
    ASSERT_TRUE(RunLoopUntil([&] { return !m_sabre->Received().empty(); }, 15s));
    EXPECT_NE(m_sabre->Received()[0].find("BID=4000"), std::string::npos) << m_sabre->Received()[0];
    EXPECT_TRUE(RunLoopUntil([&] { return owner == nullptr; }, 5s)) << "the delivered offer's frame goes";
    EXPECT_TRUE(m_told.empty());
}

// The booking-request frame a page opens knows its offer: a booking session of another offer is
// not exported.
TEST_F(OfferFrameOnTheBar, TheBookingRequestFrameTakesOnlyTheSessionOfItsOffer)
{
    const CString description = LR"({"port":"654","country":"DE","travelers":"25;25","sid":"S1","agent":"A",)"
                                LR"("offerid":"4000","touroperator":"TUI","destination":"PMI"})";
    SendMessage(m_bar->GetSafeHwnd(), UM_EXTERNALMSG, 0, reinterpret_cast<LPARAM>(&description));
    CMyFrame* frame = m_bar->BookingRequestFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetOfferId(), CString(L"4000"));
    EXPECT_EQ(frame->GetOfferRecord().OfferID, CString(L"4000"));
    EXPECT_EQ(frame->GetOfferRecord().vera, CString(L"TUI"));
    ASSERT_TRUE(RunLoopUntil([&] { return frame->IsVacancyConfirmed(); }, 15s))
        << "the booking-request page did not report; " << WideToUtf8(frame->GetView()->GetUrl().Std());

    // The same page, now handing over another offer's session.
    ASSERT_EQ(StatusReports(), 1u);
    frame->Navigate(frame->GetView()->GetLocationUrl() + L"&pageoffer=999");
    ASSERT_TRUE(RunLoopUntil([&] { return StatusReports() == 2; }, 15s)) << "the second page did not report";
    ASSERT_TRUE(WaitUntilThePageHasReported(*frame)) << "the second page did not end its load handler";
    frame->OnBarCommand(CMyDialogBar::kTransferId);
    EXPECT_EQ(m_told, std::vector<UINT>{IDS_POPUP_INVALID_OFFER});
    EXPECT_EQ(m_bar->BookingRequestFrame(), frame) << "the frame stays";
    EXPECT_TRUE(vel::test::RunLoopUntilIdle());
    EXPECT_TRUE(ExportQueries().empty());
    EXPECT_TRUE(m_sabre->Received().empty());
}

}  // namespace
