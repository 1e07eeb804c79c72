#include "offers/RoomBit.h"

#include <array>

#include "common/AppStrings.h"
#include "offers/OffersStringIds.h"
#include "search/SearchStringIds.h"

namespace {

// The texts of room bits 0 to 15, in bit order, which is the order FromCode tries them. Bit 0
// is "according to programme": what an unknown or ambiguous word shows.
constexpr std::array<UINT, 16> kRoomTexts = {
    IDS_ROOM_CODE_PROGRAMME,
    IDS_ROOM_CODE_STUDIO,
    IDS_ROOM_CODE_FAMILY,
    IDS_ROOM_CODE_BUNGALOW,
    IDS_ROOM_CODE_SUITE,
    IDS_ROOM_CODE_SINGLE,
    IDS_ROOM_CODE_DOUBLE,
    IDS_ROOM_CODE_APARTMENT,
    IDS_ROOM_CODE_VILLA,
    IDS_ROOM_CODE_SUPERIOR,
    IDS_ROOM_CODE_TRIPLE,
    IDS_ROOM_CODE_DUPLEX,
    IDS_ROOM_CODE_MULTI_BED,
    IDS_ROOM_CODE_HOLIDAY_FLAT,
    IDS_ROOM_CODE_HOLIDAY_HOME,
    IDS_ROOM_CODE_DOUBLE_DELUXE,
};

}  // namespace

bool CRoomBit::FromCode(const CString& code)
{
    // Exact comparison: the codes are those of the interface language as the agent reads them.
    m_dwValue = 0;
    for (std::size_t bit = 0; bit < kRoomTexts.size(); ++bit) {
        const CString text = LoadAppText(kRoomTexts[bit]);
        if (!text.IsEmpty() && text == code) {
            m_dwValue = DWORD{1} << bit;
            return true;
        }
    }
    return false;
}

CString CRoomBit::GetShortText(DWORD bits)
{
    const DWORD room = bits & 0xFFFF;
    // Exactly one of bits 1 to 15 names the room; none, bit 0 or several show bit 0's text.
    const bool single = room != 0 && (room & (room - 1)) == 0 && room != 1;
    if (!single)
        return LoadAppText(kRoomTexts[0]);
    std::size_t bit = 0;
    while ((room >> bit) != 1)
        ++bit;
    return LoadAppText(kRoomTexts[bit]);
}

CString CRoomBit::GetSeaViewText(DWORD bits)
{
    switch (bits & (kSeaView | kSideSeaView | kPartSeaView)) {
    case kSeaView:
        return LoadAppText(IDS_SEA_VIEW);
    case kSideSeaView:
        return LoadAppText(IDS_SEA_VIEW_PARTIAL);
    case kPartSeaView:
        return LoadAppText(IDS_SEA_VIEW_SIDE);
    default:
        return {};
    }
}
