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
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AppStrings.h"
#include "app/WindowMessageIds.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxMessagePump.h"
#include "platform/Profile.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/ui/MainBarTemplates.h"
#include "support/TempHome.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"
#include "ui/ui/ColourButton.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

// The main frame as the bar sees it, without grids: what the keys and the popups ask of it.
class CKeyFrame : public ISearchBarFrame
{
public:
    ISearchResultGrid* GetResultGrid(int) override { return nullptr; }
    ISearchGridView* GetResultGridView(int, bool) override { return nullptr; }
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
        RunLoopUntil([] { return false; }, 100ms);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        CProfile::Close();
    }

    COfferDlgBar* MakeBar(int templateId, wxPoint at)
    {
        auto* bar = new COfferDlgBar(m_frame, templateId);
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
    RunLoopUntil([] { return false; }, 300ms);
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
