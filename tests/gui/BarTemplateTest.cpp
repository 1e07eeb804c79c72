// The search bars' control tables: creation of every control kind, and the values moving
// between the controls and the bar's form in both directions.
#include "search/ui/BarTemplate.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/generic/stattextg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <vector>

#include "common/WindowMessageIds.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "support/gui/WxTestSupport.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/ImageCheckBox.h"
#include "shell/ui/KLEdit.h"
#include "shell/ui/LinkButton.h"

namespace {

// Builds a real panel of controls from one table and checks it from both sides. CreateBarControls
// turns each row into a window, with a message target that receives the bar's notices. PullForm
// then reads the windows into a CSearchForm keyed by control id, a test edits the form or the
// windows, and PushForm writes the form's changed entries back. A pull has to come before the
// edits, because it is what fills the form with the table's controls.
constexpr int kPlainEdit = 3001;
constexpr int kButton = 3002;
constexpr int kSpin = 3003;
constexpr int kHiddenCheck = 3004;
constexpr int kLink = 3005;

// The values after the text are the notify id (-1 for none), the start of a radio group and hidden
// at creation. RadioPackage opens the group and RadioHotelOnly, without the flag, joins it, so the
// order of these rows matters. kPlainEdit sets only the last flag and so exists without being
// shown.
const SBarControlDef kTable[] = {
    {BarId::RadioPackage, EBarControl::Radio, {8, 4, 16, 16}, 0, L"", -1, true},
    {BarId::LabelPackage, EBarControl::Label, {26, 4, 120, 16}, 0, L"Pauschal"},
    {BarId::RadioHotelOnly, EBarControl::Radio, {150, 4, 16, 16}},
    {BarId::LabelHotelOnly, EBarControl::Label, {168, 4, 80, 16}, 0, L"Nur Hotel"},
    {BarId::DateHin, EBarControl::Edit, {8, 30, 70, 22}},
    {BarId::HotelName, EBarControl::KLEdit, {90, 30, 120, 22}, 0, L"", BarId::NotifyHotelName},
    {BarId::Adults, EBarControl::Combo, {220, 30, 120, 24}},
    {BarId::FeatureFamily, EBarControl::Check, {350, 30, 90, 20}, 0, L"Familien"},
    {BarId::ToggleXva, EBarControl::ImageCheck, {450, 30, 20, 20}},
    {BarId::AttributesButton, EBarControl::ColorButton, {480, 30, 110, 22}, 0, L"Hotelattribute"},
    {kLink, EBarControl::LinkButton, {600, 30, 90, 18}, 0, L"Eingaben leeren"},
    {kButton, EBarControl::Button, {700, 30, 30, 22}, 0, L"W"},
    {kSpin, EBarControl::Spin, {80, 30, 10, 22}},
    {kHiddenCheck, EBarControl::HiddenCheck, {0, 0, 10, 10}},
    {BarId::Transfer, EBarControl::Transfer, {8, 60, 120, 24}},
    {kPlainEdit, EBarControl::Edit, {140, 60, 60, 22}, 0, L"frei", -1, false, true},
};

// Each test gets a new frame with the whole table built on it, so windows changed or destroyed by
// one test do not reach the next.
class BarTemplateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("bar"), wxDefaultPosition, wxSize(800, 140));
        m_bar = new wxPanel(m_frame, 352);
        // m_target is a member and already exists when SetUp runs, so its handle can be given to
        // the controls here.
        CreateBarControls(m_bar, kTable, m_target.GetSafeHwnd());
        m_frame->Show();
    }
    // The frame owns the panel and the panel its controls, so destroying the frame is enough;
    // deleting m_bar as well would free it twice.
    void TearDown() override { m_frame->Destroy(); }

    // Gives null both when no window has the id and when the window is of another class, so one
    // check against null proves that the control exists and is of the right kind.
    template <class Control> Control* Get(int id) { return dynamic_cast<Control*>(m_bar->FindWindow(id)); }

    // Declared before m_target, whose handler writes into it: members are destroyed in reverse
    // order, so the list outlives the target.
    std::vector<WPARAM> m_notices;
    CMessageTarget m_target{[this](UINT message, WPARAM wParam, LPARAM) {
        if (message == UM_CHILDNOTIFY)
            m_notices.push_back(wParam);
        return LRESULT(0);
    }};
    wxFrame* m_frame = nullptr;
    wxPanel* m_bar = nullptr;
};

TEST_F(BarTemplateTest, EveryKindBecomesItsControlAtItsPlace)
{
    EXPECT_NE(Get<wxRadioButton>(BarId::RadioPackage), nullptr);
    // wxWidgets starts a new radio group at each button with wxRB_GROUP. If the second radio had
    // the flag too, both could be checked at once.
    EXPECT_TRUE(Get<wxRadioButton>(BarId::RadioPackage)->HasFlag(wxRB_GROUP));
    EXPECT_FALSE(Get<wxRadioButton>(BarId::RadioHotelOnly)->HasFlag(wxRB_GROUP));
    EXPECT_NE(Get<wxGenericStaticText>(BarId::LabelPackage), nullptr);
    EXPECT_NE(Get<wxTextCtrl>(BarId::DateHin), nullptr);
    EXPECT_NE(Get<wxChoice>(BarId::Adults), nullptr);
    EXPECT_NE(Get<wxChoice>(BarId::Transfer), nullptr);
    EXPECT_NE(Get<wxCheckBox>(BarId::FeatureFamily), nullptr);
    EXPECT_NE(Get<CImageCheckbox>(BarId::ToggleXva), nullptr);
    EXPECT_NE(Get<CVRLinkButton>(kLink), nullptr);
    EXPECT_NE(Get<wxButton>(kButton), nullptr);
    EXPECT_NE(Get<wxSpinButton>(kSpin), nullptr);
    ASSERT_NE(Get<CVRColorButton>(BarId::AttributesButton), nullptr);
    EXPECT_EQ(Get<CVRColorButton>(BarId::AttributesButton)->GetLabel(), wxS("Hotelattribute"));

    auto* hotel = Get<CKLEdit>(BarId::HotelName);
    ASSERT_NE(hotel, nullptr);
    EXPECT_EQ(hotel->GetNotifyId(), BarId::NotifyHotelName);
    EXPECT_EQ(Get<wxTextCtrl>(BarId::DateHin)->GetRect(), wxRect(8, 30, 70, 22));
    EXPECT_EQ(Get<wxGenericStaticText>(BarId::LabelPackage)->GetLabel(), wxS("Pauschal"));

    EXPECT_FALSE(m_bar->FindWindow(kHiddenCheck)->IsShown()) << "a hidden check is never shown";
    EXPECT_FALSE(m_bar->FindWindow(kPlainEdit)->IsShown()) << "hidden at creation";
    EXPECT_TRUE(m_bar->FindWindow(BarId::DateHin)->IsShown());

    // The KLEdit tells the bar's target, not its parent window.
    wxFocusEvent lost(wxEVT_KILL_FOCUS, hotel->GetId());
    // The event is made by hand, so the test does not depend on the window really getting the
    // keyboard focus. It carries its sender as a real one would.
    lost.SetEventObject(hotel);
    hotel->ProcessWindowEvent(lost);
    // Handles the messages waiting in the router, so that a notice which was posted reaches
    // m_target before the list is compared.
    CMessageRouter::Global().PumpPending();
    EXPECT_EQ(m_notices, (std::vector<WPARAM>{static_cast<WPARAM>(BarId::NotifyHotelName)}));
}

TEST_F(BarTemplateTest, AClickOnATravelTypeLabelIsAClickOnItsRadio)
{
    std::vector<int> clicks;
    // Command events travel up from a control to its parents, so one handler on the panel hears
    // both radios.
    m_bar->Bind(wxEVT_RADIOBUTTON, [&](wxCommandEvent& event) { clicks.push_back(event.GetId()); });

    for (int label : {BarId::LabelHotelOnly, BarId::LabelPackage}) {
        wxWindow* window = m_bar->FindWindow(label);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetEventObject(window);
        up.SetId(label);
        window->ProcessWindowEvent(up);
    }
    // The ids are those of the radios, not of the labels clicked, and in the order of the clicks:
    // hotel first, then package.
    EXPECT_EQ(clicks, (std::vector<int>{BarId::RadioHotelOnly, BarId::RadioPackage}));

    // A label of no radio reports nothing.
    clicks.clear();
    const SBarControlDef other[] = {{3100, EBarControl::Label, {0, 100, 40, 16}, 0, L"Ort:"}};
    CreateBarControls(m_bar, other, nullptr);
    wxMouseEvent up(wxEVT_LEFT_UP);
    m_bar->FindWindow(3100)->ProcessWindowEvent(up);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(BarTemplateTest, FormValuesGoToTheControlsAndComeBack)
{
    int textEvents = 0;
    // In wxWidgets SetValue on a text field sends wxEVT_TEXT while ChangeValue does not, so this
    // counter shows whether a push would set off the bar's own change handlers.
    m_bar->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++textEvents; });

    CSearchForm form;
    PullForm(m_bar, kTable, form);
    // Hidden controls count too: every row of the table has its entry in the form.
    EXPECT_EQ(form.Controls().size(), std::size(kTable));
    EXPECT_EQ(form.GetText(BarId::LabelPackage), CString(L"Pauschal"));
    EXPECT_EQ(form.GetText(kPlainEdit), CString(L"frei"));
    EXPECT_FALSE(form.IsShown(kPlainEdit));
    EXPECT_TRUE(form.IsChecked(BarId::RadioPackage)) << "the first radio of a group starts checked";
    EXPECT_EQ(form.GetSelection(BarId::Adults), -1);

    form.SetText(BarId::DateHin, L"010826");
    form.SetText(BarId::HotelName, L"Hôtel Łódź");
    // Texts and data values run in parallel: selecting index 1 means "2 Erwachsene" with the value
    // 22, and index 2 carries 33.
    form.SetItems(BarId::Adults, {L"1 Erwachsener", L"2 Erwachsene", L"3 Erwachsene"}, {11, 22, 33});
    form.SetSelection(BarId::Adults, 1);
    form.SetChecked(BarId::FeatureFamily, true);
    form.SetChecked(BarId::ToggleXva, true);
    form.SetChecked(BarId::RadioHotelOnly, true);
    form.Show(kPlainEdit, true);
    form.Enable(BarId::Transfer, false);
    form.SetText(BarId::LabelHotelOnly, L"Nur Hotel!");
    form.SetText(BarId::AttributesButton, L"Objektattribute");
    PushForm(m_bar, form);

    EXPECT_EQ(textEvents, 0) << "pushing a value runs no change handler";
    // A push leaves no entry marked as changed, so a later push writes only what was set since.
    for (const auto& [id, control] : form.Controls())
        EXPECT_FALSE(control.changed) << id;
    EXPECT_EQ(Get<wxTextCtrl>(BarId::DateHin)->GetValue(), wxS("010826"));
    EXPECT_EQ(FromWx(Get<wxTextCtrl>(BarId::HotelName)->GetValue()), CString(L"Hôtel Łódź"));
    auto* adults = Get<wxChoice>(BarId::Adults);
    ASSERT_EQ(adults->GetCount(), 3u);
    EXPECT_EQ(adults->GetSelection(), 1);
    // The choice keeps the number itself in its pointer-sized client data; it is not an address
    // and must not be dereferenced.
    EXPECT_EQ(reinterpret_cast<INT_PTR>(adults->GetClientData(2)), 33);
    EXPECT_TRUE(Get<wxCheckBox>(BarId::FeatureFamily)->GetValue());
    EXPECT_TRUE(Get<CImageCheckbox>(BarId::ToggleXva)->IsChecked());
    EXPECT_TRUE(Get<wxRadioButton>(BarId::RadioHotelOnly)->GetValue());
    EXPECT_FALSE(Get<wxRadioButton>(BarId::RadioPackage)->GetValue()) << "one radio of a group";
    EXPECT_TRUE(m_bar->FindWindow(kPlainEdit)->IsShown());
    EXPECT_FALSE(m_bar->FindWindow(BarId::Transfer)->IsEnabled());
    EXPECT_EQ(m_bar->FindWindow(BarId::LabelHotelOnly)->GetLabel(), wxS("Nur Hotel!"));
    EXPECT_EQ(m_bar->FindWindow(BarId::AttributesButton)->GetLabel(), wxS("Objektattribute"));

    // The agent changes the controls; a fresh form reads them all back.
    Get<wxTextCtrl>(BarId::DateHin)->ChangeValue(wxS("150826"));
    adults->SetSelection(2);
    Get<wxCheckBox>(BarId::FeatureFamily)->SetValue(false);
    Get<wxRadioButton>(BarId::RadioPackage)->SetValue(true);
    m_bar->FindWindow(kPlainEdit)->Hide();
    // An empty form holds nothing from the first round, so each value below can only come from the
    // windows.
    CSearchForm again;
    PullForm(m_bar, kTable, again);
    EXPECT_EQ(again.GetText(BarId::DateHin), CString(L"150826"));
    EXPECT_EQ(again.GetText(BarId::HotelName), CString(L"Hôtel Łódź"));
    EXPECT_EQ(again.GetSelection(BarId::Adults), 2);
    EXPECT_EQ(again.GetSelectedData(BarId::Adults), 33);
    EXPECT_EQ(again.Find(BarId::Adults)->items.size(), 3u);
    EXPECT_FALSE(again.IsChecked(BarId::FeatureFamily));
    EXPECT_TRUE(again.IsChecked(BarId::RadioPackage));
    EXPECT_FALSE(again.IsChecked(BarId::RadioHotelOnly));
    EXPECT_TRUE(again.IsChecked(BarId::ToggleXva));
    EXPECT_FALSE(again.IsShown(kPlainEdit));
    EXPECT_FALSE(again.Find(BarId::Transfer)->enabled);
}

TEST_F(BarTemplateTest, OnlyChangedControlsArePushedAndMissingOnesLeaveTheForm)
{
    CSearchForm form;
    PullForm(m_bar, kTable, form);
    // The agent types after the pull; a push of other values must not overwrite the field.
    Get<wxTextCtrl>(BarId::DateHin)->ChangeValue(wxS("3112"));
    // Only the hotel name is marked as changed. The form still holds the date field's text from
    // before "3112" was typed, and pushing every entry would put that old text back.
    form.SetText(BarId::HotelName, L"Palma");
    PushForm(m_bar, form);
    EXPECT_EQ(Get<wxTextCtrl>(BarId::DateHin)->GetValue(), wxS("3112"));
    EXPECT_EQ(Get<wxTextCtrl>(BarId::HotelName)->GetValue(), wxS("Palma"));

    // A selection beyond the list selects nothing rather than failing.
    form.SetItems(BarId::Adults, {L"a"});
    // The list has one item, so 0 is the only valid index and 4 lies beyond it.
    form.SetSelection(BarId::Adults, 4);
    PushForm(m_bar, form);
    EXPECT_EQ(Get<wxChoice>(BarId::Adults)->GetSelection(), wxNOT_FOUND);

    // A control of the table whose window is gone is no control of the form.
    m_bar->FindWindow(BarId::FeatureFamily)->Destroy();
    // The form still has its entry from the first pull, so this sets a value for a window that no
    // longer exists. The next pull must drop the entry along with that value.
    form.SetChecked(BarId::FeatureFamily, true);
    PullForm(m_bar, kTable, form);
    EXPECT_FALSE(form.Exists(BarId::FeatureFamily));
    EXPECT_TRUE(form.Exists(BarId::DateHin));
    PushForm(m_bar, form);  // nothing to find, nothing to fail
}

}  // namespace
