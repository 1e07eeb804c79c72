#include "search/ui/HoteltagsSearchDlg.h"

#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "common/AppStrings.h"
#include "common/StringIds.h"
#include "common/WindowMessageIds.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ColourButton.h"

bool CHoteltagsSearchDlg::Create(wxWindow* parent)
{
    if (!CreatePopup(parent, ToWx(LoadAppText(IDS_HOTEL_TAG_SEARCH_TITLE))))
        return false;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* heading = new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_HOTEL_TAG_SEARCH_TITLE)));
    heading->SetFont(heading->GetFont().Bold());
    AddHeadingLine(heading);
    column->Add(heading, wxSizerFlags().Border(wxALL, 8));
    m_list = new wxCheckListBox(this, IdList, wxDefaultPosition, wxSize(220, 140));
    m_tags = DefinedTags(m_store);
    for (DWORD tag : m_tags)
        m_list->Append(ToWx(m_store.GetTagText(tag)));
    column->Add(m_list, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, 8));
    CVRColorButton* ok = MakeOkButton(this, 1);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
    column->Add(ok, wxSizerFlags().Right().Border(wxALL, 8));
    SetSizerAndFit(column);
    return true;
}

void CHoteltagsSearchDlg::SetSelectedTags(const std::set<DWORD>& tags)
{
    for (std::size_t row = 0; row < m_tags.size(); ++row)
        m_list->Check(unsigned(row), tags.contains(m_tags[row]));
}

std::set<DWORD> CHoteltagsSearchDlg::GetSelectedTags() const
{
    std::set<DWORD> tags;
    for (std::size_t row = 0; row < m_tags.size(); ++row)
        if (m_list != nullptr && m_list->IsChecked(unsigned(row)))
            tags.insert(m_tags[row]);
    return tags;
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
    PostToOwner(UM_TAGSEARCHCLOSED, 0);
}
