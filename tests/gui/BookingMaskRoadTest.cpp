// The road of an offer into the program's own booking mask, as the README's demo agent walks it
// in the main window against the velmora-testserver program, with real keys (xdotool under
// Xvfb): a search, the offers grid's menu opened by its key, "Buchungsmaske" taken; the mask
// opens filled with that offer, Enter sends it through the booking-mask gateway, and the
// gateway's answer fills the mask while its journal holds the offer. When the gateway fails
// (an error status, an answer that is no XML, no answer in time, a cut answer, a reset
// connection), the agent reads what happened in the program's message box, the log says it, and
// the mask keeps what the agent typed.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>
#include <wx/button.h>
#include <wx/menu.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "GridTestSupport.h"
#include "application/MainMenuPlan.h"
#include "application/SPLITTER.h"
#include "application/ui/MainMenu.h"
#include "common/AppPaths.h"
#include "common/AppStrings.h"
#include "common/RequestFailure.h"
#include "common/WinInetErrorCodes.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "export/ExportStringIds.h"
#include "export/GridKLModel.h"
#include "export/MaskLayout.h"
#include "export/ui/GridKL.h"
#include "export/ui/MaskeView.h"
#include "grids/OffersAnswer.h"
#include "grids/HotelColumns.h"
#include "grids/ui/GridView.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/GridView3.h"
#include "net/LoginAnswer.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "search/ui/DreamReader.h"
#include "search/ui/OfferDlgBar.h"
#include "server/FaultSwitch.h"
#include "server/MaskGatewayEndpoints.h"
#include "support/Patience.h"
#include "support/ServerTourOperators.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

constexpr const char* kTitle = "booking mask road";

class BookingMaskRoad : public vel::test::LoggedInFrame
{
protected:
    BookingMaskRoad()
        : LoggedInFrame({.germanAgent = false})
    { }

    void ArrangeAgent() override
    {
        m_app.SetShell(&m_shell);
        ASSERT_NO_FATAL_FAILURE(LogInTheDemoAgent());
    }

    void ArrangeApplication() override
    {
        // The deployment's gateway access, as a deployment's settings give it.
        SDeploymentSettings settings = m_app.GetDeploymentSettings();
        settings.maskGatewayPath = CString(Utf8ToWide(CMaskGatewayData::kPath));
        settings.maskGatewayUser = CString(Utf8ToWide(CMaskGatewayData::kUser));
        settings.maskGatewayPassword = CString(Utf8ToWide(CMaskGatewayData::kPassword));
        m_app.SetDeploymentSettings(settings);
    }

    void ArrangeFrame() override { m_frame->SetTitle(kTitle); }

    void TearDown() override
    {
        LoggedInFrame::TearDown();
        m_app.SetShell(nullptr);
    }

    // The demo agent's own login answer, taken over as the login does.
    void LogInTheDemoAgent()
    {
        auto client = m_server->NewClient();
        client->set_basic_auth(vel::test::kDemoUser, vel::test::kDemoPassword);
        const auto answer =
            client->Get(std::string("/vr-scripts/api/login.php?version=5.5.9.1937&agent=") + vel::test::kDemoAgency);
        ASSERT_TRUE(answer);
        const std::optional<Json::Value> login = CLoginAnswer::Parse(CString(Utf8ToWide(answer->body)));
        ASSERT_TRUE(login.has_value()) << answer->body;
        CSessionContext session;
        session.ParseLoginJson(*login);
        session.LoadReservationSystems();
        m_app.ApplyLoginData(*login, session);
        m_app.MutableProgram().m_strSearchUrl = L"/vr-scripts/api/search.php?VERSION=5";
        m_app.MutableAgent().SetSessionId(CString(Utf8ToWide((*login)["session"]["id"].asString())));
        m_app.MutableAgent().m_nUserId = 4715;
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        ASSERT_NE(m_app.Agent().m_session.GetReservationSystems() & 0x40, 0u) << "the demo agent may use the mask";
    }

    void FocusFrame()
    {
        m_frame->Raise();
        const auto window = vel::test::RunTool(
            "xdotool", {"search", "--sync", "--onlyvisible", "--name", std::string("^") + kTitle + "$"});
        ASSERT_TRUE(window.has_value() && !window->empty()) << "no main window";
        vel::test::RunTool("xdotool", {"windowfocus", "--sync", window->substr(0, window->find('\n'))});
        ASSERT_TRUE(vel::test::RunLoopUntilHolds([this] { return vel::test::HasTopLevelFocus(*m_frame); }, 20s))
            << "the main window did not get the keyboard focus";
    }

    // The offers grid's first row: Home makes it current, the menu key opens its menu, Down walks
    // to "Buchungsmaske", Enter takes it.
    void ChooseBookingMaskByKeys()
    {
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        Offers().GetGridWindow()->SetFocus();
        KeysFromThread({"Home"});
        ASSERT_EQ(Offers().Model().GetCurrentRow(), 1);
        const std::unique_ptr<wxMenu> menu = Offers().CreateRowMenu(1, OfferCol::Operator);
        std::vector<std::string> keys = {"Menu"};  // the menu opens on its first item
        bool first = true;
        bool found = false;
        for (const wxMenuItem* item : menu->GetMenuItems()) {
            if (item->IsSeparator() || !item->IsEnabled())
                continue;
            if (!first)
                keys.push_back("Down");
            first = false;
            if (item->GetId() == CGridView3::MenuBookingMask) {
                found = true;
                break;
            }
        }
        ASSERT_TRUE(found) << "the demo agent's offers menu has no booking-mask entry";
        keys.push_back("Return");
        KeysFromThread(keys);
    }

    std::string ServerLines(const std::string& part) const
    {
        std::istringstream lines(vel::test::ReadWholeFile(m_home.Root() / "server.log"));
        std::string out;
        for (std::string line; std::getline(lines, line);)
            if (line.find(part) != std::string::npos)
                out += line.substr(0, 1500) + "\n";
        return out;
    }

    Json::Value GatewayJournal() const
    {
        const auto answer = m_server->NewClient()->Get(CMaskGatewayData::kControlPath);
        Json::Value journal;
        if (answer)
            Json::Reader().parse(answer->body, journal);
        return journal;
    }

    static std::wstring MaskDate(std::int64_t seconds)
    {
        const std::time_t when = static_cast<std::time_t>(seconds);
        std::tm parts{};
        gmtime_r(&when, &parts);
        wchar_t text[16];
        std::wcsftime(text, 16, L"%d%m%y", &parts);
        return text;
    }

    // Module -> Buchungsmaske: the mask opens empty.
    CMaskeView* OpenEmptyMask()
    {
        m_frame->Commands().BuildMenus();
        m_frame->Commands().UpdateMenuState();
        wxMenuItem* entry = m_frame->GetMenuBar()->FindItem(CMainMenu::ItemId(MainMenuCommand::BookingMask));
        if (entry == nullptr || !entry->IsEnabled())
            return nullptr;
        wxCommandEvent click(wxEVT_MENU, entry->GetId());
        click.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(click);
        if (!RunLoopUntil([&] { return FirstMaskView() != nullptr && FirstMaskView()->IsShown(); }, 10s))
            return nullptr;
        return FirstMaskView();
    }

    vel::test::GridTestShell m_shell;
};

TEST_F(BookingMaskRoad, TheOfferArrivesFilledAndGoesThroughTheGateway)
{
    ASSERT_NO_FATAL_FAILURE(SearchOffers());
    const CString bookingId = Offers().Model().GetValue(1, OfferCol::BookingId);
    const CString tourOperator = Offers().Model().GetValue(1, OfferCol::Operator);
    const CString hotelCode = Offers().Model().GetValue(1, OfferCol::HotelCode);
    const std::int64_t departure = std::stoll(Offers().Model().GetValue(1, OfferCol::DepartureSeconds).Std());
    // The price per person the grid lists; the mask's travellers pay it each, the total all of it.
    const CString price = Offers().Model().GetValue(1, OfferCol::PlainPrice);
    ASSERT_FALSE(bookingId.IsEmpty());

    ASSERT_NO_FATAL_FAILURE(ChooseBookingMaskByKeys());
    ASSERT_TRUE(RunLoopUntil([&] { return FirstMaskView() != nullptr && FirstMaskView()->GetAnswerCount() >= 1; }, kSearchWait))
        << "the mask did not open with the offer\n"
        << ServerLines("crs") << "\n"
        << vel::test::ReadWholeFile(fs::path(std::wstring(CAppPaths::GetInstance().GetLogPath())));
    CMaskeView& mask = *FirstMaskView();
    ASSERT_TRUE(mask.GetLastProblem().IsEmpty()) << WideToUtf8(mask.GetLastProblem().Std());
    const CGridKLModel& fields = mask.GetModel();
    EXPECT_EQ(fields.GetFieldText(L"Action"), L"BA");
    EXPECT_EQ(fields.GetFieldText(L"TourOperator"), tourOperator);
    EXPECT_EQ(fields.GetFieldText(L"TravelType"), L"PAUS");
    EXPECT_EQ(fields.GetFieldText(L"Service"), hotelCode) << "the offer's hotel";
    EXPECT_EQ(fields.GetFieldText(L"DateOfDeparture"), MaskDate(departure));
    EXPECT_EQ(fields.GetFieldText(L"DateOfReturn"), L"") << "the grid's hand-over names no return";
    EXPECT_FALSE(fields.GetFieldText(L"NumberOfPersons").IsEmpty());
    EXPECT_EQ(fields.GetFieldText(L"Count"), fields.GetFieldText(L"NumberOfPersons"));
    EXPECT_EQ(mask.GetSession().BookingId(), bookingId);
    const auto expectPrices = [&](const char* when) {
        const int travellers = std::stoi(fields.GetFieldText(L"NumberOfPersons").Std());
        EXPECT_EQ(fields.GetFieldText(L"Price"), price) << when << ": the first traveller pays the grid's price";
        EXPECT_EQ(fields.GetFieldText(L"TotalAmount"), CString(std::to_wstring(std::stoi(price.Std()) * travellers)))
            << when << ": the total is what the adults pay together";
    };
    expectPrices("handed over");
    vel::test::ShowPainted(*m_frame);
    vel::test::Screenshot("booking-mask-road-filled");

    // Enter sends the mask.
    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    mask.SetFocus();
    KeysFromThread({"Return"});
    ASSERT_TRUE(RunLoopUntil([&] { return mask.GetAnswerCount() >= 2 && !IsRequestRunning(); }, kSearchWait))
        << WideToUtf8(mask.GetLastProblem().Std());
    EXPECT_EQ(fields.GetFieldText(L"MessageTourOperator"), L"BUCHUNG MOEGLICH");
    EXPECT_EQ(fields.GetFieldText(L"ProcessNo"), L"123456");
    EXPECT_EQ(fields.GetFieldText(L"Service"), hotelCode) << "the answer keeps the offer";
    EXPECT_EQ(mask.GetSession().TerminalId(), L"T0815");
    expectPrices("the gateway's answer");
    vel::test::ShowPainted(*m_frame);
    vel::test::Screenshot("booking-mask-road-answer");

    const Json::Value journal = GatewayJournal();
    ASSERT_EQ(journal.size(), 1u);
    const std::string document = journal[0]["document"].asString();
    EXPECT_EQ(journal[0]["action"].asString(), "BA");
    for (const std::string& piece : {"<KLBUCHID>" + WideToUtf8(bookingId.Std()) + "</KLBUCHID>",
             "<TourOperator>" + WideToUtf8(tourOperator.Std()) + "</TourOperator>",
             "<Service>" + WideToUtf8(hotelCode.Std()) + "</Service>",
             "<DateOfDeparture>" + WideToUtf8(MaskDate(departure)) + "</DateOfDeparture>"})
        EXPECT_NE(document.find(piece), std::string::npos) << piece << "\n" << document;
    EXPECT_NE(document.find("<Password>***</Password>"), std::string::npos);
}

// Module -> Buchungsmaske with nothing handed over: the mask opens empty; the agent's Enter
// sends nothing and the mask names the mandatory field that is missing (action, then tour
// operator), with the cursor in it. (The status bar shows the text until the frame's periodic
// emptying of its message pane; MaskeViewTest checks what the mask gives the status bar.)
TEST_F(BookingMaskRoad, AnEmptyMaskFromTheMenuNamesTheMissingFieldOnSend)
{
    m_frame->Commands().BuildMenus();
    m_frame->Commands().UpdateMenuState();
    wxMenuItem* entry = m_frame->GetMenuBar()->FindItem(CMainMenu::ItemId(MainMenuCommand::BookingMask));
    ASSERT_NE(entry, nullptr) << "the demo agent's menu has no booking mask";
    ASSERT_TRUE(entry->IsEnabled());
    wxCommandEvent click(wxEVT_MENU, entry->GetId());
    click.SetEventObject(m_frame);
    m_frame->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(RunLoopUntil([&] { return FirstMaskView() != nullptr && FirstMaskView()->IsShown(); }, 10s));
    CMaskeView& mask = *FirstMaskView();
    EXPECT_EQ(mask.GetAnswerCount(), 0) << "nothing was handed over";

    ASSERT_NO_FATAL_FAILURE(FocusFrame());
    mask.SetFocus();
    KeysFromThread({"Return"});
    // Each Send names the first mandatory field still empty and puts the cursor there, so what
    // the agent types next fills it.
    const std::pair<UINT, std::vector<std::string>> steps[] = {
        {IDS_MASK_ACTION, {"b", "a", "Return"}},
        {IDS_MASK_TOUR_OPERATOR, {"t", "u", "i", "Return"}},
    };
    for (const auto& [label, keys] : steps) {
        CString expected;
        expected.Format(LoadAppText(IDS_MASK_FIELD_MISSING).GetString(), LoadAppText(label).GetString());
        EXPECT_EQ(mask.GetLastProblem(), expected);
        EXPECT_EQ(GatewayJournal().size(), 0u) << "nothing went to the gateway";
        if (label == IDS_MASK_ACTION) {
            vel::test::ShowPainted(*m_frame);
            vel::test::Screenshot("booking-mask-road-field-missing");
        }
        KeysFromThread(keys);
    }
    ASSERT_TRUE(RunLoopUntil([&] { return mask.GetAnswerCount() >= 1 && !IsRequestRunning(); }, kSearchWait))
        << WideToUtf8(mask.GetLastProblem().Std());
    EXPECT_EQ(mask.GetModel().GetFieldText(L"Action"), L"BA");
    EXPECT_EQ(mask.GetModel().GetFieldText(L"TourOperator"), L"TUI");
    EXPECT_TRUE(mask.GetLastProblem().IsEmpty());
    const std::string log = vel::test::ReadWholeFile(fs::path(std::wstring(CAppPaths::GetInstance().GetLogPath())));
    for (const char* line :
        {"Buchungsmaske: Pflichtfeld Action ist leer", "Buchungsmaske: Pflichtfeld TourOperator ist leer"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(GatewayJournal().size(), 1u);
}

// Each way the gateway can fail has its own text in the program's message box and its own log
// line; the mask stays as the agent filled it, and the next Send goes out again.
TEST_F(BookingMaskRoad, EachFailureOfTheGatewayIsShownAndLoggedAndTheMaskStays)
{
    CMaskeView* mask = OpenEmptyMask();
    ASSERT_NE(mask, nullptr) << "the demo agent's menu has no booking mask";
    CGridKLModel& fields = mask->GetModel();
    fields.SetFieldText(L"Action", L"BA");
    fields.SetFieldText(L"TourOperator", L"TUI");
    mask->GetGrid()->Sync();
    g_sslConnection.m_receiveTimeout = 1500ms;

    CString serverError;
    serverError.Format(LoadAppText(IDS_MASK_SERVER_ERROR).GetString(), 500);
    struct SCase
    {
        const char* name;
        SFault fault;
        CString text;
        const char* logLine;
    };
    const SCase cases[] = {
        {"HTTP 500", {EFaultKind::Status500, 0ms, 1}, serverError, "Buchungsmaske: Fehler 500 des Buchungssystems"},
        {"random bytes", {EFaultKind::GarbageBody, 0ms, 1}, LoadAppText(IDS_MASK_ANSWER_NOT_XML),
            "Buchungsmaske: Antwort ist kein XML-Dokument"},
        {"time-out", {EFaultKind::Delay, 4000ms, 1},
            RequestFailureText(REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_TIMEOUT),
            "Buchungsmaske: Anfrage fehlgeschlagen: time-out (12002)"},
        {"cut answer", {EFaultKind::TruncatedBody, 0ms, 1},
            RequestFailureText(REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_CONNECTION_ABORTED),
            "Buchungsmaske: Anfrage fehlgeschlagen: connection lost (120"},
        {"reset", {EFaultKind::ConnectionReset, 0ms, 1},
            RequestFailureText(REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_CONNECTION_RESET),
            "Buchungsmaske: Anfrage fehlgeschlagen: connection lost (120"},
    };
    const fs::path logFile(std::wstring(CAppPaths::GetInstance().GetLogPath()));
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        m_shell.messages.clear();
        const std::size_t logBefore = vel::test::ReadWholeFile(logFile).size();
        m_server->SetFault(CMaskGatewayData::kPath, test.fault);
        wxButton* send = mask->GetGrid()->Button(CMaskLayout::kCmdSend);
        ASSERT_NE(send, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, send->GetId());
        click.SetEventObject(send);
        send->GetEventHandler()->ProcessEvent(click);
        ASSERT_TRUE(RunLoopUntil([&] { return !m_shell.messages.empty() && !IsRequestRunning(); }, kSearchWait));
        ASSERT_EQ(m_shell.messages.size(), 1u);
        EXPECT_EQ(m_shell.messages[0].text, test.text) << WideToUtf8(m_shell.messages[0].text.Std());
        const std::string added = vel::test::ReadWholeFile(logFile).substr(logBefore);
        EXPECT_NE(added.find(test.logLine), std::string::npos) << added;
        EXPECT_EQ(fields.GetFieldText(L"Action"), L"BA") << "the mask stays as it was";
        EXPECT_EQ(fields.GetFieldText(L"TourOperator"), L"TUI");
    }
    g_sslConnection.m_receiveTimeout = 30000ms;

    // The gateway answers again: the same mask goes out and is filled.
    m_shell.messages.clear();
    const int answers = mask->GetAnswerCount();
    wxButton* send = mask->GetGrid()->Button(CMaskLayout::kCmdSend);
    wxCommandEvent click(wxEVT_BUTTON, send->GetId());
    click.SetEventObject(send);
    send->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(RunLoopUntil([&] { return mask->GetAnswerCount() > answers && !IsRequestRunning(); }, kSearchWait));
    EXPECT_TRUE(m_shell.messages.empty());
    EXPECT_TRUE(mask->GetLastProblem().IsEmpty()) << WideToUtf8(mask->GetLastProblem().Std());
}

}  // namespace
