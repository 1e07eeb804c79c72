// The main search bar in a frame: the travel types show and hide their controls, the reset, the
// search form through the clipboard between two bars, the keyboard, and pictures of both
// templates.
#include "search/ui/OfferDlgBar.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/generic/stattextg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>
#include <string>

#include "common/AppStrings.h"
#include "common/WindowMessageIds.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxMessagePump.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/TravelTypeRow.h"
#include "search/ui/HotelATT2.h"
#include "search/ui/MainBarTemplates.h"
#include "support/TempHome.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"
#include "common/SwitchBits.h"
#include "application/OfferViewApp.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/MyFrame.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

int CTravelTypeRowLabel(int radioId)
{
    return CTravelTypeRow::LabelOfRadio(radioId);
}

// The main frame as the bar sees it, without grids: what the keys and the popups ask of it.
// A result view that counts the flips of its map button.
class CMapButtonView : public ISearchGridView
{
public:
    void SetHeaderState(int, const CString&) override { }
    void ResetMapButton() override { ++mapButtonResets; }
    int mapButtonResets = 0;
};

class CKeyFrame : public ISearchBarFrame
{
public:
    ISearchResultGrid* GetResultGrid(int) override { return nullptr; }
    ISearchGridView* GetResultGridView(int kind, bool) override { return &views[kind]; }
    CMapButtonView views[3];
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { ++balloonHides; }
    void TriggerSearchOnEnter() override { ++searches; }
    int balloonHides = 0;
    int searches = 0;
};

class OfferDlgBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        fs::create_directories(m_home.Home());
        CProfile::OpenFile(m_home.Home() / "profile.sqlite");
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("Suchmaske"), wxPoint(0, 0), wxSize(1280, 400));
        m_bar = MakeBar(kMainBarWideTemplate, wxPoint(0, 0));
        m_frame->Show();
        ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame));
    }
    void TearDown() override
    {
        if (m_bar != nullptr)
            m_bar->Destroy();
        m_frame->Destroy();
        CProfile::Close();
    }

    COfferDlgBar* MakeBar(int templateId, wxPoint at)
    {
        auto* bar = new COfferDlgBar(m_frame, m_app.SearchContext(), templateId);
        bar->SetFrame(&m_keys);
        bar->SetSize(wxRect(at, wxSize(1280, MainBarTemplateHeight())));
        return bar;
    }

    template <class Control> static Control* Get(COfferDlgBar* bar, int id)
    {
        return dynamic_cast<Control*>(bar->FindWindow(id));
    }
    static bool Shown(COfferDlgBar* bar, int id)
    {
        return bar->FindWindow(id) != nullptr && bar->FindWindow(id)->IsShown();
    }

    static void PressKey(const std::string& key) { vel::test::RunTool("xdotool", {"key", key}); }

    vel::test::TempHome m_home;
    // The session words the filters and the form rules read.
    COfferViewApp m_app;
    CWxMessagePump m_pump;  // posted messages reach the bar
    CKeyFrame m_keys;
    wxFrame* m_frame = nullptr;
    COfferDlgBar* m_bar = nullptr;
};

TEST_F(OfferDlgBarTest, TravelTypesShowTheirControls)
{
    struct Case
    {
        int radio;
        int code;
        bool departure, region, stars, childAges, trainToFlight;
    };
    const Case cases[] = {
        {BarId::RadioHotelOnly, 653, false, true, true, true, false},
        {BarId::RadioCruise, 657, false, true, true, true, false},
        {BarId::RadioPackage, 654, true, false, true, true, true},
    };
    for (const Case& c : cases) {
        m_bar->ClickRadio(c.radio);
        EXPECT_EQ(m_bar->GetPort(), c.code);
        EXPECT_EQ(Shown(m_bar, BarId::DepartureAirports), c.departure) << c.code;
        EXPECT_EQ(Shown(m_bar, BarId::Region), c.region) << c.code;
        EXPECT_EQ(Shown(m_bar, BarId::Stars), c.stars) << c.code;
        EXPECT_EQ(Shown(m_bar, BarId::ChildAge1), c.childAges) << c.code;
        EXPECT_EQ(Shown(m_bar, BarId::TrainToFlight), c.trainToFlight) << c.code;
    }
    EXPECT_EQ(Get<wxChoice>(m_bar, BarId::Adults)->GetStringSelection(), wxS("2 Erwachsene"));
}

// Leaving a travel type and coming back puts every control where it stood: no field moves
// and no gap stays behind (Nur Hotel shows the region list beside the destination airports,
// Family shares the package's form).
TEST_F(OfferDlgBarTest, TravelTypeRoundTripKeepsTheLayout)
{
    auto places = [this] {
        std::map<int, wxRect> rects;
        for (wxWindow* child : m_bar->GetChildren())
            if (child->IsShown())
                rects[child->GetId()] = child->GetRect();
        return rects;
    };
    m_bar->ClickRadio(BarId::RadioPackage);
    const std::map<int, wxRect> before = places();
    ASSERT_TRUE(before.contains(BarId::DestAirports));
    for (const std::vector<int>& road :
        {std::vector<int>{BarId::RadioHotelOnly, BarId::RadioFamily, BarId::RadioPackage},
            std::vector<int>{BarId::RadioCruise, BarId::RadioPackage},
            std::vector<int>{BarId::RadioHolidayHomes, BarId::RadioFamily, BarId::RadioPackage}}) {
        for (int radio : road)
            m_bar->ClickRadio(radio);
        const std::map<int, wxRect> after = places();
        for (const auto& [id, rect] : before) {
            ASSERT_TRUE(after.contains(id)) << "control " << id << " hidden after radio " << road.front();
            EXPECT_EQ(after.at(id), rect) << "control " << id << " after radio " << road.front() << ": x "
                                          << after.at(id).x << " instead of " << rect.x;
        }
        EXPECT_EQ(after.size(), before.size());
    }
}

TEST_F(OfferDlgBarTest, ClearInputsResetsTheForm)
{
    Get<wxTextCtrl>(m_bar, BarId::HotelName)->ChangeValue(wxS("Sol Palace"));
    Get<wxTextCtrl>(m_bar, BarId::Price)->ChangeValue(wxS("800"));
    Get<wxChoice>(m_bar, BarId::Adults)->SetSelection(3);
    wxCommandEvent click(wxEVT_BUTTON, BarId::ClearInputs);
    click.SetEventObject(m_bar->FindWindow(BarId::ClearInputs));
    m_bar->FindWindow(BarId::ClearInputs)->GetEventHandler()->ProcessEvent(click);

    EXPECT_EQ(Get<wxTextCtrl>(m_bar, BarId::HotelName)->GetValue(), wxS(""));
    EXPECT_EQ(Get<wxTextCtrl>(m_bar, BarId::Price)->GetValue(), wxS(""));
    EXPECT_EQ(Get<wxChoice>(m_bar, BarId::Adults)->GetSelection(), 1);
    EXPECT_EQ(CProfile::Instance().GetInt(L"UI", L"ERW", -1), 1);
}

TEST_F(OfferDlgBarTest, CopyAndPasteCarryTheFormToAnotherBar)
{
    m_bar->ClickRadio(BarId::RadioHotelOnly);
    Get<wxTextCtrl>(m_bar, BarId::HotelName)->ChangeValue(wxS("Hôtel Łódź"));
    Get<wxTextCtrl>(m_bar, BarId::Place)->ChangeValue(wxS("Palma"));
    Get<wxTextCtrl>(m_bar, BarId::DateHin)->ChangeValue(wxS("01.08.26"));
    Get<wxChoice>(m_bar, BarId::Stars)->SetSelection(2);
    m_bar->OnPopupKopieren();

    COfferDlgBar* other = MakeBar(kMainBarWideTemplate, wxPoint(0, 200));
    other->OnPopupEinfuegen();
    EXPECT_EQ(other->GetPortText(), CString(L"653"));
    EXPECT_EQ(Get<wxTextCtrl>(other, BarId::HotelName)->GetValue(), wxS("Hôtel Łódź"));
    EXPECT_EQ(Get<wxTextCtrl>(other, BarId::Place)->GetValue(), wxS("Palma"));
    EXPECT_EQ(Get<wxTextCtrl>(other, BarId::DateHin)->GetValue(), wxS("01.08.26"));
    EXPECT_EQ(Get<wxChoice>(other, BarId::Stars)->GetSelection(), 2);
    EXPECT_FALSE(Shown(other, BarId::DepartureAirports)) << "the hotel-only layout came along";

    // A plain text on the clipboard is no search form.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxS("{\"strHot\": \"fremd\"}")));
    wxTheClipboard->Close();
    other->OnPopupEinfuegen();
    EXPECT_EQ(Get<wxTextCtrl>(other, BarId::HotelName)->GetValue(), wxS("Hôtel Łódź"));
}

TEST_F(OfferDlgBarTest, KeyboardMovesSearchesAndCloses)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is missing";
    m_frame->Raise();
    Get<wxTextCtrl>(m_bar, BarId::DepartureAirports)->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == m_bar->FindWindow(BarId::DepartureAirports); }, 3s));

    PressKey("Tab");
    EXPECT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == m_bar->FindWindow(BarId::DestAirports); }, 3s));
    PressKey("Tab");
    EXPECT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == m_bar->FindWindow(BarId::DateHin); }, 3s))
        << "the hidden region list is skipped";

    PressKey("Return");
    EXPECT_TRUE(RunLoopUntil([&] { return m_keys.searches == 1; }, 3s)) << "Enter asks the frame for a search";
    const int hides = m_keys.balloonHides;
    PressKey("Escape");
    EXPECT_TRUE(RunLoopUntil([&] { return m_keys.balloonHides > hides; }, 3s)) << "Escape closes the popups";
}

// Without session features the holiday-homes, cruise and city-trips rows are hidden: radio and
// label go together, and the radios that stay sit each before its own label without overlaps.
// Every label shows its whole text, for the labels of both travel-type families.
TEST_F(OfferDlgBarTest, TravelTypeRowAndLabelsFitTogether)
{
    for (int radio : {BarId::RadioHotelOnly, BarId::RadioPackage}) {
        m_bar->ClickRadio(radio);
        for (int hidden : {BarId::RadioHolidayHomes, BarId::RadioCruise, BarId::RadioCityTrips}) {
            EXPECT_FALSE(Shown(m_bar, hidden)) << hidden;
            EXPECT_FALSE(Shown(m_bar, CTravelTypeRowLabel(hidden))) << hidden;
        }
        int right = 0;
        for (int id : {BarId::RadioPackage, BarId::RadioCharter, BarId::RadioHotelOnly, BarId::RadioFamily}) {
            ASSERT_TRUE(Shown(m_bar, id)) << id;
            const wxRect circle = m_bar->FindWindow(id)->GetRect();
            const wxRect label = m_bar->FindWindow(CTravelTypeRowLabel(id))->GetRect();
            EXPECT_GE(circle.GetLeft(), right) << id << " overlaps the row before it";
            EXPECT_GT(label.GetLeft(), circle.GetRight()) << id << " sits after its label";
            EXPECT_LT(label.GetLeft() - circle.GetRight(), 10) << id << " stands apart from its label";
            right = label.GetRight() + 1;
        }
        for (wxWindow* child : m_bar->GetChildren()) {
            auto* label = dynamic_cast<wxGenericStaticText*>(child);
            if (label == nullptr || !label->IsShown())
                continue;
            const wxSize text = label->GetTextExtent(label->GetLabel());
            EXPECT_LE(text.x, label->GetSize().x) << "cut off: " << label->GetLabel().utf8_string();
        }
    }
    for (int id : {BarId::OperatorModeButton, BarId::CalendarHin, BarId::CalendarRue}) {
        auto* button = Get<wxButton>(m_bar, id);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->GetLabel() == wxS("W") || button->GetBitmap().IsOk()) << id;
    }
}

// The bar's pop-up frames close with every search and reset; flag 0x1 keeps the map popup (whose
// view's map button flips back when it closes), 0x2 the booking-request frame.
TEST_F(OfferDlgBarTest, ClosePopupsKeepsWhatTheFlagsSay)
{
    struct Case
    {
        int flags;
        bool mapStays, bookingStays;
    };
    const Case cases[] = {{0, false, false}, {0x1, true, false}, {0x2, false, true}, {0x3, true, true}};
    auto popup = [this] { return new CMyFrame(0, nullptr, wxS("Popup"), wxRect(0, 0, 200, 100), m_frame); };
    for (const Case& c : cases) {
        CMyFrame* map = popup();
        m_bar->SetMapPopup(map, 1);
        m_bar->ImageClipFrame() = popup();
        m_bar->ImageClipFrame()->SetOwnerReference(&m_bar->ImageClipFrame());
        m_bar->BookingRequestFrame() = popup();
        m_bar->BookingRequestFrame()->SetOwnerReference(&m_bar->BookingRequestFrame());
        const int resets = m_keys.views[1].mapButtonResets;

        m_bar->ClosePopups(c.flags);
        EXPECT_EQ(m_bar->ImageClipFrame(), nullptr) << c.flags;
        EXPECT_EQ(m_bar->GetMapPopup() != nullptr, c.mapStays) << c.flags;
        EXPECT_EQ(m_keys.views[1].mapButtonResets - resets, c.mapStays ? 0 : 1) << c.flags;
        EXPECT_EQ(m_bar->BookingRequestFrame() != nullptr, c.bookingStays) << c.flags;
        vel::test::RunLoopUntilLaidOut();  // the closed frames go
        m_bar->ClosePopups(0);
        EXPECT_EQ(m_bar->GetMapPopup(), nullptr);
        EXPECT_EQ(m_bar->BookingRequestFrame(), nullptr);
    }
    // A popup still open when the bar goes no longer points into it.
    CMyFrame* late = popup();
    m_bar->SetMapPopup(late, 0);
    m_bar->Destroy();
    m_bar = nullptr;
    vel::test::RunLoopUntilLaidOut();
}

TEST_F(OfferDlgBarTest, PicturesOfBothTemplates)
{
    auto* attributes = Get<CVRColorButton>(m_bar, BarId::AttributesButton);
    ASSERT_NE(attributes, nullptr);
    // Without attributes the button's face runs from the inactive colour.
    const wxImage inactive = vel::test::RenderToImage(*attributes);
    int inactivePixels = 0;
    for (int y = 0; y < inactive.GetHeight(); ++y) {
        for (int x = 0; x < inactive.GetWidth(); ++x)
            inactivePixels += vel::test::PixelAt(inactive, x, y) == wxColour(183, 183, 255) ? 1 : 0;
    }
    EXPECT_GT(inactivePixels, inactive.GetWidth() * 2);

    COfferDlgBar* narrow = MakeBar(kMainBarNarrowTemplate, wxPoint(0, 200));
    EXPECT_EQ(narrow->FindWindow(BarId::DurationTo), nullptr);
    EXPECT_EQ(narrow->FindWindow(BarId::TrainToFlight), nullptr);
    EXPECT_EQ(narrow->FindWindow(BarId::HotelTagButton), nullptr);
    EXPECT_NE(m_bar->FindWindow(BarId::DurationTo), nullptr);
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut()) << "the bars were not laid out and drawn";
    vel::test::Screenshot("OfferDlgBar-352-above-193");
}

}  // namespace

namespace {

// The chain messages reach the bar's chain with their owned records.
TEST_F(OfferDlgBarTest, ChainMessagesReachTheChain)
{
    ASSERT_TRUE(PostMessage(m_bar->GetSafeHwnd(), UM_REGIONCHOSEN, 0, CMessagePayload::Of(CString(L"R7;Mallorca;33"))));
    ASSERT_TRUE(RunLoopUntil([&] { return m_bar->State().strSelectedRegion == L"R7"; }, 3s));
    EXPECT_EQ(m_bar->State().strRegionName, CString(L"Mallorca"));
    EXPECT_EQ(m_bar->State().strCountryRef, CString(L"33"));

    m_bar->State().strSelectedHotel = L"H1";
    m_bar->ResetSelection();
    EXPECT_TRUE(m_bar->State().strSelectedRegion.IsEmpty());
    EXPECT_TRUE(m_bar->State().strSelectedHotel.IsEmpty());
}

}  // namespace

namespace {

// The bar's tests of what it reads and writes of the application object.
class OfferDlgBarAppTest : public OfferDlgBarTest
{ };

// The "W" button flips the operator mode once per click, in the application's word and in the
// controls alike.
TEST_F(OfferDlgBarAppTest, OperatorModeButtonFlipsTheModeOncePerClick)
{
    auto setsMode = [this] { return (m_app.Switches().m_dwSwitches2 & Switch1::OperatorSetMode) != 0; };
    for (int click = 0; click < 3; ++click) {
        const bool before = setsMode();
        auto* button = m_bar->FindWindow(BarId::OperatorModeButton);
        wxCommandEvent event(wxEVT_BUTTON, BarId::OperatorModeButton);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
        EXPECT_NE(setsMode(), before) << click;
        EXPECT_EQ(Shown(m_bar, BarId::OperatorSet1), setsMode()) << click;
        EXPECT_EQ(Shown(m_bar, BarId::TourOperators), !setsMode()) << click;
        EXPECT_EQ(Shown(m_bar, BarId::ToggleVaMix), !setsMode()) << click;
    }
}

// The main window's rules hold for the bar's controls at every update pass: "Hotelbewertung"
// waits for both rating rights, whatever the travel type; the xva toggle is a package choice,
// "W" none for holiday homes, the hotel choices none for charter flights.
TEST_F(OfferDlgBarAppTest, UpdatePassesGateTheControlsByRightsAndTravelType)
{
    constexpr DWORD kRatings = 0x8000000 | 0x10000000;
    const struct
    {
        DWORD features;
        int code;
        int id;
        bool enabled;
    } cases[] = {
        {0, 654, BarId::ExtendedHotelSearch, false},
        {kRatings, 654, BarId::ExtendedHotelSearch, true},
        {0x8000000, 654, BarId::ExtendedHotelSearch, false},
        {kRatings, 652, BarId::ExtendedHotelSearch, true},
        {0x10000000, 653, BarId::ExtendedHotelSearch, false},
        {0, 653, BarId::ToggleXva, false},
        {0, 654, BarId::ToggleXva, true},
        {0, 655, BarId::OperatorModeButton, false},
        {0, 652, BarId::OperatorModeButton, true},
        {0, 652, BarId::AttributesButton, false},
        {0, 655, BarId::AttributesButton, true},
        {0, 652, BarId::HotelName, false},
        {0, 653, BarId::HotelName, true},
        {0, 652, BarId::ToggleVaMix, true},
        {0, 652, BarId::ClearInputs, true},
    };
    for (const auto& c : cases) {
        m_app.MutableSwitches().m_dwFeatures = c.features;
        m_bar->SetPort(c.code);
        wxWindow* control = m_bar->FindWindow(c.id);
        ASSERT_NE(control, nullptr) << c.id;
        EXPECT_TRUE(RunLoopUntil([&] { return control->IsEnabled() == c.enabled; }, 2s))
            << c.id << " for " << c.code << " with 0x" << std::hex << c.features;
    }
}

// Two characters in a duration field are a whole number of days: the keyboard goes on to the
// next field that takes it (past the price label), and what was pasted beyond two characters
// goes into the next edit. A duration the program writes moves nothing.
TEST_F(OfferDlgBarTest, TwoCharactersInADurationFieldMoveOn)
{
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is missing";
    auto* duration = Get<wxTextCtrl>(m_bar, BarId::Duration);
    auto* durationTo = Get<wxTextCtrl>(m_bar, BarId::DurationTo);
    auto* price = Get<wxTextCtrl>(m_bar, BarId::Price);
    const auto focusIs = [](wxWindow* window) {
        return RunLoopUntil([window] { return wxWindow::FindFocus() == window; }, 3s);
    };
    m_frame->Raise();
    duration->SetFocus();
    ASSERT_TRUE(focusIs(duration));

    PressKey("1");
    RunLoopUntil([&] { return duration->GetValue() == "1"; }, 3s);
    EXPECT_EQ(wxWindow::FindFocus(), duration) << "one digit stays";
    PressKey("4");
    EXPECT_TRUE(focusIs(durationTo));
    EXPECT_EQ(duration->GetValue(), wxString("14"));
    PressKey("2");
    PressKey("1");
    EXPECT_TRUE(focusIs(price)) << "the price label takes no keyboard";
    EXPECT_EQ(durationTo->GetValue(), wxString("21"));

    duration->SetFocus();
    ASSERT_TRUE(focusIs(duration));
    duration->SetValue(wxS("0728"));  // as a paste writes it
    EXPECT_TRUE(focusIs(durationTo));
    EXPECT_EQ(duration->GetValue(), wxString("07"));
    EXPECT_EQ(durationTo->GetValue(), wxString("28"));
    long from = 0, to = 0;
    durationTo->GetSelection(&from, &to);
    EXPECT_EQ(to - from, 2) << "the next field's text is selected";

    price->SetFocus();
    ASSERT_TRUE(focusIs(price));
    duration->SetValue(wxS("10"));
    vel::test::RunLoopUntilLaidOut();
    EXPECT_EQ(wxWindow::FindFocus(), price);
}

// Opening a filter popup closes the bar's popups first, not only the filters' own.
TEST_F(OfferDlgBarAppTest, OpeningAFilterPopupClosesTheBarsPopups)
{
    m_bar->BookingRequestFrame() = new CMyFrame(0, nullptr, wxS("Buchung"), wxRect(0, 0, 200, 100), m_frame);
    const int hides = m_keys.balloonHides;
    auto* button = m_bar->FindWindow(BarId::AttributesButton);
    wxCommandEvent event(wxEVT_BUTTON, BarId::AttributesButton);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
    EXPECT_EQ(m_bar->BookingRequestFrame(), nullptr);
    EXPECT_GT(m_keys.balloonHides, hides);
    bool attributesOpen = false;
    for (wxWindow* window : wxTopLevelWindows)
        attributesOpen = attributesOpen || dynamic_cast<CHotelATT2*>(window) != nullptr;
    EXPECT_TRUE(attributesOpen);
}

}  // namespace
