// Two roads of the main window as the agent walks them with real keys and clicks (xdotool under
// Xvfb) against the velmora-testserver program. "Datei -> Buchung anzeigen..." by the keyboard:
// F10, down to the entry, Return, the booking number typed into the dialog and Return; the
// export service gets the number and the booking mask opens filled with the booking it answers,
// while a number the service does not hold tells the agent the service's error. And the
// one-way flight search with two legs: the return leg the program filled from the outbound leg
// takes what the agent types into it, after a click, in place of the filled text, and the
// return leg's search asks for what he typed.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "application/MainMenuPlan.h"
#include "application/SPLITTER.h"
#include "application/ui/MainMenu.h"
#include "common/SwitchBits.h"
#include "export/ExportMessageText.h"
#include "export/ExportStringIds.h"
#include "export/ExportType.h"
#include "export/GridKLModel.h"
#include "export/ui/MaskeView.h"
#include "platform/CodePage.h"
#include "search/SearchBarIds.h"
#include "search/ui/FlightBarTemplates.h"
#include "search/ui/ODBNurFlugSubTabOneway.h"
#include "search/ui/OfferDlgBarNurFlug.h"
#include "server/CrsExportEndpoints.h"
#include "support/gui/LoggedInFrame.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/XTools.h"

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

class AgentKeyRoads : public vel::test::LoggedInFrame
{
protected:
    AgentKeyRoads()
        : LoggedInFrame({.focus = true})
    { }

    void ArrangeAgent() override
    {
        m_app.SetShell(&m_shell);
        m_app.MutableSwitches().m_dwFeatures |= Feature0::ShowBooking;
    }

    void TearDown() override
    {
        LoggedInFrame::TearDown();
        m_app.SetShell(nullptr);
    }

    // The keys from the open File menu's first item down to "Buchung anzeigen...": the menu's
    // keys pass separators and entries that cannot be chosen.
    std::vector<std::string> DownToShowBooking()
    {
        m_frame->Commands().BuildMenus();
        m_frame->Commands().UpdateMenuState();
        wxMenu* file = m_frame->GetMenuBar()->GetMenu(0);
        const int target = CMainMenu::ItemId(MainMenuCommand::ShowBooking);
        std::vector<std::string> keys;
        bool first = true;
        for (const wxMenuItem* item : file->GetMenuItems()) {
            if (item->IsSeparator() || !item->IsEnabled())
                continue;
            if (!first)
                keys.push_back("Down");
            first = false;
            if (item->GetId() == target)
                return keys;
        }
        ADD_FAILURE() << "the File menu has no \"Buchung anzeigen...\"";
        return {};
    }

    // F10, the entry, Return; the number typed into the dialog that asks for it and Return.
    void ShowBookingByKeys(const std::string& number)
    {
        const std::vector<std::string> down = DownToShowBooking();
        ASSERT_FALSE(HasFailure());
        ASSERT_NO_FATAL_FAILURE(FocusFrame());
        KeysFromThread({"F10"});
        ASSERT_TRUE(RunLoopUntil([] { return vel::test::PopupMenuShown(); }, 5s)) << "F10 opened no menu";
        std::vector<std::string> keys = down;
        keys.push_back("Return");
        for (const char digit : number)
            keys.push_back(std::string(1, digit));
        keys.push_back("Return");
        KeysFromThread(keys);
    }

    // A click on the middle of a control of the flight-only bar (a radio button's own box).
    void ClickFlightControl(wxWindow& control)
    {
        ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
        const wxRect rect = control.GetScreenRect();
        const bool radio = dynamic_cast<wxRadioButton*>(&control) != nullptr;
        Xdotool({"mousemove", "--sync", std::to_string(rect.x + (radio ? 8 : rect.width / 2)),
            std::to_string(rect.y + rect.height / 2)});
        Xdotool({"click", "1"});
        vel::test::RunLoopUntilQueueHandled();
    }

    // Charter, its one-way tab with two legs: the tab once it shows.
    CODBNurFlugSubTabOneway* OpenTwoLegs()
    {
        ClickOn(BarId::RadioCharter);
        COfferDlgBarNurFlug* flightBar = m_frame->Bars().GetFlightBar();
        if (!RunLoopUntil([&] { return m_frame->Bars().GetCurrentBar() == flightBar; }, 2s))
            return nullptr;
        ClickFlightControl(*flightBar->FindWindow(BarId::RadioFlightOneWay));
        if (!RunLoopUntil([&] { return m_frame->Workspaces().GetGridView(4, FALSE) != nullptr; }, 10s))
            return nullptr;
        CODBNurFlugSubTabOneway* tab = flightBar->GetOnewayTab();
        if (!RunLoopUntil([&] { return tab->IsShown(); }, 5s))
            return nullptr;
        // The workspace's new grids take the focus once they are laid out; the agent waits.
        RunLoopUntil([] { return false; }, 500ms);
        vel::test::RunLoopUntilQueueHandled();
        ClickFlightControl(*tab->FindWindow(FlightBarId::RadioTwoLegs));
        return tab;
    }

    vel::test::GridTestShell m_shell;
};

TEST_F(AgentKeyRoads, ABookingShownByItsNumberFromTheFileMenuFillsTheMaskAndAnUnknownOneIsTold)
{
    const std::size_t mark = ServerLog().size();
    ASSERT_NO_FATAL_FAILURE(ShowBookingByKeys("4711"));
    const auto line = ServerLineAfter(mark, {CCrsExportData::kPath, "Buchungs_ID=4711"});
    ASSERT_TRUE(line.has_value()) << "the export service was not asked: " << ServerLogSince(mark);
    EXPECT_NE(line->find("action=9"), std::string::npos) << *line;
    ASSERT_TRUE(RunLoopUntil([&] { return FirstMaskView() != nullptr && FirstMaskView()->GetAnswerCount() >= 1; }, kSearchWait))
        << "the mask was not filled with the booking";
    CMaskeView& mask = *FirstMaskView();
    EXPECT_TRUE(mask.IsShown());
    const CGridKLModel& fields = mask.GetModel();
    EXPECT_EQ(fields.GetFieldText(L"TourOperator"), L"FTI");
    EXPECT_EQ(fields.GetFieldText(L"Service"), L"PMI1001");
    EXPECT_EQ(fields.GetFieldText(L"NumberOfPersons"), L"2");
    EXPECT_EQ(mask.GetSession().BookingId(), L"4711");
    EXPECT_TRUE(m_shell.messages.empty()) << WideToUtf8(m_shell.messages.front().text.Std());
    vel::test::ShowPainted(*m_frame);
    vel::test::Screenshot("agent-key-roads-booking-shown");

    const int answers = mask.GetAnswerCount();
    const std::size_t second = ServerLog().size();
    ASSERT_NO_FATAL_FAILURE(ShowBookingByKeys("99"));
    ASSERT_TRUE(ServerLineAfter(second, {CCrsExportData::kPath, "Buchungs_ID=99"}).has_value())
        << ServerLogSince(second);
    ASSERT_TRUE(RunLoopUntil([&] { return !m_shell.messages.empty(); }, kSearchWait)) << "the agent was told nothing";
    ASSERT_EQ(m_shell.messages.size(), 1u);
    const CString told = m_shell.messages[0].text;
    const CString expected = CExportMessageText::AboutTarget(CExportMessageText::TargetName(exporttype::kOwnBookingMask),
        IDS_EXPORT_INTERNAL_ERROR, L"41");
    EXPECT_EQ(told, expected) << "the service's error number: " << WideToUtf8(told.Std());
    EXPECT_EQ(FirstMaskView()->GetAnswerCount(), answers) << "the unknown number fills nothing";
}

// The outbound leg FRA -> PMI fills the return leg PMI -> FRA. The agent clicks into the return
// leg's departure field, where the program put the keyboard, and types IBZ; later, coming from
// the date field, he clicks into its destination and types HAM: both replace the filled text.
TEST_F(AgentKeyRoads, WhatTheAgentTypesIntoAFilledReturnLegReplacesItsText)
{
    CODBNurFlugSubTabOneway* tab = OpenTwoLegs();
    ASSERT_NE(tab, nullptr) << "no one-way tab";
    auto field = [&](int id) -> wxTextCtrl& { return dynamic_cast<wxTextCtrl&>(*tab->FindWindow(id)); };
    ClickFlightControl(field(FlightBarId::OutboundFrom));
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &field(FlightBarId::OutboundFrom); }, 2s));
    Xdotool({"type", "--delay", "60", "FRA"});
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &field(FlightBarId::OutboundTo); }, 2s));
    Xdotool({"type", "--delay", "60", "PMI"});
    wxTextCtrl& returnFrom = field(FlightBarId::ReturnFrom);
    wxTextCtrl& returnTo = field(FlightBarId::ReturnTo);
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &returnFrom; }, 2s));
    ASSERT_EQ(returnFrom.GetValue(), "PMI");
    ASSERT_EQ(returnTo.GetValue(), "FRA");

    ClickFlightControl(returnFrom);
    Xdotool({"type", "--delay", "60", "IBZ"});
    ASSERT_EQ(returnFrom.GetValue(), "IBZ");
    EXPECT_EQ(field(FlightBarId::OutboundTo).GetValue(), "PMI") << "the outbound leg stays";

    std::time_t outbound = std::time(nullptr) + 20 * 86400;
    char day[16];
    std::strftime(day, sizeof day, "%d%m%y", std::localtime(&outbound));
    ClickFlightControl(field(BarId::DateHin));
    Xdotool({"type", "--delay", "60", day});
    ClickFlightControl(returnTo);
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &returnTo; }, 2s));
    Xdotool({"type", "--delay", "60", "HAM"});
    EXPECT_EQ(returnTo.GetValue(), "HAM");
    vel::test::Screenshot("agent-key-roads-return-leg-typed");

    const std::size_t mark = ServerLog().size();
    ClickFlightControl(field(BarId::DateHin));
    Xdotool({"key", "Return"});
    const auto outboundLine = ServerLineAfter(mark, {"packetmask=4", "abflughafen=FRA;100", "DLCRegion=PMI"});
    ASSERT_TRUE(outboundLine.has_value()) << ServerLogSince(mark);
    const auto returnLine = ServerLineAfter(mark, {"packetmask=4", "DLCRegion=HAM"}, kSearchWait);
    ASSERT_TRUE(returnLine.has_value()) << "the return leg was not searched: " << ServerLogSince(mark);
    EXPECT_NE(returnLine->find("abflughafen=IBZ;100"), std::string::npos) << *returnLine;
}

}  // namespace
