#include "grids/ui/HotelGridTags.h"

#include "common/ApplicationLog.h"

namespace {

// Stores without tags; what the agent asks of them is logged so that support sees it.
class CLoggedHotelGridTags : public IHotelGridTags
{
public:
    const ISearchTagStore& Store(EHotelTagStore) const override { return m_empty; }
    std::vector<DWORD> GetObjectTags(EHotelTagStore, int) const override { return {}; }
    bool UpdateTagging(EHotelTagStore store, const std::set<DWORD>& tags, int region, int iff) override
    {
        CString line;
        line.Format(L"%s: Hotel %d, Region %d, %d Attribut(e) nicht gesendet (kein Speicher)", StoreName(store), iff,
            region, static_cast<int>(tags.size()));
        WriteApplicationLog(line);
        return false;
    }
    bool OpenTagsDialog(
        EHotelTagStore store, int region, const std::vector<int>& iffs, const CString& hotelName, wxWindow*) override
    {
        CString line;
        line.Format(L"%s: Region %d, %d Hotel(s) %s", StoreName(store), region, static_cast<int>(iffs.size()),
            hotelName.GetString());
        WriteApplicationLog(line);
        return false;
    }
    void OpenAgencyTagSettings(wxWindow*) override { WriteApplicationLog(L"Ketten-Attribute: Einstellungen"); }
    int GetCommentCount(int) const override { return 0; }

private:
    static const wchar_t* StoreName(EHotelTagStore store)
    {
        return store == EHotelTagStore::Hotel ? L"Hotelattribute" : L"Ketten-Attribute";
    }
    CEmptySearchTagStore m_empty;
};

CLoggedHotelGridTags g_loggedTags;
IHotelGridTags* g_tags = &g_loggedTags;

}  // namespace

void SetHotelGridTags(IHotelGridTags* tags)
{
    g_tags = tags != nullptr ? tags : &g_loggedTags;
}

IHotelGridTags& HotelGridTags()
{
    return *g_tags;
}
