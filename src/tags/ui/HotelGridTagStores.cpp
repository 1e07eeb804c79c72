/*
 * Answers the hotels grid's questions about tags and comments by passing them on to the tag stores
 * and the comments manager. StoreOf and Store pick the store: Hotel gives the hotel tags, any
 * other value the agency tags. Hotel ids come as int and are cast to the store's id type; the
 * lookups and UpdateTagging turn away ids of 0 or less first. The stores are held by reference and
 * must outlive this object, while the manager is optional.
 */
#include "tags/ui/HotelGridTagStores.h"

#include <wx/dc.h>

#include <algorithm>
#include <memory>

#include "grids/GridsStringIds.h"
#include "tags/TagsStringIds.h"
#include "tags/ui/TagSettingsDlg.h"
#include "tags/ui/TagsCaptureDlg.h"
#include "tags/ui/CommentIcons.h"
#include "tags/ui/TagIconPainter.h"
#include "tags/HotelcommentsManager.h"

namespace {

using korvell::basetags::CTagsCaptureDlg;
using korvell::basetags::CTagSettingsDlg;
using korvell::basetags::CTagSettingsPage;
using korvell::basetags::ITags;

}  // namespace

CHotelGridTagStores::CHotelGridTagStores(CTagStores& stores)
    : m_stores(stores)
{ }

ITags& CHotelGridTagStores::StoreOf(EHotelTagStore store) const
{
    if (store == EHotelTagStore::Hotel)
        return m_stores.HotelTags();
    return m_stores.AgencyTags();
}

// Without a manager, or for an id of 0 or less, the count is 0. The unsigned count is capped
// before the cast, so 3,000,000,000 gives 2,147,483,647 and not a negative number.
int CHotelGridTagStores::GetCommentCount(int iff) const
{
    if (m_comments == nullptr || iff <= 0)
        return 0;
    return static_cast<int>(
        std::min<std::uint32_t>(m_comments->GetCommentCount(static_cast<std::uint32_t>(iff)), 0x7FFFFFFF));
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
    // An icon id of 0 marks a tag as not defined. If the hotel carries tag 5 without an icon and
    // tag 8 with one, and the grid passes {9}, the set handed over is {5, 9}: 5 is kept, 8 is not.
    for (const ITags::Id tag : carried) {
        if (tagStore.GetTagIconId(tag) == 0)
            wanted.insert(tag);
    }
    return tagStore.UpdateTagging(wanted, static_cast<ITags::Id>(region), static_cast<ITags::Id>(iff));
}

bool CHotelGridTagStores::OpenTagsDialog(
    EHotelTagStore store, int region, const std::vector<int>& iffs, const CString& hotelName, wxWindow* parent)
{
    if (iffs.empty())
        return false;
    const bool hotel = store == EHotelTagStore::Hotel;
    const UINT caption = hotel ? IDS_GRIDVIEW_SET_TAGS : IDS_HOTELMENU_SET_AGENCY_TAGS;
    const CTagSettingsPage::EKind page =
        hotel ? CTagSettingsPage::EKind::HotelTags : CTagSettingsPage::EKind::AgencyTags;
    // A negative region becomes 0 before the cast.
    const auto regionId = static_cast<ITags::Id>(std::max(region, 0));
    std::unique_ptr<CTagsCaptureDlg> dialog;
    if (iffs.size() == 1) {
        dialog = std::make_unique<CTagsCaptureDlg>(
            parent, StoreOf(store), page, caption, regionId, static_cast<ITags::Id>(iffs.front()), hotelName);
    } else {
        // The set drops repeated ids, and the hotel's name is not used here. The branch was chosen
        // by the length of the list, so {7, 7} comes this way with the one object 7.
        std::set<ITags::Id> objects;
        for (const int iff : iffs)
            objects.insert(static_cast<ITags::Id>(iff));
        dialog = std::make_unique<CTagsCaptureDlg>(parent, StoreOf(store), page, caption, regionId, objects);
    }
    return dialog->ShowModal() == wxID_OK;
}

void CHotelGridTagStores::OpenAgencyTagSettings(wxWindow* parent)
{
    CTagSettingsDlg settings(parent, m_stores.AgencyTags(), CTagSettingsPage::EKind::AgencyTags);
    settings.ShowModal();
}

void CHotelGridTagStores::DrawPlaceholder(wxDC& dc, int x, int y)
{
    CTagIconPainter::DrawPlaceholder(dc, x, y);
}

bool CHotelGridTagStores::DrawCommentIcon(wxDC& dc, int x, int y) const
{
    const CCommentIcons& icons = CCommentIcons::Instance();
    // The icon's index must lie below the count; otherwise nothing is drawn and the caller gets
    // false.
    if (icons.Count() <= CCommentIcons::CommentedHotel)
        return false;
    icons.Draw(dc, CCommentIcons::CommentedHotel, x, y);
    return true;
}

bool CHotelGridTagStores::DrawTagIcon(wxDC& dc, EHotelTagStore store, DWORD tag, int x, int y) const
{
    CTagIconPainter::DrawTagIcon(dc, StoreOf(store), tag, x, y);
    return true;
}
