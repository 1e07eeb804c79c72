#include "platform/wx/AccessibleLabels.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/generic/stattextg.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "platform/wx/AccessibleControl.h"
#include "platform/wx/AccessibleHook.h"

namespace {

bool IsLabel(const wxWindow* window)
{
    return wxDynamicCast(window, wxStaticText) != nullptr || wxDynamicCast(window, wxGenericStaticText) != nullptr;
}

bool IsPaintedLabel(const wxWindow* window)
{
    return wxDynamicCast(window, wxGenericStaticText) != nullptr;
}

// A control whose name is a value or nothing: it is named after a label beside it.
bool TakesLabelOnItsLeft(const wxWindow* window)
{
    return wxDynamicCast(window, wxTextCtrl) != nullptr || wxDynamicCast(window, wxChoice) != nullptr ||
        wxDynamicCast(window, wxComboBox) != nullptr || wxDynamicCast(window, wxSpinCtrl) != nullptr ||
        wxDynamicCast(window, wxSpinButton) != nullptr || wxDynamicCast(window, wxListBox) != nullptr;
}

bool TakesLabelOnItsRight(const wxWindow* window)
{
    const bool box = wxDynamicCast(window, wxCheckBox) != nullptr || wxDynamicCast(window, wxRadioButton) != nullptr;
    return box && window->GetLabel().Strip(wxString::both).empty();
}

bool SharesRow(const wxRect& label, const wxRect& control)
{
    return label.y <= control.GetBottom() && control.y <= label.GetBottom();
}

int Middle(const wxRect& rect)
{
    return rect.y + rect.height / 2;
}

// The label nearest to `control` on the side it reads its label from; nullptr none. On its row,
// the label whose middle is nearest the control's wins (a field is taller than its label, and
// may reach into the label's row below). A label just above the control, starting where it
// starts, wins over one further away on its row.
wxWindow* LabelOf(const wxWindow* control, const std::vector<wxWindow*>& labels)
{
    const wxRect place = control->GetRect();
    const bool right = TakesLabelOnItsRight(control);
    wxWindow* onRow = nullptr;
    int rowScore = std::numeric_limits<int>::max();
    int rowGap = 0;
    wxWindow* above = nullptr;
    int aboveGap = std::numeric_limits<int>::max();
    for (wxWindow* label : labels) {
        const wxRect text = label->GetRect();
        const int gap = right ? text.x - place.GetRight() : place.x - text.GetRight();
        if (SharesRow(text, place) && gap >= -2) {
            const int score = 4 * std::abs(Middle(text) - Middle(place)) + gap;
            if (score < rowScore) {
                onRow = label;
                rowScore = score;
                rowGap = gap;
            }
            continue;
        }
        const int over = place.y - text.GetBottom();
        if (!right && std::abs(text.x - place.x) <= 8 && over >= -2 && over <= place.height && over < aboveGap) {
            above = label;
            aboveGap = over;
        }
    }
    return above != nullptr && (onRow == nullptr || aboveGap < rowGap) ? above : onRow;
}

struct SOwnName
{
    std::function<wxString()> name;
    // The label's id among the control's siblings (the label may go first when they go).
    int labelId = wxID_NONE;
};

GQuark OwnNameQuark()
{
    return g_quark_from_static_string("vel-accessible-own-name");
}

void DeleteOwnName(gpointer name)
{
    delete static_cast<SOwnName*>(name);
}

// The name `control` was given of its own; nullptr none.
const SOwnName* OwnNameOf(wxWindow* control)
{
    GtkWidget* widget = AccessibleHook::WidgetOf(control);
    return widget == nullptr ? nullptr
                             : static_cast<const SOwnName*>(g_object_get_qdata(G_OBJECT(widget), OwnNameQuark()));
}

wxWindow* OwnLabelOf(wxWindow* control, const SOwnName& own)
{
    if (own.labelId == wxID_NONE || control->GetParent() == nullptr)
        return nullptr;
    for (wxWindow* sibling : control->GetParent()->GetChildren())
        if (sibling->GetId() == own.labelId && IsLabel(sibling))
            return sibling;
    return nullptr;
}

void NameByOwnName(wxWindow* control, const SOwnName& own)
{
    NameAccessibleControl(control, own.name(), OwnLabelOf(control, own));
}

void MakePaintedLabel(wxWindow* label)
{
    if (AccessibleHook::MadeFor(label) != nullptr)
        return;
    MakeAccessibleControl(label,
        {.role = ATK_ROLE_LABEL,
            .name = [label] { return label->GetLabel(); },
            .actionName = {},
            .action = {},
            .checked = {}});
}

}  // namespace

void NameControlsByTheirLabels(wxWindow* parent)
{
    std::vector<wxWindow*> labels;
    for (wxWindow* child : parent->GetChildren()) {
        if (!IsLabel(child))
            continue;
        if (IsPaintedLabel(child))
            MakePaintedLabel(child);
        // A hidden label belongs to controls hidden with it (another travel type's row).
        if (child->IsShown() && !child->GetLabel().Strip(wxString::both).empty())
            labels.push_back(child);
    }
    for (wxWindow* child : parent->GetChildren()) {
        if (!child->GetChildren().empty() && !child->IsTopLevel()) {
            NameControlsByTheirLabels(child);
            continue;
        }
        if (!child->IsShown())
            continue;
        if (const SOwnName* own = OwnNameOf(child)) {
            NameByOwnName(child, *own);
            continue;
        }
        if (!TakesLabelOnItsLeft(child) && !TakesLabelOnItsRight(child)) {
            const auto* button = wxDynamicCast(child, wxButton);
            if (button != nullptr && button->GetLabel().empty() && !child->GetToolTipText().empty())
                NameAccessibleControl(child, child->GetToolTipText());
            continue;
        }
        if (wxWindow* label = LabelOf(child, labels))
            NameAccessibleControl(child, label->GetLabel(), label);
        else if (!child->GetToolTipText().empty())
            NameAccessibleControl(child, child->GetToolTipText());
    }
}

void NameControlItself(wxWindow* control, std::function<wxString()> name, wxWindow* label)
{
    GtkWidget* widget = AccessibleHook::WidgetOf(control);
    if (widget == nullptr || !name)
        return;
    auto* own = new SOwnName{std::move(name), label == nullptr ? wxID_NONE : label->GetId()};
    g_object_set_qdata_full(G_OBJECT(widget), OwnNameQuark(), own, DeleteOwnName);
    NameByOwnName(control, *own);
}
