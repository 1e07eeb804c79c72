/*
 * Builds a dialog with a tag check list and saves the checks for one hotel or a set of them. Both
 * constructors end in Build, which lays out the controls, binds the handlers and then has
 * CountTags fill the list's counts from the store. After that the check states live in the list,
 * and OnOk reads them back and hands them to the store with the region and the hotels. The same
 * m_objects serves the counting and the saving, so the checks shown and the hotels changed belong
 * together.
 */
#include "tags/ui/TagsCaptureDlg.h"

#include <map>

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "offers/OffersStringIds.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"
#include "tags/TagsStringIds.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ColourButton.h"
#include "tags/ui/TagList.h"
#include "tags/ui/TagMessages.h"
#include "tags/ui/TagSettingsDlg.h"

namespace korvell::basetags {

namespace {

wxString Text(UINT id)
{
    return ToWx(LoadAppText(id));
}

// COLORREF holds red in its lowest byte, then green, then blue. Hence 0x9900 in the colours of the
// OK button is a green of 153 without red or blue.
COLORREF ButtonFace()
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return RGB(face.Red(), face.Green(), face.Blue());
}

}  // namespace

CTagsCaptureDlg::CTagsCaptureDlg(wxWindow* parent, ITags& store, CTagSettingsPage::EKind page, UINT captionId,
    ITags::Id region, ITags::Id object, const CString& objectName)
    : wxDialog(parent, wxID_ANY, Text(captionId))
    , m_store(store)
    , m_page(page)
    , m_region(region)
    , m_objects{object}
    , m_title(objectName)
{
    Build(captionId);
}

CTagsCaptureDlg::CTagsCaptureDlg(wxWindow* parent, ITags& store, CTagSettingsPage::EKind page, UINT captionId,
    ITags::Id region, const std::set<ITags::Id>& objects)
    : wxDialog(parent, wxID_ANY, Text(captionId))
    , m_store(store)
    , m_page(page)
    , m_region(region)
    , m_objects(objects)
{
    // The title must be set before Build, which copies it into the label. The cast matches the %d
    // of the text, since size_t can be wider than int.
    m_title.Format(LoadAppText(IDS_TAGS_HOTELS_SELECTED).GetString(), static_cast<int>(objects.size()));
    Build(captionId);
}

void CTagsCaptureDlg::Build(UINT)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, IdTitle, wxEmptyString);
    // SetLabelText escapes ampersands, so a hotel name such as "Sun & Sea" keeps its "&" instead
    // of losing it to a keyboard mnemonic.
    title->SetLabelText(ToWx(m_title));
    title->SetFont(title->GetFont().Bold());
    column->Add(title, wxSizerFlags().Border(wxALL, 8));

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    m_list = new CTagList(this, wxID_ANY, m_store, true, wxSize(260, 220));
    body->Add(m_list, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, 8));
    auto* side = new wxBoxSizer(wxVERTICAL);
    auto* clear = new CVRColorButton(this, IdClear, Text(IDS_TAGS_CLEAR_SELECTION), wxDefaultPosition, wxSize(150, 40));
    auto* edit =
        new CVRColorButton(this, IdEditTags, Text(IDS_TAGS_EDIT_ATTRIBUTES), wxDefaultPosition, wxSize(150, 40));
    side->Add(clear, wxSizerFlags().Border(wxBOTTOM, 8));
    side->Add(edit);
    side->AddStretchSpacer();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* cancel = new CVRColorButton(this, wxID_CANCEL, Text(IDS_TAB_MENU_CANCEL), wxDefaultPosition, wxSize(72, 24));
    auto* ok = new CVRColorButton(this, wxID_OK, Text(IDS_SC_OK), wxDefaultPosition, wxSize(72, 24));
    ok->SetColors(0x9900, 0x9900, 0xAD00, 0x9900, ButtonFace(), 0xB7FFB7, 5, false, false);
    buttons->Add(cancel, wxSizerFlags().Border(wxRIGHT, 6));
    buttons->Add(ok);
    side->Add(buttons, wxSizerFlags().Right());
    body->Add(side, wxSizerFlags().Expand().Border(wxRIGHT, 8));
    column->Add(body, wxSizerFlags(1).Expand().Border(wxBOTTOM, 8));
    SetSizerAndFit(column);

    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_list->ClearChecks(); });
    edit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEditTags(); });
    // The handler does not skip the event, so wxDialog's own handling of wxID_OK, which would
    // close the dialog, does not run. Only OnOk decides whether the dialog ends.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    // The hook sees a key before the focused control does, so Escape and Enter work while the list
    // has the focus.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        switch (event.GetKeyCode()) {
        case WXK_ESCAPE:
            EndModal(wxID_CANCEL);
            return;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER:
            // Enter on a focused button presses it; elsewhere it confirms.
            if (dynamic_cast<CVRColorButton*>(FindFocus()) == nullptr) {
                OnOk();
                return;
            }
            break;
        default:
            break;
        }
        // Passes the other keys on, and Enter when a colour button has the focus. Without this the
        // list would get no arrow keys and a focused button no Enter.
        event.Skip();
    });
    CountTags();
    m_list->SetFocus();
    if (m_list->GetItemCount() > 0)
        m_list->SetSelection(0);
    CentreOnParent();
}

// Counts for each tag how many of the edited hotels carry it. With hotel A tagged {1, 2} and hotel
// B tagged {2}, the counts are 1 for tag 1 and 2 for tag 2, out of 2 hotels: tag 1 is partial, tag
// 2 is on. A tag on none of them has no entry.
void CTagsCaptureDlg::CountTags()
{
    std::map<ITags::Id, int> counts;
    for (const ITags::Id object : m_objects) {
        // A new set for each hotel, so that tags left from the hotel before cannot be counted
        // twice.
        std::set<ITags::Id> tags;
        m_store.GetObjectTags(tags, object);
        for (const ITags::Id tag : tags)
            ++counts[tag];
    }
    m_list->SetTagCounts(counts, static_cast<int>(m_objects.size()));
}

void CTagsCaptureDlg::OnEditTags()
{
    CTagSettingsDlg settings(this, m_store, m_page);
    settings.ShowModal();
}

void CTagsCaptureDlg::OnOk()
{
    bool saved = false;
    {
        // The inner block ends the busy cursor before the error message can appear.
        wxBusyCursor wait;
        saved = m_store.UpdateTaggings(m_list->GetTagStates(), m_region, m_objects);
    }
    if (!saved) {
        ShowTagMessage(IDS_HOTELMENU_TAGS_SAVE_FAILED, wxOK | wxICON_ERROR, this);
        // Leaves without EndModal, so the agent's checks stay in the list for another try.
        return;
    }
    EndModal(wxID_OK);
}

}  // namespace korvell::basetags
