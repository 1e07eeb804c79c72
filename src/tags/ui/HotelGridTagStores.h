#pragma once

// The two tag stores as the hotels grid asks for them (IHotelGridTags): the tags a hotel
// carries in display order, its tag icons, and the tag changes of the grid's menu. Icons are
// decoded once per image (wx's PNG handler) and drawn blended at their cell.

#include <cstdint>
#include <map>

#include <wx/bitmap.h>

#include "grids/ui/HotelGridTags.h"
#include "tags/TagStores.h"

class CHotelcommentsManager;

class CHotelGridTagStores : public IHotelGridTags
{
public:
    explicit CHotelGridTagStores(CTagStores& stores);

    const ISearchTagStore& Store(EHotelTagStore store) const override;
    std::vector<DWORD> GetObjectTags(EHotelTagStore store, int iff) const override;
    bool UpdateTagging(EHotelTagStore store, const std::set<DWORD>& tags, int region, int iff) override;
    bool OpenTagsDialog(EHotelTagStore store, int region, const std::vector<int>& iffs, const CString& hotelName,
        wxWindow* parent) override;
    void OpenAgencyTagSettings(wxWindow* parent) override;
    int GetCommentCount(int iff) const override;
    // The comment counts of the grid's hotels; none: no hotel has comments.
    void SetHotelComments(const CHotelcommentsManager* comments) { m_comments = comments; }
    bool DrawTagIcon(wxDC& dc, EHotelTagStore store, DWORD tag, int x, int y) const override;
    // The comments' speech bubble (comment icon 1); false when the picture did not load.
    bool DrawCommentIcon(wxDC& dc, int x, int y) const override;

    // The red hatched square of a tag without a usable icon.
    static void DrawPlaceholder(wxDC& dc, int x, int y);

private:
    korvell::basetags::ITags& StoreOf(EHotelTagStore store) const;

    CTagStores& m_stores;
    const CHotelcommentsManager* m_comments = nullptr;
};
