/*
 * Fills a drop-down with the store's tags and keeps each tag's number as the client data of its
 * item, so a choice is read and set by tag and not by position. Setting a store goes through
 * Rebuild, which makes all items anew and then picks the earlier tag again if the store has
 * taggings. The first item carries 0, which stands for no tag throughout.
 */
#include "search/ui/TagSearchComboBox.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdint>

#include "common/AppStrings.h"
#include "platform/wx/WxConversions.h"

namespace {

// A tag's icon; none when the PNG is missing or not 16 x 16.
wxBitmap TagIconBitmap(const std::string& png)
{
    if (png.empty())
        return wxNullBitmap;
    // LoadFile needs the PNG handler; the test keeps a second one from being added with the next
    // icon.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(png.data(), png.size());
    wxImage image;
    wxLogNull quiet;  // a damaged icon shows as none, not announced
    if (!image.LoadFile(stream, wxBITMAP_TYPE_PNG) || image.GetWidth() != 16 || image.GetHeight() != 16)
        return wxNullBitmap;
    return wxBitmap(image, 32);
}

void* DataOf(DWORD tag)
{
    // Widening to uintptr_t first gives the 32-bit tag the size of a pointer; GetSelectedTag
    // narrows it back.
    return reinterpret_cast<void*>(std::uintptr_t(tag));
}

}  // namespace

CTagSearchComboBox::CTagSearchComboBox(
    wxWindow* parent, int id, UINT firstItemTextId, const wxPoint& position, const wxSize& size)
    : wxBitmapComboBox(parent, id, wxString(), position, size, 0, nullptr, wxCB_READONLY)
    , m_firstItemTextId(firstItemTextId)
{
    AppendFirstItem();
    SetSelection(0);
}

void CTagSearchComboBox::SetStore(const ISearchTagStore* store)
{
    m_store = store;
    Rebuild();
}

void CTagSearchComboBox::AppendFirstItem()
{
    Append(ToWx(LoadAppText(m_firstItemTextId)), wxNullBitmap, DataOf(0));
}

void CTagSearchComboBox::Rebuild()
{
    // Must be read before Clear, which drops the items and the selection with them.
    const DWORD chosen = GetSelectedTag();
    Clear();
    AppendFirstItem();
    if (m_store != nullptr) {
        for (DWORD tag : DefinedTags(*m_store))
            Append(ToWx(m_store->GetTagText(tag)), TagIconBitmap(m_store->GetTagIconPng(tag)), DataOf(tag));
    }
    // A tag nobody carries finds nothing: the choice waits until the store has taggings.
    const bool usable = m_store != nullptr && m_store->HasTaggings();
    SelectTag(usable ? chosen : 0);
    Enable(usable);
}

DWORD CTagSearchComboBox::GetSelectedTag() const
{
    const int selection = GetSelection();
    // GetClientData needs a valid index and a list that holds untyped data, so both are tested
    // first.
    if (selection == wxNOT_FOUND || !HasClientUntypedData())
        return 0;
    return DWORD(reinterpret_cast<std::uintptr_t>(GetClientData(unsigned(selection))));
}

void CTagSearchComboBox::SelectTag(DWORD tag)
{
    for (unsigned item = 0; tag != 0 && item < GetCount(); ++item) {
        if (GetClientData(item) == DataOf(tag)) {
            SetSelection(int(item));
            return;
        }
    }
    SetSelection(0);
}
