#include "search/ui/BarTemplate.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/generic/stattextg.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/AppStrings.h"
#include "search/SearchStringIds.h"
#include "platform/wx/AccessibleLabels.h"
#include "platform/wx/FitControlsToText.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/SearchStringIds.h"
#include "search/TravelTypeRow.h"
#include "search/ui/HtCheckBox.h"
#include "search/ui/TagSearchComboBox.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/ImageCheckBox.h"
#include "platform/wx/FilledFieldSelection.h"
#include "platform/wx/TextScale.h"
#include "shell/ui/KLEdit.h"
#include "shell/ui/LinkButton.h"

namespace {

wxString CaptionOf(const SBarControlDef& def)
{
    return ToWx(def.textId != 0 ? LoadAppText(def.textId) : CString(def.text));
}

// A click on the label of a travel-type radio is a click on that radio: the bar hears the same
// command it hears from the radio itself.
void ForwardLabelClicks(wxWindow* bar, wxWindow* label, int radioId)
{
    label->Bind(wxEVT_LEFT_UP, [bar, radioId](wxMouseEvent& event) {
        event.Skip();
        wxCommandEvent click(wxEVT_RADIOBUTTON, radioId);
        click.SetEventObject(bar->FindWindow(radioId));
        click.SetInt(1);
        bar->GetEventHandler()->ProcessEvent(click);
    });
    label->SetCursor(wxCursor(wxCURSOR_HAND));
}

// A check box or radio button laid out at no less than the toolkit's minimum size: GTK warns of
// every allocation below it (and draws the button cut). A smaller place, from the template or a
// later re-layout of the bar, grows to the right and keeps its vertical centre. The minimum
// changes with the caption and the font, and the one measured while hidden does not hold, so
// each of them and every showing lays the button out again.
template <class Button> class CAtLeastMinimumSize : public Button
{
public:
    // Two steps, so that the creation's own sizing already runs through DoSetSize below.
    template <class... Args> static Button* Make(Args&&... args)
    {
        auto* button = new CAtLeastMinimumSize;
        button->Create(std::forward<Args>(args)...);
        return button;
    }

    bool Show(bool show = true) override
    {
        const bool changed = Button::Show(show);
        if (show)
            FitToMinimum();
        return changed;
    }

    void SetLabel(const wxString& label) override
    {
        Button::SetLabel(label);
        FitToMinimum();
    }

    bool SetFont(const wxFont& font) override
    {
        const bool changed = Button::SetFont(font);
        FitToMinimum();
        return changed;
    }

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override
    {
        const wxSize minimum = this->GetBestSize();
        if (width >= 0 && width < minimum.x)
            width = minimum.x;
        if (height >= 0 && height < minimum.y) {
            if (y != wxDefaultCoord)
                y -= (minimum.y - height) / 2;
            height = minimum.y;
        }
        Button::DoSetSize(x, y, width, height, sizeFlags);
    }

private:
    void FitToMinimum()
    {
        this->InvalidateBestSize();
        const wxSize minimum = this->GetBestSize();
        const wxRect place = this->GetRect();
        if (place.width < minimum.x || place.height < minimum.y)
            this->SetSize(place);
    }
};

wxWindow* CreateControl(wxWindow* bar, const SBarControlDef& def, HWND notifyTarget)
{
    // The template is laid out for text at 96 dots per inch; rows, gaps and fields grow with the
    // desktop's text, or a larger text is cut at the top and bottom of its row.
    const wxRect place = ScaleForText(def.rect);
    const wxPoint position = place.GetPosition();
    const wxSize size = place.GetSize();
    const wxString caption = CaptionOf(def);
    switch (def.kind) {
    case EBarControl::Label: {
        // The generic label is a window of its own, so it hears the mouse under GTK too.
        auto* label = new wxGenericStaticText(bar, def.id, caption, position, size, wxST_NO_AUTORESIZE);
        if (const int radio = CTravelTypeRow::RadioOfLabel(def.id))
            ForwardLabelClicks(bar, label, radio);
        return label;
    }
    case EBarControl::Edit: {
        auto* edit = new wxTextCtrl(bar, def.id, caption, position, size);
        CFilledFieldSelection::Attach(*edit);
        return edit;
    }
    case EBarControl::KLEdit: {
        auto* edit = new CKLEdit(bar, def.id, notifyTarget, caption, position, size);
        edit->SetNotifyId(def.notifyId);
        CFilledFieldSelection::Attach(*edit);
        return edit;
    }
    case EBarControl::Combo:
    case EBarControl::Transfer:
        return new wxChoice(bar, def.id, position, size);
    case EBarControl::TagCombo:
        return new CTagSearchComboBox(bar, def.id, def.textId, position, size);
    case EBarControl::Check:
    case EBarControl::HiddenCheck:
        return CAtLeastMinimumSize<wxCheckBox>::Make(bar, def.id, caption, position, size);
    case EBarControl::TagCheck: {
        // The bar's tag checks stand for the first defined tags, one position each.
        auto* box = new CHtCheckBox(bar, def.id, def.id - BarId::HotelTag1, position, size);
        if (!caption.empty())
            box->SetTagText(caption);
        return box;
    }
    case EBarControl::Radio:
        return CAtLeastMinimumSize<wxRadioButton>::Make(
            bar, def.id, caption, position, size, def.groupStart ? wxRB_GROUP : 0);
    case EBarControl::Button:
        return new wxButton(bar, def.id, caption, position, size);
    case EBarControl::ColorButton: {
        auto* button = new CVRColorButton(bar, def.id, caption, position, size);
        button->SetDropDownArrow(true);
        return button;
    }
    case EBarControl::LinkButton:
        return new CVRLinkButton(bar, def.id, caption, position, size);
    case EBarControl::ImageCheck:
        return new CImageCheckbox(bar, def.id, position, size);
    case EBarControl::Spin:
        return new wxSpinButton(bar, def.id, position, size, wxSP_VERTICAL);
    }
    return nullptr;
}

// The travel-type radios and their labels: the bars lay that row out from the labels' texts
// themselves (LayoutTravelTypeRow), closing the gaps of hidden types;
// at their template's places they would push the rest of their row away.
bool IsTravelTypeRadio(int id)
{
    return id >= BarId::RadioPackage && id <= BarId::RadioFamily;
}

bool IsPlacedByItsRow(int id)
{
    return IsTravelTypeRadio(id) || IsTravelTypeRadio(CTravelTypeRow::RadioOfLabel(id));
}

// The margin the templates keep at the bar's left, which the right keeps too.
constexpr int kDesignBarMargin = 8;

// How much lower the bar's lowest row stands for the lines its rows broke into, as last applied
// to the bar's height.
std::unordered_map<wxWindow*, int>& LinesAdded()
{
    static std::unordered_map<wxWindow*, int> added;
    return added;
}

// A bar too narrow for a row of its controls breaks the row into lines (FitRowsWithin): the bar
// grows by as much as they take, and gives it back when its row fits again. The frame lays its
// bars out by their least heights.
void GrowBarByLines(wxWindow* bar, int lowered)
{
    auto [found, first] = LinesAdded().try_emplace(bar, 0);
    if (first) {
        bar->Bind(wxEVT_DESTROY, [bar](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() == bar)
                LinesAdded().erase(bar);
        });
    }
    if (found->second == lowered)
        return;
    const int height = bar->GetMinSize().y - found->second + lowered;
    found->second = lowered;
    bar->SetMinSize(wxSize(-1, height));
    bar->SetSize(wxSize(bar->GetSize().x, height));
    // After the layout that may be running: a new width comes from the parent's layout, and a
    // layout started within it would leave the windows after the bar where the first one puts
    // them, at the bar's old height.
    if (wxWindow* parent = bar->GetParent())
        parent->CallAfter([parent] { parent->Layout(); });
}

// Fits the controls to their texts within the bar's width: before the bar has one, as wide as
// the template needs.
void FitWithinBar(wxWindow* bar, const std::vector<wxWindow*>& controls)
{
    const int width = bar->GetClientSize().x;
    const int limit = width > ScaleForText(200) ? width - ScaleForText(kDesignBarMargin) : 0;
    const int lowered = FitControlsToText(controls, limit);
    if (limit > 0 && bar->GetMinSize().y > 0)
        GrowBarByLines(bar, lowered);
}

// The bar's own control of that id (a direct child; the bar's pop-ups are never searched).
wxWindow* ControlOf(wxWindow* bar, int id)
{
    for (wxWindow* child : bar->GetChildren()) {
        if (child->GetId() == id)
            return child;
    }
    return nullptr;
}

// The controls no label of their own tells apart: the adults' list (its value "2 Erwachsene"
// says how many, not what it chooses), the region list that takes the destination airports'
// place and the child-age fields, which share one label. They are named for a screen reader, and labelled by the label they
// share where the bar has it.
void NameUnlabelledControls(wxWindow* bar)
{
    struct SName
    {
        int id;
        UINT nameId;
        int labelId;
        int number;  // the field's place in its row, for a name with "%d"; 0 none
    };
    static constexpr SName kNames[] = {
        {BarId::Adults, IDS_FLIGHTBAR_ADULTS, BarId::LabelAdults, 0},
        {BarId::Region, IDS_BAR_LABEL_DESTINATION_REGION, 0, 0},
        {BarId::ChildAge1, IDS_BAR_CHILD_AGE_NAME, BarId::LabelChildAges, 1},
        {BarId::ChildAge2, IDS_BAR_CHILD_AGE_NAME, BarId::LabelChildAges, 2},
        {BarId::ChildAge3, IDS_BAR_CHILD_AGE_NAME, BarId::LabelChildAges, 3},
        {BarId::ChildAge4, IDS_BAR_CHILD_AGE_NAME, BarId::LabelChildAges, 4},
    };
    for (const SName& name : kNames) {
        wxWindow* control = ControlOf(bar, name.id);
        if (control == nullptr)
            continue;
        NameControlItself(
            control,
            [name] {
                CString text = LoadAppText(name.nameId);
                if (name.number > 0)
                    text.Format(CString(text).GetString(), name.number);
                return ToWx(text);
            },
            name.labelId != 0 ? ControlOf(bar, name.labelId) : nullptr);
    }
}

void PullLists(wxChoice* choice, SFormControl& control)
{
    control.items.clear();
    control.itemData.clear();
    const unsigned count = choice->GetCount();
    for (unsigned i = 0; i < count; ++i) {
        control.items.push_back(FromWx(choice->GetString(i)));
        control.itemData.push_back(
            choice->HasClientUntypedData() ? reinterpret_cast<INT_PTR>(choice->GetClientData(i)) : 0);
    }
    control.selection = choice->GetSelection();
}

void PullValue(wxWindow* window, SFormControl& control)
{
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window))
        control.text = FromWx(edit->GetValue());
    else
        control.text = FromWx(window->GetLabel());
    if (auto* choice = dynamic_cast<wxChoice*>(window))
        PullLists(choice, control);
    else if (auto* check = dynamic_cast<wxCheckBox*>(window))
        control.checked = check->GetValue();
    else if (auto* radio = dynamic_cast<wxRadioButton*>(window))
        control.checked = radio->GetValue();
    else if (auto* image = dynamic_cast<CImageCheckbox*>(window))
        control.checked = image->IsChecked();
}

bool ListsDiffer(wxChoice* choice, const SFormControl& control)
{
    if (choice->GetCount() != control.items.size())
        return true;
    for (unsigned i = 0; i < choice->GetCount(); ++i) {
        const INT_PTR data = i < control.itemData.size() ? control.itemData[i] : 0;
        const INT_PTR shown = choice->HasClientUntypedData() ? reinterpret_cast<INT_PTR>(choice->GetClientData(i)) : 0;
        if (FromWx(choice->GetString(i)) != control.items[i] || shown != data)
            return true;
    }
    return false;
}

void PushLists(wxChoice* choice, const SFormControl& control)
{
    if (ListsDiffer(choice, control)) {
        choice->Clear();
        for (size_t i = 0; i < control.items.size(); ++i) {
            const INT_PTR data = i < control.itemData.size() ? control.itemData[i] : 0;
            choice->Append(ToWx(control.items[i]), reinterpret_cast<void*>(data));
        }
    }
    const int selection = control.selection < static_cast<int>(choice->GetCount()) ? control.selection : -1;
    if (choice->GetSelection() != selection)
        choice->SetSelection(selection);
}

void PushValue(wxWindow* window, const SFormControl& control)
{
    const wxString text = ToWx(control.text);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) {
        // No change event: the bar's own handlers do not run on a value the form put there.
        if (edit->GetValue() != text)
            edit->ChangeValue(text);
    } else if (auto* choice = dynamic_cast<wxChoice*>(window)) {
        PushLists(choice, control);
    } else if (auto* check = dynamic_cast<wxCheckBox*>(window)) {
        check->SetValue(control.checked);
        check->SetLabel(text);
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(window)) {
        // Unchecking a wx radio button is not possible; checking another of its group is.
        if (control.checked)
            radio->SetValue(true);
        radio->SetLabel(text);
    } else if (auto* image = dynamic_cast<CImageCheckbox*>(window)) {
        image->SetCheck(control.checked ? 1 : 0);
    } else if (dynamic_cast<wxSpinButton*>(window) == nullptr && window->GetLabel() != text) {
        window->SetLabel(text);
        window->Refresh();
    }
}

}  // namespace

// ---------------------------------------------------------------- tag check box

CBarTagCheckBox::CBarTagCheckBox(wxWindow* parent, int id, const wxPoint& position, const wxSize& size)
    : m_width(size.x)
    , m_widest(size.x * 5 / 2)
{
    // Created here, not by the base's constructor: the creation's own sizing runs through
    // DoSetSize below.
    Create(parent, id, wxString(), position, size);
}

void CBarTagCheckBox::SetTagText(const wxString& name)
{
    m_name = name;
    SetToolTip(name);
    FitName();
}

void CBarTagCheckBox::SetWidest(int width)
{
    m_widest = std::max(width, m_width);
    FitName();
}

bool CBarTagCheckBox::Show(bool show)
{
    const bool changed = wxCheckBox::Show(show);
    if (show)
        FitName();
    return changed;
}

bool CBarTagCheckBox::SetFont(const wxFont& font)
{
    const bool changed = wxCheckBox::SetFont(font);
    FitName();
    return changed;
}

void CBarTagCheckBox::FitName()
{
    SetLabelText(m_name);
    InvalidateBestSize();
    const int best = GetBestSize().x;
    if (!m_name.empty() && best > m_widest) {
        // What the toolkit adds to the text (the check mark and its spacing) stays; the text
        // gets the rest of the width, as much of the name as fits before the ellipsis.
        const int room = m_widest - (best - GetTextExtent(m_name).x);
        const wxString ellipsis(L"\u2026");
        wxString cut = m_name;
        while (!cut.empty() && GetTextExtent(cut + ellipsis).x > room)
            cut.RemoveLast();
        cut.Trim();
        SetLabelText(cut + ellipsis);
        InvalidateBestSize();
    }
    const wxRect place = GetRect();
    SetSize(place.x, place.y, WidthOfName(), place.height);
}

int CBarTagCheckBox::WidthOfName() const
{
    return std::clamp(GetBestSize().x, m_width, std::max(m_width, m_widest));
}

void CBarTagCheckBox::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    const wxSize minimum = GetBestSize();
    if (width >= 0)
        width = WidthOfName();
    if (height >= 0 && height < minimum.y) {
        if (y != wxDefaultCoord)
            y -= (minimum.y - height) / 2;
        height = minimum.y;
    }
    wxCheckBox::DoSetSize(x, y, width, height, sizeFlags);
}

void CreateBarControls(wxWindow* bar, std::span<const SBarControlDef> table, HWND notifyTarget)
{
    for (const SBarControlDef& def : table) {
        wxWindow* control = CreateControl(bar, def, notifyTarget);
        if (control != nullptr && (def.hidden || def.kind == EBarControl::HiddenCheck))
            control->Hide();
        // A tag list shows its caption as its first entry, and a chosen tag after.
        if (control != nullptr && def.kind == EBarControl::TagCombo)
            NameControlItself(control, [def] { return CaptionOf(def); });
    }
    FitBarControls(bar, table);
    NameUnlabelledControls(bar);
    NameControlsByTheirLabels(bar);
    // Another width may need other lines.
    bar->Bind(wxEVT_SIZE, [bar, table, width = 0](wxSizeEvent& event) mutable {
        event.Skip();
        if (event.GetSize().x == width)
            return;
        width = event.GetSize().x;
        FitBarControls(bar, table);
    });
}

void FitBarControls(wxWindow* bar, std::span<const SBarControlDef> table)
{
    std::vector<wxWindow*> controls;
    controls.reserve(table.size());
    for (const SBarControlDef& def : table)
        if (!IsPlacedByItsRow(def.id))
            controls.push_back(ControlOf(bar, def.id));
    FitWithinBar(bar, controls);
}

void PullForm(wxWindow* bar, std::span<const SBarControlDef> table, CSearchForm& form)
{
    for (const SBarControlDef& def : table) {
        wxWindow* window = ControlOf(bar, def.id);
        if (window == nullptr) {
            form.Remove(def.id);
            continue;
        }
        SFormControl& control = form.Add(def.id);
        control.shown = window->IsShown();
        control.enabled = window->IsEnabled();
        PullValue(window, control);
        control.changed = false;
    }
}

void PushForm(wxWindow* bar, CSearchForm& form)
{
    bool pushed = false;
    for (const auto& [id, control] : form.Controls()) {
        if (!control.changed)
            continue;
        pushed = true;
        wxWindow* window = ControlOf(bar, id);
        if (window == nullptr)
            continue;
        PushValue(window, control);
        if (window->IsEnabled() != control.enabled)
            window->Enable(control.enabled);
        if (window->IsShown() != control.shown)
            window->Show(control.shown);
    }
    form.ClearChanged();
    if (!pushed)
        return;
    // New captions, lists and shown controls need other room than the ones before.
    std::vector<wxWindow*> controls;
    for (const auto& [id, control] : form.Controls())
        if (!IsPlacedByItsRow(id))
            controls.push_back(ControlOf(bar, id));
    FitWithinBar(bar, controls);
    // The controls shown now may stand by other labels.
    NameControlsByTheirLabels(bar);
}

void AppendTravelTypeRow(std::vector<SBarControlDef>& table, const RadioDefMaker& radio, const LabelDefMaker& label)
{
    const struct
    {
        int radio, label, width;
        UINT textId;
    } kTravelTypes[] = {
        {BarId::RadioPackage, BarId::LabelPackage, 115, IDS_TRAVELTYPE_PACKAGE_LASTMINUTE},
        {BarId::RadioCharter, BarId::LabelCharter, 50, IDS_TRAVELTYPE_FLIGHT},
        {BarId::RadioHotelOnly, BarId::LabelHotelOnly, 50, IDS_TRAVELTYPE_HOTEL},
        {BarId::RadioHolidayHomes, BarId::LabelHolidayHomes, 115, IDS_TRAVELTYPE_HOLIDAY_HOME},
        {BarId::RadioCruise, BarId::LabelCruise, 80, IDS_MAINBAR_CRUISE},
        {BarId::RadioCityTrips, BarId::LabelCityTrips, 105, IDS_TRAVELTYPE_CITY_TRIPS},
        {BarId::RadioFamily, BarId::LabelFamily, 70, IDS_TRAVELTYPE_FAMILY},
    };
    int x = 8;
    for (const auto& type : kTravelTypes) {
        table.push_back(radio(type.radio, x, type.radio == BarId::RadioPackage));
        table.push_back(label(type.label, x + 20, type.width, type.textId));
        x += 20 + type.width + 8;
    }
}
