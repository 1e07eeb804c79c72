// The hotel filters of the main bar on a small test bar: feature checks and attribute words, the
// attribute popups, the extended hotel search, the tag checks, the operator sets, and the
// popups driven by the keyboard alone.
#include "search/ui/BarHotelFilters.h"

#include <gtest/gtest.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "application/OfferViewApp.h"
#include "platform/CodePage.h"
#include "platform/MessageTarget.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "search/HotelAttributeTable.h"
#include "search/HotelRatingFilter.h"
#include "search/SearchBarIds.h"
#include "search/ui/ErweiterteHotelSuche.h"
#include "search/ui/HotelATT2.h"
#include "search/ui/HoteltagsSearchDlg.h"
#include "search/ui/HtCheckBox.h"
#include "search/ui/TagSearchComboBox.h"
#include "search/ui/ObjektATT2.h"
#include "support/ChildProcess.h"
#include "support/RecordingShell.h"
#include "support/TempHome.h"
#include "support/TestPng.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"
#include "shell/ui/ColourButton.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::RunLoopUntil;

namespace {

// An in-memory tag store. Tests fill its public members and then have the controls read it again
// (SetTagStores, Rebuild or UpdateCaption), since changing the members notifies nobody. The order
// of `tags` is the order of positions on the bar and of items in the lists.
class TestTagStore : public ISearchTagStore
{
public:
    std::vector<std::pair<DWORD, CString>> tags;
    bool taggings = false;

    int GetDefinedTagCount() const override { return int(tags.size()); }
    DWORD GetDefinedTagAt(int index) const override
    {
        // An index outside the list gives 0, which stands for "no tag" throughout these tests, so
        // a test tag must not have the id 0. With two tags, index 2 gives 0.
        return index >= 0 && index < int(tags.size()) ? tags[index].first : 0;
    }
    CString GetTagText(DWORD tag) const override
    {
        // An unknown tag and a tag defined with an empty text both give an empty string, so a
        // caller cannot tell the two apart by the text alone.
        for (const auto& [id, text] : tags)
            if (id == tag)
                return text;
        return {};
    }
    bool HasTaggings() const override { return taggings; }
    std::string GetTagIconPng(DWORD tag) const override
    {
        // Looked up with find because the method is const and must not add an entry. A tag without
        // a picture gives an empty string.
        const auto icon = icons.find(tag);
        return icon != icons.end() ? icon->second : std::string();
    }
    std::map<DWORD, std::string> icons;
    std::vector<DWORD> FindObjectsWithAnyTag(const std::set<DWORD>&, int) const override { return {}; }
};

// The colour of a drop-down button's face: its lowest gradient line.
wxColour FaceColour(const CVRColorButton& button)
{
    // The sample is taken from the rendered picture, not from a property of the button, so it
    // shows what is really painted. On a button 24 pixels high it is row 21, counted from 0.
    const wxImage image = vel::test::RenderToImage(button);
    return vel::test::PixelAt(image, 4, image.GetHeight() - 3);
}

const wxColour kActive = ToWxColour(CBarHotelFilters::ActiveColour);
const wxColour kInactive = ToWxColour(CBarHotelFilters::InactiveColour);

// Each test gets its own frame, bar, search state and filters. Clicks are processed as command
// events that rise from the control to the bar and go on to OnCommand; the popups report back
// through m_target to OnMessage. The filters work on m_state itself, so tests both seed it and
// read the results there.
class HotelFiltersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The strings come from the source tree, and the language is fixed to German because many
        // tests compare captions word for word.
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Filter-Testleiste", wxPoint(40, 40), wxSize(1200, 160));
        m_bar = new wxPanel(m_frame);
        MakeControls();
        m_frame->Show();
        m_state.strPort = L"654";
        // The controls must exist by now, since the filters find them through the bar. The state
        // is shared, not copied: tests change m_state later and the filters see it at the next
        // command.
        m_filters = std::make_unique<CBarHotelFilters>(m_app.SearchContext(), m_bar, m_target.GetSafeHwnd(), m_state);
        // The services only record what was asked for, so no settings window or message box opens
        // in a test. The lambdas read the fixture when they are called, so a test may still change
        // m_agvHandling2 after this.
        SBarFilterServices services;
        services.openOperatorSetSettings = [this] { ++m_settingsOpened; };
        services.showMessage = [this](UINT id) { m_messages.push_back(id); };
        services.isAgvHandling2 = [this] { return m_agvHandling2; };
        m_filters->SetServices(services);
        m_filters->SetTagStores(&m_hotelTags, &m_agencyTags);
        // Popups are placed from the screen positions of their buttons, so the frame has to be on
        // the screen first. If this fails, GoogleTest skips the test's body but still runs
        // TearDown.
        ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame)) << "the bar's frame did not come on the screen";
    }
    void TearDown() override
    {
        // The filters go first, while the bar and its controls still exist. A test that has
        // already reset them loses nothing, as resetting an empty pointer does nothing.
        m_filters.reset();
        // Destroy only queues a top-level window for deletion, so the loop has to run before the
        // frame is really gone; otherwise it would live on into the next test.
        m_frame->Destroy();
        EXPECT_TRUE(vel::test::RunLoopUntilDeleted(m_frame)) << "the bar's frame was not deleted";
    }

    // The controls of the filters as the bar's template makes them; their commands go to the
    // filters as the bar routes them.
    void MakeControls()
    {
        // One running position serves all three rows, because the lambdas hold `x` by reference;
        // setting it again starts a new row or block. The feature checks land at 8, 74, 140 and
        // 206, each 60 wide with a gap of 6.
        int x = 8;
        auto place = [&](wxWindow* control, int width) {
            control->SetSize(x, 8, width, 24);
            x += width + 6;
        };
        for (int id : {BarId::FeatureFamily, BarId::FeatureBeach, BarId::FeatureSeaView, BarId::FeatureWellness})
            place(new wxCheckBox(m_bar, id, wxString::Format("%d", id)), 60);
        // This check is not shown on the bar and gets no place in the row. It serves as a switch
        // for the caption of the attributes button when its command arrives.
        auto* hidden = new wxCheckBox(m_bar, BarId::AttributesActive, "");
        hidden->Hide();
        x = 700;  // the drop-down buttons stand on the right, as on the bar
        // The buttons start at 700, 856 and 1012, and the last ends at 1162, inside the frame's
        // 1200. Standing this far right leaves room for popups that extend to the left from the
        // button's right edge.
        for (int id : {BarId::AttributesButton, BarId::ExtendedHotelSearch, BarId::HotelTagButton}) {
            auto* button = new CVRColorButton(m_bar, id, wxString::Format("%d", id));
            button->SetDropDownArrow(true);
            place(button, 150);
        }
        x = 8;
        auto second = [&](wxWindow* control, int width) {
            control->SetSize(x, 40, width, 24);
            x += width + 6;
        };
        // As the bar's template makes them: the tag checks of the first four positions and the
        // agency-tag combo with pictures.
        for (int id : {BarId::HotelTag1, BarId::HotelTag2, BarId::HotelTag3, BarId::HotelTag4})
            second(new CHtCheckBox(m_bar, id, id - BarId::HotelTag1, wxDefaultPosition, wxSize(80, 24)), 80);
        second(
            new CTagSearchComboBox(m_bar, BarId::AgencyTags, IDS_AGENCY_TAGS_CAPTION, wxDefaultPosition, wxDefaultSize),
            140);
        x = 8;
        auto third = [&](wxWindow* control, int width) {
            control->SetSize(x, 72, width, 24);
            x += width + 6;
        };
        third(new wxTextCtrl(m_bar, BarId::TourOperators, ""), 120);
        third(new wxCheckBox(m_bar, BarId::ToggleXva, "xva"), 50);
        third(new wxCheckBox(m_bar, BarId::ToggleVaMix, "mix"), 50);
        third(new wxButton(m_bar, BarId::OperatorModeButton, "W"), 30);
        // The caption number comes from the distance to the first id, so the three ids have to be
        // consecutive: OperatorSet2 becomes "Set2". The checks start hidden but still take their
        // room in the row.
        for (int id : {BarId::OperatorSet1, BarId::OperatorSet2, BarId::OperatorSet3}) {
            auto* set = new wxCheckBox(m_bar, id, wxString::Format("Set%d", id - BarId::OperatorSet1 + 1));
            set->Hide();
            third(set, 60);
        }
        // Only the id is passed on, so the filters have to read a control's state from the control
        // itself. The check for m_filters covers events that arrive after a test or TearDown has
        // reset them.
        auto route = [this](wxCommandEvent& event) {
            if (m_filters)
                m_filters->OnCommand(event.GetId());
        };
        // Command events travel up to the parent window, so one binding per event type on the
        // panel serves all the controls standing on it.
        m_bar->Bind(wxEVT_CHECKBOX, route);
        m_bar->Bind(wxEVT_BUTTON, route);
        m_bar->Bind(wxEVT_CHOICE, route);
    }

    // Runs the loop until what the filters and their popups queued has been handled.
    static void Pump() { ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the filters' windows did not come to rest"; }

    // Runs the loop until `popup` is on the screen, laid out and painted.
    static void WaitUntilShown(wxWindow* popup)
    {
        // A failed ASSERT ends only this helper, not the test that called it. Tests therefore
        // assert on the popup pointer themselves before they go on using it.
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(vel::test::WaitUntilShown(*popup)) << "the popup did not come on the screen";
    }

    // Null if the bar has no such control or it has another type. Asking for a base class works
    // too: the tag checks are fetched as wxCheckBox, the agency-tag combo as wxChoice or as
    // wxBitmapComboBox.
    template <class T = wxWindow> T* Bar(int id) const { return dynamic_cast<T*>(m_bar->FindWindow(id)); }
    CVRColorButton* Button(int id) const { return Bar<CVRColorButton>(id); }

    // A click on a check box of the bar: the box turns over and the bar hears of it.
    void ClickCheck(wxWindow* parent, int id)
    {
        auto* box = dynamic_cast<wxCheckBox*>(parent->FindWindow(id));
        ASSERT_NE(box, nullptr) << id;
        // SetValue sends no event, so the command is built by hand below. The box has to turn over
        // first, because whoever handles the command looks at the box's new state.
        box->SetValue(!box->GetValue());
        wxCommandEvent click(wxEVT_CHECKBOX, id);
        click.SetEventObject(box);
        click.SetInt(box->GetValue() ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(click);
    }
    void ClickButton(wxWindow* parent, int id)
    {
        // The event is processed at once, within this call. What a handler does directly can be
        // checked right after the click; what a popup reports by a queued message, such as a
        // confirmation, needs the loop to run first.
        wxWindow* button = parent->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    // The popup's top-right corner sits at the bottom-right corner of its button.
    void ExpectPlacedUnder(wxWindow* popup, int buttonId)
    {
        // wxRect counts its right and bottom edges as the last pixel inside. A button at screen
        // row 48 with height 24 has its bottom at 71, so the popup must start at row 72.
        const wxRect button(Button(buttonId)->GetScreenPosition(), Button(buttonId)->GetSize());
        const wxRect window = popup->GetScreenRect();
        EXPECT_EQ(window.GetRight(), button.GetRight());
        EXPECT_EQ(window.GetTop(), button.GetBottom() + 1);
    }

    // Keys typed into `popup` once it has the keyboard, each once the program has handled the one
    // before; whether `done` then holds.
    static bool TypeInto(wxWindow* popup, const std::vector<std::string>& keys, const std::function<bool()>& done)
    {
        // ASSERT macros work only in functions that return nothing, so this one records the
        // failure and returns false; callers wrap the call in ASSERT_TRUE to stop the test.
        if (popup == nullptr || !vel::test::FocusTopLevel(*popup)) {
            ADD_FAILURE() << "the popup did not get the keyboard";
            return false;
        }
        // The keys come from another thread because this one has to keep handling events
        // meanwhile. If sending them fails, `done` is not waited for.
        return vel::test::PressKeysFromThread(keys) && vel::test::RunLoopUntilHolds(done, 20s);
    }

    // Members are destroyed in reverse order, so the application, the state and the tag stores all
    // outlive the filters, which hold on to them. Keep m_filters below them when adding members.
    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    SSearchBarState m_state;
    TestTagStore m_hotelTags, m_agencyTags;
    wxFrame* m_frame = nullptr;
    wxPanel* m_bar = nullptr;
    std::unique_ptr<CBarHotelFilters> m_filters;
    // This stands in for the main bar's window: its handle is given to the filters in SetUp, and
    // the messages arriving here are handed on to them. Posted messages come through only while
    // the event loop runs.
    CMessageTarget m_target{[this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        m_filters->OnMessage(message, wParam, lParam);
        return 0;
    }};
    int m_settingsOpened = 0;
    std::vector<UINT> m_messages;
    bool m_agvHandling2 = false;
};

// ---- feature checks

TEST_F(HotelFiltersTest, FeatureChecksSetTheirBitsAndColourTheAttributesButton)
{
    // The port decides which words a click changes, and it is read at the click. With 654 these
    // are the hotel words, with 655 the object word, which has its own count of active attributes.
    CVRColorButton* attributes = Button(BarId::AttributesButton);
    EXPECT_EQ(FaceColour(*attributes), kInactive);

    // Sea view outside holiday homes: no bit, no count, the colour as it was.
    ClickCheck(m_bar, BarId::FeatureSeaView);
    EXPECT_EQ(m_state.attributes, SHotelAttributeWords{});
    EXPECT_EQ(FaceColour(*attributes), kInactive);

    ClickCheck(m_bar, BarId::FeatureFamily);
    ClickCheck(m_bar, BarId::FeatureWellness);
    // The hotel words form one run of 32 bits each: 0x100000 is bit 20 in the first word, and
    // 0x800 in the second is bit 32 + 11 = 43.
    EXPECT_EQ(m_state.attributes.nHotelBit, 0x100000u);
    EXPECT_EQ(m_state.attributes.nHotelBit2, 0x800u);
    EXPECT_EQ(m_state.attributes.nAktiveAttribs, 2);
    EXPECT_EQ(FaceColour(*attributes), kActive);

    ClickCheck(m_bar, BarId::FeatureSeaView);  // back off: still nothing
    EXPECT_EQ(m_state.attributes.nAktiveAttribs, 2);
    ClickCheck(m_bar, BarId::FeatureFamily);
    ClickCheck(m_bar, BarId::FeatureWellness);
    EXPECT_EQ(m_state.attributes, SHotelAttributeWords{});
    EXPECT_EQ(FaceColour(*attributes), kInactive);

    // Holiday homes: the object word, sea view included.
    m_state.strPort = L"655";
    // The box was clicked on and off again above, so this click turns it on. In the object word
    // sea view does have a bit, bit 2 (0x4), and only the holiday home count rises.
    ClickCheck(m_bar, BarId::FeatureSeaView);
    EXPECT_EQ(m_state.attributes.nObjektBit, 0x4u);
    EXPECT_EQ(m_state.attributes.nAktiveAttribsFewo, 1);
    EXPECT_EQ(m_state.attributes.nAktiveAttribs, 0);
    EXPECT_EQ(FaceColour(*attributes), kActive);
}

TEST_F(HotelFiltersTest, FeatureChecksShowTheStoredWordsOfTheKind)
{
    m_state.attributes.nHotelBit3 = 0x1000;  // beach
    m_state.attributes.nObjektBit = 0x1 | 0x4;
    // Set by hand, as no hotel word holds sea view. The update for hotels must leave this box
    // alone, while the one for holiday homes sets it from bit 2 of the object word.
    Bar<wxCheckBox>(BarId::FeatureSeaView)->SetValue(true);

    m_filters->UpdateFeatureChecks(false);
    EXPECT_FALSE(Bar<wxCheckBox>(BarId::FeatureFamily)->GetValue());
    EXPECT_TRUE(Bar<wxCheckBox>(BarId::FeatureBeach)->GetValue());
    EXPECT_TRUE(Bar<wxCheckBox>(BarId::FeatureSeaView)->GetValue()) << "sea view keeps its state";

    // Switched off first, so that the box can be on afterwards only because the stored 0x4 put it
    // there.
    Bar<wxCheckBox>(BarId::FeatureSeaView)->SetValue(false);
    m_filters->UpdateFeatureChecks(true);
    EXPECT_TRUE(Bar<wxCheckBox>(BarId::FeatureFamily)->GetValue());
    EXPECT_FALSE(Bar<wxCheckBox>(BarId::FeatureBeach)->GetValue());
    EXPECT_TRUE(Bar<wxCheckBox>(BarId::FeatureSeaView)->GetValue());
}

TEST_F(HotelFiltersTest, HiddenCheckCaptionsTheAttributesButton)
{
    // The two counts differ so that a caption built from the count of the wrong kind is noticed.
    m_state.attributes.nAktiveAttribs = 3;
    m_state.attributes.nAktiveAttribsFewo = 1;
    struct Case
    {
        const wchar_t* port;
        bool checked;
        const char* caption;
    };
    const Case cases[] = {
        {L"654", true, "weitere 3 Attribute aktiv"},
        {L"654", false, "weitere Hotelattribute"},
        {L"655", true, "weitere 1 Attribute aktiv"},
        {L"655", false, "weitere Objektattribute"},
    };
    for (const Case& c : cases) {
        m_state.strPort = c.port;
        Bar<wxCheckBox>(BarId::AttributesActive)->SetValue(c.checked);
        // The command is sent directly, since ClickCheck would turn the box over and spoil the
        // state the case has just set.
        m_filters->OnCommand(BarId::AttributesActive);
        EXPECT_EQ(Button(BarId::AttributesButton)->GetLabel().utf8_string(), c.caption);
    }
}

// ---- attribute popups

TEST_F(HotelFiltersTest, HotelAttributesConfirmedGoIntoTheWords)
{
    m_state.attributes.nHotelBit = 0x1;         // "Pool"
    // The dialog has no check for this bit, so it must carry it through untouched. The count below
    // is therefore 1 although two bits are set.
    m_state.attributes.nWellBit5 = 0x80000000;  // a bit of no attribute
    m_state.attributes.nAktiveAttribs = 1;
    ClickButton(m_bar, BarId::AttributesButton);
    CHotelATT2* dialog = m_filters->GetHotelAttributesDlg();
    ASSERT_NE(dialog, nullptr);
    WaitUntilShown(dialog);
    ExpectPlacedUnder(dialog, BarId::AttributesButton);
    // The sign of ArrowDirection tells the state of the popup: below zero while it is open, above
    // zero when it is closed.
    EXPECT_LT(Button(BarId::AttributesButton)->ArrowDirection(), 0) << "the arrow points up while open";
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(dialog->FindWindow(1054))->GetValue());
    auto* count = dynamic_cast<wxStaticText*>(dialog->FindWindow(CHotelATT2::IdCount));
    EXPECT_EQ(count->GetLabel().utf8_string(), "1 Attribut ausgewählt");
    EXPECT_FALSE(dialog->FindWindow(2177)->GetToolTipText().empty());
    // Labels and headings from the German string table; "&&" there is one ampersand.
    EXPECT_EQ(dynamic_cast<wxControl*>(dialog->FindWindow(1066))->GetLabelText().utf8_string(), "Action & Fun");
    EXPECT_EQ(dialog->FindWindow(2117)->GetLabel().utf8_string(), "Zielgruppe");

    // Bit 206 is 6 * 32 + 14, so it lies in the seventh word, nWellBit4, as 1 << 14 = 0x4000. That
    // is the value expected after OK.
    ClickCheck(dialog, 2177);  // "Internet": bit 206
    EXPECT_EQ(count->GetLabel().utf8_string(), "2 Attribute ausgewählt");
    EXPECT_EQ(m_state.attributes.nWellBit4, 0u) << "nothing is taken before OK";
    WaitUntilShown(dialog);
    vel::test::Screenshot("hotel-attributes");

    // Id 1 is the OK button in these popups. The words are taken over when the popup's message
    // arrives, so the loop has to run until the filters have dropped the dialog.
    ClickButton(dialog, 1);
    ASSERT_TRUE(RunLoopUntil([&] { return m_filters->GetHotelAttributesDlg() == nullptr; }, 5s));
    EXPECT_EQ(m_state.attributes.nHotelBit, 0x1u);
    EXPECT_EQ(m_state.attributes.nWellBit4, 0x4000u);
    EXPECT_EQ(m_state.attributes.nWellBit5, 0x80000000u);
    // Three bits are set in the words now, but the one in nWellBit5 belongs to no attribute and is
    // not counted.
    EXPECT_EQ(m_state.attributes.nAktiveAttribs, 2);
    EXPECT_GT(Button(BarId::AttributesButton)->ArrowDirection(), 0);
    EXPECT_EQ(FaceColour(*Button(BarId::AttributesButton)), kActive);
}

TEST_F(HotelFiltersTest, ClearedAndConfirmedAttributesLeaveTheButtonInactive)
{
    // Bit 20 is the family feature, so the check on the bar is set to match. After clear and OK it
    // has to go off together with the words.
    m_state.attributes.nHotelBit = 0x100000;
    m_state.attributes.nWellBit5 = 0x80000000;
    m_state.attributes.nAktiveAttribs = 1;
    Bar<wxCheckBox>(BarId::FeatureFamily)->SetValue(true);
    ClickButton(m_bar, BarId::AttributesButton);
    CHotelATT2* dialog = m_filters->GetHotelAttributesDlg();
    ASSERT_NE(dialog, nullptr);
    // Clear differs from unchecking every box by hand: it also drops the bit that no box shows,
    // which a plain OK would have kept.
    ClickButton(dialog, CHotelATT2::IdClear);
    ClickButton(dialog, 1);
    ASSERT_TRUE(RunLoopUntil([&] { return m_filters->GetHotelAttributesDlg() == nullptr; }, 5s));
    EXPECT_EQ(m_state.attributes, SHotelAttributeWords{}) << "clear empties every word, bit 255 too";
    EXPECT_FALSE(Bar<wxCheckBox>(BarId::FeatureFamily)->GetValue());
    EXPECT_EQ(FaceColour(*Button(BarId::AttributesButton)), kInactive);
}

TEST_F(HotelFiltersTest, CancelledOrReclickedAttributesKeepTheWords)
{
    m_state.attributes.nHotelBit = 0x1;
    m_state.attributes.nAktiveAttribs = 1;
    // A full copy of the words and counts, so that a change in any of them is noticed, not only in
    // the one that was clicked.
    const SHotelAttributeWords stored = m_state.attributes;

    ClickButton(m_bar, BarId::AttributesButton);
    ClickCheck(m_filters->GetHotelAttributesDlg(), 1052);
    ClickButton(m_filters->GetHotelAttributesDlg(), CHotelATT2::IdCancel);
    ASSERT_TRUE(RunLoopUntil([&] { return m_filters->GetHotelAttributesDlg() == nullptr; }, 5s));
    EXPECT_EQ(m_state.attributes, stored);
    EXPECT_GT(Button(BarId::AttributesButton)->ArrowDirection(), 0);

    // The button again while open: closed without reading.
    ClickButton(m_bar, BarId::AttributesButton);
    ClickCheck(m_filters->GetHotelAttributesDlg(), 1052);
    ClickButton(m_bar, BarId::AttributesButton);
    // No loop has run since the click, so the second click must close the popup and forget it at
    // once.
    EXPECT_EQ(m_filters->GetHotelAttributesDlg(), nullptr);
    EXPECT_GT(Button(BarId::AttributesButton)->ArrowDirection(), 0);
    // Lets anything the closed popup still had queued arrive before the words are compared; a late
    // message must not bring in the box checked above.
    Pump();
    EXPECT_EQ(m_state.attributes, stored);
}

TEST_F(HotelFiltersTest, HolidayHomeAttributesConfirmed)
{
    m_state.strPort = L"655";
    // The list can show only one distance, so of bits 14 and 16 the lower one wins and item 2 is
    // selected. Confirming writes just the item shown, which drops bit 16.
    m_state.attributes.nObjektBit = (1u << 14) | (1u << 16);  // two distances stored
    ClickButton(m_bar, BarId::AttributesButton);
    CObjektATT2* dialog = m_filters->GetObjektAttributesDlg();
    ASSERT_NE(dialog, nullptr);
    // The same button opens one of two dialogs depending on the port, and only one of them may
    // exist. Their control ids overlap: 1054 is "Pool" in the hotel dialog but "Whirlpool" here.
    EXPECT_EQ(m_filters->GetHotelAttributesDlg(), nullptr);
    auto* sea = dynamic_cast<wxChoice*>(dialog->FindWindow(2062));
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(sea->GetSelection(), 2) << "the lower bit: up to 200m";
    EXPECT_EQ(sea->GetString(0).utf8_string(), "beliebig");
    EXPECT_EQ(sea->GetString(3).utf8_string(), "bis 500m");
    EXPECT_EQ(dialog->FindWindow(1054)->GetLabel().utf8_string(), "Whirlpool");
    EXPECT_EQ(dialog->FindWindow(2119)->GetLabel().utf8_string(), "Entfernungen");
    WaitUntilShown(dialog);
    vel::test::Screenshot("holiday-home-attributes");

    // Like SetValue, SetSelection sends no event, so the choice is announced by hand.
    sea->SetSelection(3);  // up to 500m
    wxCommandEvent choose(wxEVT_CHOICE, 2062);
    choose.SetInt(3);
    choose.SetEventObject(sea);
    sea->GetEventHandler()->ProcessEvent(choose);
    ClickCheck(dialog, 1055);  // "Pool", bit 0
    ClickButton(dialog, 1);
    ASSERT_TRUE(RunLoopUntil([&] { return m_filters->GetObjektAttributesDlg() == nullptr; }, 5s));
    // Item 3 is bit 15, and "Pool" adds bit 0; the stored bits 14 and 16 are both gone. That makes
    // two active attributes, and bit 0 also switches on the family check of the bar.
    EXPECT_EQ(m_state.attributes.nObjektBit, (1u << 15) | 1u);
    EXPECT_EQ(m_state.attributes.nAktiveAttribsFewo, 2);
    EXPECT_TRUE(Bar<wxCheckBox>(BarId::FeatureFamily)->GetValue());
    EXPECT_EQ(FaceColour(*Button(BarId::AttributesButton)), kActive);
}

TEST_F(HotelFiltersTest, HolidayHomeClearLeavesEverythingOnAny)
{
    m_state.strPort = L"655";
    // With every bit set, all checks and distance lists start with something to clear. The
    // dialog's own bits are looked at, since nothing has been confirmed.
    m_state.attributes.nObjektBit = 0xFFFFFFFF;
    ClickButton(m_bar, BarId::AttributesButton);
    CObjektATT2* dialog = m_filters->GetObjektAttributesDlg();
    ClickButton(dialog, CObjektATT2::IdClear);
    EXPECT_EQ(dialog->Bits(), 0u);
    EXPECT_EQ(dynamic_cast<wxChoice*>(dialog->FindWindow(2063))->GetSelection(), 0);
    EXPECT_FALSE(dynamic_cast<wxCheckBox*>(dialog->FindWindow(1054))->GetValue());
}

// ---- extended hotel search

TEST_F(HotelFiltersTest, ExtendedSearchConfirmedIsStoredAndShownAgain)
{
    CVRColorButton* button = Button(BarId::ExtendedHotelSearch);
    ClickButton(m_bar, BarId::ExtendedHotelSearch);
    CErweiterteHotelSuche* dialog = m_filters->GetHotelSearchDlg();
    ASSERT_NE(dialog, nullptr);
    WaitUntilShown(dialog);
    ExpectPlacedUnder(dialog, BarId::ExtendedHotelSearch);
    EXPECT_LT(button->ArrowDirection(), 0);
    EXPECT_FALSE(dialog->FindWindow(2446)->IsShown()) << "criteria hidden while the area is off";
    EXPECT_EQ(dialog->FindWindow(2446)->GetLabel().utf8_string(), "Sauberkeit");
    EXPECT_EQ(dialog->FindWindow(2406)->GetLabel().utf8_string(), "Hotel");
    EXPECT_EQ(
        dialog->FindWindow(CErweiterteHotelSuche::IdRecommendationFirst + 2)->GetLabel().utf8_string(), "mind. 90%");
    EXPECT_EQ(dialog->FindWindow(CErweiterteHotelSuche::IdTargetGroupFirst + 3)->GetLabel().utf8_string(), "Paar");

    auto* slider = dynamic_cast<wxSlider*>(dialog->FindWindow(CErweiterteHotelSuche::IdSlider));
    // The slider counts in tenths: 45 stands for a rating of 4.5, as the label shows. Setting it
    // sends no event, so the label follows only after the one processed below.
    slider->SetValue(45);
    wxCommandEvent scroll(wxEVT_SLIDER, CErweiterteHotelSuche::IdSlider);
    scroll.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(scroll);
    EXPECT_EQ(
        dialog->FindWindow(CErweiterteHotelSuche::IdSliderLabel)->GetLabel().utf8_string(), "Gesammtbewertung (4.5)");
    dynamic_cast<wxRadioButton*>(dialog->FindWindow(2619))->SetValue(true);  // at least 90 %
    ClickButton(dialog, 2406);                                               // area "Hotel" on
    EXPECT_TRUE(dialog->FindWindow(2446)->IsShown());
    ClickCheck(dialog, 2446);  // bit 0
    ClickCheck(dialog, 2439);  // bit 6
    // A click on the couple picture chooses its radio button.
    wxMouseEvent up(wxEVT_LEFT_UP);
    // A picture sends no command of its own, so a plain mouse event goes straight to its handler.
    // The position is left at the default, so the whole picture has to react and not just a part
    // of it.
    dialog->FindWindow(2536)->GetEventHandler()->ProcessEvent(up);
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(dialog->FindWindow(2548))->GetValue());
    WaitUntilShown(dialog);
    vel::test::Screenshot("extended-hotel-search");

    ClickButton(dialog, 1);
    ASSERT_TRUE(RunLoopUntil([&] { return m_filters->GetHotelSearchDlg() == nullptr; }, 5s));
    // One area is on and fourteen are off, each of those adding "_0|0". In the expected text 900
    // comes from "at least 90 %", 45 from the slider, and 65 from the two checks: bit 0 and bit 6
    // give 1 + 64.
    CString areasOff;
    for (int i = 0; i < 14; ++i)
        areasOff += L"_0|0";
    EXPECT_EQ(m_state.erwHotelSuche.strFilter, L"1_900_45_40|65" + areasOff + L"_va:3_ar:0");
    EXPECT_EQ(m_state.erwHotelSuche.nBewertung, 45);
    EXPECT_EQ(m_state.erwHotelSuche.nEmpfehlung, 2);
    EXPECT_EQ(m_state.erwHotelSuche.nZielgruppe, 3);
    EXPECT_EQ(FaceColour(*button), kActive);
    EXPECT_GT(button->ArrowDirection(), 0);

    // Opened again: the same choice; cancelled: the stored one stays, so does the colour.
    const CErwHotelSucheData stored = m_state.erwHotelSuche;
    // Two rounds, because the first cancel could have damaged the stored choice without being seen
    // until the dialog is filled from it again.
    for (int round = 0; round < 2; ++round) {
        ClickButton(m_bar, BarId::ExtendedHotelSearch);
        dialog = m_filters->GetHotelSearchDlg();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetRatingPos(), 45);
        EXPECT_EQ(dialog->GetRecommendationIndex(), 2);
        EXPECT_EQ(dialog->GetTargetGroupIndex(), 3);
        EXPECT_TRUE(dynamic_cast<wxCheckBox*>(dialog->FindWindow(2439))->GetValue());
        EXPECT_TRUE(dialog->FindWindow(2439)->IsShown());
        EXPECT_FALSE(dynamic_cast<wxCheckBox*>(dialog->FindWindow(2442))->GetValue());
        ClickButton(dialog, CErweiterteHotelSuche::IdCancel);
        ASSERT_TRUE(RunLoopUntil([&] { return m_filters->GetHotelSearchDlg() == nullptr; }, 5s));
        EXPECT_EQ(m_state.erwHotelSuche, stored);
        EXPECT_EQ(FaceColour(*button), kActive);
    }
}

TEST_F(HotelFiltersTest, ExtendedSearchButtonTwiceOpensAndCloses)
{
    ClickButton(m_bar, BarId::ExtendedHotelSearch);
    ASSERT_NE(m_filters->GetHotelSearchDlg(), nullptr);
    // The second click closes the popup as a cancel would: the state stays at its defaults and the
    // button keeps the inactive colour.
    ClickButton(m_bar, BarId::ExtendedHotelSearch);
    EXPECT_EQ(m_filters->GetHotelSearchDlg(), nullptr);
    EXPECT_GT(Button(BarId::ExtendedHotelSearch)->ArrowDirection(), 0);
    EXPECT_EQ(FaceColour(*Button(BarId::ExtendedHotelSearch)), kInactive);
    EXPECT_TRUE(m_state.erwHotelSuche.IsDefault());
}

TEST_F(HotelFiltersTest, AreaSwitchedOffForgetsItsChecksAndClearResetsEverything)
{
    ClickButton(m_bar, BarId::ExtendedHotelSearch);
    CErweiterteHotelSuche* dialog = m_filters->GetHotelSearchDlg();
    ClickButton(dialog, 2418);  // "Skigebiet"
    ClickCheck(dialog, 2491);
    // Switching the area off hides its checks and also clears them. Without that, a check nobody
    // can see would still count, and it would be back when the area is switched on again.
    ClickButton(dialog, 2418);
    EXPECT_FALSE(dialog->FindWindow(2491)->IsShown());
    ClickButton(dialog, 2418);
    EXPECT_FALSE(dynamic_cast<wxCheckBox*>(dialog->FindWindow(2491))->GetValue());

    auto* toggle = dynamic_cast<CVRColorButton*>(dialog->FindWindow(2418));
    EXPECT_LT(toggle->ArrowDirection(), 0) << "the arrow shows the area on";
    // Called directly, without the Clear button. It must switch the area off as well, not just
    // empty its checks, and set the slider label back.
    dialog->ClearInputs();
    EXPECT_GT(toggle->ArrowDirection(), 0);
    EXPECT_FALSE(dialog->FindWindow(2491)->IsShown());
    EXPECT_EQ(
        dialog->FindWindow(CErweiterteHotelSuche::IdSliderLabel)->GetLabel().utf8_string(), "Gesammtbewertung (0.0)");
    EXPECT_EQ(dialog->GetTargetGroupIndex(), 0);
}

TEST_F(HotelFiltersTest, HelpPictureOpensTheHotelSearchHelpPage)
{
    vel::test::RecordingShell shell;
    m_app.SetShell(&shell);
    // A blank and an ampersand are chosen because both have to be encoded in a URL: "S 42" becomes
    // "S%2042" and "REISEN&CO" becomes "REISEN%26CO". A bare ampersand would end the parameter
    // early.
    m_app.MutableAgent().SetSessionId(L"S 42");
    m_app.MutableAgent().m_strAgencyName = L"REISEN&CO";
    ClickButton(m_bar, BarId::ExtendedHotelSearch);
    wxMouseEvent up(wxEVT_LEFT_UP);
    m_filters->GetHotelSearchDlg()->FindWindow(CErweiterteHotelSuche::IdHelp)->GetEventHandler()->ProcessEvent(up);
    // The recording shell is a local object and the application outlives it, so it is taken out
    // again. This comes before the ASSERT, which could leave the test early.
    m_app.SetShell(nullptr);
    ASSERT_EQ(shell.urls.size(), 1u);
    const CString& url = shell.urls.front();
    // Find gives -1 when the text is missing, so a result above 0 means it was found and has
    // something before it.
    EXPECT_GT(url.Find(L"?VERSION="), 0);
    EXPECT_GT(url.Find(L"&SID=S%2042&agent=REISEN%26CO&target=hotelsuche&AppType=VR"), 0) << WideToUtf8(url.Std());
}

TEST(HotelATT2Alone, MaskComesBackUnchangedWithoutAWindow)
{
    CHotelATT2 dialog;
    // Three bits: 0 in the first word, 6 * 32 + 14 = 206 in the seventh and 255, the highest of
    // all. Bit 255 has to come back as well, though it is not counted.
    const HotelAttributeMask mask = {0x1, 0, 0, 0, 0, 0, 0x4000, 0x80000000};
    dialog.SetMask(mask);
    HotelAttributeMask back{};
    // Starts at a value that cannot be a result, so a count that was not written is noticed.
    int count = -1;
    dialog.GetMask(back, count);
    EXPECT_EQ(back, mask);
    EXPECT_EQ(count, 2) << "bit 255 belongs to no attribute";
}

TEST(ErweiterteHotelSucheAlone, OkWithoutOwnerActsAsCancel)
{
    // This test does without the fixture, so it loads the strings itself.
    SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
    COfferViewApp app;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "owner-less");
    // The dialog gets a parent but no receiver for its messages, so nobody could take over a
    // choice on OK. The frame owns it as a child window and deletes it along with itself.
    auto* dialog = new CErweiterteHotelSuche(app.SearchContext());
    ASSERT_TRUE(dialog->Create(frame));
    dialog->Show();
    CErwHotelSucheData choice;
    choice.nBewertung = 30;
    dialog->ApplySettings(choice);
    wxCommandEvent ok(wxEVT_BUTTON, 1);
    dialog->FindWindow(1)->GetEventHandler()->ProcessEvent(ok);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetFilterText(), CString());
    EXPECT_EQ(dialog->GetRatingPos(), 0) << "inputs cleared as by Cancel";
    frame->Destroy();
}

TEST_F(HotelFiltersTest, PopupOfAButtonAtTheScreenEdgeStaysOnTheScreen)
{
    m_frame->Move(0, 40);
    // With the button at the left edge, a popup lined up with the button's right edge would begin
    // at a negative position. It is expected to be moved to 0 instead, still directly below the
    // button.
    Button(BarId::AttributesButton)->Move(0, 8);
    // The window manager may carry out a move later, so the loop runs until the new positions
    // hold; the popup is placed from them.
    ASSERT_TRUE(vel::test::RunLoopUntilLaidOut());
    ClickButton(m_bar, BarId::AttributesButton);
    CHotelATT2* dialog = m_filters->GetHotelAttributesDlg();
    ASSERT_NE(dialog, nullptr);
    WaitUntilShown(dialog);
    const wxRect button(
        Button(BarId::AttributesButton)->GetScreenPosition(), Button(BarId::AttributesButton)->GetSize());
    // Checks the test's own premise: a popup narrower than this would fit anyway, and the position
    // below would prove nothing.
    EXPECT_GT(dialog->GetSize().x, button.GetRight() + 1) << "the popup is wider than the room left of the button";
    EXPECT_EQ(dialog->GetScreenRect().GetLeft(), 0);
    EXPECT_EQ(dialog->GetScreenRect().GetTop(), button.GetBottom() + 1);
}

// ---- one popup at a time

TEST_F(HotelFiltersTest, OpeningOnePopupClosesTheOthers)
{
    ClickButton(m_bar, BarId::AttributesButton);
    ASSERT_NE(m_filters->GetHotelAttributesDlg(), nullptr);
    ClickButton(m_bar, BarId::ExtendedHotelSearch);
    EXPECT_EQ(m_filters->GetHotelAttributesDlg(), nullptr);
    EXPECT_GT(Button(BarId::AttributesButton)->ArrowDirection(), 0);
    ASSERT_NE(m_filters->GetHotelSearchDlg(), nullptr);
    // Each opening closes the popup before it without confirming it, and the arrow of its button
    // turns back.
    ClickButton(m_bar, BarId::HotelTagButton);
    EXPECT_EQ(m_filters->GetHotelSearchDlg(), nullptr);
    EXPECT_NE(m_filters->GetTagSearchDlg(), nullptr);
    m_filters->ClosePopups();
    EXPECT_FALSE(m_filters->IsPopupOpen());
    Pump();
    // A late close message of a popup that is gone changes nothing.
    m_filters->OnMessage(UM_ATTRIBUTESCLOSED, 0, 0);
    EXPECT_EQ(m_state.attributes, SHotelAttributeWords{});
}

TEST_F(HotelFiltersTest, PopupThatGoesWithTheBarIsForgotten)
{
    // The open popup belongs to the bar's window, so destroying the bar takes it along without
    // asking the filters. They have to notice and drop their pointer, or the message and the reset
    // below would reach a deleted window.
    ClickButton(m_bar, BarId::ExtendedHotelSearch);
    ASSERT_TRUE(m_filters->IsPopupOpen());
    m_bar->Destroy();
    EXPECT_FALSE(m_filters->IsPopupOpen());
    m_filters->OnMessage(UM_HOTELSEARCHOK, 0, 0);  // a message still on its way
    m_filters.reset();                             // nothing is destroyed twice
    Pump();
}

// ---- hotel tags and agency tags

TEST_F(HotelFiltersTest, TagChecksAndTagSearchShareTheSelection)
{
    // Five tags for four checks: the last one can be chosen only in the tag search. List index and
    // check position are both the tag's place in this vector, so index 1 and HotelTag2 both mean
    // tag 12, "Golf".
    m_hotelTags.tags = {{11, L"Strand"}, {12, L"Golf"}, {13, L"Ruhe"}, {14, L"Spa"}, {15, L"Ski"}};
    m_filters->SetTagStores(&m_hotelTags, &m_agencyTags);
    EXPECT_EQ(Bar<wxCheckBox>(BarId::HotelTag2)->GetLabel().utf8_string(), "Golf");

    ClickCheck(m_bar, BarId::HotelTag2);
    EXPECT_EQ(m_state.selectedHotelTags, (std::set<DWORD>{12}));
    EXPECT_EQ(FaceColour(*Button(BarId::HotelTagButton)), kActive);

    ClickButton(m_bar, BarId::HotelTagButton);
    CHoteltagsSearchDlg* dialog = m_filters->GetTagSearchDlg();
    ASSERT_NE(dialog, nullptr);
    auto* list = dynamic_cast<wxCheckListBox*>(dialog->FindWindow(CHoteltagsSearchDlg::IdList));
    EXPECT_TRUE(list->IsChecked(1));
    // Checking an item from code sends no event, so the dialog has to read the list when it
    // closes.
    list->Check(1, false);
    list->Check(3, true);  // "Spa"
    list->Check(4, true);  // "Ski": no quick check of its own
    // Closing the tag search with its button takes the choice over, unlike the attribute popup,
    // where a second click discards it.
    ClickButton(m_bar, BarId::HotelTagButton);
    EXPECT_EQ(m_filters->GetTagSearchDlg(), nullptr);
    EXPECT_EQ(m_state.selectedHotelTags, (std::set<DWORD>{14, 15}));
    EXPECT_FALSE(Bar<wxCheckBox>(BarId::HotelTag2)->GetValue());
    EXPECT_TRUE(Bar<wxCheckBox>(BarId::HotelTag4)->GetValue());

    ClickCheck(m_bar, BarId::HotelTag4);
    EXPECT_EQ(m_state.selectedHotelTags, (std::set<DWORD>{15})) << "a tag beyond the four checks stays";
}

TEST_F(HotelFiltersTest, TagChecksStayUntouchedWithoutAllFiveControls)
{
    m_hotelTags.tags = {{11, L"Strand"}};
    m_state.selectedHotelTags = {11};
    // The checks and the tag button are updated together or not at all. With one of them gone,
    // even tag 11, which is selected and has its check, leaves everything as it was.
    Bar(BarId::HotelTag4)->Destroy();
    m_filters->UpdateTagChecks();
    EXPECT_FALSE(Bar<wxCheckBox>(BarId::HotelTag1)->GetValue());
    EXPECT_EQ(FaceColour(*Button(BarId::HotelTagButton)), kInactive);
}

TEST_F(HotelFiltersTest, AgencyTagComboAndItsTooltip)
{
    auto* combo = Bar<wxChoice>(BarId::AgencyTags);
    EXPECT_EQ(combo->GetCount(), 1u);
    EXPECT_EQ(combo->GetString(0).utf8_string(), "Ketten-Attribute");
    // The tooltip explains the lack of agency tags, so it has to vanish once the store has
    // taggings, as checked below.
    EXPECT_EQ(combo->GetToolTipText().utf8_string(), WideToUtf8(LoadAppText(IDS_NO_AGENCY_TAGS_TIP).Std()));

    m_agencyTags.tags = {{7, L"Partnerhotel"}, {9, L"Top"}};
    m_agencyTags.taggings = true;
    m_filters->SetTagStores(&m_hotelTags, &m_agencyTags);
    EXPECT_TRUE(combo->GetToolTipText().empty());
    // Item 0 is the caption and means "no tag", so the tags start at item 1 and item 2 is the
    // second tag, 9. Choosing item 0 sets the selection back to 0.
    combo->SetSelection(2);
    wxCommandEvent choose(wxEVT_CHOICE, BarId::AgencyTags);
    choose.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(m_state.selectedAgencyTag, 9u);
    combo->SetSelection(0);
    combo->GetEventHandler()->ProcessEvent(choose);
    EXPECT_EQ(m_state.selectedAgencyTag, 0u);
}

TEST_F(HotelFiltersTest, AgencyTagComboShowsTheTagsIconsWhereTheyDecode)
{
    m_agencyTags.tags = {{7, L"Partnerhotel"}, {9, L"Top"}, {11, L"Kaputt"}};
    // The colour is given as red, green, blue, alpha: 0x00C800FF is an opaque green with 0xC8 =
    // 200, the colour read back below.
    m_agencyTags.icons[7] = vel::test::MakePng(16, 16, 0x00C800FF);
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes. Cut at 40, the data still begins
    // like a picture but has no complete image data. The tag must stay in the list, only without
    // an icon.
    m_agencyTags.icons[11] = vel::test::MakePng(16, 16, 0x00C800FF).substr(0, 40);  // cut off
    m_agencyTags.taggings = true;
    m_filters->SetTagStores(&m_hotelTags, &m_agencyTags);
    auto* combo = Bar<wxBitmapComboBox>(BarId::AgencyTags);
    ASSERT_EQ(combo->GetCount(), 4u);
    EXPECT_FALSE(combo->GetItemBitmap(0).IsOk()) << "no tag, no icon";
    const wxBitmap icon = combo->GetItemBitmap(1);
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(vel::test::PixelAt(icon.ConvertToImage(), 8, 8), wxColour(0, 200, 0));
    EXPECT_FALSE(combo->GetItemBitmap(2).IsOk()) << "a tag without icon";
    EXPECT_FALSE(combo->GetItemBitmap(3).IsOk()) << "an icon that does not decode";
    EXPECT_EQ(combo->GetString(3).utf8_string(), "Kaputt");
}

// The check box of a position shows its template's text until it is told of the tags, then the
// tag's text; a position beyond the defined tags, or a tag without a text, is "Unbekannt".
TEST_F(HotelFiltersTest, TagCheckBoxCaptionFollowsItsPosition)
{
    TestTagStore store;
    store.tags = {{11, L"Strand"}, {12, L""}};
    auto* box = new CHtCheckBox(m_bar, wxID_ANY, 0, wxDefaultPosition, wxSize(80, 24));
    box->SetTagText("#Doro#");
    box->SetStore(&store);
    EXPECT_EQ(box->GetLabel().utf8_string(), "#Doro#") << "no notice yet";

    struct SCase
    {
        int position;
        DWORD tag;
        const char* caption;
    };
    // Position 0 has a tag with text, position 1 a tag whose text is empty, and position 2 lies
    // past the two tags, where the store gives 0.
    const SCase cases[] = {{0, 11, "Strand"}, {1, 12, "Unbekannt"}, {2, 0, "Unbekannt"}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.position);
        // Made on the stack, so it is destroyed at the end of each round and removes itself from
        // the bar, before the bar could delete it.
        CHtCheckBox check(m_bar, wxID_ANY, c.position, wxDefaultPosition, wxSize(80, 24));
        check.SetStore(&store);
        check.UpdateCaption();
        EXPECT_EQ(check.GetTag(), c.tag);
        EXPECT_EQ(check.GetLabel().utf8_string(), c.caption);
    }
    // A moved tag: the position's caption follows at the next notice.
    box->UpdateCaption();
    EXPECT_EQ(box->GetLabel().utf8_string(), "Strand");
    // The box keeps its position, not its tag: position 0 now holds 13, so both the caption and
    // GetTag change at the next notice.
    store.tags = {{13, L"Golf"}, {11, L"Strand"}};
    box->UpdateCaption();
    EXPECT_EQ(box->GetLabel().utf8_string(), "Golf");
    EXPECT_EQ(box->GetTag(), 13u);
    // Destroyed here and not left to the bar, because the box points to a store that ends with
    // this test.
    box->Destroy();
}

// While the store has no taggings the combo lists the defined tags but is disabled on its first
// item; once it has, the next rebuild enables it and keeps the tag that was chosen.
TEST_F(HotelFiltersTest, TagSearchComboWaitsForTaggings)
{
    TestTagStore store;
    store.tags = {{7, L"Partnerhotel"}, {9, L"Top"}};
    auto* combo = new CTagSearchComboBox(m_bar, wxID_ANY, IDS_AGENCY_TAGS_CAPTION, wxDefaultPosition, wxDefaultSize);
    ASSERT_EQ(combo->GetCount(), 1u) << "its first item before it has a store";
    EXPECT_EQ(combo->GetString(0).utf8_string(), "Ketten-Attribute");
    EXPECT_EQ(combo->GetSelection(), 0);

    combo->SetStore(&store);
    // The caption item plus the two tags; they are listed even though the combo cannot be used
    // yet.
    ASSERT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetString(2).utf8_string(), "Top");
    EXPECT_FALSE(combo->IsEnabled());
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_EQ(combo->GetSelectedTag(), 0u);

    store.taggings = true;
    combo->Rebuild();
    EXPECT_TRUE(combo->IsEnabled());
    struct SCase
    {
        DWORD tag;
        int item;
    };
    // Tag 9 is item 2 because the caption takes item 0. No tag and an unknown one such as 42 both
    // fall back to item 0.
    for (const SCase c : {SCase{9, 2}, SCase{7, 1}, SCase{0, 0}, SCase{42, 0}}) {
        combo->SelectTag(c.tag);
        EXPECT_EQ(combo->GetSelection(), c.item) << c.tag;
    }
    combo->SelectTag(9);
    // Tag 9 moves from item 2 to item 1, and item 2 is now tag 8. A rebuild that kept the item
    // number instead of the tag would choose the wrong one.
    store.tags = {{9, L"Top"}, {8, L"Neu"}, {7, L"Partnerhotel"}};
    combo->Rebuild();
    EXPECT_EQ(combo->GetCount(), 4u);
    EXPECT_EQ(combo->GetSelectedTag(), 9u) << "the choice survives a new order";
    EXPECT_EQ(combo->GetSelection(), 1);

    // Losing the taggings also drops the choice, so a disabled combo cannot go on filtering by a
    // tag.
    store.taggings = false;
    combo->Rebuild();
    EXPECT_FALSE(combo->IsEnabled());
    EXPECT_EQ(combo->GetSelectedTag(), 0u);
    combo->Destroy();
}

// ---- operator sets

TEST_F(HotelFiltersTest, OperatorControlsHaveTheirTooltips)
{
    m_filters->SetEnvironment({});
    EXPECT_EQ(Bar(BarId::OperatorModeButton)->GetToolTipText().utf8_string(),
        "Zwischen den Veranstalter-Sets und dem Veranstalter-Freitext wechseln.");
    EXPECT_EQ(Bar(BarId::OperatorSet2)->GetToolTipText().utf8_string(),
        "Veranstalterset 2 aus den Einstellungen wird abgefragt");
}

TEST_F(HotelFiltersTest, OperatorSetWithoutDefinedSetsOpensSettingsOrTellsTheAgent)
{
    struct Case
    {
        const char* what;
        DWORD switches2;
        DWORD features2;
        bool agv2;
        bool stays;
        int settings;
        std::vector<UINT> messages;
    };
    // A click without defined sets does not stay checked. The agent is led to the settings if he
    // defines the sets himself; with central sets he gets a message instead, unless AGV handling 2
    // is on, which opens the settings after all.
    const Case cases[] = {
        {"sets defined: an ordinary check", Switch1::AgencyOperatorSets, 0, false, true, 0, {}},
        {"agent defines sets", 0, 0, false, false, 1, {}},
        {"central sets", 0, Feature1::AgencyOperatorSets, false, false, 0, {IDS_NO_OPERATOR_SETS}},
        {"central sets, AGV handling 2", 0, Feature1::AgencyOperatorSets, true, false, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SSearchEnvironment environment;
        environment.dwSwitches2 = c.switches2;
        environment.dwFeatures2 = c.features2;
        m_filters->SetEnvironment(environment);
        m_agvHandling2 = c.agv2;
        m_settingsOpened = 0;
        m_messages.clear();
        // The first case leaves the box checked, so it is switched off here; every click below has
        // to be one that turns it on. The recorders are emptied for the same reason.
        Bar<wxCheckBox>(BarId::OperatorSet1)->SetValue(false);
        ClickCheck(m_bar, BarId::OperatorSet1);
        EXPECT_EQ(Bar<wxCheckBox>(BarId::OperatorSet1)->GetValue(), c.stays);
        EXPECT_EQ(m_settingsOpened, c.settings);
        EXPECT_EQ(m_messages, c.messages);
    }
}

// ---- the keyboard alone

TEST_F(HotelFiltersTest, KeyboardSpaceTabAndEnterConfirmTheAttributes)
{
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    ClickButton(m_bar, BarId::AttributesButton);
    ASSERT_NE(m_filters->GetHotelAttributesDlg(), nullptr);
    // This depends on the tab order: the first box, "Familien", has the focus when the dialog
    // opens, and one Tab leads to "Singles". Another order of the controls would change the bits
    // expected below.
    ASSERT_TRUE(TypeInto(m_filters->GetHotelAttributesDlg(), {"space", "Tab", "space", "Return"},
        [&] { return m_filters->GetHotelAttributesDlg() == nullptr; }));
    EXPECT_EQ(m_state.attributes.nHotelBit, 0x100000u);  // "Familien", bit 20
    // 106 is 3 * 32 + 10, so it is bit 10 of the fourth word, nWellBit1: 1 << 10 = 0x400.
    EXPECT_EQ(m_state.attributes.nWellBit1, 0x400u);     // "Singles", bit 106
    EXPECT_EQ(m_state.attributes.nAktiveAttribs, 2);
}

TEST_F(HotelFiltersTest, KeyboardEscapeCancelsAndEnterConfirmsTheRatingSearch)
{
    if (!ChildProcess::FindInPath("xdotool"))
        GTEST_SKIP() << "xdotool is not installed";
    ClickButton(m_bar, BarId::ExtendedHotelSearch);
    ASSERT_NE(m_filters->GetHotelSearchDlg(), nullptr);
    // The slider is moved before Escape, so there is something to discard; the state must still be
    // at its defaults.
    ASSERT_TRUE(TypeInto(m_filters->GetHotelSearchDlg(), {"Right", "Right", "Escape"},
        [&] { return m_filters->GetHotelSearchDlg() == nullptr; }));
    EXPECT_TRUE(m_state.erwHotelSuche.IsDefault());

    ClickButton(m_bar, BarId::ExtendedHotelSearch);
    ASSERT_NE(m_filters->GetHotelSearchDlg(), nullptr);
    // The slider has the focus first: two steps right, then Enter confirms.
    ASSERT_TRUE(TypeInto(m_filters->GetHotelSearchDlg(), {"Right", "Right", "Return"},
        [&] { return m_filters->GetHotelSearchDlg() == nullptr; }));
    // Each press of Right moves the slider by one, a tenth of a point, so two give 2. In the
    // filter text that is the third field, after the 0 for a recommendation left open.
    EXPECT_EQ(m_state.erwHotelSuche.nBewertung, 2);
    EXPECT_TRUE(m_state.erwHotelSuche.strFilter.Left(6) == L"1_0_2_")
        << WideToUtf8(m_state.erwHotelSuche.strFilter.Std());
    EXPECT_EQ(FaceColour(*Button(BarId::ExtendedHotelSearch)), kActive);
}

}  // namespace
