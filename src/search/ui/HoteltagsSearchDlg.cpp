/*
 * Lays out a tag check list above a clear link and an OK button and keeps no copy of the
 * selection: the list itself holds the checks, so presets and results go straight through to it
 * once Create has made it.
 */
#include "search/ui/HoteltagsSearchDlg.h"

#include <wx/sizer.h>

#include "common/AppStrings.h"
#include "search/SearchStringIds.h"
#include "common/WindowMessageIds.h"
#include "platform/wx/WxConversions.h"
#include "search/ui/TagCheckList.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/LinkButton.h"

bool CHoteltagsSearchDlg::Create(wxWindow* parent)
{
    if (!CreatePopup(parent, ToWx(LoadAppText(IDS_HOTEL_TAG_SEARCH_TITLE))))
        return false;
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_list = MakeTagCheckList(this, IdList, m_store);
    m_list->GetWindow()->SetMinSize(wxSize(220, 160));
    // Proportion 1 gives the list all the spare height; the button row keeps its own.
    column->Add(m_list->GetWindow(), wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxTOP, 8));

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* clear = new CVRLinkButton(this, IdClear, ToWx(LoadAppText(IDS_TAGS_CLEAR_SELECTION)));
    clear->SetForegroundColour(wxColour(0, 0, 153));
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_list->ClearChecks(); });
    row->Add(clear, wxSizerFlags().CenterVertical());
    row->AddStretchSpacer();
    CVRColorButton* ok = MakeOkButton(this, 1);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
    row->Add(ok, wxSizerFlags().CenterVertical());
    column->Add(row, wxSizerFlags().Expand().Border(wxALL, 8));
    SetSizerAndFit(column);
    m_list->GetWindow()->SetFocus();
    return true;
}

void CHoteltagsSearchDlg::SetSelectedTags(const std::set<DWORD>& tags)
{
    // Before Create there is no list and a preset is dropped, not remembered, so Create has to
    // come first.
    if (m_list != nullptr)
        m_list->SetCheckedTags(tags);
}

std::set<DWORD> CHoteltagsSearchDlg::GetSelectedTags() const
{
    return m_list != nullptr ? m_list->GetCheckedTags() : std::set<DWORD>{};
}

void CHoteltagsSearchDlg::PlaceAt(const wxRect& anchor)
{
    SetAnchorRect(anchor);
    PlaceAtAnchor();
}

void CHoteltagsSearchDlg::OnOk()
{
    PostToOwner(UM_TAGSEARCHCLOSED, 0);
}

void CHoteltagsSearchDlg::OnCancel()
{
    // Same message and parameter as OnOk, so the owner cannot tell the two ways of closing apart
    // by it.
    PostToOwner(UM_TAGSEARCHCLOSED, 0);
}
