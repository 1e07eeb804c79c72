#include "search/ui/HtCheckBox.h"

#include "common/AppStrings.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchStringIds.h"

CHtCheckBox::CHtCheckBox(wxWindow* parent, int id, int tagPosition, const wxPoint& position, const wxSize& size)
    : CBarTagCheckBox(parent, id, position, size)
    , m_tagPosition(tagPosition)
{ }

void CHtCheckBox::SetStore(const ISearchTagStore* store)
{
    m_store = store;
}

DWORD CHtCheckBox::GetTag() const
{
    return m_store != nullptr ? m_store->GetDefinedTagAt(m_tagPosition) : 0;
}

void CHtCheckBox::UpdateCaption()
{
    const DWORD tag = GetTag();
    // A tag without a text is as unknown to the agent as a position beyond the defined tags.
    const CString text = tag != 0 ? m_store->GetTagText(tag) : CString();
    SetTagText(ToWx(text.IsEmpty() ? LoadAppText(IDS_HOTELMENU_TAG_UNKNOWN) : text));
}
