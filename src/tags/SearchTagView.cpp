/*
 * Adapts a tag store to the search interface by converting ids and text between the two sides'
 * types and choosing the store query by region.
 */
#include "tags/SearchTagView.h"

CString CSearchTagView::GetTagText(DWORD tag) const
{
    std::wstring text;
    if (!m_store.GetTagText(tag, text))
        return {};
    return CString(text.c_str());
}

std::string CSearchTagView::GetTagIconPng(DWORD tag) const
{
    // The shared pointer keeps the image alive while its bytes are copied.
    const std::shared_ptr<const STagIconImage> image = m_store.GetTagImage(tag);
    return image != nullptr ? image->png : std::string();
}

std::vector<DWORD> CSearchTagView::FindObjectsWithAnyTag(const std::set<DWORD>& tags, int regionId) const
{
    const std::set<korvell::basetags::ITags::Id> ids(tags.begin(), tags.end());
    std::set<korvell::basetags::ITags::Id> hotels;
    if (regionId == 0)
        m_store.FindObjectsWithAnyTag(hotels, 0, ids);
    else
        m_store.FindObjectsWithTags(hotels, static_cast<korvell::basetags::ITags::Id>(regionId), ids);
    // The set yields each hotel once, in ascending id order.
    return {hotels.begin(), hotels.end()};
}
