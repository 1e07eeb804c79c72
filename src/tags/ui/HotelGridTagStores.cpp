#include "tags/ui/HotelGridTagStores.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "common/ApplicationLog.h"

namespace {

using korvell::basetags::ITags;

// Images no longer in any store are dropped when the cache grows past this.
constexpr std::size_t kMaxCachedBitmaps = 1024;

}  // namespace

CHotelGridTagStores::CHotelGridTagStores(CTagStores& stores)
    : m_stores(stores)
{
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
}

ITags& CHotelGridTagStores::StoreOf(EHotelTagStore store) const
{
    if (store == EHotelTagStore::Hotel)
        return m_stores.HotelTags();
    return m_stores.AgencyTags();
}

const ISearchTagStore& CHotelGridTagStores::Store(EHotelTagStore store) const
{
    if (store == EHotelTagStore::Hotel)
        return m_stores.HotelTagView();
    return m_stores.AgencyTagView();
}

std::vector<DWORD> CHotelGridTagStores::GetObjectTags(EHotelTagStore store, int iff) const
{
    if (iff <= 0)
        return {};
    const std::vector<ITags::Id> tags = StoreOf(store).GetObjectDefinedTags(static_cast<ITags::Id>(iff));
    return {tags.begin(), tags.end()};
}

bool CHotelGridTagStores::UpdateTagging(EHotelTagStore store, const std::set<DWORD>& tags, int region, int iff)
{
    if (iff <= 0)
        return false;
    ITags& tagStore = StoreOf(store);
    // The grid knows only the defined tags; tags the hotel carries beyond them stay.
    std::set<ITags::Id> wanted(tags.begin(), tags.end());
    std::set<ITags::Id> carried;
    tagStore.GetObjectTags(carried, static_cast<ITags::Id>(iff));
    for (const ITags::Id tag : carried) {
        if (tagStore.GetTagIconId(tag) == 0)
            wanted.insert(tag);
    }
    return tagStore.UpdateTagging(wanted, static_cast<ITags::Id>(region), static_cast<ITags::Id>(iff));
}

bool CHotelGridTagStores::OpenTagsDialog(
    EHotelTagStore, int region, const std::vector<int>& iffs, const CString& hotelName, wxWindow*)
{
    // The tag dialog comes with the tag windows; until then the request is only logged.
    CString line;
    line.Format(L"Doro-Attribute: Region %d, %d Hotel(s) %s (Dialog folgt)", region, static_cast<int>(iffs.size()),
        hotelName.GetString());
    WriteApplicationLog(line);
    return false;
}

void CHotelGridTagStores::OpenAgencyTagSettings(wxWindow*)
{
    WriteApplicationLog(L"Ketten-Attribute: Einstellungen (Seite folgt)");
}

const wxBitmap* CHotelGridTagStores::BitmapOf(const STagIconImage& image) const
{
    auto cached = m_bitmaps.find(image.serial);
    if (cached == m_bitmaps.end()) {
        if (m_bitmaps.size() >= kMaxCachedBitmaps)
            m_bitmaps.clear();
        wxMemoryInputStream stream(image.png.data(), image.png.size());
        wxImage decoded;
        wxBitmap bitmap;
        wxLogNull quiet;  // a damaged icon is drawn as the placeholder, not announced
        if (decoded.LoadFile(stream, wxBITMAP_TYPE_PNG) && decoded.GetWidth() == CTagIconList::IconSize &&
            decoded.GetHeight() == CTagIconList::IconSize)
            bitmap = wxBitmap(decoded, 32);
        cached = m_bitmaps.emplace(image.serial, bitmap).first;
    }
    return cached->second.IsOk() ? &cached->second : nullptr;
}

void CHotelGridTagStores::DrawPlaceholder(wxDC& dc, int x, int y)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(255, 0, 0), wxBRUSHSTYLE_BDIAGONAL_HATCH));
    dc.DrawRectangle(x, y, CTagIconList::IconSize, CTagIconList::IconSize);
}

bool CHotelGridTagStores::DrawTagIcon(wxDC& dc, EHotelTagStore store, DWORD tag, int x, int y) const
{
    const std::shared_ptr<const STagIconImage> image = StoreOf(store).GetTagImage(tag);
    const wxBitmap* bitmap = image != nullptr ? BitmapOf(*image) : nullptr;
    if (bitmap == nullptr)
        DrawPlaceholder(dc, x, y);
    else
        dc.DrawBitmap(*bitmap, x, y, true);
    return true;
}
