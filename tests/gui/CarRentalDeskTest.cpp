// The car-rental dialog and the desk exchange in the main window, against the velmora-testserver
// program and its car-rental partner, driven with real keys (xdotool under Xvfb): the offers
// grid's menu opened by key, a car chosen for an offer row goes into the own booking mask at the
// station its list was asked for; a first day that does not read books nothing; Escape books
// nothing; a desk package loads into the "Spectrane" tab and searches; deleting the desk list
// asks first.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "GridTestSupport.h"
#include "application/SPLITTER.h"
#include "application/SearchContext.h"
#include "shell/ui/KLHtmlView.h"
#include "net/SessionContext.h"
#include "application/WorkspaceFlags.h"
#include "common/AppPaths.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "application/ApplicationStringIds.h"
#include "offers/OffersStringIds.h"
#include "common/SwitchBits.h"
#include "export/GridKLModel.h"
#include "export/ui/BarExportHost.h"
#include "export/ui/GridKL.h"
#include "export/ui/MaskeView.h"
#include "export/ui/MietwagenDlg.h"
#include "grids/HotelColumns.h"
#include "grids/ui/GridView.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/GridView3.h"
#include "net/JsonText.h"
#include "offers/DeskExchange.h"
#include "offers/ui/DeskExchangeDlg.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "search/ui/DreamReader.h"
#include "search/ui/OfferDlgBar.h"
#include "shell/ui/TabDlgBar.h"
#include "platform/KnownFolders.h"
#include "server/StandInTcpClient.h"
#include "support/Patience.h"
#include "support/ServerTourOperators.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

class CarRentalDesk : public vel::test::LoggedInFrame
{
protected:
    void ArrangeAgent() override
    {
        ASSERT_NE(m_server->CarRentalPort(), 0) << "the car-rental partner did not start";
        LogInAtTheServer("nora.web", "Seiten-2024", "BRISE");
        m_app.MutableAgent().m_nUserId = 4711;
    }

    void ArrangeApplication() override
    {
        SDeploymentSettings settings = m_app.GetDeploymentSettings();
        settings.carRentalPartnerHost = L"127.0.0.1";
        settings.carRentalPartnerPort = m_server->CarRentalPort();
        settings.carRentalAccounts = {{m_app.Agent().m_session.GetKid(), L"40711", L"k7w2&q9="}};
        m_app.SetDeploymentSettings(settings);
        m_app.MutableSwitches().m_dwSwitches |= Switch0::CarRental;
        ASSERT_NO_FATAL_FAILURE(ArrangeDeskAgent());
        m_app.SearchContext().SetCarRental(&m_carRental);
    }

    // Before the main window is made: the agent whose session the tests use.
    virtual void ArrangeDeskAgent() { }

    // Gives the shown window of this title the X focus.
    static void FocusWindowNamed(const std::string& title)
    {
        const auto window =
            vel::test::RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
        ASSERT_TRUE(window.has_value() && !window->empty()) << "no window " << title;
        vel::test::RunTool("xdotool", {"windowfocus", "--sync", window->substr(0, window->find('\n'))});
        ASSERT_TRUE(vel::test::RunLoopUntilHolds(
            [&title] {
                wxTopLevelWindow* shown = vel::test::ShownTopLevel(wxString::FromUTF8(title));
                return shown != nullptr && vel::test::HasTopLevelFocus(*shown);
            },
            20s))
            << "the window " << title << " did not get the keyboard focus";
    }

    void FocusFrame()
    {
        m_frame->SetTitle("car rental desk");
        m_frame->Raise();
        FocusWindowNamed("car rental desk");
    }

    // The offers grid's "Mietwagen auswählen" on the first row, all by keys: Home makes the row
    // the current one, `menuKey` opens its menu, Down walks to the entry, Enter takes it. The
    // bar's dialog.
    CMietwagenDlg* ChooseRentalCarByKeys(const std::string& menuKey)
    {
        EXPECT_NO_FATAL_FAILURE(FocusFrame());
        Offers().GetGridWindow()->SetFocus();
        Keys({"Home"});
        EXPECT_EQ(Offers().Model().GetCurrentRow(), 1);
        // The entry's place among the items Down stops at (no separators, nothing disabled); the
        // menu opens on its first item.
        const std::unique_ptr<wxMenu> menu = Offers().CreateRowMenu(1, OfferCol::Operator);
        std::vector<std::string> keys = {menuKey};
        bool found = false;
        bool first = true;
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator() || !item->IsEnabled())
                continue;
            if (!first)
                keys.push_back("Down");
            first = false;
            if (item->GetId() == CGridView3::MenuRentalCar) {
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found) << "the offers menu has no car-rental entry";
        keys.push_back("Return");
        KeysFromThread(keys);
        COfferDlgBarBase* bar = m_frame->Bars().GetCurrentBar();
        RunLoopUntil([bar] { return bar->m_carRentalDialog.get() != nullptr; }, 5s);
        return dynamic_cast<CMietwagenDlg*>(bar->m_carRentalDialog.get());
    }

    // Tab until the window `id` has the focus; whether it got there.
    static bool TabTo(int id)
    {
        for (int press = 0; press < 14; ++press) {
            const wxWindow* focus = wxWindow::FindFocus();
            if (focus != nullptr && focus->GetId() == id)
                return true;
            Keys({"Tab"});
        }
        const wxWindow* focus = wxWindow::FindFocus();
        return focus != nullptr && focus->GetId() == id;
    }

    static int FocusId()
    {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus != nullptr ? focus->GetId() : 0;
    }

    static std::string AppLog()
    {
        return vel::test::ReadWholeFile(fs::path(std::wstring(CAppPaths::GetInstance().GetLogPath())));
    }

    // The current workspace's terminal mask once it holds the booked car (tour operator HOLI);
    // null, with what it holds, when it does not come.
    CMaskeView* WaitForCarInMask()
    {
        SPLITTER* workspace = nullptr;
        const bool booked = RunLoopUntil(
            [&] {
                workspace = m_frame->GetCurrentWorkspace();
                return workspace != nullptr && workspace->pMaskView != nullptr &&
                    workspace->pMaskView->GetModel().GetFieldText(L"TourOperator") == L"HOLI";
            },
            5s);
        if (booked)
            return workspace->pMaskView;
        CMaskeView* mask = workspace != nullptr ? workspace->pMaskView : nullptr;
        ADD_FAILURE() << "no car in the mask: "
                      << (mask != nullptr ? WideToUtf8(mask->GetModel().GetFieldText(L"TourOperator").Std() + L"|" +
                                                mask->GetModel().GetFieldText(L"Service").Std() + L"|" +
                                                mask->GetModel().GetFieldText(L"Action").Std())
                                          : std::string("no mask"))
                      << " answers=" << (mask != nullptr ? mask->GetAnswerCount() : -1)
                      << " answer=" << WideToUtf8(g_strResponse.Std()) << " " << AppLog();
        return nullptr;
    }

    static std::size_t Count(const std::string& text, const std::string& part)
    {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }

    static void Keys(std::initializer_list<std::string> keys)
    {
        for (const std::string& key : keys) {
            vel::test::RunTool("xdotool", {"key", "--clearmodifiers", key});
            vel::test::RunLoopUntilInputHandled();
        }
    }

    static void Type(const std::string& text)
    {
        vel::test::RunTool("xdotool", {"type", "--delay", "40", text});
        vel::test::RunLoopUntilInputHandled();
    }

    static std::string FieldText(CMietwagenDlg& dialog, int id)
    {
        const auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
        return edit != nullptr ? edit->GetValue().ToStdString(wxConvUTF8) : std::string("?");
    }

    void FocusDialogField(CMietwagenDlg& dialog, int id)
    {
        const auto window = vel::test::RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Mietwagen"});
        ASSERT_TRUE(window.has_value());
        vel::test::RunTool("xdotool", {"windowfocus", "--sync", window->substr(0, window->find('\n'))});
        wxWindow* field = dialog.FindWindow(id);
        field->SetFocus();
        ASSERT_TRUE(vel::test::RunLoopUntilHolds(
            [field] { return wxWindow::FindFocus() == field && vel::test::HasTopLevelFocus(*field); }, 20s))
            << "the field " << id << " did not get the keyboard focus";
    }

    // The bars' car-rental dialog as the application hands it to the search windows' context.
    CMietwagenDlg::CBarOpener m_carRental{m_app.ExportContext()};
};

// The README's demo agent, logged in at the server: the session the server gives mia.demo, the
// car-rental switch from the deployment's customer list, and the main window's menus.
class CarRentalDemoDesk : public CarRentalDesk
{
protected:
    // The grids reach the frame as the program's main window, as in the program.
    void SetUp() override
    {
        CarRentalDesk::SetUp();
        if (m_frame != nullptr)
            m_app.SetMainWindow(m_frame);
    }

    void TearDown() override
    {
        m_app.SetMainWindow(nullptr);
        CarRentalDesk::TearDown();
    }

    void ArrangeDeskAgent() override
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
        ASSERT_TRUE(session.HasCarRentalAgencies()) << answer->body;
        SDeploymentSettings settings = m_app.GetDeploymentSettings();
        settings.carRentalCustomers = {session.GetKid()};
        settings.carRentalAccounts = {{session.GetKid(), L"40711", L"k7w2&q9="}};
        m_app.SetDeploymentSettings(settings);
        m_app.MutableSwitches().m_dwSwitches &= ~Switch0::CarRental;
        m_app.ApplyLoginData(login, session);
        ASSERT_NE(m_app.Switches().m_dwSwitches & Switch0::CarRental, 0u) << "the customer list offers no car rental";
        m_app.MutableAgent().SetSessionId(CString(Utf8ToWide(login["session"]["id"].asString())));
    }

    int RentalTabs()
    {
        int count = 0;
        for (int i = 0; i < m_frame->Workspaces().GetWorkspaceCount(); ++i)
            count += (m_frame->Workspaces().GetWorkspace(i).nFlags & WorkspaceFlags::RentalCar) != 0 ? 1 : 0;
        return count;
    }

    // A real mouse click (`clicks` times) in the middle of an offers cell.
    void ClickOfferCell(int row, int col, int clicks)
    {
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
        const wxRect cell = Offers().GetCellRectScreen(row, col);
        const wxPoint middle = cell.GetPosition() + wxPoint(cell.GetWidth() / 2, cell.GetHeight() / 2);
        vel::test::RunTool("xdotool", {"mousemove", "--sync", std::to_string(middle.x), std::to_string(middle.y)});
        vel::test::RunTool("xdotool", {"click", "--repeat", std::to_string(clicks), "--delay", "80", "1"});
        vel::test::RunLoopUntilInputHandled();
    }
};

// The demo agent: the booking mask is among its session's rights.
TEST_F(CarRentalDemoDesk, ACarChosenForAnOfferIsBookedIntoTheOwnMask)
{
    ASSERT_NO_FATAL_FAILURE(SearchOffers());
    CMietwagenDlg* dialog = ChooseRentalCarByKeys("Menu");
    ASSERT_NE(dialog, nullptr) << "the menu key did not open the offer's menu, or its entry opened nothing";
    const std::size_t mark = ServerLog().size();

    // A start day the field cannot read is reported and never sent.
    ASSERT_NO_FATAL_FAILURE(FocusDialogField(*dialog, CMietwagenDlg::IDC_START));
    Keys({"ctrl+a"});
    Type("3102");
    ASSERT_NO_FATAL_FAILURE(FocusDialogField(*dialog, CMietwagenDlg::IDC_STATION));
    Keys({"ctrl+a"});
    Type("pmi");
    Keys({"Return"});
    EXPECT_TRUE(vel::test::RunLoopUntilIdle());
    EXPECT_EQ(ServerLogSince(mark).find("startxml.asp"), std::string::npos) << ServerLogSince(mark);

    ASSERT_NO_FATAL_FAILURE(FocusDialogField(*dialog, CMietwagenDlg::IDC_START));
    Keys({"ctrl+a"});
    Type("0107");
    ASSERT_NO_FATAL_FAILURE(FocusDialogField(*dialog, CMietwagenDlg::IDC_DAYS));
    Keys({"ctrl+a"});
    Type("6");
    Keys({"Up", "Return"});  // one day more: 7
    ASSERT_TRUE(RunLoopUntil([&] { return dialog->Cars()->GetItemCount() == 3 && !dialog->IsSearching(); }, 10s))
        << ServerLogSince(mark) << "start=" << FieldText(*dialog, CMietwagenDlg::IDC_START)
        << " days=" << FieldText(*dialog, CMietwagenDlg::IDC_DAYS)
        << " station=" << FieldText(*dialog, CMietwagenDlg::IDC_STATION)
        << " conditions=" << WideToUtf8(dialog->ConditionText().Std()) << AppLog();
    const std::string partner = ServerLogSince(mark);
    EXPECT_NE(partner.find("ACTION=car_list_info"), std::string::npos) << partner;
    EXPECT_NE(partner.find("ACTION=regional_conditions"), std::string::npos) << partner;
    EXPECT_EQ(partner.find("k7w2"), std::string::npos) << "the partner password shows in the log";
    EXPECT_NE(dialog->ConditionText().Find(L"MIETBEDINGUNGEN PMI"), -1);
    EXPECT_EQ(dialog->Cars()->GetItemText(1, 1), "-") << "a car without group shows -";
    EXPECT_EQ(FieldText(*dialog, CMietwagenDlg::IDC_STATION), "PMI") << "the partner's name of the station";
    // Every name, group and price shows whole, and the list shows every column.
    {
        wxClientDC dc(dialog->Cars());
        dc.SetFont(dialog->Cars()->GetFont());
        int columns = 0;
        for (int column = 0; column < dialog->Cars()->GetColumnCount(); ++column) {
            columns += dialog->Cars()->GetColumnWidth(column);
            for (int row = 0; row < dialog->Cars()->GetItemCount(); ++row) {
                const wxString text = dialog->Cars()->GetItemText(row, column);
                EXPECT_LT(dc.GetTextExtent(text).x, dialog->Cars()->GetColumnWidth(column))
                    << text << " is cut off in column " << column;
            }
        }
        EXPECT_LE(columns, dialog->Cars()->GetClientSize().x) << "the list scrolls sideways";
    }
    // The list and the conditions are painted before the picture is taken.
    dialog->Refresh();
    dialog->Update();
    vel::test::ShowPainted(*dialog);
    vel::test::Screenshot("car-rental-dialog");

    // The agency books in the terminal mask (not the web mask).
    m_app.MutableSwitches().m_dwSwitches &= ~Switch0::WebMaskMode;
    // The agent chooses the first car on the list.
    dialog->Cars()->SetFocus();
    Keys({"End", "Home"});
    ASSERT_EQ(dialog->Cars()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    ASSERT_TRUE(dialog->FindWindow(CMietwagenDlg::IDC_BOOK)->IsEnabled()) << "a chosen car enables Buchen";

    // A first day that no longer reads books nothing, whether Enter on the list or the
    // "Buchen" button asks for it: the date is reported and the field gets the focus.
    const auto nothingBooked = [&](const char* way) {
        EXPECT_TRUE(vel::test::RunLoopUntilIdle());
        EXPECT_NE(m_frame->Bars().GetCurrentBar()->m_carRentalDialog.get(), nullptr) << way << ": the dialog stays";
        EXPECT_EQ(m_frame->GetCurrentWorkspace()->pMaskView, nullptr) << way << ": nothing went to the mask";
        EXPECT_EQ(ServerLogSince(mark).find("gateway"), std::string::npos) << way;
        EXPECT_EQ(FocusId(), CMietwagenDlg::IDC_START) << way;
    };
    ASSERT_NO_FATAL_FAILURE(FocusDialogField(*dialog, CMietwagenDlg::IDC_START));
    Keys({"ctrl+a"});
    Type("3002");
    std::size_t logMark = AppLog().size();
    dialog->Cars()->SetFocus();
    Keys({"Return"});
    nothingBooked("Enter on the list");
    EXPECT_EQ(Count(AppLog().substr(logMark), "TTMMJJ"), 1u) << AppLog().substr(logMark);

    logMark = AppLog().size();
    ASSERT_TRUE(TabTo(CMietwagenDlg::IDC_BOOK)) << "Tab does not reach Buchen; focus on " << FocusId();
    Keys({"space"});
    nothingBooked("the Buchen button");
    EXPECT_EQ(Count(AppLog().substr(logMark), "TTMMJJ"), 1u) << AppLog().substr(logMark);

    // The agent corrects the day and then types another station without searching again: the
    // car of the list is booked at the station the list was asked for.
    Keys({"ctrl+a"});
    Type("0107");
    ASSERT_NO_FATAL_FAILURE(FocusDialogField(*dialog, CMietwagenDlg::IDC_STATION));
    Keys({"ctrl+a"});
    Type("ibz");
    ASSERT_EQ(dialog->Cars()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    ASSERT_TRUE(TabTo(CMietwagenDlg::IDC_BOOK)) << "Tab does not reach Buchen; focus on " << FocusId();
    Keys({"space"});
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->Bars().GetCurrentBar()->m_carRentalDialog.get() == nullptr; }, 5s));
    CMaskeView* maskView = WaitForCarInMask();
    ASSERT_NE(maskView, nullptr);
    CGridKLModel& mask = maskView->GetModel();
    EXPECT_EQ(mask.GetFieldText(L"Action"), L"BA");
    EXPECT_EQ(mask.GetFieldText(L"Service"), L"PMIEDMR") << "the station typed after the search moved the car";
    vel::test::Screenshot("car-rental-booked-into-mask");
}

TEST_F(CarRentalDesk, EscapeClosesTheCarRentalDialogAndBooksNothing)
{
    ASSERT_NO_FATAL_FAILURE(SearchOffers());
    CMietwagenDlg* dialog = ChooseRentalCarByKeys("shift+F10");
    ASSERT_NE(dialog, nullptr) << "Shift+F10 did not open the offer's menu, or its entry opened nothing";
    const std::size_t mark = ServerLog().size();
    ASSERT_NO_FATAL_FAILURE(FocusDialogField(*dialog, CMietwagenDlg::IDC_STATION));
    Keys({"Escape"});
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->Bars().GetCurrentBar()->m_carRentalDialog.get() == nullptr; }, 5s));
    EXPECT_TRUE(vel::test::RunLoopUntilIdle());
    const std::string log = ServerLogSince(mark);
    EXPECT_EQ(log.find("startxml.asp"), std::string::npos) << log;
    EXPECT_EQ(log.find("gateway"), std::string::npos) << log;
    EXPECT_EQ(m_frame->GetCurrentWorkspace()->pMaskView, nullptr) << "nothing went to the booking mask";
}

TEST_F(CarRentalDemoDesk, AnOfferClickPutsTheRentalTabBehindTheCurrentOneAndItsPageBooks)
{
    ASSERT_NO_FATAL_FAILURE(SearchOffers());
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    const int tabs = m_frame->Workspaces().GetWorkspaceCount();
    const int current = m_frame->Workspaces().GetCurrentIndex();
    // A click on the second offer, then a double click on the first offer's destination: the
    // rental-car tab follows the current offer, once, behind the tab the agent works in.
    ClickOfferCell(2, OfferCol::Room, 1);
    EXPECT_EQ(Offers().Model().GetCurrentRow(), 2);
    ClickOfferCell(1, OfferCol::To, 2);
    ASSERT_TRUE(RunLoopUntil([&] { return RentalTabs() == 1; }, 5s));
    EXPECT_TRUE(vel::test::RunLoopUntilIdle());
    EXPECT_EQ(RentalTabs(), 1) << "the second offer moved the tab along instead of adding one";
    ASSERT_EQ(m_frame->Workspaces().GetWorkspaceCount(), tabs + 1);
    EXPECT_EQ(m_frame->Workspaces().GetCurrentIndex(), current) << "the rental-car tab took the agent away from the offers";
    vel::test::Screenshot("car-rental-tab-behind-the-offers");
    const int rental = tabs;
    const CString place = Offers().Model().GetValue(1, OfferCol::To);
    CString label;
    m_frame->Bars().GetTabStrip()->GetTabText(label, rental);
    EXPECT_EQ(label.Trim(), L"Mietwagen - " + place);
    EXPECT_NE(m_frame->Workspaces().GetWorkspace(rental).strPostData.Find(L"&dlc=" + place), -1);
    CString range = Offers().GetRentalCarRange();  // the first offer's, in the form's escaping
    range.Replace(L"&", L"%26");
    range.Replace(L"=", L"%3D");
    EXPECT_NE(m_frame->Workspaces().GetWorkspace(rental).strPostData.Find(range), -1)
        << WideToUtf8(m_frame->Workspaces().GetWorkspace(rental).strPostData.Std());

    const std::string asked = WideToUtf8(Offers().GetRentalCarRange().Std());  // "&tsvon=<s>&tsbis=<s>"
    const std::string from = asked.substr(7, asked.find("&tsbis=") - 7);
    const std::string to = asked.substr(asked.find("&tsbis=") + 7);

    // The tab's "Mietwagen buchen" exports the car the agent picked through the program's
    // server to the page's reservation client (the Sabre client, export type 1).
    const auto sabre = CStandInTcpClient::InRange(12000, 12250);
    vel::test::WriteFileBytes(KnownFolders::DataFolder() / "sabre_port.ini", std::to_string(sabre->Port()) + "\n");
    std::vector<CString> told;
    CBarExportHost::SetMessageSink([&told](UINT, const CString& text) { told.push_back(text); });
    const std::size_t logMark = AppLog().size();
    const std::size_t mark = ServerLog().size();
    m_frame->Workspaces().SelectTab(rental);
    CKLHtmlView* page = m_frame->Workspaces().GetWorkspace(rental).pWebView;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(RunLoopUntil([&] { return ServerLogSince(mark).find("event=geladen") != std::string::npos; }, 20s))
        << ServerLogSince(mark);
    // A click into the page; Tab reaches the car choice (the first car is picked), Down picks
    // the second, Tab reaches the button and Enter presses it.
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    const wxRect area = page->GetScreenRect();
    vel::test::RunTool("xdotool",
        {"mousemove", "--sync", std::to_string(area.GetLeft() + area.GetWidth() / 2),
            std::to_string(area.GetBottom() - 40)});
    vel::test::RunTool("xdotool", {"click", "1"});
    ASSERT_TRUE(vel::test::RunLoopUntilInputHandled());
    Keys({"Tab", "Down", "Tab", "Return"});
    ASSERT_TRUE(RunLoopUntil([&] { return ServerLogSince(mark).find("exportsource=MW") != std::string::npos; }, 15s))
        << ServerLogSince(mark) << AppLog();
    const std::string exported = ServerLogSince(mark);
    // The car of the offer's place and days: the export carries the range the grid gave the tab.
    EXPECT_NE(exported.find("va=HOLA&lcode=EDMR&car_desc=Kleinwagen"), std::string::npos) << exported;
    EXPECT_NE(exported.find("&start_ts=" + from + "&end_ts=" + to + "&"), std::string::npos) << asked << exported;
    // The client gets that car's record, whole, and the agent is told where it went.
    ASSERT_TRUE(sabre->WaitForRecords(1, vel::test::Patience(15s))) << AppLog().substr(logMark);
    const auto day = [](const std::string& seconds) {
        const std::time_t time = static_cast<std::time_t>(std::stoll(seconds));
        std::tm local{};
        localtime_r(&time, &local);
        char text[16];
        std::strftime(text, sizeof text, "%d.%m.%Y", &local);
        return std::string(text);
    };
    EXPECT_EQ(sabre->Received()[0],
        "KLEXPORT Merlin-Web MW\r\nVA=HOLA\r\nLCODE=EDMR\r\nWAGEN=Kleinwagen Fiat Panda\r\n"
        "PREIS=149,00\r\nVON=" +
            day(from) + "\r\nBIS=" + day(to) + "\r\n");
    ASSERT_TRUE(RunLoopUntil(
        [&] { return AppLog().find("Export to Merlin-Web delivered", logMark) != std::string::npos; }, 15s))
        << AppLog().substr(logMark);
    EXPECT_TRUE(told.empty()) << WideToUtf8(told.front().Std());
    CBarExportHost::SetMessageSink(nullptr);
    vel::test::Screenshot("car-rental-tab-booked");
}

TEST_F(CarRentalDemoDesk, TheBarsCarRentalCommandAsksThePartnerAndBooksTheCarIntoTheMask)
{
    m_frame->HandelLogin(SLoginResult{});
    m_frame->Commands().UpdateMenuState();
    ASSERT_NO_FATAL_FAILURE(SearchOffers());
    // The first offer is the agent's; its day and length go to the dialog.
    Offers().SimulateClick(1, OfferCol::Room);
    EXPECT_TRUE(vel::test::RunLoopUntilIdle());
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    COfferDlgBarBase* bar = m_frame->Bars().GetCurrentBar();
    KeysFromThread({"ctrl+m"});
    ASSERT_TRUE(RunLoopUntil([bar] { return bar->m_carRentalDialog.get() != nullptr; }, 5s)) << "Strg+M opened nothing";
    auto* dialog = dynamic_cast<CMietwagenDlg*>(bar->m_carRentalDialog.get());
    ASSERT_NE(dialog, nullptr);
    const std::string start = FieldText(*dialog, CMietwagenDlg::IDC_START);
    EXPECT_EQ(start.size(), 6u) << start;
    EXPECT_EQ(
        FieldText(*dialog, CMietwagenDlg::IDC_DAYS), WideToUtf8(Offers().Model().GetValue(1, OfferCol::Days).Std()));

    const std::size_t mark = ServerLog().size();
    ASSERT_NO_FATAL_FAILURE(FocusDialogField(*dialog, CMietwagenDlg::IDC_STATION));
    Keys({"ctrl+a"});
    Type("pmi");
    Keys({"Return"});
    ASSERT_TRUE(RunLoopUntil([&] { return dialog->Cars()->GetItemCount() == 3 && !dialog->IsSearching(); }, 10s))
        << ServerLogSince(mark) << WideToUtf8(dialog->ConditionText().Std());
    const std::string partner = ServerLogSince(mark);
    const std::string day = start.substr(0, 2) + "." + start.substr(2, 2) + ".20" + start.substr(4, 2);
    EXPECT_NE(partner.find("ACTION=car_list_info"), std::string::npos) << partner;
    EXPECT_NE(partner.find("FROM_DATE=" + day), std::string::npos) << day << "\n" << partner;
    EXPECT_NE(partner.find("PICKUP=pmi"), std::string::npos) << partner;

    m_app.MutableSwitches().m_dwSwitches &= ~Switch0::WebMaskMode;
    dialog->Cars()->SetFocus();
    Keys({"End"});
    ASSERT_EQ(dialog->Cars()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 2);
    ASSERT_TRUE(TabTo(CMietwagenDlg::IDC_BOOK)) << "Tab does not reach Buchen; focus on " << FocusId();
    Keys({"space"});
    CMaskeView* maskView = WaitForCarInMask();
    ASSERT_NE(maskView, nullptr);
    CGridKLModel& mask = maskView->GetModel();
    EXPECT_EQ(mask.GetFieldText(L"Action"), L"BA");
    EXPECT_EQ(mask.GetFieldText(L"Service"), L"PMIIWAR") << "the station and the group of the chosen car";
    EXPECT_EQ(WideToUtf8(mask.GetFieldText(L"DateOfDeparture").Std()), start) << "the offer's first day";
    EXPECT_EQ(mask.GetFieldText(L"NumberOfPersons"), L"2") << "the bar's two adults";
    EXPECT_TRUE(maskView->GetGrid()->IsShownOnScreen()) << "the agent sees the mask the car went to";
    maskView->GetGrid()->Refresh();
    vel::test::ShowPainted(*maskView->GetGrid());
    vel::test::Screenshot("car-rental-from-bar-into-mask");
}

// The offer's menu opens the dialog at the offer's destination airport; the partner's prices
// read as the program writes prices; the chosen car joins the package the mask holds.
TEST_F(CarRentalDemoDesk, AnOffersCarStartsAtItsAirportAndJoinsThePackageInTheMask)
{
    ASSERT_NO_FATAL_FAILURE(SearchOffers());
    const CString airport = Offers().Model().GetValue(1, OfferCol::To);
    ASSERT_EQ(airport.GetLength(), 3) << "the first offer names no airport";
    CMietwagenDlg* dialog = ChooseRentalCarByKeys("Menu");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(FieldText(*dialog, CMietwagenDlg::IDC_STATION), WideToUtf8(airport.Std()))
        << "the station is the offer's airport";

    // The agent only starts the search; the partner lists one car there.
    ASSERT_NO_FATAL_FAILURE(FocusDialogField(*dialog, CMietwagenDlg::IDC_STATION));
    Keys({"Return"});
    ASSERT_TRUE(RunLoopUntil([&] { return dialog->Cars()->GetItemCount() == 1 && !dialog->IsSearching(); }, 10s))
        << WideToUtf8(dialog->ConditionText().Std());
    const struct
    {
        int column;
        const char* shown;
    } prices[] = {{2, "150,-"}, {3, "165,-"}, {4, "140,-"}, {5, "155,-"}};
    for (const auto& price : prices)
        EXPECT_EQ(dialog->Cars()->GetItemText(0, price.column).utf8_string(), price.shown) << "column " << price.column;
    EXPECT_EQ(dialog->GetTitle().utf8_string(), "Orvado - Mietwagen") << "the dialog keeps its caption";

    // The package the agent has in the terminal mask: a hotel for two, typed in.
    m_app.MutableSwitches().m_dwSwitches &= ~Switch0::WebMaskMode;
    m_frame->ShowBookingMask(TRUE);
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->GetCurrentWorkspace()->pMaskView != nullptr; }, 5s));
    CMaskeView* maskView = m_frame->GetCurrentWorkspace()->pMaskView;
    CGridKLModel& mask = maskView->GetModel();
    mask.SetFieldText(L"TourOperator", L"AABT5");
    mask.SetFieldText(L"Action", L"BA");
    mask.SetFieldText(L"Request", L"H");
    mask.SetFieldText(L"Service", L"PMI2001");
    mask.SetFieldText(L"DateOfDeparture", L"010727");
    maskView->GetGrid()->Sync();

    dialog->Raise();
    dialog->Cars()->SetFocus();
    Keys({"Home"});
    ASSERT_EQ(dialog->Cars()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    ASSERT_TRUE(TabTo(CMietwagenDlg::IDC_BOOK)) << "Tab does not reach Buchen; focus on " << FocusId();
    Keys({"space"});
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->Bars().GetCurrentBar()->m_carRentalDialog.get() == nullptr; }, 5s));
    const auto serviceOfRow = [&](int row) {
        for (const SGridLookup& entry : mask.Lookups()) {
            if (entry.row == CGridKLModel::kServiceFirstRow + row && entry.field != nullptr && entry.name == L"Service")
                return entry.field->GetText();
        }
        return CString();
    };
    ASSERT_TRUE(RunLoopUntil([&] { return serviceOfRow(1) == airport + L"MDMR"; }, 5s))
        << "the car is not in the mask: " << WideToUtf8(serviceOfRow(0).Std()) << " | "
        << WideToUtf8(serviceOfRow(1).Std()) << AppLog();
    EXPECT_EQ(m_frame->GetCurrentWorkspace()->pMaskView, maskView) << "the same mask, not a new one";
    EXPECT_EQ(mask.GetFieldText(L"TourOperator"), L"AABT5") << "the package stays";
    EXPECT_EQ(serviceOfRow(0), L"PMI2001");
    EXPECT_EQ(serviceOfRow(2), L"APT XX000");
    EXPECT_TRUE(maskView->GetLastProblem().IsEmpty()) << WideToUtf8(maskView->GetLastProblem().Std());
    maskView->GetGrid()->Refresh();
    vel::test::ShowPainted(*maskView->GetGrid());
    vel::test::Screenshot("car-rental-joins-the-package");
}

TEST_F(CarRentalDesk, ADeskPackageLoadsIntoTheSpectraneTabAndSearches)
{
    const std::size_t mark = ServerLog().size();
    std::vector<CString> messages;
    ODDLGDATA loaded;
    bool wasLoaded = false;
    CSpectrHandShake dialog(m_app.OffersContext(), m_frame, m_app.Agent().m_nUserId, [&](const ODDLGDATA& form) {
        loaded = form;
        wasLoaded = true;
        m_frame->Commands().LoadDeskPackage(form);
    });
    // Counted apart from the texts: the typist waits on the count while the dialog runs.
    std::atomic<int> reported{0};
    dialog.SetMessageBox([&messages, &reported](const CString& text) {
        messages.push_back(text);
        ++reported;
    });
    const CString title = LoadAppText(IDS_MENU_SPECTRANE);
    // The keys go to the list once it shows the packages: on a loaded machine the answer of the
    // package list may come after the dialog.
    std::atomic<bool> listShown{false};
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&dialog, &listShown](wxTimerEvent&) {
        if (dialog.Packages() != nullptr && dialog.Packages()->GetItemCount() >= 2)
            listShown = true;
    });
    watch.Start(20);
    std::thread typist([&title, &reported, &listShown] {
        vel::test::ChildProcess search("xdotool",
            {.arguments = {"search", "--sync", "--onlyvisible", "--name", "^" + WideToUtf8(title.Std()) + "$"},
                .captureStdout = true});
        const std::optional<std::string> window = search.ReadStdoutLine(20s);
        search.Wait(1s);
        if (!window)
            return;
        vel::test::RunTool("xdotool", {"windowfocus", "--sync", *window});
        if (!vel::test::WaitForFocus(vel::test::SWindow{*window}))
            ADD_FAILURE() << "the exchange dialog did not get the keyboard";
        if (!vel::test::PollUntil([&listShown] { return listShown.load(); }))
            ADD_FAILURE() << "the exchange dialog never listed its packages";
        vel::test::PauseForPicture(1500ms);
        vel::test::Screenshot("desk-exchange-dialog");
        // The second package does not read: reported, the dialog stays; the first one loads.
        for (const char* key : {"Down", "Return"})
            vel::test::RunTool("xdotool", {"key", key});
        if (!vel::test::PollUntil([&reported] { return reported.load() > 0; }))
            ADD_FAILURE() << "the package that does not read was not reported";
        for (const char* key : {"Up", "Return"})
            vel::test::RunTool("xdotool", {"key", key});
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    watch.Stop();
    typist.join();
    ASSERT_EQ(messages.size(), 1u);
    // Its room type "Doppelzimmer" reads as the number 0 (room 6); its start day cannot be read.
    EXPECT_NE(messages[0].Find(L"startdate"), -1) << messages[0].GetString();
    EXPECT_EQ(messages[0].Find(L"roomtype"), -1) << messages[0].GetString();
    ASSERT_TRUE(wasLoaded);
    EXPECT_EQ(loaded.strZiel, L"PMI");
    EXPECT_EQ(loaded.nErw, 1);
    EXPECT_EQ(loaded.nKinder0, 7);

    const std::string log = ServerLogSince(mark);
    EXPECT_NE(log.find("action=offerlist&GetUserID=4711"), std::string::npos) << log;
    EXPECT_NE(log.find("action=getoffer&GetUserID=4711&OfferID=1102"), std::string::npos) << log;
    EXPECT_NE(log.find("action=getoffer&GetUserID=4711&OfferID=1101"), std::string::npos) << log;
    CString label;
    m_frame->Bars().GetTabStrip()->GetTabText(label, m_frame->Workspaces().GetCurrentIndex());
    EXPECT_EQ(label.Trim(), CString(L"Spectrane"));
    // The regions search of the package's form: its persons and price.
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            const std::string since = ServerLogSince(mark);
            const std::size_t search = since.find("/vr-scripts/api/search.php?");
            return search != std::string::npos && since.find("personen=25;25;7;", search) != std::string::npos &&
                since.find("preis=8;100;2500", search) != std::string::npos;
        },
        10s))
        << "the package's search did not run: " << ServerLogSince(mark);
}

// The package the server hands over for one of its ids, read as the dialog reads it.
ODDLGDATA ServerPackage(vel::test::TestServerProcess& server, int user, const char* offerId)
{
    auto client = server.NewClient();
    const auto answer =
        client->Get(std::string("/orvado/spectr/send_packages_spectrane.php?action=getoffer&GetUserID=") +
                std::to_string(user) + "&OfferID=" + offerId,
            {{"Authorization", "Basic " + WideToUtf8(SDeploymentSettings{}.basicCredential.Std())}});
    EXPECT_TRUE(answer && answer->status == 200);
    const SDeskOffer offer = CDeskExchange::ReadOffer(CString(Utf8ToWide(answer ? answer->body : "")));
    EXPECT_EQ(offer.status, SDeskOffer::EStatus::Loaded);
    return offer.form;
}

// Board and room of the bar's form as the current tab shows them.
std::pair<int, int> BoardAndRoom(CMainFrame& frame)
{
    ODDLGDATA form;
    form.strVRort = frame.Bars().GetCurrentBar()->GetPortText();
    frame.Bars().GetCurrentBar()->GetSearchData(form);
    return {form.nVerpf, form.nZimmer};
}

// A package fills the "Spectrane" tab only: the customer tab the agent asked from keeps its own
// board and room, whether the package's tab is new or already there and whether the asking tab
// searched flights meanwhile (the main bar is shared: it must not hand the package's values to
// a tab that comes back to it), and the package's tab keeps the package's when the agent comes
// back to it.
TEST_F(CarRentalDesk, ADeskPackageReachesOnlyItsOwnTab)
{
    const ODDLGDATA package = ServerPackage(*m_server, m_app.Agent().m_nUserId, "1101");
    ASSERT_NE(package.nVerpf, 0);
    ASSERT_NE(package.nZimmer, 0);
    const struct
    {
        const char* customer;
        bool packageTabThere;
        bool askedFromFlights;
        bool packageTabOnFlights;
    } cases[] = {{"Kunde A", false, false, false}, {"Kunde B", true, false, false}, {"Kunde C", true, true, false},
        {"Kunde D", true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.customer);
        const CString customer(Utf8ToWide(c.customer).c_str());
        ASSERT_EQ(m_frame->Bars().GetTabStrip()->FindTab(L"Spectrane") >= 0, c.packageTabThere);
        if (c.packageTabOnFlights) {
            ASSERT_TRUE(m_frame->Workspaces().SelectCustomerTab(L"Spectrane"));
            m_frame->Workspaces().SwitchSearchBar(652);
            ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
        }
        ASSERT_TRUE(m_frame->Workspaces().NewCustomerTabNamed(customer));
        ODDLGDATA own;
        own.strVRort = L"654";
        m_frame->Bars().GetCurrentBar()->GetSearchData(own);
        own.nVerpf = 1;
        own.nZimmer = 2;
        m_frame->Bars().GetCurrentBar()->ApplySearchData(own, 0);
        ASSERT_EQ(BoardAndRoom(*m_frame), std::make_pair(1, 2));
        if (c.askedFromFlights) {
            m_frame->Workspaces().SwitchSearchBar(652);
            ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
        }

        const std::size_t mark = ServerLog().size();
        m_frame->Commands().LoadDeskPackage(package);
        CString label;
        m_frame->Bars().GetTabStrip()->GetTabText(label, m_frame->Workspaces().GetCurrentIndex());
        EXPECT_EQ(label.Trim(), CString(L"Spectrane"));
        EXPECT_TRUE(vel::test::RunLoopUntilIdle());
        EXPECT_EQ(m_frame->Bars().GetCurrentBar(), m_frame->Bars().GetMainBar()) << "a package search is no flight search";
        EXPECT_EQ(BoardAndRoom(*m_frame), std::make_pair(package.nVerpf, package.nZimmer));
        EXPECT_TRUE(RunLoopUntil(
            [&] {
                const std::string since = ServerLogSince(mark);
                const std::size_t search = since.find("uc=re");
                return search != std::string::npos && since.rfind("zimmer=7;100&", search) != std::string::npos;
            },
            10s))
            << "the package's regions search: " << ServerLogSince(mark);
        RunLoopUntil([] { return !IsRequestRunning(); }, 10s);

        ASSERT_TRUE(m_frame->Workspaces().SelectCustomerTab(customer));
        if (c.askedFromFlights) {
            m_frame->Workspaces().SwitchSearchBar(654);
            ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
        }
        EXPECT_EQ(BoardAndRoom(*m_frame), std::make_pair(1, 2)) << "the asking tab keeps its own form";
        ASSERT_TRUE(m_frame->Workspaces().SelectCustomerTab(L"Spectrane"));
        EXPECT_EQ(BoardAndRoom(*m_frame), std::make_pair(package.nVerpf, package.nZimmer))
            << "the package's tab keeps the package";
    }
}

// The demo world has offers for the desk's packages: the package's own search lists regions,
// hotels and offers.
TEST_F(CarRentalDesk, ADeskPackageFindsOffers)
{
    m_frame->Commands().LoadDeskPackage(ServerPackage(*m_server, m_app.Agent().m_nUserId, "1101"));
    ASSERT_TRUE(RunLoopUntil([&] { return Grid(GridKind::Regions).Model().GetRowCount() > 0; }, kSearchWait))
        << "the package's search found no region: " << ServerLog();
    Grid(GridKind::Regions).SimulateClick(1, 1);
    ASSERT_TRUE(RunLoopUntil([&] { return Hotels().Model().GetRowCount() > 0; }, kSearchWait)) << ServerLog();
    Hotels().SimulateClick(1, HotelCol::Name);
    ASSERT_TRUE(RunLoopUntil([&] { return Offers().Model().GetRowCount() > 0 && !IsRequestRunning(); }, kSearchWait))
        << ServerLog();
    EXPECT_EQ(Offers().Model().GetValue(1, OfferCol::Operator), CString(L"FL"))
        << "the offer of the hotel at Cala d'Or";
    vel::test::Screenshot("desk-package-offers");
}

TEST_F(CarRentalDesk, DeletingTheDeskListAsksFirst)
{
    // A form without its travel type would leave the tab's own form in place: the frame neither
    // opens the package's tab nor searches.
    std::size_t mark = ServerLog().size();
    const int tabs = m_frame->Bars().GetTabStrip()->GetTabCount();
    m_frame->Commands().LoadDeskPackage(ODDLGDATA());
    EXPECT_TRUE(vel::test::RunLoopUntilIdle());
    EXPECT_EQ(m_frame->Bars().GetTabStrip()->GetTabCount(), tabs);
    EXPECT_EQ(ServerLogSince(mark).find("search.php"), std::string::npos) << ServerLogSince(mark);

    mark = ServerLog().size();
    std::vector<CString> questions;
    std::vector<CString> messages;
    bool answerYes = false;
    CSpectrHandShake dialog(m_app.OffersContext(), m_frame, m_app.Agent().m_nUserId,
        [](const ODDLGDATA&) { ADD_FAILURE() << "deleting loads nothing"; });
    dialog.SetQuestion([&](const CString& question) {
        questions.push_back(question);
        return answerYes;
    });
    dialog.SetMessageBox([&messages](const CString& text) { messages.push_back(text); });
    dialog.Show();
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            return dialog.Packages()->GetItemCount() == 3 &&
                dialog.RunningRequest() == CSpectrHandShake::ERequest::None;
        },
        10s));
    ASSERT_NO_FATAL_FAILURE(FocusWindowNamed(WideToUtf8(LoadAppText(IDS_MENU_SPECTRANE).Std())));
    const auto controlsEnabled = [&dialog](const char* when) {
        for (const int id : {CSpectrHandShake::IDC_DELETE, CSpectrHandShake::IDC_REFRESH,
                 CSpectrHandShake::IDC_PACKAGES, CSpectrHandShake::IDC_ACTION})
            EXPECT_TRUE(dialog.FindWindow(id)->IsEnabled()) << when << ": control " << id;
    };

    // No: nothing is sent, the list and the controls stay.
    dialog.Packages()->SetFocus();
    ASSERT_TRUE(TabTo(CSpectrHandShake::IDC_DELETE)) << "focus on " << FocusId();
    Keys({"space"});
    EXPECT_TRUE(vel::test::RunLoopUntilIdle());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], LoadAppText(IDS_DESK_DELETE_QUESTION));
    EXPECT_EQ(ServerLogSince(mark).find("removeoffers"), std::string::npos) << ServerLogSince(mark);
    EXPECT_EQ(dialog.Packages()->GetItemCount(), 3);
    EXPECT_TRUE(messages.empty());
    controlsEnabled("after No");

    // Yes: the server deletes the list, the dialog empties its own and says so.
    answerYes = true;
    ASSERT_TRUE(TabTo(CSpectrHandShake::IDC_DELETE)) << "focus on " << FocusId();
    Keys({"space"});
    ASSERT_TRUE(RunLoopUntil(
        [&] { return !messages.empty() && dialog.RunningRequest() == CSpectrHandShake::ERequest::None; }, 10s))
        << ServerLogSince(mark);
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(messages, std::vector<CString>{LoadAppText(IDS_DESK_DELETED)});
    EXPECT_NE(ServerLogSince(mark).find("action=removeoffers&GetUserID=4711"), std::string::npos)
        << ServerLogSince(mark);
    EXPECT_EQ(dialog.Packages()->GetItemCount(), 0);
    EXPECT_EQ(dialog.SelectedOffer(), static_cast<DWORD>(-1));
    controlsEnabled("after the deletion");
    EXPECT_FALSE(dialog.FindWindow(CSpectrHandShake::IDC_LOAD)->IsEnabled()) << "no package to load";

    // Asked again, the server has no packages left for the agent.
    ASSERT_TRUE(TabTo(CSpectrHandShake::IDC_REFRESH)) << "focus on " << FocusId();
    Keys({"space"});
    EXPECT_TRUE(RunLoopUntil([&] { return dialog.StatusText() == LoadAppText(IDS_DESK_EMPTY); }, 10s))
        << WideToUtf8(dialog.StatusText().Std());
    EXPECT_EQ(dialog.Packages()->GetItemCount(), 0);
    dialog.Hide();
}

}  // namespace
