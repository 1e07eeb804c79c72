// The car-rental dialog and the desk exchange in the main window, against the velmora-testserver
// program and its car-rental partner, driven with real keys (xdotool under Xvfb): a car chosen
// for an offer row goes into the own booking mask; Escape books nothing; a desk package loads
// into the "Spectrane" tab and searches.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "GridTestSupport.h"
#include "application/SPLITTER.h"
#include "common/AppPaths.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/StringIds.h"
#include "common/SwitchBits.h"
#include "export/GridKLModel.h"
#include "export/ui/MaskeView.h"
#include "export/ui/MietwagenDlg.h"
#include "grids/HotelColumns.h"
#include "grids/ui/GridView.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/GridView3.h"
#include "net/JsonText.h"
#include "offers/ui/SpectrHandShake.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "search/ui/DreamReader.h"
#include "search/ui/OfferDlgBar.h"
#include "shell/ui/TabDlgBar.h"
#include "support/ServerTourOperators.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

class CarRentalDesk : public ::testing::Test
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

        m_server.emplace(vel::test::TestServerProcess::SOptions{.logFile = ServerLogPath().string()});
        m_server->Start();
        ASSERT_NE(m_server->CarRentalPort(), 0) << "the car-rental partner did not start";
        vel::test::WriteKlurls(m_home.DataHome(), m_server->Port());
        vel::test::UseLoopbackServer(m_server->Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php?VERSION=5");
        LogInAtTheServer();
        ASSERT_TRUE(vel::test::LoadServerTourOperators(m_app.MutableReferenceData().m_vaModel));

        SDeploymentSettings settings = m_app.GetDeploymentSettings();
        settings.carRentalPartnerHost = L"127.0.0.1";
        settings.carRentalPartnerPort = m_server->CarRentalPort();
        settings.carRentalAccounts = {{m_app.Agent().m_session.GetKid(), L"40711", L"k7w2&q9="}};
        m_app.SetDeploymentSettings(settings);
        m_app.MutableSwitches().m_dwSwitches |= Switch0::CarRental;
        CMietwagenDlg::InstallForBars();

        m_frame = new CMainFrame();
        CDreamReader::CreateInstance();
        m_frame->SetPosition(wxPoint(0, 0));
        m_frame->SetSize(wxSize(1280, 900));
        m_frame->Show();
        RunLoopUntil([] { return false; }, 300ms);
    }

    void TearDown() override
    {
        COfferDlgBarBase::SetCarRentalOpener(nullptr);
        if (m_frame == nullptr)
            return;
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
        CDreamReader::DestroyInstance();
        m_frame->SetQuestion([](UINT) { return IDYES; });
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
        CProfile::Close();
    }

    void LogInAtTheServer()
    {
        auto client = m_server->NewClient();
        client->set_basic_auth("nora.web", "Seiten-2024");
        const auto answer = client->Get("/vr-scripts/api/login.php?version=5.5.9.1937&agent=BRISE");
        ASSERT_TRUE(answer);
        Json::Value login;
        std::string errors;
        ASSERT_TRUE(ParseJsonText(answer->body, login, errors)) << answer->body;
        m_app.MutableAgent().m_strSessionId = CString(Utf8ToWide(login["session"]["id"].asString()));
        m_app.MutableAgent().m_nUserId = 4711;
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
    }

    fs::path ServerLogPath() const { return m_home.Root() / "server.log"; }
    std::string ServerLog() const { return vel::test::ReadWholeFile(ServerLogPath()); }
    std::string ServerLogSince(std::size_t mark) const
    {
        const std::string log = ServerLog();
        return mark < log.size() ? log.substr(mark) : std::string();
    }

    CStdGrid& Grid(int kind) { return *m_frame->GetGrid(kind); }
    CGridView2& Hotels() { return dynamic_cast<CGridView2&>(Grid(GridKind::Hotels)); }
    CGridView3& Offers() { return dynamic_cast<CGridView3&>(Grid(GridKind::Offers)); }

    void SearchOffers()
    {
        wxCommandEvent search(wxEVT_BUTTON, CGridView::IdRefresh);
        m_frame->GetGridView(GridKind::Regions, FALSE)->GetEventHandler()->ProcessEvent(search);
        ASSERT_TRUE(RunLoopUntil([&] { return Grid(GridKind::Regions).Model().GetRowCount() > 0; }, 10s));
        Grid(GridKind::Regions).SimulateClick(1, 1);
        ASSERT_TRUE(RunLoopUntil([&] { return Hotels().Model().GetRowCount() > 1; }, 10s));
        Hotels().SimulateClick(1, HotelCol::Name);
        ASSERT_TRUE(RunLoopUntil([&] { return Offers().Model().GetRowCount() >= 2 && !IsRequestRunning(); }, 10s));
    }

    // The offers grid's "Mietwagen auswählen" on the first row; the bar's dialog.
    CMietwagenDlg* ChooseRentalCarOnFirstOffer()
    {
        Offers().Model().SelectRows(1, 1, true);
        const std::unique_ptr<wxMenu> menu = Offers().CreateRowMenu(1, OfferCol::Operator);
        EXPECT_NE(nullptr, menu->FindItem(CGridView3::MenuRentalCar));
        Offers().RunRowMenuCommand(CGridView3::MenuRentalCar, 1, OfferCol::Operator);
        COfferDlgBarBase* bar = m_frame->GetCurrentBar();
        RunLoopUntil([bar] { return bar->m_carRentalDialog.get() != nullptr; }, 5s);
        return dynamic_cast<CMietwagenDlg*>(bar->m_carRentalDialog.get());
    }

    static void Keys(std::initializer_list<std::string> keys)
    {
        for (const std::string& key : keys) {
            vel::test::RunTool("xdotool", {"key", "--clearmodifiers", key});
            RunLoopUntil([] { return false; }, 60ms);
        }
    }

    static void Type(const std::string& text)
    {
        vel::test::RunTool("xdotool", {"type", "--delay", "40", text});
        RunLoopUntil([] { return false; }, 100ms);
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
        dialog.FindWindow(id)->SetFocus();
        RunLoopUntil([] { return false; }, 150ms);
    }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    std::optional<vel::test::TestServerProcess> m_server;
    CMainFrame* m_frame = nullptr;
};

TEST_F(CarRentalDesk, ACarChosenForAnOfferIsBookedIntoTheOwnMask)
{
    ASSERT_NO_FATAL_FAILURE(SearchOffers());
    CMietwagenDlg* dialog = ChooseRentalCarOnFirstOffer();
    ASSERT_NE(dialog, nullptr);
    const std::size_t mark = ServerLog().size();

    // A start day the field cannot read is reported and never sent.
    ASSERT_NO_FATAL_FAILURE(FocusDialogField(*dialog, CMietwagenDlg::IDC_START));
    Keys({"ctrl+a"});
    Type("3102");
    ASSERT_NO_FATAL_FAILURE(FocusDialogField(*dialog, CMietwagenDlg::IDC_STATION));
    Keys({"ctrl+a"});
    Type("pmi");
    Keys({"Return"});
    RunLoopUntil([] { return false; }, 500ms);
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
        << " conditions=" << WideToUtf8(dialog->ConditionText().Std())
        << vel::test::ReadWholeFile(fs::path(std::wstring(CAppPaths::GetInstance().GetLogPath())));
    const std::string partner = ServerLogSince(mark);
    EXPECT_NE(partner.find("ACTION=car_list_info"), std::string::npos) << partner;
    EXPECT_NE(partner.find("ACTION=regional_conditions"), std::string::npos) << partner;
    EXPECT_EQ(partner.find("k7w2"), std::string::npos) << "the partner password shows in the log";
    EXPECT_NE(dialog->ConditionText().Find(L"MIETBEDINGUNGEN PMI"), -1);
    EXPECT_EQ(dialog->Cars()->GetItemText(1, 1), "-") << "a car without group shows -";
    vel::test::Screenshot("car-rental-dialog");

    // The agency books in the terminal mask (not the web mask).
    m_app.MutableSwitches().m_dwSwitches &= ~Switch0::WebMaskMode;
    // The list has the focus: the agent chooses the first car and books it with Enter.
    dialog->Cars()->SetFocus();
    Keys({"End", "Home"});
    ASSERT_EQ(dialog->Cars()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    Keys({"Return"});
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->GetCurrentBar()->m_carRentalDialog.get() == nullptr; }, 5s));
    SPLITTER* workspace = nullptr;
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            workspace = m_frame->GetCurrentWorkspace();
            return workspace != nullptr && workspace->pMaskView != nullptr &&
                workspace->pMaskView->GetModel().GetFieldText(L"TourOperator") == L"HOLI";
        },
        5s))
        << "mask " << (workspace != nullptr && workspace->pMaskView != nullptr) << " "
        << (workspace != nullptr && workspace->pMaskView != nullptr
                   ? WideToUtf8(workspace->pMaskView->GetModel().GetFieldText(L"TourOperator").Std() + L"|" +
                         workspace->pMaskView->GetModel().GetFieldText(L"Service").Std() + L"|" +
                         workspace->pMaskView->GetModel().GetFieldText(L"Action").Std())
                   : std::string())
        << " answers="
        << (workspace != nullptr && workspace->pMaskView != nullptr ? workspace->pMaskView->GetAnswerCount() : -1)
        << " answer=" << WideToUtf8(g_strResponse.Std()) << " "
        << vel::test::ReadWholeFile(fs::path(std::wstring(CAppPaths::GetInstance().GetLogPath())));
    CGridKLModel& mask = workspace->pMaskView->GetModel();
    EXPECT_EQ(mask.GetFieldText(L"Action"), L"BA");
    EXPECT_EQ(mask.GetFieldText(L"Service"), L"PMIEDMR");
    vel::test::Screenshot("car-rental-booked-into-mask");
}

TEST_F(CarRentalDesk, EscapeClosesTheCarRentalDialogAndBooksNothing)
{
    ASSERT_NO_FATAL_FAILURE(SearchOffers());
    CMietwagenDlg* dialog = ChooseRentalCarOnFirstOffer();
    ASSERT_NE(dialog, nullptr);
    const std::size_t mark = ServerLog().size();
    ASSERT_NO_FATAL_FAILURE(FocusDialogField(*dialog, CMietwagenDlg::IDC_STATION));
    Keys({"Escape"});
    ASSERT_TRUE(RunLoopUntil([&] { return m_frame->GetCurrentBar()->m_carRentalDialog.get() == nullptr; }, 5s));
    RunLoopUntil([] { return false; }, 300ms);
    const std::string log = ServerLogSince(mark);
    EXPECT_EQ(log.find("startxml.asp"), std::string::npos) << log;
    EXPECT_EQ(log.find("gateway"), std::string::npos) << log;
    EXPECT_EQ(m_frame->GetCurrentWorkspace()->pMaskView, nullptr) << "nothing went to the booking mask";
}

TEST_F(CarRentalDesk, ADeskPackageLoadsIntoTheSpectraneTabAndSearches)
{
    const std::size_t mark = ServerLog().size();
    std::vector<CString> messages;
    ODDLGDATA loaded;
    bool wasLoaded = false;
    CSpectrHandShake dialog(m_frame, m_app.Agent().m_nUserId, [&](const ODDLGDATA& form) {
        loaded = form;
        wasLoaded = true;
        m_frame->LoadDeskPackage(form);
    });
    dialog.SetMessageBox([&messages](const CString& text) { messages.push_back(text); });
    const CString title = LoadAppText(IDS_MENU_SPECTRANE);
    std::thread typist([&title] {
        vel::test::ChildProcess search("xdotool",
            {.arguments = {"search", "--sync", "--onlyvisible", "--name", "^" + WideToUtf8(title.Std()) + "$"},
                .captureStdout = true});
        const std::optional<std::string> window = search.ReadStdoutLine(20s);
        search.Wait(1s);
        if (!window)
            return;
        vel::test::RunTool("xdotool", {"windowfocus", "--sync", *window});
        std::this_thread::sleep_for(1500ms);
        vel::test::Screenshot("desk-exchange-dialog");
        // The second package does not read: reported, the dialog stays; the first one loads.
        for (const char* key : {"Down", "Return"})
            vel::test::RunTool("xdotool", {"key", key});
        std::this_thread::sleep_for(1500ms);
        for (const char* key : {"Up", "Return"})
            vel::test::RunTool("xdotool", {"key", key});
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    typist.join();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].Find(L"roomtype, startdate"), -1) << messages[0].GetString();
    ASSERT_TRUE(wasLoaded);
    EXPECT_EQ(loaded.strZiel, L"PMI");
    EXPECT_EQ(loaded.nErw, 1);
    EXPECT_EQ(loaded.nKinder0, 7);

    const std::string log = ServerLogSince(mark);
    EXPECT_NE(log.find("action=offerlist&GetUserID=4711"), std::string::npos) << log;
    EXPECT_NE(log.find("action=getoffer&GetUserID=4711&OfferID=1102"), std::string::npos) << log;
    EXPECT_NE(log.find("action=getoffer&GetUserID=4711&OfferID=1101"), std::string::npos) << log;
    CString label;
    m_frame->GetTabStrip()->GetTabText(label, m_frame->GetCurrentIndex());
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

}  // namespace
