#pragma once

// What the hotels grid's menu, painting and balloons ask of the two tag stores (hotel tags and
// agency tags) and of the hotel comments. The stores live in the tags library above the grids;
// the application installs the real ones with SetHotelGridTags at start. A grid without them
// (built on its own) sees stores without tags and no comments.

#include <set>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/SearchTagStore.h"

class wxDC;
class wxWindow;

enum class EHotelTagStore
{
    Hotel,
    Agency
};

class IHotelGridTags
{
public:
    virtual ~IHotelGridTags() = default;
    // The store's defined tags and their texts.
    virtual const ISearchTagStore& Store(EHotelTagStore store) const = 0;
    // The tags a hotel carries, in the store's defined order.
    virtual std::vector<DWORD> GetObjectTags(EHotelTagStore store, int iff) const = 0;
    // Sends a hotel's new tag set; false when the store could not send it.
    virtual bool UpdateTagging(EHotelTagStore store, const std::set<DWORD>& tags, int region, int iff) = 0;
    // The tag dialog for one hotel (one IFF, with its name) or a set; true when changes were sent.
    virtual bool OpenTagsDialog(
        EHotelTagStore store, int region, const std::vector<int>& iffs, const CString& hotelName, wxWindow* parent) = 0;
    // The settings page of the agency tags alone.
    virtual void OpenAgencyTagSettings(wxWindow* parent) = 0;
    virtual int GetCommentCount(int iff) const = 0;
    // Draws the tag's 16 x 16 icon at (x, y) (the placeholder for a tag without a usable
    // icon); false when the stores have no icons, and the grid draws its own sign.
    virtual bool DrawTagIcon(wxDC& dc, EHotelTagStore store, DWORD tag, int x, int y) const
    {
        static_cast<void>(dc), static_cast<void>(store), static_cast<void>(tag), static_cast<void>(x),
            static_cast<void>(y);
        return false;
    }
    // Draws the 16 x 16 marker of a commented hotel at (x, y); false when there is no comment
    // icon, and the grid draws its own sign.
    virtual bool DrawCommentIcon(wxDC& dc, int x, int y) const
    {
        static_cast<void>(dc), static_cast<void>(x), static_cast<void>(y);
        return false;
    }
};

// Installs the stores (null: back to stores without tags); the caller keeps them alive.
void SetHotelGridTags(IHotelGridTags* tags);
IHotelGridTags& HotelGridTags();
