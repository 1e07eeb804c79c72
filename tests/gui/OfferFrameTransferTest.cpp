// The offer frame's transfer bar from the agent's side. A package search against the
// velmora-testserver program runs to the offers; a double click opens the offer's vacancy page
// in the booking frame; the agent picks a reservation system in the bar's combo box and ticks the
// trip page with the keyboard and presses "Übertragen": the export record reaches a stand-in
// Sabre Shop Holiday client, the offer joins the workspace's vacancy list, and the trip page is
// asked for. A page of a host that is not the program's gets no window.external in the frame,
// and a page that hands over another offer than the frame's exports nothing.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "application/MainWindow.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/StringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "export/CrsExportHub.h"
#include "export/ui/BarExportHost.h"
#include "grids/HotelColumns.h"
#include "grids/ui/GridView3.h"
#include "grids/ui/StdGrid.h"
#include "offers/VakanzData.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/MessageTarget.h"
#include "platform/Profile.h"
#include "search/SearchBarIds.h"
#include "search/ui/DreamReader.h"
#include "search/ui/OfferDlgBar.h"
#include "server/BookingPages.h"
#include "server/StandInTcpClient.h"
#include "server/TestServer.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/MyDialogBar.h"
#include "shell/ui/MyFrame.h"
#include "support/ChildProcess.h"
#include "support/ServerTourOperators.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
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

class OfferFrameExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!vel::test::ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        fs::create_directories(m_home.ConfigHome());
        CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
        ASSERT_TRUE(vel::test::LoadReferenceRegionTable("DE"));

        m_server.emplace(vel::test::TestServerProcess::SOptions{.logFile = (m_home.Root() / "server.log").string()});
        m_server->Start();
        vel::test::UseLoopbackServer(m_server->Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php?VERSION=5");
        LogInWithExportRights();
        ASSERT_TRUE(vel::test::LoadServerTourOperators(m_app.MutableReferenceData().m_vaModel));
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
        CBarExportHost::InstallBarExports();
        CBarExportHost::SetMessageSink([this](UINT id, const CString&) { m_told.push_back(id); });
        CMyFrame::SetMessageSink([this](UINT id) { m_told.push_back(id); });

        m_frame = new CMainFrame();
        m_main = std::make_unique<CRecordingMainWindow>(*m_frame);
        m_app.SetMainWindow(m_main.get());
        CDreamReader::CreateInstance();
        m_frame->SetPosition(wxPoint(0, 0));
        m_frame->SetSize(wxSize(1280, 900));
        m_frame->Show();
        RunLoopUntil([] { return false; }, 300ms);
        FocusWindow("Velmora");
    }

    void TearDown() override
    {
        CMyFrame::SetMessageSink(nullptr);
        if (m_frame == nullptr)
            return;
        CBarExportHost::SetMessageSink(nullptr);
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
        CDreamReader::DestroyInstance();
        m_app.SetMainWindow(nullptr);
        m_frame->SetQuestion([](UINT) { return IDYES; });
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        COfferDlgBarBase::SetExportHostFactory(nullptr);
        CProfile::Close();
    }

    // An agent with the trip page who may export to MySabre+merlin (preferred) and to Sabre
    // Shop Holiday.
    void LogInWithExportRights()
    {
        m_app.MutableSwitches().m_dwFeatures |= Feature0::OfferHeaderFilters;
        m_app.MutableSwitches().m_dwSwitches |= Switch0::BookedOutShown;
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["country"] = "de";
        login["kid"] = 147110;
        login["cid"] = "CID-E2E";
        login["sub_agency"]["id"] = 7;
        login["agency"]["id"] = 3;
        login["features"][0] = Json::UInt(Feature0::OfferHeaderFilters);
        login["features"][1] = Json::UInt(CPopupBarRules::kTripPageRight);
        m_app.MutableAgent().m_session.ParseLoginJson(login);
        m_app.MutableAgent().m_session.SetReservationSystems(0x4 | 0x8 | (0x4u << 16));
    }

    CStdGrid& Grid(int kind) { return *m_frame->GetGrid(kind); }
    COfferDlgBar& Bar() { return *m_frame->GetMainBar(); }

    void FocusWindow(const std::string& name)
    {
        const auto window = RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", name}, 10s);
        ASSERT_TRUE(window.has_value() && !window->empty()) << "no window " << name;
        RunTool("xdotool", {"windowfocus", "--sync", window->substr(0, window->find('\n'))});
        RunLoopUntil([] { return false; }, 200ms);
    }

    void Xdotool(std::vector<std::string> arguments)
    {
        ASSERT_TRUE(RunTool("xdotool", std::move(arguments)).has_value());
        RunLoopUntil([] { return false; }, 200ms);
    }

    void ClickCell(int kind, int row, int col, bool twice = false)
    {
        CStdGrid& grid = Grid(kind);
        if (row > 0)
            grid.ScrollRowIntoView(row);
        RunLoopUntil([] { return false; }, 100ms);
        const wxRect rect = grid.GetCellRectScreen(row, col);
        Xdotool({"mousemove", "--sync", std::to_string(rect.x + std::min(rect.width / 2, 20)),
            std::to_string(rect.y + rect.height / 2)});
        Xdotool({"click", "--repeat", twice ? "2" : "1", "--delay", "80", "1"});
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
        // The URL directory names the production host; the test server serves the same path.
        const CString opened = booking->GetView()->GetUrl();
        const int pathStart = opened.Find(L'/', opened.Find(L"://") + 3);
        CString local;
        local.Format(L"http://127.0.0.1:%d%s", m_server->Port(), opened.Mid(pathStart).GetString());
        booking->Navigate(local);
        if (!RunLoopUntil([&] { return booking->IsVacancyConfirmed(); }, 15s))
            return nullptr;
        return booking;
    }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    std::optional<vel::test::TestServerProcess> m_server;
    std::unique_ptr<CStandInTcpClient> m_sabre;
    std::unique_ptr<CStandInTcpClient> m_holidays;
    std::unique_ptr<CRecordingMainWindow> m_main;
    CMainFrame* m_frame = nullptr;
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

    // Keys only: the combo box takes the arrow keys, the check box the space bar, Tab leads from
    // the combo box to the transfer button, and Enter presses it.
    booking->Raise();
    FocusWindow("^Buchungsanfrage$");
    bar->GetPaginarCheckBox()->SetFocus();
    Xdotool({"key", "space"});
    ASSERT_TRUE(RunLoopUntil([&] { return bar->GetPaginarCheck() == TRUE; }, 2s)) << "the space bar did not tick it";
    bar->GetExportCombo()->SetFocus();
    const int steps = static_cast<int>(holidays - targets.begin()) - bar->GetExportCombo()->GetSelection();
    for (int step = 0; step < std::abs(steps); ++step)
        Xdotool({"key", steps > 0 ? "Down" : "Up"});
    ASSERT_TRUE(RunLoopUntil([&] { return bar->GetExportType() == kSabreShopHoliday; }, 2s))
        << "the arrow keys did not choose Sabre Shop Holiday";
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
    const SVakanzDataRow* listed = nullptr;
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
    RunLoopUntil([] { return false; }, 1s);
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

// The IRIS.plus button of the own-booking-mask configuration: the search bar opens the IRIS.plus
// page of the frame's offer in the "IRISplus" workspace.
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

TEST_F(OfferFrameBridge, TheIrisPlusButtonOpensTheIrisPlusPageOfTheOffer)
{
    vel::test::LogInGermanAgent(m_app, L"/search");
    m_app.MutableSwitches().m_dwSwitches |= 0x40000;  // own booking mask
    m_app.MutableSwitches().m_dwSwitches2 |= Switch1::OwnIrisPlus;
    m_app.MutableProgram().m_strServerRoot = L"https://vr.example";
    CIrisPlusMainFrame mainFrame;
    auto* searchBar = new COfferDlgBar(m_frame, 352);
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

}  // namespace
