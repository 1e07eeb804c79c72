// The settings sheet in the logged-in main window against velmora-testserver, driven by real
// keys (xdotool under Xvfb): opened from the Extras menu, the double-click action that the offers
// grid follows, the frequent search criteria that "Eingaben leeren" restores, the tour-operator
// sets saved on the server and a refused save that keeps the page with the agent's edits, and the
// tag pages of an account with tags (Cancel discards, Apply sends).
#include "application/ui/SheetSettings.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <json/json.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GridTestSupport.h"
#include "application/CrsSettings.h"
#include "application/OfferViewApp.h"
#include "application/ui/MainFrame.h"
#include "application/ui/PageCrsSettings.h"
#include "application/ui/PageDefaultSearchSettings.h"
#include "application/ui/PageDoubleClickActionSettings.h"
#include "application/ui/PageVaSetSettings.h"
#include "common/AppStrings.h"
#include "common/RequestService.h"
#include "tags/TagsStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "grids/HotelColumns.h"
#include "grids/SelectedOffer.h"
#include "grids/ui/GridView3.h"
#include "grids/ui/GridViewVA.h"
#include "grids/ui/StdGrid.h"
#include "net/JsonText.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "search/SearchBarIds.h"
#include "search/ui/OfferDlgBar.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/MyFrame.h"
#include "support/gui/LoopWaits.h"
#include "support/Patience.h"
#include "support/LoopbackAgent.h"
#include "support/RecordingShell.h"
#include "support/ServerTourOperators.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "server/SettingsEndpoints.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"
#include "tags/TagStores.h"
#include "tags/ui/TagList.h"
#include "tags/ui/TagMessages.h"
#include "tags/ui/TagSettingsPage.h"

extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using korvell::basetags::CTagSettingsPage;
using korvell::basetags::ITags;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

constexpr const wchar_t* kSessionId = L"SID-5e77a1";
constexpr const char* kSettingsControl = "/__control/settings";
constexpr DWORD kAgencyTagsFeature = 0x800000;

// Runs the frame's event loop until `done` holds. The sheet and its message boxes run their own
// modal loops inside this one; only this loop's own turn may end it (ending it from inside a
// modal loop is an error), and a modal window that keys did not close by the deadline is closed
// and fails the test.
bool RunFrameUntil(const std::function<bool()>& done, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + vel::test::Patience(patience);
    bool late = false;
    wxEventLoop loop;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        late = late || std::chrono::steady_clock::now() > deadline;
        if (wxEventLoopBase::GetActive() != &loop) {
            if (!late)
                return;
            for (wxWindow* window : wxTopLevelWindows) {
                if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog != nullptr && dialog->IsModal()) {
                    ADD_FAILURE() << "a modal window was still open: " << dialog->GetTitle().utf8_string();
                    dialog->EndModal(wxID_CANCEL);
                }
            }
            return;
        }
        if (done() || late)
            loop.Exit();
    });
    poll.Start(10);
    loop.Run();
    return done();
}

class SettingsSheet : public vel::test::LoggedInFrame
{
protected:
    SettingsSheet()
        : LoggedInFrame({.regions = false,
              .requestsToServer = false,
              .germanAgent = false,
              .operators = false,
              .nameSearchDropDown = false})
    {
    }

    void ArrangeApplication() override
    {
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        m_app.SetShell(&m_shell);
    }

    // The agent logs in once the main window shows.
    void SetUp() override
    {
        LoggedInFrame::SetUp();
        if (m_frame == nullptr)
            return;
        LogIn();
        m_frame->HandelLogin(SLoginResult{});
        ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());

        m_poll.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Poll(); });
        m_poll.Start(20);
    }

    void TearDown() override
    {
        m_poll.Stop();
        SetTagMessageBox({});
        m_app.SetShell(nullptr);
        if (m_frame != nullptr)
            EndRequests();
        LoggedInFrame::TearDown();
    }

    // Feature bits of word 1 that a fixture adds to the agent's account.
    virtual DWORD MoreFeatures1() const { return 0; }

    // The fixture's agent of the German market: two reservation systems, operators of both
    // travel types, the agency's operator sets managed by this user.
    void LogIn()
    {
        Json::Value answer;
        std::ifstream in(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json");
        in >> answer;
        answer["country"] = "de";
        answer["features"][1] = Json::UInt(answer["features"][1].asUInt() | MoreFeatures1());
        Json::Value login;
        login["va2port"]["653"] = 2;
        login["va2port"]["654"] = 4;
        login["weights_switch"] = 1;
        CSessionContext session;
        session.ParseLoginJson(answer);
        m_app.ApplyLoginData(answer, session);
        m_app.MutableAgent().SetSessionId(kSessionId);
        CVAModel& model = m_app.MutableReferenceData().m_vaModel;
        model.FromLoginJson(login);
        std::wstring xml = L"<?xml version=\"1.0\"?><tourOperatorData><filterString>ALL,1,1,2;FTI,1,1,6;TUI,1,1,4"
                           L"</filterString><list>";
        for (const auto& [code, name] : {std::pair{L"ALL", L"Allours"}, std::pair{L"FTI", L"FTI Touristik"},
                 std::pair{L"TUI", L"TUI Deutschland"}}) {
            xml += std::wstring(L"<tourOperatorSet><tourOperatorShort>") + code +
                L"</tourOperatorShort><tourOperatorLong>" + name + L"</tourOperatorLong></tourOperatorSet>";
        }
        model.FromXml(CString(xml + L"</list></tourOperatorData>"));
        model.ParseSets(L"TUI;1;");
    }

    // Whether the server's log after `mark` holds `part` within the patience (it writes a line
    // after its answer); called by the typist.
    bool ServerLogGets(std::size_t mark, const std::string& part) const
    {
        return WaitFor([&] {
            const std::string log = ServerLog();
            return log.size() > mark && log.find(part, mark) != std::string::npos;
        });
    }

    // The UI thread writes down what the typist needs to know; it runs in the sheet's loop too.
    void Poll()
    {
        // First, so that what follows reads the windows as the typist's input left them.
        if (m_inputHandled.load() < m_inputTyped.load() && vel::test::CaughtUpWithX())
            m_inputHandled = m_inputTyped.load();
        CSheetSettings* sheet = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* found = dynamic_cast<CSheetSettings*>(window); found != nullptr && found->IsShown())
                sheet = found;
        }
        m_sheet = sheet;
        m_sheetShown = sheet != nullptr;
        m_page = sheet != nullptr ? sheet->GetBookCtrl()->GetSelection() : -1;
        // A grid has the focus in one of its inner windows: it counts as the grid's.
        const wxWindow* focus = wxWindow::FindFocus();
        for (const wxWindow* up = focus; up != nullptr && !up->IsTopLevel(); up = up->GetParent()) {
            if (dynamic_cast<const CGridCtrl*>(up) != nullptr)
                focus = up;
        }
        m_focus = focus != nullptr ? focus->GetId() : 0;
        if (sheet == nullptr)
            m_sheetXid = 0;
        else if (!m_sheetXid) {
            if (GdkWindow* gdk = gtk_widget_get_window(sheet->GetHandle()))
                m_sheetXid = gdk_x11_window_get_xid(gdk);
        }
        while (true) {
            std::function<void()> job;
            {
                std::lock_guard lock(m_jobsMutex);
                if (m_jobs.empty())
                    break;
                job = std::move(m_jobs.front());
                m_jobs.erase(m_jobs.begin());
            }
            job();
        }
    }

    // ---- the typist's side (another thread)

    void Key(const std::string& key)
    {
        RunTool("xdotool", {"key", key});
        WaitUntilInputHandled();
    }
    void Type(const std::string& text)
    {
        RunTool("xdotool", {"type", "--delay", "40", text});
        WaitUntilInputHandled();
    }
    // Until the UI thread has handled what the typist typed or focused so far (Poll tells).
    void WaitUntilInputHandled()
    {
        const int typed = ++m_inputTyped;
        WaitFor([this, typed] { return m_inputHandled.load() >= typed; });
    }
    static bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds patience = 15s)
    {
        const auto deadline = std::chrono::steady_clock::now() + vel::test::Patience(patience);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(20ms);
        }
        return true;
    }
    // Runs `job` on the UI thread and waits for it.
    void OnUiThread(std::function<void()> job)
    {
        auto done = std::make_shared<std::atomic<bool>>(false);
        {
            std::lock_guard lock(m_jobsMutex);
            m_jobs.push_back([job = std::move(job), done] {
                job();
                *done = true;
            });
        }
        WaitFor([&] { return done->load(); }, 60s);
    }
    void FocusSheet()
    {
        WaitFor([this] { return m_sheetXid.load() != 0; });
        RunTool("xdotool", {"windowfocus", "--sync", std::to_string(m_sheetXid.load())});
        WaitUntilInputHandled();
    }
    // Extras → "Einstellungen...", the first entry.
    bool OpenSheetFromMenu()
    {
        Key("alt+e");
        Key("Return");
        if (!WaitFor([this] { return m_sheetShown.load(); }))
            return false;
        FocusSheet();
        return true;
    }
    void NextPage(int count)
    {
        const int target = m_page + count;
        for (int i = 0; i < count; ++i)
            Key("ctrl+Page_Down");
        WaitFor([&] { return m_page.load() == target; }, 3s);
    }
    // Tab until the control `id` has the focus; false when it never comes.
    bool TabTo(int id, const std::string& key = "Tab")
    {
        for (int i = 0; i < 40; ++i) {
            if (m_focus.load() == id)
                return true;
            Key(key);
        }
        return m_focus.load() == id;
    }
    // Presses a button of the sheet by keyboard: Tab to it, Return.
    bool PressButton(int id)
    {
        const bool reached = TabTo(id);
        Key("Return");
        return reached;
    }
    bool CheckBoxValue(int id)
    {
        bool value = false;
        OnUiThread([&] {
            if (auto* box = dynamic_cast<wxCheckBox*>(m_sheet.load()->FindWindow(id)))
                value = box->GetValue();
        });
        return value;
    }
    CGridViewVA* OperatorGrid()
    {
        auto* page = dynamic_cast<CPageVaSetSettings*>(m_sheet.load()->FindPage(CSheetSettings::OperatorSetPage));
        return page != nullptr ? page->Grid() : nullptr;
    }

    // Focuses the program's message box once it shows, keeps its picture and presses Return;
    // whether one showed.
    bool ConfirmMessageBox(const std::string& picture, bool backToTheSheet = true)
    {
        vel::test::ChildProcess search("xdotool",
            {.arguments = {"search", "--sync", "--onlyvisible", "--name",
                 "^" + WideToUtf8(ApplicationNameText().Std()) + "$"},
                .captureStdout = true});
        const std::optional<std::string> box = search.ReadStdoutLine(20s);
        search.Wait(1s);
        if (!box)
            return false;
        RunTool("xdotool", {"windowfocus", "--sync", *box});
        WaitUntilInputHandled();
        vel::test::Screenshot(picture);
        Key("Return");
        if (backToTheSheet)
            FocusSheet();
        return true;
    }

    void FocusFrame()
    {
        const unsigned long frame = gdk_x11_window_get_xid(gtk_widget_get_window(m_frame->GetHandle()));
        RunTool("xdotool", {"windowfocus", "--sync", std::to_string(frame)});
    }

    // Runs the typist's script while the UI thread runs the frame (and the sheet it opens).
    void Drive(const std::function<void()>& script)
    {
        std::atomic<bool> finished{false};
        FocusFrame();
        std::thread typist([&] {
            script();
            finished = true;
        });
        RunFrameUntil([&] { return finished.load() && !m_sheetShown.load(); }, 90s);
        typist.join();
        vel::test::RunLoopUntilQueueHandled();
    }

    vel::test::RecordingShell m_shell;
    wxTimer m_poll;
    std::atomic<CSheetSettings*> m_sheet{nullptr};
    std::atomic<bool> m_sheetShown{false};
    std::atomic<unsigned long> m_sheetXid{0};
    std::atomic<int> m_inputTyped{0};
    std::atomic<int> m_inputHandled{0};
    std::atomic<int> m_page{-1};
    std::atomic<int> m_focus{0};
    std::mutex m_jobsMutex;
    std::vector<std::function<void()>> m_jobs;
};

// ---- the offers grid of the main bar, searched by mouse and keys as the agent does

class SettingsSheetWithOffers : public SettingsSheet
{
protected:
    void SetUp() override
    {
        SettingsSheet::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(vel::test::LoadReferenceRegionTable("DE"));
        // Operators of the server's offers; the account searches its first set.
        CVAModel& operators = m_app.MutableReferenceData().m_vaModel;
        ASSERT_TRUE(vel::test::LoadServerTourOperators(operators));
        operators.ParseSets(L"AABT5;1;");
        vel::test::UseLoopbackServer(m_server->Port());
        m_app.MutableProgram().m_strSearchUrl = L"/vr-scripts/api/search.php?VERSION=5";
        // The booking pages of the tour operators (the vacancy checks of the offers).
        m_app.MutableAgent().m_session.SetReservationSystems(0x1);
    }

    COfferDlgBar& Bar() { return *m_frame->Bars().GetMainBar(); }
    CStdGrid& Grid(int kind) { return *m_frame->GetGrid(kind); }

    void Xdotool(std::vector<std::string> arguments)
    {
        ASSERT_TRUE(RunTool("xdotool", std::move(arguments)).has_value());
        ASSERT_TRUE(vel::test::RunLoopUntilInputHandled());
    }
    void ClickCell(int kind, int row, int col, bool twice = false)
    {
        CStdGrid& grid = Grid(kind);
        grid.ScrollRowIntoView(row);
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
        const wxRect rect = grid.GetCellRectScreen(row, col);
        Xdotool({"mousemove", "--sync", std::to_string(rect.x + std::min(rect.width / 2, 20)),
            std::to_string(rect.y + rect.height / 2)});
        Xdotool({"click", "--repeat", twice ? "2" : "1", "--delay", "80", "1"});
    }
    // Enter in the departure field, a region, a hotel: the offers grid fills.
    void SearchToTheOffers()
    {
        FocusFrame();
        const wxRect field = Bar().FindWindow(BarId::DepartureAirports)->GetScreenRect();
        Xdotool({"mousemove", "--sync", std::to_string(field.x + field.width / 2),
            std::to_string(field.y + field.height / 2)});
        Xdotool({"click", "1"});
        Xdotool({"key", "Return"});
        const CGridModel& regions = Grid(GridKind::Regions).Model();
        ASSERT_TRUE(RunLoopUntil([&] { return regions.GetRowCount() > 0; }, 10s)) << "the regions grid stays empty\n"
                                                                                  << ServerLog();
        ClickCell(GridKind::Regions, 1, 1);
        const CGridModel& hotels = Grid(GridKind::Hotels).Model();
        ASSERT_TRUE(RunLoopUntil([&] { return hotels.GetRowCount() > 0; }, 10s)) << "the hotels grid stays empty";
        ClickCell(GridKind::Hotels, 1, HotelCol::Name);
        const CGridModel& offers = Grid(GridKind::Offers).Model();
        ASSERT_TRUE(RunLoopUntil([&] { return offers.GetRowCount() >= 2; }, 10s)) << "the offers grid stays empty";
    }
};

TEST_F(SettingsSheetWithOffers, FromTheMenuTheDoubleClickActionIsChosenByKeyAndTheOffersGridFollows)
{
    SearchToTheOffers();
    // Row 2 an alternative of row 1 (same date, duration, airport, room and board), as the
    // multi-vacancy check looks for them.
    CGridModel& offers = Grid(GridKind::Offers).Model();
    for (int col : {OfferCol::Date, OfferCol::Days, OfferCol::From, OfferCol::RoomCode, OfferCol::Board,
             OfferCol::DepartureSeconds})
        offers.SetValue(2, col, offers.GetValue(1, col));
    offers.SetValue(2, OfferCol::Status, CString());

    bool opened = false;
    bool reachedOk = false;
    Drive([&] {
        opened = OpenSheetFromMenu();
        if (!opened)
            return;
        vel::test::Screenshot("settings-sheet-crs");
        NextPage(2);
        // Into the page: the radio of the stored action (the office's default), then down to the
        // multi-vacancy check (the product comparison is not offered to this account).
        TabTo(CPageDoubleClickActionSettings::OfficeDefaultId);
        Key("Down");
        vel::test::Screenshot("settings-sheet-double-click");
        reachedOk = PressButton(wxID_OK);
    });
    ASSERT_TRUE(opened) << "Extras → Einstellungen... opened no sheet";
    EXPECT_TRUE(reachedOk);
    EXPECT_EQ(m_app.Switches().m_nDoubleClickAction, 2);
    EXPECT_EQ(CProfile::Instance().GetInt(L"USERS\\jan.meier", L"DCLK_AKTION", -1), 2);

    // A double click on the offer: the multi-vacancy page of it and its alternative, where the
    // office's default opens the vacancy page of the one offer.
    ClickCell(GridKind::Offers, 1, OfferCol::Operator, true);
    ASSERT_TRUE(RunLoopUntil([&] { return Bar().BookingRequestFrame() != nullptr; }, 5s)) << "no page opened";
    CString multiVacancy;
    CUrlDirectory::Instance().GetUrl(
        URLID_MULTIVAKANZ, multiVacancy, m_app.Agent().m_strCountry, m_app.Program().m_strLanguage);
    const CString url = Bar().BookingRequestFrame()->GetView()->GetUrl();
    EXPECT_EQ(url.Find(multiVacancy + L"?"), 0) << WideToUtf8(url.Std());
    vel::test::Screenshot("settings-sheet-double-click-multi-vacancy");
}

TEST_F(SettingsSheet, AFrequentSearchDefinedOnTheSheetIsWhatEingabenLeerenRestores)
{
    COfferDlgBar* bar = m_frame->Bars().GetMainBar();
    auto* departure = dynamic_cast<wxTextCtrl*>(bar->FindWindow(BarId::DepartureAirports));
    auto* price = dynamic_cast<wxTextCtrl*>(bar->FindWindow(BarId::Price));
    ASSERT_NE(departure, nullptr);
    ASSERT_NE(price, nullptr);
    const auto clearInputs = [&] {
        SendMessage(bar->GetSafeHwnd(), UM_BARCLICK, static_cast<WPARAM>(BarId::ClearInputs), 0);
        ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled());
    };
    // Without a frequent search the inputs are emptied.
    departure->ChangeValue(L"HAM");
    price->ChangeValue(L"900");
    clearInputs();
    EXPECT_EQ(departure->GetValue().utf8_string(), "");
    EXPECT_EQ(price->GetValue().utf8_string(), "");

    // The login's switches apply the defaults on "Eingaben leeren" already; the agent's sheet
    // starts without it.
    m_app.MutableSwitches().m_dwSwitches &= ~DWORD{0x8};
    bool ticked = false;
    Drive([&] {
        if (!OpenSheetFromMenu())
            return;
        NextPage(1);
        TabTo(CPageDefaultSearchSettings::DepartureId);
        Type("MUC");
        TabTo(CPageDefaultSearchSettings::PriceId);
        Type("1500");
        TabTo(CPageDefaultSearchSettings::ApplyOnClearId);
        Key("space");
        ticked = CheckBoxValue(CPageDefaultSearchSettings::ApplyOnClearId);
        vel::test::Screenshot("settings-sheet-default-search");
        PressButton(wxID_OK);
    });
    EXPECT_TRUE(ticked) << "Space did not tick the check box";
    EXPECT_EQ(m_app.UserDefaults().departureAirport, CString(L"MUC"));
    EXPECT_EQ(m_app.UserDefaults().price, 1500);
    EXPECT_NE(m_app.Switches().m_dwSwitches & 0x8, 0u);

    // The agent types something else, then "Eingaben leeren": the frequent search comes back.
    departure->ChangeValue(L"HAM");
    price->ChangeValue(L"900");
    clearInputs();
    EXPECT_EQ(departure->GetValue().utf8_string(), "MUC");
    EXPECT_EQ(price->GetValue().utf8_string(), "1500");
}

TEST_F(SettingsSheet, OperatorSetsAreSavedInTheBackgroundAndARefusedSaveIsToldAndChangesNothing)
{
    bool leftTheGrid = false;
    std::size_t mark = ServerLog().size();
    bool closedBeforeTheAnswer = false;
    bool saved = false;
    // The server takes its time: the sheet does not wait for it.
    m_server->SetFault(CSettingsEndpoints::kPath, SFault{EFaultKind::Delay, 3s, 1});
    Drive([&] {
        if (!OpenSheetFromMenu())
            return;
        NextPage(3);
        // The operators in code order: ALL, FTI, TUI. FTI into set 2: Home, Down to it, Right to
        // the second set, Space.
        TabTo(CPageVaSetSettings::kGridId);
        Key("Home");
        Key("Down");
        Key("Right");
        Key("space");
        vel::test::Screenshot("settings-sheet-operator-sets");
        // Tab leaves the grid, alone on its page, for the sheet's buttons.
        Key("Tab");
        leftTheGrid = WaitFor([this] { return m_focus.load() != CPageVaSetSettings::kGridId; }, 2s);
        PressButton(wxID_OK);
        closedBeforeTheAnswer = WaitFor([this] { return !m_sheetShown.load(); }, 2s);
        int ftiInTheModel = -1;
        OnUiThread([&] { ftiInTheModel = m_app.ReferenceData().m_vaModel.FindEntry(L"FTI")->nSetBits; });
        closedBeforeTheAnswer = closedBeforeTheAnswer && ftiInTheModel == 0;
        saved = ServerLogGets(mark, "to_settings.php?action=save_sets&for=agency&sets=ALL;0|FTI;2|TUI;1");
    });
    EXPECT_TRUE(leftTheGrid) << "Tab stayed in the grid";
    EXPECT_TRUE(closedBeforeTheAnswer) << "the sheet waited for the server's answer";
    EXPECT_TRUE(saved) << ServerLog().substr(mark);
    // The model takes the sets once the server has saved them.
    EXPECT_TRUE(RunLoopUntil([&] { return m_app.ReferenceData().m_vaModel.FindEntry(L"FTI")->nSetBits == 2; }, 10s));
    EXPECT_EQ(m_app.ReferenceData().m_vaModel.FindEntry(L"TUI")->nSetBits, 1);
    EXPECT_NE(m_app.Switches().m_dwSwitches2 & Switch1::AgencyOperatorSets, 0u);

    // The server refuses the next save: the agent is told when the answer comes, and the model
    // keeps the saved sets.
    ASSERT_TRUE(m_server->NewClient()->Post(kSettingsControl, httplib::Params{{"answer", "ERROR:0003#Sets gesperrt"}}));
    mark = ServerLog().size();
    bool told = false;
    bool sent = false;
    int tuiInTheModel = -1;
    Drive([&] {
        if (!OpenSheetFromMenu())
            return;
        NextPage(3);
        // TUI out of set 1.
        TabTo(CPageVaSetSettings::kGridId);
        Key("End");
        Key("space");
        PressButton(wxID_OK);
        told = ConfirmMessageBox("settings-sheet-save-refused", false);
        sent = ServerLogGets(mark, "sets=ALL;0|FTI;2|TUI;0");
        OnUiThread([&] { tuiInTheModel = m_app.ReferenceData().m_vaModel.FindEntry(L"TUI")->nSetBits; });
    });
    m_server->NewClient()->Delete(kSettingsControl);
    EXPECT_TRUE(told) << "no message box told the refusal";
    EXPECT_TRUE(sent) << ServerLog().substr(mark);
    EXPECT_EQ(tuiInTheModel, 1) << "the model changed although nothing was saved";
    EXPECT_FALSE(m_sheetShown.load());
}

// A stored export choice that is none (both bits) shows as "ask every time" and the sheet offers
// Apply at once; the page itself starts unchanged, so Apply writes the choice only after an edit.
TEST_F(SettingsSheet, AnExportChoiceOfBothBitsShowsRepairedWithApplyOffered)
{
    for (const auto& [stored, repaired] :
        {std::pair{CCrsSettings::kExportBits, true}, std::pair{CCrsSettings::kExportIris, false}}) {
        DWORD& features0 = m_app.MutableSwitches().m_dwFeatures;
        features0 = (features0 & ~CCrsSettings::kExportBits) | stored;
        CSheetSettings sheet(m_frame, nullptr);
        EXPECT_EQ(sheet.FindWindow(wxID_APPLY)->IsEnabled(), repaired) << stored;
        auto* ask = dynamic_cast<wxRadioButton*>(sheet.FindWindow(CPageCrsSettings::kExportAskId));
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->GetValue(), repaired) << stored;
        EXPECT_TRUE(sheet.ApplyPages());
        EXPECT_FALSE(sheet.FindWindow(wxID_APPLY)->IsEnabled());
        EXPECT_FALSE(CProfile::Instance().ValueExists(L"USERS\\jan.meier", L"ExportSell")) << stored;
    }
}

// GTK allocates the pages behind the front one too, with the sizes their controls have then: the
// sheet lays every page out before it first shows, so the operator grid never meets GTK at its
// construction size, which leaves its scroll bars less than their least length (a Gtk-CRITICAL
// under a window manager).
TEST_F(SettingsSheet, EveryPageIsLaidOutAtThePageSizeBeforeTheSheetFirstShows)
{
    CSheetSettings sheet(m_frame, nullptr);
    ASSERT_FALSE(sheet.IsShown());
    auto* page = dynamic_cast<CPageVaSetSettings*>(sheet.FindPage(CSheetSettings::OperatorSetPage));
    ASSERT_NE(page, nullptr);
    const wxSize sheetSize = sheet.GetSize();
    const wxSize grid = page->Grid()->GetSize();
    EXPECT_GT(grid.x, sheetSize.x / 2) << grid.x << " of " << sheetSize.x;
    EXPECT_GT(grid.y, sheetSize.y / 3) << grid.y << " of " << sheetSize.y;
}

// Opened after a click, when the main window shows no focus ring (GTK hands that state on to
// the dialogs it opens), the sheet still shows the ring of the control that has the focus.
TEST_F(SettingsSheet, TheSheetShowsTheFocusRingFromItsFirstFrameWhateverTheMainWindowShows)
{
    ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame));
    gtk_window_set_focus_visible(GTK_WINDOW(m_frame->GetHandle()), FALSE);
    CSheetSettings sheet(m_frame, nullptr);
    sheet.Show();
    ASSERT_TRUE(vel::test::WaitUntilShown(sheet));
    EXPECT_TRUE(gtk_window_get_focus_visible(GTK_WINDOW(sheet.GetHandle())));
    sheet.Hide();
}

// ---- an account with hotel tags and agency tags

class SettingsSheetWithTags : public SettingsSheet
{
protected:
    DWORD MoreFeatures1() const override { return Feature1::HotelTags | kAgencyTagsFeature; }

    void SetUp() override
    {
        SettingsSheet::SetUp();
        if (IsSkipped())
            return;
        LogInTagStores();
        SetTagMessageBox([this](UINT id, long, wxWindow*) {
            m_asked.push_back(id);
            return m_answer.load();
        });
    }

    ITags& HotelTags() { return m_app.TagStores().HotelTags(); }

    // What the login does for the stores: session and owners, then the inventory answer's
    // "hoteltags=" line for the stores' change queries.
    void LogInTagStores()
    {
        CTagStores& stores = m_app.TagStores();
        const std::string base = m_server->BaseUrl() + "/vr-scripts/api/";
        stores.SetServiceUrls(
            CString(Utf8ToWide(base + "hoteltags.php").c_str()), CString(Utf8ToWide(base + "agencytags.php").c_str()));
        const CString queries = stores.ChangedAfterQueries();
        stores.AttachSession(m_app.Agent().m_session);
        stores.HotelTags().SetSessionId(L"SESSION42");
        stores.AgencyTags().SetSessionId(L"SESSION42");
        const httplib::Result answer =
            m_server->NewClient()->Get("/vr-scripts/api/inventory.php?SID=SESSION42" + WideToUtf8(queries.Std()));
        ASSERT_TRUE(answer);
        const std::size_t key = answer->body.find("\nhoteltags=");
        ASSERT_NE(key, std::string::npos);
        const std::size_t start = key + 11;
        Json::Value root;
        std::string errors;
        ASSERT_TRUE(ParseJsonText(answer->body.substr(start, answer->body.find('\n', start) - start), root, errors));
        std::wstring log;
        stores.ApplyLoginUpdate(root, log);
        ASSERT_GT(HotelTags().GetDefinedTagCount(), 1);
    }

    // On the hotel-tags page: the first defined tag one down, by keys.
    void MoveTheFirstTagDown()
    {
        TabTo(CTagSettingsPage::IdList);
        Key("Home");
        TabTo(CTagSettingsPage::IdDown);
        Key("space");
    }

    std::vector<UINT> m_asked;
    std::atomic<int> m_answer{wxCANCEL};
};

TEST_F(SettingsSheetWithTags, ThePageKeysTurnEveryPageWhereverTheFocusIsAndWrapAround)
{
    // Each page is left by the key it was reached with, also the tag pages, whose lists take the
    // focus when they show.
    std::vector<int> pages;
    Drive([&] {
        if (!OpenSheetFromMenu())
            return;
        const auto press = [&](const std::string& key) {
            const int before = m_page.load();
            Key(key);
            WaitFor([&] { return m_page.load() != before; }, 3s);
            pages.push_back(m_page.load());
        };
        for (int i = 0; i < 7; ++i)
            press("ctrl+Page_Down");
        vel::test::Screenshot("settings-sheet-last-page-by-keys");
        press("ctrl+Tab");
        press("ctrl+shift+Tab");
        for (int i = 0; i < 3; ++i)
            press("ctrl+Page_Up");
        press("ctrl+shift+Tab");
        Key("Escape");
    });
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 7, 6, 5, 4, 3}));
}

TEST_F(SettingsSheetWithTags, TheTagPagesStandBeforeTheScheduledFlightsCancelDiscardsAndApplySends)
{
    const ITags::Id first = HotelTags().GetDefinedTagAt(0);
    const ITags::Id second = HotelTags().GetDefinedTagAt(1);
    std::vector<std::string> captions;
    bool edited = false;
    Drive([&] {
        if (!OpenSheetFromMenu())
            return;
        OnUiThread([&] {
            wxBookCtrlBase* book = m_sheet.load()->GetBookCtrl();
            for (std::size_t i = 0; i < book->GetPageCount(); ++i)
                captions.push_back(book->GetPageText(i).utf8_string());
        });
        vel::test::Screenshot("settings-sheet-all-tabs");
        NextPage(4);
        MoveTheFirstTagDown();
        OnUiThread([&] { edited = HotelTags().GetDefinedTagAt(0) == second && HotelTags().HasUnsavedChanges(); });
        vel::test::Screenshot("settings-sheet-hotel-tags");
        PressButton(wxID_CANCEL);
    });
    EXPECT_EQ(captions,
        (std::vector<std::string>{"Res.-Systeme", "Häufige Suchkriterien", "Doppelklick", "Veranstalter-Set",
            "Doro-Attribute", "Ketten-Attribute", "Linienflug", "Weitere"}));
    EXPECT_TRUE(edited) << "the keys did not move the tag";
    EXPECT_EQ(HotelTags().GetDefinedTagAt(0), first) << "Cancel kept the edit";
    EXPECT_FALSE(HotelTags().HasUnsavedChanges());

    // The edit again; Escape asks about it ("Abbrechen": the sheet stays), Apply sends it, and
    // Escape then closes without a question.
    const std::size_t mark = ServerLog().size();
    bool stayed = false;
    bool sent = false;
    Drive([&] {
        if (!OpenSheetFromMenu())
            return;
        NextPage(4);
        MoveTheFirstTagDown();
        m_answer = wxCANCEL;
        Key("Escape");
        stayed = m_sheetShown.load();
        PressButton(wxID_APPLY);
        sent = ServerLogGets(mark, "/vr-scripts/api/hoteltags.php?SID=***&ressource=update_defined_tags");
        FocusSheet();
        Key("Escape");
    });
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(sent) << ServerLog().substr(mark);
    EXPECT_EQ(m_asked, (std::vector<UINT>{IDS_TAGPAGE_UNSAVED_ASK}));
    EXPECT_EQ(HotelTags().GetDefinedTagAt(0), second);
    EXPECT_FALSE(HotelTags().HasUnsavedChanges());
}

}  // namespace
