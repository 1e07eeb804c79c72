#include "platform/wx/FitControlsToText.h"

#include <wx/anybutton.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <unordered_map>

#include "platform/ControlRowFit.h"

namespace {

bool IsTextOfItsOwn(wxWindow* control)
{
    // Edits and spin buttons show what the agent types, pictures no text: their template's
    // size stands.
    if (dynamic_cast<wxTextCtrl*>(control) != nullptr || dynamic_cast<wxSpinButton*>(control) != nullptr)
        return false;
    if (dynamic_cast<wxChoice*>(control) != nullptr)
        return true;
    auto* text = dynamic_cast<wxControl*>(control);
    return text != nullptr && !text->GetLabelText().empty() && text->GetLabelText().find('\n') == wxString::npos;
}

// GTK applies a font set on a control (wx's CSS) only at its next frame; until then the
// control asks for the room of its old font: a check box made bold reported its regular width
// and was drawn cut. What the text needs more in the control's new font than in the layout GTK
// still holds is added.
int GrowthForPendingFont(wxWindow* control)
{
    GtkWidget* widget = control->GetHandle();
    if (widget == nullptr || !GTK_IS_BIN(widget))
        return 0;
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
    if (child == nullptr || !GTK_IS_LABEL(child))
        return 0;
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(gtk_label_get_layout(GTK_LABEL(child)), &width, &height);
    auto* text = dynamic_cast<wxControl*>(control);
    return text != nullptr ? std::max(0, control->GetTextExtent(text->GetLabelText()).x - width) : 0;
}

// Where a control stands without the room its shown neighbours took, and where the fitting
// put it last. Each fitting starts from the former, so a neighbour that grew and is hidden
// again (the region list of "Nur Hotel") gives its room back instead of leaving a gap.
struct SFitMemory
{
    wxRect home;
    wxRect fitted;
};

std::unordered_map<wxWindow*, SFitMemory>& FitMemories()
{
    static std::unordered_map<wxWindow*, SFitMemory> memories;
    return memories;
}

// The place a fitting starts from: the control's home, except in what something else than the
// fitting changed since (a bar's own layout widens a field or shares a row's room): that edge
// or size is the home's from then on, the others stay where the fitting would start them.
wxRect HomeOf(wxWindow* control)
{
    auto& memories = FitMemories();
    const wxRect now = control->GetRect();
    auto found = memories.find(control);
    if (found == memories.end()) {
        memories.emplace(control, SFitMemory{now, now});
        control->Bind(wxEVT_DESTROY, [control](wxWindowDestroyEvent& event) {
            event.Skip();
            if (event.GetEventObject() == control)
                FitMemories().erase(control);
        });
        return now;
    }
    SFitMemory& memory = found->second;
    if (now.x != memory.fitted.x)
        memory.home.x = now.x;
    if (now.y != memory.fitted.y)
        memory.home.y = now.y;
    if (now.width != memory.fitted.width)
        memory.home.width = now.width;
    if (now.height != memory.fitted.height)
        memory.home.height = now.height;
    return memory.home;
}

}  // namespace

wxSize TextNeedOf(wxWindow* control)
{
    if (control == nullptr || !IsTextOfItsOwn(control))
        return {0, 0};
    // wx counts a control's least size into its best one, and a control made at a template's
    // place has that place as its least size: the text's own need is asked without it.
    // A button's best size is also at least the toolkit's default button width, which a
    // short caption ("W") does not need.
    const wxSize least = control->GetMinSize();
    const long style = control->GetWindowStyleFlag();
    const bool button = dynamic_cast<wxButton*>(control) != nullptr;
    control->SetMinSize(wxDefaultSize);
    if (button)
        control->SetWindowStyleFlag(style | wxBU_EXACTFIT);
    control->InvalidateBestSize();
    const wxSize best = control->GetBestSize();
    if (button)
        control->SetWindowStyleFlag(style);
    control->SetMinSize(least);
    control->InvalidateBestSize();
    // A label's height follows its template (its text is centred in a row of edits).
    const bool label = dynamic_cast<wxStaticTextBase*>(control) != nullptr;
    return {best.x + GrowthForPendingFont(control), label ? 0 : best.y};
}

int FitControlsToText(const std::vector<wxWindow*>& controls, int rightLimit)
{
    std::vector<wxWindow*> shown;
    std::vector<SControlPlace> places;
    for (wxWindow* control : controls) {
        if (control == nullptr || !control->IsShown())
            continue;
        const wxRect rect = HomeOf(control);
        const wxSize need = TextNeedOf(control);
        shown.push_back(control);
        // A label stands before its field: a line that breaks takes them on together.
        const bool label = dynamic_cast<wxStaticTextBase*>(control) != nullptr;
        places.push_back({rect.x, rect.y, rect.width, rect.height, need.x, need.y, label});
    }
    FitPlacesToText(places);
    const int lowered = FitRowsWithin(places, rightLimit);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const wxRect fitted(places[i].x, places[i].y, places[i].width, places[i].height);
        if (shown[i]->GetRect() != fitted)
            shown[i]->SetSize(fitted);
        FitMemories()[shown[i]].fitted = shown[i]->GetRect();
    }
    return lowered;
}
