// The search bars' base: the travel-type row and its radios, the date fields with their spin
// buttons and calendar, and the keyboard, on a small bar made of the base's controls.
#include "search/ui/OfferDlgBarBase.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "application/OfferViewApp.h"
#include "application/SearchContext.h"
#include "common/AppStrings.h"
#include "search/SearchStringIds.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/TravelTypeRow.h"
#include "support/TempHome.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"
#include "support/gui/LoopWaits.h"
#include "platform/WindowMessages.h"
#include "search/ui/BarCarRental.h"
#include "shell/ui/MyFrame.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::RunLoopUntil;

namespace {

using K = EBarControl;

// The base's controls as a bar template lays them out; the row's radios other than the first
// start hidden, the layout shows those the session has.
const SBarControlDef kBaseTable[] = {
    {BarId::RadioPackage, K::Radio, {8, 6, 18, 18}, 0, L"", -1, true},
    {BarId::LabelPackage, K::Label, {28, 6, 10, 18}},
    {BarId::RadioCharter, K::Radio, {0, 6, 18, 18}, 0, L"", -1, false, true},
    {BarId::LabelCharter, K::Label, {0, 6, 10, 18}, 0, L"", -1, false, true},
    {BarId::RadioHotelOnly, K::Radio, {0, 6, 18, 18}, 0, L"", -1, false, true},
    {BarId::LabelHotelOnly, K::Label, {0, 6, 10, 18}, 0, L"", -1, false, true},
    {BarId::RadioHolidayHomes, K::Radio, {0, 6, 18, 18}, 0, L"", -1, false, true},
    {BarId::LabelHolidayHomes, K::Label, {0, 6, 10, 18}, 0, L"", -1, false, true},
    {BarId::RadioCruise, K::Radio, {0, 6, 18, 18}, 0, L"", -1, false, true},
    {BarId::LabelCruise, K::Label, {0, 6, 10, 18}, 0, L"", -1, false, true},
    {BarId::RadioCityTrips, K::Radio, {0, 6, 18, 18}, 0, L"", -1, false, true},
    {BarId::LabelCityTrips, K::Label, {0, 6, 10, 18}, 0, L"", -1, false, true},
    {BarId::RadioFamily, K::Radio, {700, 6, 18, 18}, 0, L"", -1, false, true},
    {BarId::LabelDateHin, K::Label, {8, 38, 120, 18}},
    {BarId::DateHin, K::Edit, {130, 34, 80, 26}},
    {BarId::CalendarHin, K::Button, {212, 34, 26, 26}, 0, L"..."},
    {BarId::SpinDateHin, K::Spin, {240, 34, 16, 26}},
    {BarId::WeekdayHin, K::Label, {260, 38, 26, 18}},
    {BarId::LabelDateRue, K::Label, {300, 38, 130, 18}},
    {BarId::DateRue, K::Edit, {432, 34, 80, 26}},
    {BarId::CalendarRue, K::Button, {514, 34, 26, 26}, 0, L"..."},
    {BarId::SpinDateRue, K::Spin, {542, 34, 16, 26}},
    {BarId::WeekdayRue, K::Label, {562, 38, 26, 18}},
    {BarId::Duration, K::Edit, {600, 34, 40, 26}},
    {BarId::LabelAdults, K::Label, {8, 70, 100, 18}},
    {BarId::Adults, K::Combo, {110, 66, 120, 28}},
    {BarId::ChildAge1, K::Edit, {240, 66, 34, 26}},
    {BarId::ChildAge2, K::Edit, {276, 66, 34, 26}},
    {BarId::ChildAge3, K::Edit, {312, 66, 34, 26}},
    {BarId::ChildAge4, K::Edit, {348, 66, 34, 26}},
    {BarId::TourOperators, K::KLEdit, {400, 66, 140, 26}, 0, L"", BarId::NotifyTourOperators},
    {BarId::PriceLabel, K::Label, {550, 70, 90, 18}},
    {BarId::ClearInputs, K::LinkButton, {650, 70, 100, 18}},
};

// Smallest bar that can run the base's code: it answers the base's hooks and keeps a list of the
// calls the tests ask about. ShowTravelType still runs the base's version, so the travel type
// really changes, while UpdateFeatureChecks and ResetForm only record.
class CTestBar : public COfferDlgBarBase
{
public:
    // The feature words are stored after the base constructor has finished, so FeatureWord has
    // nothing to give while the base is being constructed.
    CTestBar(wxWindow* parent, ISearchContext& context, DWORD features0, DWORD features1)
        : COfferDlgBarBase(parent, context, 352)
        , m_features{features0, features1}
    {
        // Creating the controls belongs in this body: by now m_features is filled and virtual
        // calls reach the overrides below, neither of which holds inside the base constructor.
        CreateFromTemplate(kBaseTable);
        InitDialog();
    }
    void LoadForm() override
    {
        LoadBaseForm();
        // A loaded form starts with the package radio checked. The radio test relies on it when it
        // expects the package label to lose the checked colour after another click.
        CheckTravelTypeRadio(BarId::RadioPackage);
    }
    int ShowTravelType(int kind, int clicked) override
    {
        // Noted before the base acts, so the list has the kinds in the order in which they were
        // asked for, whatever the base does next.
        shownKinds.push_back(kind);
        return COfferDlgBarBase::ShowTravelType(kind, clicked);
    }
    void UpdateFeatureChecks(int holidayHomes) override { featureChecks.push_back(holidayHomes); }
    void ResetForm() override { ++resets; }

    std::vector<int> shownKinds;
    std::vector<int> featureChecks;
    int resets = 0;

protected:
    // The index is not checked: only 0 and 1 exist.
    DWORD FeatureWord(int index) const override { return m_features[index]; }

private:
    DWORD m_features[2];
};

// Stands in for the main frame. Calls the tests care about become short strings in one list, so a
// single comparison checks which calls came, their arguments, their order and that no others came.
class CRecordingFrame : public ISearchBarFrame
{
public:
    struct CGrid : ISearchResultGrid
    {
        void SetData(const CString&, const CString&) override { }
        void ClearGrid() override { ++clears; }
        int clears = 0;
    };
    // The kind is used directly as the array index, so it must be 0 to 2. The grids belong to this
    // frame, and the caller must not delete what it gets.
    ISearchResultGrid* GetResultGrid(int kind) override { return &grids[kind]; }
    ISearchGridView* GetResultGridView(int, bool) override { return nullptr; }
    void OnSearchPortChanged(int a, int b, int c) override
    {
        // The three numbers are joined without separators: 0, 1 and 1 give "port 011". That stays
        // readable only while each of them is a single digit.
        calls.push_back("port " + std::to_string(a) + std::to_string(b) + std::to_string(c));
    }
    void SwitchSearchBarTo(int port) override { calls.push_back("switch " + std::to_string(port)); }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { calls.push_back("enter"); }

    std::vector<std::string> calls;
    CGrid grids[3];
};

// The car-rental dialog as the bar's context hands it out: it records what it is opened with.
class CRecordingCarRental : public IBarCarRental
{
public:
    // Both lists grow by one entry per opening, so the same index in each belongs to the same
    // call. The start data is copied and can be read after the bar's call has returned.
    void Open(COfferDlgBarBase& bar, const COfferDlgBarBase::SCarRentalStart& start) override
    {
        bars.push_back(&bar);
        starts.push_back(start);
    }
    std::vector<COfferDlgBarBase*> bars;
    std::vector<COfferDlgBarBase::SCarRentalStart> starts;
};

// Thursday, 17 December 2026, noon.
std::time_t FixedNow()
{
    // std::tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
    std::tm now{};
    now.tm_year = 126;
    now.tm_mon = 11;
    now.tm_mday = 17;
    now.tm_hour = 12;
    // With -1, mktime works out daylight saving for the date itself instead of being told.
    now.tm_isdst = -1;
    return std::mktime(&now);
}

// Each test gets a fresh profile and German strings here, but no bar: it calls MakeBar itself,
// because the feature words differ between cases.
class OfferDlgBarBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder and the language are set before a bar exists, since its labels come from the
        // string table and the tests compare them with the German texts.
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        // The profile lies in a temporary home, so the "RA" and date entries a test reads can only
        // come from that test.
        CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
    }
    void TearDown() override
    {
        // Null if the test was skipped before MakeBar or has already destroyed its window.
        if (m_window != nullptr)
            m_window->Destroy();
        // The popup is shared through the class and not tied to one bar, so it would survive into
        // the next test. Destroying a top-level window is deferred in wxWidgets, hence the loop
        // runs until the shared pointer is null; the keyboard test counts on starting without a
        // popup.
        if (CMyFrame* popup = COfferDlgBarBase::GetSharedPopup()) {
            popup->Destroy();
            RunLoopUntil([] { return COfferDlgBarBase::GetSharedPopup() == nullptr; }, 5s);
        }
        CProfile::Close();
    }

    // The defaults make all six radios of the row visible. A second call overwrites m_window, so
    // the caller must destroy the earlier window first.
    CTestBar* MakeBar(DWORD features0 = 0x100, DWORD features1 = 0x20000010)
    {
        m_window = new wxFrame(nullptr, wxID_ANY, wxS("bar-base-test"), wxPoint(0, 0), wxSize(800, 120));
        // The window owns the bar as its child and deletes it, so nobody else may. m_bar is not to
        // be used after the window is destroyed.
        m_bar = new CTestBar(m_window, m_app.SearchContext(), features0, features1);
        m_bar->SetFrame(&m_frame);
        // "Today" is fixed for every date calculation in the tests: an empty departure field
        // stepped by its spin button gives 20 December 2026, three days on.
        m_bar->SetClock(FixedNow());
        // Messages are collected by id instead of shown, so no dialog waits for an answer during a
        // test.
        m_bar->SetMessageBox([this](UINT id) { m_messages.push_back(id); });
        m_bar->SetBeep([this] { ++m_beeps; });
        m_bar->UpdateTravelTypeLabels(0);
        m_bar->LayoutControls();
        m_window->Show();
        m_window->Raise();
        // EXPECT and not ASSERT, because GoogleTest's fatal checks need a function that returns
        // void.
        EXPECT_TRUE(vel::test::WaitUntilShown(*m_window)) << "the bar's window did not come on the screen";
        return m_bar;
    }

    // Gives the keyboard to the bar's window and the focus to the field `id` in it, as the agent's click
    // into the field would.
    bool FocusField(int id)
    {
        // The window comes first: real key presses go to the active window, so focus inside an
        // inactive one would not bring them to the field.
        if (!vel::test::FocusTopLevel(*m_window))
            return false;
        Field(id)->SetFocus();
        // True only when the field has the focus and the waiting input has been dealt with.
        // Callers must check it before sending keys, or the keys may land elsewhere.
        return vel::test::RunLoopUntilHolds([&] { return wxWindow::FindFocus() == Field(id); }, 10s) &&
            vel::test::RunLoopUntilInputHandled();
    }

    // Gives null when the id is missing or the control is of another class. Most callers use the
    // result at once, so the id and the type must match the template.
    template <class Control> Control* Get(int id) { return dynamic_cast<Control*>(m_bar->FindWindow(id)); }
    wxTextCtrl* Field(int id) { return Get<wxTextCtrl>(id); }
    // Reads the label, which suits the static texts; the content of an edit field is read with
    // GetValue.
    CString Text(int id) { return FromWx(m_bar->FindWindow(id)->GetLabel()); }
    // Sends the event straight to the handlers, which have finished when this returns, so the
    // tests can check the result on the next line. The spin button's own position does not move.
    void Spin(int id, wxEventType type)
    {
        wxSpinEvent spin(type, id);
        spin.SetEventObject(m_bar->FindWindow(id));
        m_bar->FindWindow(id)->ProcessWindowEvent(spin);
    }
    // A click on a label is made of the button's release alone, delivered directly and without
    // moving the mouse.
    void ClickLabel(int id)
    {
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(m_bar->FindWindow(id));
        m_bar->FindWindow(id)->ProcessWindowEvent(up);
    }

    // Declared first and therefore destroyed last, so the temporary home outlasts the application
    // object and the rest of the fixture.
    vel::test::TempHome m_home;
    COfferViewApp m_app;
    wxFrame* m_window = nullptr;
    CTestBar* m_bar = nullptr;
    CRecordingFrame m_frame;
    std::vector<UINT> m_messages;
    int m_beeps = 0;
};

// Walks the row's entries from left to right and compares the visible ones with the expected list,
// so a wrong order fails as well as a missing radio.
TEST_F(OfferDlgBarBaseTest, TheTravelTypeRowShowsTheSessionsRadiosSideBySide)
{
    struct Case
    {
        DWORD features0, features1;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {0x100, 0x20000010,
            {BarId::RadioPackage, BarId::RadioCharter, BarId::RadioHotelOnly, BarId::RadioHolidayHomes,
                BarId::RadioCruise, BarId::RadioCityTrips}},
        // No holiday homes, no hotel only: the radios after them close the gap.
        {0, 0x20000011, {BarId::RadioPackage, BarId::RadioCharter, BarId::RadioCruise, BarId::RadioCityTrips}},
    };
    for (const Case& c : cases) {
        MakeBar(c.features0, c.features1);
        std::vector<int> shown;
        // Right edge of the label before; the next radio must start beyond it. A hidden pair is
        // skipped and leaves it unchanged, which is how a closed gap passes the check.
        int lastRight = 0;
        for (const STravelTypeRowEntry& entry : CTravelTypeRow::Entries()) {
            wxWindow* radio = m_bar->FindWindow(entry.radioId);
            wxWindow* label = m_bar->FindWindow(entry.labelId);
            EXPECT_EQ(radio->IsShown(), label->IsShown()) << entry.radioId;
            if (!radio->IsShown())
                continue;
            shown.push_back(entry.radioId);
            EXPECT_GT(radio->GetRect().x, lastRight) << "left to right without overlap";
            // GetRight is the last pixel inside a rectangle, so 1 leads to the first pixel outside
            // and 3 is the gap. A radio at x 8 that is 18 wide ends at 25, and its label starts at
            // 29.
            EXPECT_EQ(label->GetRect().x, radio->GetRect().GetRight() + 1 + 3);
            EXPECT_EQ(label->GetRect().y, m_bar->FindWindow(BarId::LabelPackage)->GetRect().y);
            EXPECT_FALSE(label->GetLabel().empty()) << "labelled from the string table";
            lastRight = label->GetRect().GetRight();
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_FALSE(m_bar->FindWindow(BarId::RadioFamily)->IsShown()) << "family stays where the template has it";
        // The first case is recognised by its address, which works because c is a reference to the
        // array's element; a copy would never match.
        if (&c == &cases[0]) {
            EXPECT_EQ(Text(BarId::LabelPackage), CString(L"Last Minute / Pauschal"));
            EXPECT_EQ(Text(BarId::LabelHolidayHomes), CString(L"Ferienhäuser"));
            EXPECT_EQ(Text(BarId::LabelDateHin), CString(L"Frühester Hinflug:"));
            EXPECT_EQ(m_bar->FindWindow(BarId::LabelPackage)->GetForegroundColour(),
                ToWxColour(CTravelTypeRow::CheckedLabelColour));
            EXPECT_EQ(m_bar->FindWindow(BarId::LabelCruise)->GetForegroundColour(),
                ToWxColour(CTravelTypeRow::UncheckedLabelColour));
            // The operator field's bottom at 66 + 26 = 92 counts, plus 5, which makes 97. The
            // adults combo is laid out to reach 94 but does not set the height.
            EXPECT_EQ(m_bar->GetBarHeight(), 66 + 26 + 5) << "below the operator field";
            vel::test::Screenshot("b1-travel-type-row");
        }
        // Destroyed and set to null within the loop, so the next MakeBar leaves no window behind
        // and TearDown does not destroy this one again.
        m_window->Destroy();
        m_window = nullptr;
    }
}

// One bar goes through all the steps, and each step starts from the travel type and the "RA" entry
// the one before left. Moving or removing a step changes what the later ones expect.
TEST_F(OfferDlgBarBaseTest, RadiosAndTheirLabelsChangeTheTravelType)
{
    MakeBar();
    ClickLabel(BarId::LabelHotelOnly);
    EXPECT_EQ(m_bar->GetPortText(), CString(L"653"));
    EXPECT_TRUE(Get<wxRadioButton>(BarId::RadioHotelOnly)->GetValue());
    EXPECT_EQ(m_bar->FindWindow(BarId::LabelHotelOnly)->GetForegroundColour(),
        ToWxColour(CTravelTypeRow::CheckedLabelColour));
    EXPECT_EQ(m_bar->FindWindow(BarId::LabelPackage)->GetForegroundColour(),
        ToWxColour(CTravelTypeRow::UncheckedLabelColour));
    EXPECT_EQ(m_frame.calls, (std::vector<std::string>{"port 011"}));
    EXPECT_EQ(m_bar->shownKinds, (std::vector<int>{2}));
    // The default of -1 would show that nothing was stored, so it cannot be mistaken for a real
    // value.
    EXPECT_EQ(CProfile::Instance().GetInt(L"UI", L"RA", -1), 3);
    EXPECT_EQ(m_bar->GetUspPanelClears(), 1);

    // Holiday homes turn the feature boxes to objects; leaving them turns them back.
    ClickLabel(BarId::LabelHolidayHomes);
    EXPECT_EQ(CProfile::Instance().GetInt(L"UI", L"RA", -1), 5);
    ClickLabel(BarId::LabelCruise);
    // Two entries for three clicks: hotel only asked for nothing, entering holiday homes gave 1
    // and leaving them for cruise gave 0.
    EXPECT_EQ(m_bar->featureChecks, (std::vector<int>{1, 0}));
    EXPECT_EQ(CProfile::Instance().GetInt(L"UI", L"RA", -1), 8) << "cruise stores 8";
    EXPECT_EQ(m_bar->GetPortText(), CString(L"657"));

    // City trips: once, and a second click only logs; no "RA".
    m_frame.calls.clear();
    ClickLabel(BarId::LabelCityTrips);
    ClickLabel(BarId::LabelCityTrips);
    EXPECT_EQ(m_frame.calls, (std::vector<std::string>{"port 010"}));
    EXPECT_EQ(m_bar->GetPortText(), CString(L"777"));
    // Still the 8 that cruise stored, which shows that city trips left the entry alone.
    EXPECT_EQ(CProfile::Instance().GetInt(L"UI", L"RA", -1), 8);

    // The package radio after 777 relays out; family after 654 does not, and stores 4.
    m_frame.calls.clear();
    m_bar->ClickRadio(BarId::RadioPackage);
    m_bar->ClickRadio(BarId::RadioFamily);
    EXPECT_EQ(m_frame.calls, (std::vector<std::string>{"port 011"}));
    EXPECT_EQ(m_bar->GetPortText(), CString(L"658"));
    EXPECT_EQ(CProfile::Instance().GetInt(L"UI", L"RA", -1), 4);

    // Charter on the main bar is the flight bar's: the frame switches.
    m_frame.calls.clear();
    ClickLabel(BarId::LabelCharter);
    EXPECT_EQ(m_frame.calls, (std::vector<std::string>{"switch 652"}));

    // The frame's last-minute command from hotel only relays out and stores 0.
    m_bar->ClickRadio(BarId::RadioHotelOnly);
    // Emptied after the click, so that the list holds only what the last-minute command does.
    m_frame.calls.clear();
    m_bar->OnLastMinute();
    EXPECT_EQ(m_bar->GetPortText(), CString(L"650"));
    EXPECT_TRUE(Get<wxRadioButton>(BarId::RadioPackage)->GetValue());
    EXPECT_EQ(m_frame.calls, (std::vector<std::string>{"port 011"}));
    EXPECT_EQ(CProfile::Instance().GetInt(L"UI", L"RA", -1), 0);

    // A pending web start runs after the change.
    m_bar->SetPendingSearch(L"webstart");
    m_bar->ClickRadio(BarId::RadioHotelOnly);
    EXPECT_EQ(m_bar->GetPendingSearchApplications(), 1);

    // Clearing the grids with the regions, for hotel only: all three.
    m_bar->ClearResultGrids(TRUE);
    // The counters are never set back, so a sum of 3 also means that none of the radio changes
    // above cleared a grid.
    EXPECT_EQ(m_frame.grids[0].clears + m_frame.grids[1].clears + m_frame.grids[2].clears, 3);
}

// SetValue sends the text event that typing would, so each call runs the bar's handler.
// ChangeValue, used in other tests, fills a field silently.
TEST_F(OfferDlgBarBaseTest, TypingDatesShowsTheWeekdayOrTheError)
{
    MakeBar();
    wxTextCtrl* departure = Field(BarId::DateHin);

    // Day 32 of May does not exist, and four digits are enough for the bar to say so.
    departure->SetValue(wxS("3205"));
    EXPECT_EQ(m_messages, (std::vector<UINT>{IDS_DATE_TYPING_ERROR}));
    EXPECT_EQ(wxWindow::FindFocus(), departure) << "back to the field";
    EXPECT_EQ(departure->GetValue(), wxS("3205")) << "the field keeps the text";

    // Without a year the date is taken from the fixed today: 31 December 2026, two weeks after
    // Thursday the 17th and so a Thursday too.
    departure->SetValue(wxS("3112"));
    EXPECT_EQ(Text(BarId::WeekdayHin), CString(L"Do"));
    // Two digits are not yet a date: the weekday goes, but no message comes, as the count at the
    // end of the date steps confirms.
    departure->SetValue(wxS("31"));
    EXPECT_TRUE(Text(BarId::WeekdayHin).IsEmpty());

    // Eight digits: six stay, two go on into the return field, which takes the focus.
    departure->SetValue(wxS("01082715"));
    EXPECT_EQ(departure->GetValue(), wxS("010827"));
    EXPECT_EQ(Text(BarId::WeekdayHin), CString(L"So"));
    EXPECT_EQ(Field(BarId::DateRue)->GetValue(), wxS("15"));
    EXPECT_EQ(wxWindow::FindFocus(), Field(BarId::DateRue));
    // The cursor stands behind the two digits carried over, so an agent who keeps typing completes
    // the date instead of writing in front of it.
    EXPECT_EQ(Field(BarId::DateRue)->GetInsertionPoint(), 2);

    // A full return date moves on to the duration.
    Field(BarId::DateRue)->SetValue(wxS("150827"));
    EXPECT_EQ(Text(BarId::WeekdayRue), CString(L"So"));
    EXPECT_EQ(wxWindow::FindFocus(), Field(BarId::Duration));
    EXPECT_EQ(m_messages.size(), 1u);

    // Two characters in a child-age field move on.
    Field(BarId::ChildAge1)->SetFocus();
    Field(BarId::ChildAge1)->SetValue(wxS("12"));
    EXPECT_EQ(wxWindow::FindFocus(), Field(BarId::ChildAge2));
}

TEST_F(OfferDlgBarBaseTest, SpinButtonsStepTheDates)
{
    MakeBar();
    wxTextCtrl* departure = Field(BarId::DateHin);
    Spin(BarId::SpinDateHin, wxEVT_SPIN_DOWN);
    EXPECT_EQ(departure->GetValue(), wxS("201226")) << "empty: today + 3";
    EXPECT_EQ(Text(BarId::WeekdayHin), CString(L"So"));

    departure->SetValue(wxS("171226"));
    // One day before 17 December lies in the past of the fixed clock, so the step is refused and
    // the field keeps its date.
    Spin(BarId::SpinDateHin, wxEVT_SPIN_DOWN);
    EXPECT_EQ(m_beeps, 1) << "yesterday is refused";
    EXPECT_EQ(departure->GetValue(), wxS("171226"));
    EXPECT_EQ(CProfile::Instance().GetString(L"UI", L"DATE_HIN"), CString(L"171226"));
    Spin(BarId::SpinDateHin, wxEVT_SPIN_UP);
    EXPECT_EQ(departure->GetValue(), wxS("181226"));

    // Emptied without an event. With both fields empty, the return date's spin button has to fill
    // the departure first, today + 3, and then sets the return ten days after it, 30 December.
    departure->ChangeValue(wxEmptyString);
    Spin(BarId::SpinDateRue, wxEVT_SPIN_UP);
    EXPECT_EQ(departure->GetValue(), wxS("201226"));
    EXPECT_EQ(Field(BarId::DateRue)->GetValue(), wxS("301226"));
    Spin(BarId::SpinDateRue, wxEVT_SPIN_DOWN);
    EXPECT_EQ(Field(BarId::DateRue)->GetValue(), wxS("291226"));
    // The profile is one step behind the field: it holds 30 December, the date before the step,
    // while the field already shows the 29th.
    EXPECT_EQ(CProfile::Instance().GetString(L"UI", L"DATE_RUE"), CString(L"301226"));
    EXPECT_EQ(wxWindow::FindFocus(), Field(BarId::DateRue));
}

TEST_F(OfferDlgBarBaseTest, TheHolidayCalendarOpensUnderTheWeekday)
{
    MakeBar();
    // Filled without text events, so the handlers for typed dates neither move the focus nor touch
    // the weekday before the calendar opens.
    Field(BarId::DateHin)->ChangeValue(wxS("010827"));
    Field(BarId::DateRue)->ChangeValue(wxS("14"));
    CProfile::Instance().WriteString(L"Initialisierung", L"BL_Ferien", L"9");
    wxCommandEvent click(wxEVT_BUTTON, BarId::CalendarRue);
    m_bar->FindWindow(BarId::CalendarRue)->ProcessWindowEvent(click);

    CMyFrame* popup = COfferDlgBarBase::GetSharedPopup();
    ASSERT_NE(popup, nullptr);
    const wxRect weekday = m_bar->FindWindow(BarId::WeekdayRue)->GetScreenRect();
    EXPECT_EQ(popup->GetSize(), wxSize(208, 260));
    // GetBottom is the last row inside the weekday label, so 1 more puts the popup directly
    // beneath it, with the left edges in line.
    EXPECT_EQ(popup->GetPosition(), wxPoint(weekday.GetLeft(), weekday.GetBottom() + 1));
    const CString url = m_bar->GetCalendarUrl();
    // The address begins with 2 for the return date and 1 for the departure, followed by the 9
    // written to the profile above.
    EXPECT_NE(url.Find(L"?2~9~"), -1) << url.Std();
    EXPECT_NE(url.Find(L"~14~654~"), -1) << "a number of days stays a value of its own: " << url.Std();

    // The departure calendar reuses the popup.
    wxCommandEvent departure(wxEVT_BUTTON, BarId::CalendarHin);
    m_bar->FindWindow(BarId::CalendarHin)->ProcessWindowEvent(departure);
    EXPECT_EQ(COfferDlgBarBase::GetSharedPopup(), popup);
    EXPECT_NE(m_bar->GetCalendarUrl().Find(L"?1~9~"), -1);
    EXPECT_TRUE(popup->IsShown());
}

TEST_F(OfferDlgBarBaseTest, KeyboardTabEnterAndEscape)
{
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    MakeBar();
    ASSERT_TRUE(FocusField(BarId::DateHin)) << "the departure field did not get the keyboard";
    // The keys are sent from a second thread because this one must run the event loop to receive
    // them. That thread only starts the tool and touches no window.
    std::thread typist([] {
        vel::test::RunTool("xdotool", {"type", "--delay", "20", "3112"});
        vel::test::RunTool("xdotool", {"key", "Tab"});
    });
    // Tab follows the template: the departure field's calendar button is next.
    wxWindow* calendar = m_bar->FindWindow(BarId::CalendarHin);
    // Tab is sent after the digits, so once the focus has reached the button the text has arrived
    // as well.
    const bool tabbed = RunLoopUntil([&] { return wxWindow::FindFocus() == calendar; }, 10s);
    // Joined before the assertion: a failing ASSERT leaves the function, and destroying a thread
    // that is still joinable ends the whole program.
    typist.join();
    ASSERT_TRUE(tabbed);
    EXPECT_EQ(Field(BarId::DateHin)->GetValue(), wxS("3112"));
    EXPECT_EQ(Text(BarId::WeekdayHin), CString(L"Do"));

    // Enter anywhere in the bar goes back to the main frame (which searches), even on a button.
    std::thread enter([] { vel::test::RunTool("xdotool", {"key", "Return"}); });
    // The focus is still on the calendar button, where Enter would normally press it; that makes
    // this the hard case for the rule.
    const bool entered = RunLoopUntil([&] { return !m_frame.calls.empty(); }, 10s);
    enter.join();
    ASSERT_TRUE(entered);
    EXPECT_EQ(m_frame.calls, (std::vector<std::string>{"enter"}));
    EXPECT_EQ(COfferDlgBarBase::GetSharedPopup(), nullptr) << "the button was not pressed";

    // Escape closes the calendar.
    m_bar->ShowDepartureCalendar();
    ASSERT_NE(COfferDlgBarBase::GetSharedPopup(), nullptr);
    // The focus goes back to the bar first, so Escape is pressed in a date field and not in the
    // popup, and still has to close it.
    ASSERT_TRUE(FocusField(BarId::DateHin)) << "the departure field did not get the keyboard back";
    std::thread escape([] { vel::test::RunTool("xdotool", {"key", "Escape"}); });
    // Escape hides the popup and does not destroy it, so the pointer can be used here; TearDown
    // removes it.
    const bool closed = RunLoopUntil([] { return !COfferDlgBarBase::GetSharedPopup()->IsShown(); }, 10s);
    escape.join();
    EXPECT_TRUE(closed);
}

TEST_F(OfferDlgBarBaseTest, TheCarRentalCommandOpensTheDialogOfTheBarsContext)
{
    // The first day comes from the offer row the offers grid made current, else from the
    // departure field (a range cut at its dash).
    struct SCase
    {
        const char* name;
        // Seconds as mktime gives them; 0 stands for no current offer row.
        long long offerDate;
        int offerDuration;
        const wchar_t* departure;
        const wchar_t* duration;
        const wchar_t* startDate;
        int days;
    };
    std::tm offerDay{};
    offerDay.tm_year = 127;
    offerDay.tm_mon = 1;
    offerDay.tm_mday = 3;
    offerDay.tm_hour = 12;
    offerDay.tm_isdst = -1;
    // With no offer row, "240127-030227" is cut to 240127 and the typed 10 gives the days. With a
    // row, its 3 February and 14 days win over the typed 240127 and 10. With neither a row nor a
    // typed duration, 7 days are used.
    const SCase cases[] = {
        {"typed range", 0, 0, L"240127-030227", L"10", L"240127", 10},
        {"offer row", static_cast<long long>(std::mktime(&offerDay)), 14, L"240127", L"10", L"030227", 14},
        {"no duration", 0, 0, L"240127", L"", L"240127", 7},
    };
    MakeBar();
    CRecordingCarRental carRental;
    // The context is handed the address of a local object, so it must be set back to null before
    // this function ends, as the last step does.
    m_app.SearchContext().SetCarRental(&carRental);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        carRental.bars.clear();
        carRental.starts.clear();
        m_bar->State().strSelectedOffer = L"PMI";
        // Sent in every case, even with zeros: the third case needs them to replace the offer row
        // that the second one left in the bar.
        SendMessage(m_bar->GetSafeHwnd(), UM_OFFERDATES, static_cast<WPARAM>(c.offerDuration),
            static_cast<LPARAM>(c.offerDate));
        // Filled silently, because the range has more than six digits and typing it would carry
        // the rest over into the return field.
        Field(BarId::DateHin)->ChangeValue(c.departure);
        Field(BarId::Duration)->ChangeValue(c.duration);

        // SendMessage returns only after the command has been handled, so the recorder can be read
        // straight away.
        SendMessage(m_bar->GetSafeHwnd(), WM_COMMAND, COfferDlgBarBase::kCarRentalCommand, 0);

        // Fatal on purpose, since the next line reads the first start. It also proves that the
        // dialog opened once and for this bar.
        ASSERT_EQ(carRental.bars, std::vector<COfferDlgBarBase*>{m_bar});
        const COfferDlgBarBase::SCarRentalStart& start = carRental.starts[0];
        EXPECT_EQ(start.station, CString(L"PMI"));
        EXPECT_EQ(start.startDate, CString(c.startDate));
        EXPECT_EQ(start.days, c.days);
    }

    // A context without the dialog: the command does nothing.
    m_app.SearchContext().SetCarRental(nullptr);
    carRental.bars.clear();
    SendMessage(m_bar->GetSafeHwnd(), WM_COMMAND, COfferDlgBarBase::kCarRentalCommand, 0);
    EXPECT_TRUE(carRental.bars.empty());
}

}  // namespace
