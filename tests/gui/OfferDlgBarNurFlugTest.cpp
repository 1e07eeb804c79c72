// The flight-only bar in a frame: which sub tabs the account offers, the hand-over of the form
// between the charter and the one-way tab, the one-way tab's airport fields and chosen legs,
// the messages that reach the bar, the charter tab's destination drop-down, the keyboard, and
// pictures of both tabs.
#include "search/ui/OfferDlgBarNurFlug.h"

#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <json/json.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <array>
#include <chrono>
#include <ctime>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "support/gui/BarMessageRecorder.h"
#include "support/ServerTourOperators.h"
#include "common/StringIds.h"
#include "search/SearchStringIds.h"
#include "common/WindowMessageIds.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/OneWayFlight.h"
#include "search/SearchBarIds.h"
#include "search/ui/DreamReader.h"
#include "search/ui/DreamReaderListCtrl.h"
#include "search/ui/FlightBarTemplates.h"
#include "search/ui/ODBNurFlugSubTabCharter.h"
#include "search/ui/ODBNurFlugSubTabOneway.h"
#include "support/LoopbackAgent.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

namespace {

using namespace std::chrono_literals;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

// Takes the place of a real result grid and only writes down what the bar asks of it. No search is
// carried out, so a test can tell a request that went out from one the bar held back.
class CRecordingGrid : public ISearchResultGrid
{
public:
    void SetData(const CString& key, const CString& params) override { searches.emplace_back(key, params); }
    void ClearGrid() override { ++clears; }
    void FocusGrid() override { ++focuses; }
    // Key and parameter string of each SetData call, in call order. An empty list means that this
    // grid was asked for nothing.
    std::vector<std::pair<CString, CString>> searches;
    int clears = 0;
    int focuses = 0;
};

// Records what the bar shows above a grid. The last entry of headers is the header's present
// state, while newsUrls grows by one for each page opened, so a test can tell "stored" from
// "stored and shown".
class CRecordingView : public ISearchGridView
{
public:
    void SetHeaderState(int mode, const CString& text) override { headers.emplace_back(mode, text); }
    bool ShowNewsTab(const CString& url) override
    {
        newsUrls.push_back(url);
        return true;
    }
    std::vector<std::pair<int, CString>> headers;
    std::vector<CString> newsUrls;
};

// The main frame as the bar sees it: the five grids of the flight layouts and their views.
class CFlightFrame : public ISearchBarFrame
{
public:
    // A kind outside 0 to 4 gets a null pointer, otherwise the pointer leads into this object's
    // own array. In the tests below 1 is the offers grid, 3 the outbound flights and 4 the return
    // flights.
    ISearchResultGrid* GetResultGrid(int kind) override { return kind >= 0 && kind < 5 ? &grids[kind] : nullptr; }
    ISearchGridView* GetResultGridView(int kind, bool) override
    {
        return kind >= 0 && kind < 5 ? &views[kind] : nullptr;
    }
    // Keeps the three arguments together in one entry, so that the tests can compare a whole
    // notification at once.
    void OnSearchPortChanged(int a, int b, int c) override { portChanges.push_back({a, b, c}); }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { ++enterSearches; }
    // Adds up all five grids, so a result of 0 also rules out a search that went to an unexpected
    // grid.
    int SearchCount() const
    {
        int count = 0;
        for (const CRecordingGrid& grid : grids)
            count += static_cast<int>(grid.searches.size());
        return count;
    }

    CRecordingGrid grids[5];
    CRecordingView views[5];
    std::vector<std::array<int, 3>> portChanges;
    int enterSearches = 0;
};

// Puts the bar on a real frame but connects it to recording objects: grids and views through
// m_flightFrame, message ids through m_messages, window messages through m_barMessages. The tests
// drive the bar by direct calls, window messages or real keys and then read these records.
class OfferDlgBarNurFlugTest : public vel::test::GridTestBase
{
protected:
    // The agent is logged in before the bar is built and laid out, because the feature words of
    // the login answer decide which sub tabs there are. The first lines already use m_app and
    // m_frame, so both have to exist before SetUp runs.
    void SetUp() override
    {
        vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php");
        m_frame->SetSize(wxRect(0, 0, 1280, 260));
        m_bar = new COfferDlgBarNurFlug(m_frame, m_app.SearchContext());
        m_barMessages.Watch(m_bar);
        m_bar->SetFrame(&m_flightFrame);
        // Collects the message ids instead of opening a box, which would wait for somebody to
        // close it. The question box below answers yes for the same reason.
        m_bar->SetMessageBox([this](UINT id) { m_messages.push_back(id); });
        m_bar->SetQuestionBox([](UINT) { return true; });
        m_bar->SetSize(wxRect(0, 0, 1280, m_bar->CalcBarHeight()));
        m_bar->UpdateTravelTypeLabels(1);
        m_bar->LayoutControls();
        m_frame->Show();
        // A fatal failure in SetUp keeps the test body from running, so no test looks for focus or
        // pixels in a window that never appeared.
        ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame));
    }

    // Reads the complete login answer from the test data, replaces its first two feature words and
    // has the session parse it again; everything else stays as in the file. The bar shows the new
    // rights only after the layout call at the end.
    void SetFeatures(DWORD word0, DWORD word1)
    {
        std::ifstream in(std::string(VEL_SOURCE_DIR) + "/tests/data/login/complete.json");
        Json::Value answer;
        in >> answer;
        // The cast selects one integer constructor of Json::Value, whatever integer type DWORD is
        // on the platform.
        answer["features"][0] = static_cast<Json::UInt>(word0);
        answer["features"][1] = static_cast<Json::UInt>(word1);
        m_app.MutableAgent().m_session.ParseLoginJson(answer);
        m_bar->LayoutControls();
    }

    CODBNurFlugSubTabCharter& Charter() { return *m_bar->GetCharterTab(); }
    CODBNurFlugSubTabOneway& Oneway() { return *m_bar->GetOnewayTab(); }
    // Both tabs use the same ids for their shared fields, so the tab passed in decides which field
    // is meant. The id must belong to a text control in that tab, since the cast's result is
    // dereferenced unchecked.
    static wxTextCtrl& Edit(wxWindow& tab, int id) { return *dynamic_cast<wxTextCtrl*>(tab.FindWindow(id)); }
    static wxChoice& Adults(wxWindow& tab) { return *dynamic_cast<wxChoice*>(tab.FindWindow(BarId::Adults)); }
    // A missing control counts as hidden. IsShown looks at the control's own flag, so the answer
    // does not depend on whether its parents are visible.
    bool Shown(int id) const { return m_bar->FindWindow(id) != nullptr && m_bar->FindWindow(id)->IsShown(); }

    // Real input: the X focus on the test frame, then xdotool's keys.
    void FocusFrame()
    {
        // The anchors match the whole window title, and --sync makes xdotool wait until such a
        // window exists.
        const auto window = RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^grid test$"});
        ASSERT_TRUE(window.has_value());
        // xdotool prints one window id per line, and only the first is used. Without a line break,
        // find returns npos and substr keeps the whole text.
        RunTool("xdotool", {"windowfocus", "--sync", window->substr(0, window->find('\n'))});
        // A failed ASSERT leaves only this helper, not the calling test. The tests therefore check
        // the field's focus themselves before they type.
        ASSERT_TRUE(vel::test::RunLoopUntilInputHandled());
    }
    // Runs the event loop after the tool so that the keys have been handled before the next check.
    // The tool's own result is ignored; a key that did not arrive shows up in the expectations
    // that follow.
    void Keys(std::vector<std::string> arguments)
    {
        RunTool("xdotool", std::move(arguments));
        vel::test::RunLoopUntilInputHandled();
    }
    // Focus changes arrive through the event loop, so this polls for up to two seconds instead of
    // looking once. It compares window pointers, which also tells apart fields with the same id in
    // the two tabs.
    bool FocusIsOn(wxWindow& tab, int id)
    {
        return RunLoopUntil([&] { return wxWindow::FindFocus() == tab.FindWindow(id); }, 2s);
    }

    // The bar is given this object's address in SetUp and reports to it throughout the test.
    CFlightFrame m_flightFrame;
    // Belongs to m_frame as its child window; wxWidgets deletes it with the frame, so the fixture
    // never does.
    COfferDlgBarNurFlug* m_bar = nullptr;
    vel::test::CBarMessageRecorder m_barMessages;
    std::vector<UINT> m_messages;
};

// The feature bits take tabs away: 0x8000 in word 0 the charter tab (1), 0x20000 in word 0 the
// one-way tab (2), 0x80000 in word 1 the scheduled flights (3). Two zero words therefore offer all
// three.
TEST_F(OfferDlgBarNurFlugTest, FeatureWordsDecideTheSubTabs)
{
    struct Case
    {
        DWORD word0, word1;
        std::vector<int> subTabs;
        // The port of the first tab on offer: 652 for {1, 2, 3}, 666 for {2, 3}, 667 for {3}. It
        // need not belong to the tab that is shown.
        int flightPort;
        bool charterRadio, onewayRadio, scheduledRadio;
        // With {2, 3} on offer the bar still shows kind 1. In these cases the layout changes the
        // kind by itself only when a single tab is left.
        int shownKind;  // the kind the bar shows after the layout
    };
    const Case cases[] = {
        {0, 0, {1, 2, 3}, 652, true, true, true, 1},
        {0, 0x80000, {1, 2}, 652, true, true, false, 1},
        {0x8000, 0, {2, 3}, 666, false, true, true, 1},
        // Only scheduled flights: the bar switches to them and hides their radio too.
        {0x8000 | 0x20000, 0, {3}, 667, false, false, false, 3},
        // Only one-way: the tab moves up into the place of the radio row.
        {0x8000, 0x80000, {2}, 666, false, false, false, 2},
    };
    for (const Case& c : cases) {
        // Each case starts with a request for the charter tab, so shownKind tells what this case's
        // features do and not where the case before ended.
        m_bar->SwitchSubTab(COfferDlgBarNurFlug::kCharterTab);
        SetFeatures(c.word0, c.word1);
        SCOPED_TRACE(testing::Message() << std::hex << c.word0 << "/" << c.word1);
        EXPECT_EQ(m_bar->GetSubTabs(), c.subTabs);
        EXPECT_EQ(m_bar->GetSubTabCount(), static_cast<int>(c.subTabs.size()));
        EXPECT_EQ(m_bar->GetFlightPort(), c.flightPort);
        EXPECT_EQ(Shown(BarId::RadioFlightCharter), c.charterRadio);
        EXPECT_EQ(Shown(BarId::LabelFlightCharter), c.charterRadio);
        EXPECT_EQ(Shown(BarId::RadioFlightOneWay), c.onewayRadio);
        EXPECT_EQ(Shown(BarId::RadioFlightScheduled), c.scheduledRadio);
        EXPECT_EQ(m_bar->GetSubTab(), c.shownKind);
    }
    // Only one-way: the tab starts where the radios were.
    EXPECT_EQ(Oneway().GetRect().y, m_bar->FindWindow(BarId::RadioFlightOneWay)->GetRect().y);
    // GetBottom is the last row inside the rectangle, so + 1 gives the first row below it and + 5
    // the margin. A tab at y 30 with height 100 has its bottom at 129 and asks for a bar of 135
    // pixels.
    EXPECT_EQ(m_bar->GetMinSize().y, Oneway().GetRect().GetBottom() + 1 + 5) << "the bar ends below the tab";
}

TEST_F(OfferDlgBarNurFlugTest, TheCharterRadioChoosesTheOnlyTabOnOffer)
{
    SetFeatures(0x8000, 0x80000);  // one-way only
    // Drops the notifications of the layout just done, so that the one checked below can only come
    // from OnRadio3.
    m_flightFrame.portChanges.clear();
    m_bar->OnRadio3();
    EXPECT_EQ(m_bar->GetCurrentSubTab(), m_bar->GetOnewayTab());
    EXPECT_TRUE(m_bar->UsesFlightGrids()) << "the workspace takes the flight grids 3 and 4";
    // GetPort keeps the charter number 652 although the one-way tab is current. The tab's own 666
    // appears in the form that GetDlgData fills.
    EXPECT_EQ(m_bar->GetPort(), 652);
    ASSERT_FALSE(m_flightFrame.portChanges.empty());
    EXPECT_EQ(m_flightFrame.portChanges.back(), (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(m_flightFrame.views[3].headers.back(), (std::pair<int, CString>{1, CString()}));
    EXPECT_EQ(m_flightFrame.views[4].headers.back().first, 0) << "the form's default is one leg";

    // A one-way form where the account offers no one-way tab goes to the first tab offered.
    SetFeatures(0x20000, 0);
    ODDLGDATA form;
    // 666 asks for the one-way tab, which feature 0x20000 has just taken away. ApplySearchData has
    // to choose another tab and still deliver the fields there.
    form.strVRort = L"666";
    form.SetVA(L"TUI");
    form.SetDateHin(L"010826");
    m_bar->ApplySearchData(form, 0);
    EXPECT_EQ(m_bar->GetCurrentSubTab(), m_bar->GetCharterTab());
    EXPECT_EQ(Edit(Charter(), BarId::TourOperators).GetValue(), wxS("TUI"));
    EXPECT_EQ(Edit(Charter(), BarId::DateHin).GetValue(), wxS("010826"));
}

// Fills one tab, switches with the radio and reads the other tab, then does the same in the
// opposite direction. Fields that only one tab has must survive the round trip untouched.
TEST_F(OfferDlgBarNurFlugTest, SwitchingTabsCarriesTheSharedFieldsBothWays)
{
    Adults(Charter()).SetSelection(2);
    // ChangeValue sets the text without a change event, so no handler copies it elsewhere or moves
    // the focus. What appears in the other tab can only come from the switch.
    Edit(Charter(), BarId::ChildAge1).ChangeValue(wxS("8"));
    Edit(Charter(), BarId::ChildAge2).ChangeValue(wxS("12"));
    Edit(Charter(), BarId::TourOperators).ChangeValue(wxS("TUI,NEC"));
    Edit(Charter(), BarId::DateHin).ChangeValue(wxS("010826"));
    Edit(Charter(), BarId::DateRue).ChangeValue(wxS("150826"));
    Edit(Charter(), BarId::DestAirports).ChangeValue(wxS("PMI"));
    Charter().SetChecked(BarId::ToggleVaMix, true);

    m_bar->ClickRadio(BarId::RadioFlightOneWay);
    ASSERT_EQ(m_bar->GetCurrentSubTab(), m_bar->GetOnewayTab());
    EXPECT_FALSE(Charter().IsShown());
    EXPECT_TRUE(Oneway().IsShown());
    EXPECT_EQ(Adults(Oneway()).GetSelection(), 2);
    EXPECT_EQ(Edit(Oneway(), BarId::ChildAge1).GetValue(), wxS("8"));
    EXPECT_EQ(Edit(Oneway(), BarId::ChildAge2).GetValue(), wxS("12"));
    EXPECT_EQ(Edit(Oneway(), BarId::TourOperators).GetValue(), wxS("TUI,NEC"));
    EXPECT_EQ(Edit(Oneway(), BarId::DateHin).GetValue(), wxS("010826"));
    EXPECT_EQ(Edit(Oneway(), BarId::DateRue).GetValue(), wxS("150826"));

    ODDLGDATA form;
    // GetDlgData must replace this value with the port of the current tab; leaving it as it is
    // would give 652 instead of 666.
    form.strVRort = L"652";  // the frame names the bar's travel type before it asks
    m_bar->GetDlgData(form);
    EXPECT_EQ(form.strVRort, CString(L"666"));

    // These values differ from those of the first switch (XYZ for the operators, selection 0
    // instead of 2), so values left over in the charter tab cannot pass for a hand-over.
    Edit(Oneway(), BarId::TourOperators).ChangeValue(wxS("XYZ"));
    Adults(Oneway()).SetSelection(0);
    Charter().SetChecked(BarId::ToggleVaMix, false);  // what the hand-over says counts
    m_bar->ClickRadio(BarId::RadioFlightCharter);
    ASSERT_EQ(m_bar->GetCurrentSubTab(), m_bar->GetCharterTab());
    EXPECT_EQ(Edit(Charter(), BarId::TourOperators).GetValue(), wxS("XYZ")) << "and back again";
    EXPECT_EQ(Adults(Charter()).GetSelection(), 0);
    EXPECT_EQ(Edit(Charter(), BarId::DestAirports).GetValue(), wxS("PMI")) << "the charter tab's own field";
    EXPECT_TRUE(Charter().IsChecked(BarId::ToggleVaMix)) << "va-mix travels as nVABit 0x10";
    form.strVRort = L"652";
    m_bar->GetDlgData(form);
    EXPECT_EQ(form.strVRort, CString(L"652"));
    EXPECT_EQ(form.nVABit, 0x10);
}

// The return leg mirrors the outbound one: the origin is copied to ReturnTo and the destination to
// ReturnFrom. The copy happens with every change, but the focus moves on only once a code has its
// three letters.
TEST_F(OfferDlgBarNurFlugTest, TypingALegFillsTheOtherLegAndMovesOn)
{
    struct Case
    {
        bool oneLeg;
        // With two legs the next field is the return origin; with one leg the return fields are
        // passed over and the tour operators follow.
        int focusAfterDestination;
    };
    const Case cases[] = {{false, FlightBarId::ReturnFrom}, {true, BarId::TourOperators}};
    m_bar->ClickRadio(BarId::RadioFlightOneWay);
    for (const Case& c : cases) {
        // Clearing removes the codes of the case before, which would otherwise already satisfy the
        // checks. The number of legs is set afterwards, so clearing cannot undo this case's
        // choice.
        Oneway().ClearForm();
        Oneway().SetChecked(c.oneLeg ? FlightBarId::RadioOneLeg : FlightBarId::RadioTwoLegs, true);
        wxTextCtrl& from = Edit(Oneway(), FlightBarId::OutboundFrom);
        from.SetFocus();
        ASSERT_TRUE(FocusIsOn(Oneway(), FlightBarId::OutboundFrom));
        // SetValue, unlike ChangeValue, sends the change event that typing would send. Copying and
        // moving on both depend on it.
        from.SetValue(wxS("FR"));
        EXPECT_EQ(Edit(Oneway(), FlightBarId::ReturnTo).GetValue(), wxS("FR"));
        EXPECT_TRUE(FocusIsOn(Oneway(), FlightBarId::OutboundFrom)) << "two letters stay";
        from.SetValue(wxS("FRA"));
        EXPECT_EQ(Edit(Oneway(), FlightBarId::ReturnTo).GetValue(), wxS("FRA"));
        ASSERT_TRUE(FocusIsOn(Oneway(), FlightBarId::OutboundTo));
        Edit(Oneway(), FlightBarId::OutboundTo).SetValue(wxS("PMI"));
        EXPECT_EQ(Edit(Oneway(), FlightBarId::ReturnFrom).GetValue(), wxS("PMI"));
        EXPECT_TRUE(FocusIsOn(Oneway(), c.focusAfterDestination)) << "one leg: " << c.oneLeg;
    }
    // A copy into a return field that does not have the focus moves nothing.
    Edit(Oneway(), FlightBarId::OutboundTo).SetFocus();
    ASSERT_TRUE(FocusIsOn(Oneway(), FlightBarId::OutboundTo));
    // Three letters and a change event are both there, so only the missing focus keeps the cursor
    // from jumping.
    Edit(Oneway(), FlightBarId::ReturnTo).SetValue(wxS("MUC"));
    EXPECT_TRUE(FocusIsOn(Oneway(), FlightBarId::OutboundTo));
}

// The one-way tab's return calendar waits while one leg is asked for; the departure calendar
// stays.
TEST_F(OfferDlgBarNurFlugTest, OneLegLeavesNoReturnCalendar)
{
    m_bar->ClickRadio(BarId::RadioFlightOneWay);
    wxWindow* returnCalendar = Oneway().FindWindow(BarId::CalendarRue);
    wxWindow* departureCalendar = Oneway().FindWindow(BarId::CalendarHin);
    ASSERT_TRUE(returnCalendar != nullptr && departureCalendar != nullptr);
    // The third round switches back to one leg, so the calendar has to be disabled again after it
    // was enabled, not just start out disabled.
    for (const bool oneLeg : {true, false, true}) {
        Oneway().SetChecked(oneLeg ? FlightBarId::RadioOneLeg : FlightBarId::RadioTwoLegs, true);
        EXPECT_TRUE(RunLoopUntil([&] { return returnCalendar->IsEnabled() == !oneLeg; }, 2s)) << oneLeg;
        EXPECT_TRUE(departureCalendar->IsEnabled());
    }
}

TEST_F(OfferDlgBarNurFlugTest, ChosenLegsGoToTheOutboundViewsInformationPage)
{
    // One record describes both directions. The kind passed to SetChosenFlight picks the part that
    // counts, 3 for the outbound leg and 4 for the return leg, which makes the total 89 + 120 =
    // 209.
    COneWayFlight record;
    record.OutboundTime = L"06:10";
    record.ReturnTime = L"18:45";
    record.Currency = L"EUR";
    record.OutboundFrom = L"München";
    record.OutboundTo = L"Palma";
    record.OutboundPrice = 89;
    record.ReturnFrom = L"Palma";
    record.ReturnTo = L"München";
    record.ReturnPrice = 120;

    m_bar->SetChosenFlight(3, record, true);
    EXPECT_TRUE(m_flightFrame.views[3].newsUrls.empty()) << "the charter tab keeps no flights";

    m_bar->ClickRadio(BarId::RadioFlightOneWay);
    Oneway().SetChecked(FlightBarId::RadioTwoLegs, true);
    // The handler is called directly, without relying on SetChecked to run it. Pages it may have
    // opened are dropped on the next line, before the counting starts.
    Oneway().OnRoundTrip();
    m_flightFrame.views[3].newsUrls.clear();
    // The handler may already have cleared the return grid, so the test compares with this count
    // rather than with a fixed number.
    const int returnGridClears = m_flightFrame.grids[4].clears;
    m_bar->SetChosenFlight(3, record, false);
    EXPECT_TRUE(m_flightFrame.views[3].newsUrls.empty()) << "stored without the page";
    // The page opened for the return leg also carries the outbound leg stored by the call before.
    // Both go to view 3, the outbound view, whichever leg was chosen last.
    m_bar->SetChosenFlight(4, record, true);
    ASSERT_EQ(m_flightFrame.views[3].newsUrls.size(), 1u);
    const CString& url = m_flightFrame.views[3].newsUrls.front();
    // Find returns -1 when the text is missing, so a result of 0 or more means the address
    // contains it.
    EXPECT_GE(url.Find(L"?view=ow_info&VERSION="), 0) << ToWx(url).utf8_str().data();
    EXPECT_GE(url.Find(L"&SID=SESSION42#"), 0);
    // The legs travel behind the # of the address, so everything after the first # must equal
    // InfoText exactly.
    EXPECT_EQ(url.Mid(url.Find(L'#') + 1), Oneway().GetChosenLegs().InfoText());
    // Place names are percent-encoded as UTF-8, where ü is the two bytes C3 BC, and a ~ separates
    // origin and destination.
    EXPECT_GE(url.Find(L"M%C3%BCnchen~Palma"), 0) << "the outbound leg";
    EXPECT_GE(url.Find(L"Palma~M%C3%BCnchen"), 0) << "the return leg";
    EXPECT_EQ(Oneway().GetChosenLegs().TotalPrice, 209);

    // One leg forgets the return flight and shows the outbound leg alone.
    m_bar->GetOnewayTab()->SetChecked(FlightBarId::RadioOneLeg, true);
    Oneway().OnOneWay();
    EXPECT_EQ(Oneway().GetChosenLegs().ReturnPrice, 0);
    EXPECT_EQ(Oneway().GetChosenLegs().TotalPrice, 89);
    // Exactly one more than before: OnOneWay empties the return grid once, and storing the two
    // legs did not touch it.
    EXPECT_EQ(m_flightFrame.grids[4].clears, returnGridClears + 1);
    EXPECT_EQ(m_flightFrame.views[4].headers.back().first, 0);
    EXPECT_FALSE(Edit(Oneway(), BarId::DateRue).IsEnabled());
}

TEST_F(OfferDlgBarNurFlugTest, MessagesReachOnlyTheTabThatCanAnswer)
{
    // A chosen region is the charter tab's business.
    m_bar->ClickRadio(BarId::RadioFlightOneWay);
    const int offersClears = m_flightFrame.grids[1].clears;
    const CString region = L"R17;Mallorca;5";
    // SendMessage returns only after the handler has run, so the address of a local string stays
    // valid and the handler's result can be checked. -1 means no tab took the region; with the
    // charter tab shown the same message returns 0.
    EXPECT_EQ(SendMessage(m_bar->GetSafeHwnd(), UM_REGIONCHOSEN, 0, reinterpret_cast<LPARAM>(&region)), -1);
    EXPECT_EQ(m_flightFrame.grids[1].clears, offersClears);

    // A calendar date goes into the shown tab: field 1 says which date.
    for (const auto& [command, id] : {std::pair{CString(L"KLVM_CAL#1#01.08.2026#"), BarId::DateHin},
             std::pair{CString(L"KLVM_CAL#2#15.08.2026#"), BarId::DateRue}}) {
        SendMessage(m_bar->GetSafeHwnd(), UM_TITLECOMMAND, 5, reinterpret_cast<LPARAM>(&command));
        // "KLVM_CAL#1#" has 11 characters, so Mid(11, 10) cuts out "01.08.2026". The field keeps
        // the date as it came, with points and a four-digit year.
        EXPECT_EQ(FromWx(Edit(Oneway(), id).GetValue()), command.Mid(11, 10));
        EXPECT_NE(FromWx(Edit(Charter(), id).GetValue()), command.Mid(11, 10)) << "the hidden tab keeps its date";
    }

    // Scheduled flights have no tab: a search request does nothing.
    m_bar->ClickRadio(BarId::RadioFlightScheduled);
    EXPECT_EQ(m_bar->GetPort(), 667);
    EXPECT_EQ(m_bar->GetCurrentSubTab(), nullptr);
    EXPECT_EQ(m_bar->GetMinSize().y, m_bar->FindWindow(BarId::RadioFlightScheduled)->GetRect().GetBottom() + 1 + 5);
    // Neither the request for the flight grid 3 nor the one for grid 0 may start a search or bring
    // up a message while no tab is current.
    SendMessage(m_bar->GetSafeHwnd(), UM_STARTSEARCH, 3, 0);
    SendMessage(m_bar->GetSafeHwnd(), UM_STARTSEARCH, 0, 0);
    EXPECT_EQ(m_flightFrame.SearchCount(), 0);
    EXPECT_TRUE(m_messages.empty());
    ODDLGDATA form;
    m_bar->GetSearchData(form);
    EXPECT_EQ(form.strVRort, CString(L"667"));
}

// A regions row the agent picks asks the offers grid for that region: its key is the grid's
// key and the parameters carry no destination of their own. A departure date in the past is
// refused with its message and nothing goes to the grid; a region row then asks nothing either.
TEST_F(OfferDlgBarNurFlugTest, AChosenRegionAsksTheOffersGridForItsOffers)
{
    ASSERT_TRUE(vel::test::LoadServerTourOperators(m_app.MutableReferenceData().m_vaModel));
    // Counts 20 days from today, because a fixed date would one day lie in the past and be
    // refused. The format below gives six digits, such as 010826 for 1 August 2026.
    std::time_t later = std::time(nullptr) + 20 * 86400;
    char day[16];
    std::strftime(day, sizeof day, "%d%m%y", std::localtime(&later));
    const struct
    {
        const char* what;
        std::string departure;
        bool asked;
    } cases[] = {{"a day ahead", day, true}, {"a day in the past", "010120", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one bar, so the first case's search and messages must be gone before
        // the second is judged.
        m_flightFrame.grids[1].searches.clear();
        m_messages.clear();
        Edit(Charter(), BarId::DepartureAirports).ChangeValue(wxS("FRA"));
        // A destination is filled in on purpose: only then does the missing DLC parameter below
        // show that the region has replaced it.
        Edit(Charter(), BarId::DestAirports).ChangeValue(wxS("PMI"));
        Edit(Charter(), BarId::DateHin).ChangeValue(wxString::FromUTF8(c.departure));
        const CString region = L"8;Spanien;100";
        // The result is 0 for the refused date too. It says that the charter tab took the message,
        // not that a search went out.
        EXPECT_EQ(SendMessage(m_bar->GetSafeHwnd(), UM_REGIONCHOSEN, 0, reinterpret_cast<LPARAM>(&region)), 0);
        if (!c.asked) {
            EXPECT_TRUE(m_flightFrame.grids[1].searches.empty()) << "a refusal went out as the question";
            // Comparing the whole list also rules out a second message for the same refusal.
            EXPECT_EQ(m_messages, std::vector<UINT>{IDS_DATE_CHECK_PAST});
            continue;
        }
        // Has to be fatal, because front() on an empty list below would be undefined.
        ASSERT_EQ(m_flightFrame.grids[1].searches.size(), 1u);
        const auto& [key, params] = m_flightFrame.grids[1].searches.front();
        EXPECT_EQ(key, CString(L"8"));
        EXPECT_GE(params.Find(L"&abflughafen=FRA;100"), 0) << ToWx(params).utf8_str().data();
        EXPECT_EQ(params.Find(L"&DLC="), -1) << "the region stands for the destination";
        EXPECT_TRUE(m_messages.empty());
    }
}

TEST_F(OfferDlgBarNurFlugTest, ADestinationRecordFillsTheCharterTabAndAsksForTheSearch)
{
    // 0 hotel, 3 duration, 4 operators, 5 departure (seconds), 6 from, 7 to, 11 ages.
    const CString record = L"|||7|TUI|1785542400|FRA|PMI||||25;25;8;";
    // The ages 25;25;8 become two adults and one child of 8, and the second child field falls back
    // to 0. The second argument, 1, sets switch bit 0x2; the call with 0 at the end takes it away
    // again.
    m_bar->SetDestinationText(record, 1);
    EXPECT_EQ(Edit(Charter(), BarId::Duration).GetValue(), wxS("7"));
    EXPECT_EQ(Edit(Charter(), BarId::TourOperators).GetValue(), wxS("TUI"));
    EXPECT_EQ(Edit(Charter(), BarId::DepartureAirports).GetValue(), wxS("FRA"));
    EXPECT_EQ(Edit(Charter(), BarId::DestAirports).GetValue(), wxS("PMI"));
    // 1785542400 is midnight UTC at the start of 1 August 2026, so the calendar day can differ
    // with the time zone. Only the length of the date is checked.
    EXPECT_EQ(Edit(Charter(), BarId::DateHin).GetValue().length(), 6u) << "ddmmyy";
    EXPECT_EQ(Adults(Charter()).GetSelection(), 1) << "two adults";
    EXPECT_EQ(Edit(Charter(), BarId::ChildAge1).GetValue(), wxS("8"));
    EXPECT_EQ(Edit(Charter(), BarId::ChildAge2).GetValue(), wxS("0"));
    EXPECT_NE(m_app.Switches().m_dwSwitches & 0x2, 0u) << "the single result is followed through";
    // Looks through all messages recorded since SetUp. It is polled below, because the request may
    // reach the bar only through the event loop.
    const auto asked = [this] {
        for (const auto& received : m_barMessages.Received()) {
            if (received.message == UM_STARTSEARCH)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(RunLoopUntil(asked, 2s));

    m_bar->SetDestinationText(record, 0);
    EXPECT_EQ(m_app.Switches().m_dwSwitches & 0x2, 0u);
}

// Bit 0x8 of the switches decides whether ClearForm fills in the user's defaults; 0x20 is set in
// both cases and is not enough alone. The return leg gets the default airports in reverse, PMI to
// FRA.
TEST_F(OfferDlgBarNurFlugTest, ClearingFillsTheUsersDefaultSearchOnlyWhenAsked)
{
    SUserDefaults& defaults = m_app.MutableUserDefaults();
    defaults.departureAirport = L"FRA";
    defaults.destinationAirport = L"PMI";
    defaults.tourOperator = L"TUI";
    defaults.price = 800;
    struct Case
    {
        DWORD switches;
        const wchar_t *operators, *outboundFrom, *outboundTo, *returnFrom, *returnTo, *charterFrom, *price;
    };
    const Case cases[] = {
        {0x20 | 0x8, L"TUI", L"FRA", L"PMI", L"PMI", L"FRA", L"FRA", L"800"},
        {0x20, L"", L"", L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        m_app.MutableSwitches().m_dwSwitches = c.switches;
        // Values that neither case expects: if clearing skipped a field, 999 or 9 would still be
        // there.
        Edit(Charter(), BarId::Price).ChangeValue(wxS("999"));
        Edit(Oneway(), BarId::ChildAge1).ChangeValue(wxS("9"));
        Charter().ClearForm();
        Oneway().ClearForm();
        // The trace prints decimal numbers: 40 is the case with 0x20 and 0x8, 32 the one with 0x20
        // alone.
        SCOPED_TRACE(c.switches);
        EXPECT_EQ(Edit(Oneway(), BarId::TourOperators).GetValue(), wxString(c.operators));
        EXPECT_EQ(Edit(Oneway(), FlightBarId::OutboundFrom).GetValue(), wxString(c.outboundFrom));
        EXPECT_EQ(Edit(Oneway(), FlightBarId::OutboundTo).GetValue(), wxString(c.outboundTo));
        EXPECT_EQ(Edit(Oneway(), FlightBarId::ReturnFrom).GetValue(), wxString(c.returnFrom)) << "the reverse leg";
        EXPECT_EQ(Edit(Oneway(), FlightBarId::ReturnTo).GetValue(), wxString(c.returnTo));
        EXPECT_EQ(Edit(Charter(), BarId::DepartureAirports).GetValue(), wxString(c.charterFrom));
        EXPECT_EQ(Edit(Charter(), BarId::Price).GetValue(), wxString(c.price));
        EXPECT_EQ(Edit(Oneway(), BarId::ChildAge1).GetValue(), wxS("0"));
        EXPECT_EQ(Adults(Oneway()).GetSelection(), 1);
    }
}

TEST_F(OfferDlgBarNurFlugTest, RefusedOneWayStringsAreNeverSent)
{
    const struct
    {
        const wchar_t* params;
        // Three outcomes: no value means the string may be sent, 0 means it is held back without a
        // message, and any other id is the message that goes with the refusal.
        std::optional<UINT> message;
    } cases[] = {
        {L"0", 0u},
        {L"-5", 0u},
        {L"-1", IDS_ONEWAY_OUTBOUND_INCOMPLETE},
        {L"-2", IDS_ONEWAY_RETURN_INCOMPLETE},
        {L"-3", IDS_DATE_INPUT_FORMAT},
        {L"-4", IDS_NO_OFFERS},
        {L"&personen=25;25;&velmora=1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CODBNurFlugSubTabOneway::RefusalMessage(c.params), c.message) << ToWx(c.params).utf8_str().data();

    // A departure date of one character cannot be completed: nothing goes to the grid.
    m_bar->ClickRadio(BarId::RadioFlightOneWay);
    // Both airports are valid, so the date is the only thing left that can stop the search.
    Edit(Oneway(), FlightBarId::OutboundFrom).ChangeValue(wxS("FRA"));
    Edit(Oneway(), FlightBarId::OutboundTo).ChangeValue(wxS("PMI"));
    Edit(Oneway(), BarId::DateHin).ChangeValue(wxS("1"));
    SendMessage(m_bar->GetSafeHwnd(), UM_STARTSEARCH, 3, 0);
    EXPECT_TRUE(m_flightFrame.grids[3].searches.empty());
}

TEST_F(OfferDlgBarNurFlugTest, DestinationDropDownCompletesTheLastCode)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    ASSERT_TRUE(m_app.MutableReferenceData().m_airports.Parse(
        L"MUC;München;de|MUN;Maturin;ve|PMI;Palma de Mallorca;de|FRA;Frankfurt;de|"));
    // The drop-down is one shared instance that the bar also uses. It is created before the typing
    // starts and destroyed at the end, so the next test does not inherit it.
    CDreamReader* dropDown = CDreamReader::CreateInstance(m_app.SearchContext());
    FocusFrame();
    wxTextCtrl& destination = Edit(Charter(), BarId::DestAirports);
    destination.SetFocus();
    ASSERT_TRUE(FocusIsOn(Charter(), BarId::DestAirports));
    // Of "FRA M" only the part after the space is looked up. M finds MUC and MUN, but not PMI,
    // whose name has its M further in.
    Keys({"type", "--delay", "30", "FRA M"});
    ASSERT_TRUE(RunLoopUntil([&] { return dropDown->IsShown() && dropDown->List().HasRows(); }, 5s));
    ASSERT_EQ(dropDown->List().Rows().size(), 2u) << "only M is looked up";
    EXPECT_EQ(dropDown->List().Rows()[0].code, CString(L"MUC"));
    EXPECT_EQ(dropDown->GetMode(), BarId::NotifyDestAirports);
    EXPECT_TRUE(m_bar->IsNameSearchFocused());
    vel::test::Screenshot("flight-bar-destination-drop-down");

    const wxRect row = dropDown->List().GetItemRect(0);
    // xdotool moves the pointer in screen coordinates, while the row's rectangle is relative to
    // the list. The point lies 10 pixels in from the left, at half the row's height.
    const wxPoint point = dropDown->List().ClientToScreen(row.GetPosition() + wxPoint(10, row.GetHeight() / 2));
    Keys({"mousemove", "--sync", std::to_string(point.x), std::to_string(point.y)});
    // Two presses of button 1, 60 milliseconds apart, make a double click. It must replace only
    // the unfinished M and leave the FRA before it.
    Keys({"click", "--repeat", "2", "--delay", "60", "1"});
    ASSERT_TRUE(RunLoopUntil([&] { return destination.GetValue() == wxS("FRA MUC"); }, 3s))
        << destination.GetValue().utf8_str().data();
    EXPECT_TRUE(FocusIsOn(Charter(), BarId::DestAirports));

    // Escape in the field closes the list.
    FocusFrame();
    // The mouse has been in another window since, so both the frame's X focus and the field's
    // focus are set anew before typing.
    destination.SetFocus();
    ASSERT_TRUE(FocusIsOn(Charter(), BarId::DestAirports));
    // Typing has to extend the text to "FRA MUC P"; a selection or a cursor further left would
    // change the codes already there.
    destination.SetInsertionPointEnd();
    Keys({"type", "--delay", "30", " P"});
    ASSERT_TRUE(RunLoopUntil([&] { return dropDown->IsShown(); }, 3s));
    Keys({"key", "Escape"});
    EXPECT_TRUE(RunLoopUntil([&] { return !dropDown->IsShown(); }, 2s));
    CDreamReader::DestroyInstance();
}

TEST_F(OfferDlgBarNurFlugTest, KeyboardMovesThroughATabAndEnterSearches)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    FocusFrame();
    Edit(Charter(), BarId::DepartureAirports).SetFocus();
    ASSERT_TRUE(FocusIsOn(Charter(), BarId::DepartureAirports));
    Keys({"key", "Tab"});
    EXPECT_TRUE(FocusIsOn(Charter(), BarId::DestAirports));
    Keys({"key", "Tab"});
    EXPECT_TRUE(FocusIsOn(Charter(), BarId::DateHin));
    // Day and month are enough: the weekday label must be filled although no year has been typed.
    Keys({"type", "--delay", "30", "1508"});
    EXPECT_FALSE(Charter().Text(BarId::WeekdayHin).IsEmpty()) << "the weekday of the typed date";
    Keys({"key", "Return"});
    EXPECT_EQ(m_flightFrame.enterSearches, 1);

    // The one-way tab: two-letter child ages move on by themselves.
    m_bar->ClickRadio(BarId::RadioFlightOneWay);
    Edit(Oneway(), BarId::ChildAge1).SetFocus();
    ASSERT_TRUE(FocusIsOn(Oneway(), BarId::ChildAge1));
    // Selects the 0 that stands in an unused age field, so that the typed digits replace it.
    Edit(Oneway(), BarId::ChildAge1).SelectAll();
    // The field takes 12 and passes the focus on, so the third digit no longer lands in it.
    Keys({"type", "--delay", "30", "125"});
    EXPECT_EQ(Edit(Oneway(), BarId::ChildAge1).GetValue(), wxS("12"));
    EXPECT_TRUE(FocusIsOn(Oneway(), BarId::ChildAge2));
    Keys({"key", "Return"});
    EXPECT_EQ(m_flightFrame.enterSearches, 2);
}

TEST_F(OfferDlgBarNurFlugTest, PicturesOfBothTabs)
{
    for (const auto& [radio, name] : {std::pair{BarId::RadioFlightCharter, "flight-bar-charter.png"},
             std::pair{BarId::RadioFlightOneWay, "flight-bar-oneway.png"},
             std::pair{BarId::RadioFlightScheduled, "flight-bar-scheduled.png"}}) {
        m_bar->ClickRadio(radio);
        vel::test::RunLoopUntilLaidOut();
        const wxImage picture = vel::test::WindowPicture(*m_bar);
        vel::test::KeepScreenshot(picture, name);
        // Scheduled flights have no tab, so the pointer is null there and only the picture is
        // kept.
        if (CODBNurFlugSubTabBase* tab = m_bar->GetCurrentSubTab()) {
            // A point three pixels inside the tab's lower right corner. The tab's position is
            // relative to the bar, as are the picture's coordinates, so no conversion is needed.
            const wxPoint corner = tab->GetPosition() + wxPoint(tab->GetSize().x - 3, tab->GetSize().y - 3);
            EXPECT_EQ(vel::test::PixelAt(picture, corner.x, corner.y), wxColour(229, 232, 239)) << name;
        }
    }
}

}  // namespace

namespace {

// The bar in the real main frame: the tab decides the workspace's grids, the height the layout.
class FlightBarInMainFrame : public vel::test::GridTestBase
{
protected:
    // m_main is still null if the test stopped before creating the frame. The question is answered
    // with yes so that no box can hold up the closing. Destroy only queues a top-level window for
    // deletion; ProcessIdle then deletes it before the next test starts.
    void TearDown() override
    {
        if (m_main == nullptr)
            return;
        m_main->SetQuestion([](UINT) { return IDYES; });
        m_main->Destroy();
        wxTheApp->ProcessIdle();
    }
    CMainFrame* m_main = nullptr;
};

// Uses the real CMainFrame instead of the recording one, to check that a click on a radio reaches
// both the workspace and the frame's layout. Each click is followed by a run of the event loop,
// because the new sizes are read right after it.
TEST_F(FlightBarInMainFrame, TheOneWayTabGivesTheWorkspaceTheFlightGrids)
{
    vel::test::LogInGermanAgent(m_app, L"/vr-scripts/api/search.php");
    m_main = new CMainFrame();
    m_main->SetSize(wxRect(0, 0, 1280, 900));
    m_main->Show();
    ASSERT_TRUE(vel::test::WaitUntilShown(*m_main));
    m_main->SwitchSearchBarTo(652);
    vel::test::RunLoopUntilLaidOut();
    COfferDlgBarNurFlug* bar = m_main->Bars().GetFlightBar();
    // Everything below uses bar, so the test ends here if the frame chose a different one.
    ASSERT_EQ(m_main->Bars().GetCurrentBar(), bar);
    ASSERT_NE(m_main->Workspaces().GetGridView(0, FALSE), nullptr) << "the charter layout: regions and offers";

    bar->ClickRadio(BarId::RadioFlightOneWay);
    vel::test::RunLoopUntilLaidOut();
    EXPECT_NE(m_main->Workspaces().GetGridView(3, FALSE), nullptr);
    EXPECT_NE(m_main->Workspaces().GetGridView(4, FALSE), nullptr);
    EXPECT_EQ(bar->GetSize().y, bar->CalcBarHeight()) << "the frame followed the bar's height";

    bar->ClickRadio(BarId::RadioFlightScheduled);
    vel::test::RunLoopUntilLaidOut();
    EXPECT_EQ(bar->GetSize().y, bar->CalcBarHeight()) << "no tab: the bar ends below the radios";
    // The hidden one-way tab keeps its rectangle, which serves as the measure: a bar that still
    // left room for a tab would reach at least to its bottom.
    EXPECT_LT(bar->GetSize().y, bar->GetOnewayTab()->GetRect().GetBottom());
}

}  // namespace
