#include "grids/ui/HotelGridTags.h"

namespace {

// The grid of a program without tag stores (a grid built on its own): no tags, no comments,
// nothing to send.
class CNoHotelGridTags : public IHotelGridTags
{
public:
    const ISearchTagStore& Store(EHotelTagStore) const override { return m_empty; }
    std::vector<DWORD> GetObjectTags(EHotelTagStore, int) const override { return {}; }
    bool UpdateTagging(EHotelTagStore, const std::set<DWORD>&, int, int) override { return false; }
    bool OpenTagsDialog(EHotelTagStore, int, const std::vector<int>&, const CString&, wxWindow*) override
    {
        return false;
    }
    void OpenAgencyTagSettings(wxWindow*) override { }
    int GetCommentCount(int) const override { return 0; }

private:
    CEmptySearchTagStore m_empty;
};

CNoHotelGridTags g_noTags;
IHotelGridTags* g_tags = &g_noTags;

}  // namespace

void SetHotelGridTags(IHotelGridTags* tags)
{
    g_tags = tags != nullptr ? tags : &g_noTags;
}

IHotelGridTags& HotelGridTags()
{
    return *g_tags;
}
