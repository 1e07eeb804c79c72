#include "offers/RoomBit.h"

#include <array>

#include "app/AppStrings.h"
#include "app/StringIds.h"

namespace {

struct SRoomCode
{
    DWORD bit;
    UINT code;
};

// The 16 room bits in bit order, which is the order FromCode tries them.
constexpr std::array<SRoomCode, 16> kRooms = {{
    {0x1, IDS_ROOM_CODE_SINGLE},
    {0x2, IDS_ROOM_CODE_DOUBLE},
    {0x4, IDS_ROOM_CODE_FAMILY},
    {0x8, IDS_ROOM_CODE_SUITE},
    {0x10, IDS_ROOM_CODE_STUDIO},
    {0x20, IDS_ROOM_CODE_BUNGALOW},
    {0x40, IDS_ROOM_CODE_HOLIDAY_FLAT},
    {0x80, IDS_ROOM_CODE_APARTMENT},
    {0x100, IDS_ROOM_CODE_VILLA},
    {0x200, IDS_ROOM_CODE_MULTI_BED},
    {0x400, IDS_ROOM_CODE_TRIPLE},
    {0x800, IDS_ROOM_CODE_DUPLEX},
    {0x1000, IDS_ROOM_CODE_HOUSE},
    {0x2000, IDS_ROOM_CODE_OTHER},
    {0x4000, IDS_ROOM_CODE_CABIN},
    {0x8000, IDS_ROOM_CODE_JUNIOR_SUITE},
}};

}  // namespace

bool CRoomBit::FromCode(const CString& code)
{
    m_dwValue = 0;
    for (const SRoomCode& room : kRooms) {
        const CString roomCode = LoadAppText(room.code);
        if (!roomCode.IsEmpty() && roomCode.CompareNoCase(code) == 0) {
            m_dwValue = room.bit;
            return true;
        }
    }
    return false;
}

CString CRoomBit::GetShortText(DWORD bits)
{
    // The sea-view bits stand beside the room bit; the lowest room bit names the room.
    for (const SRoomCode& room : kRooms) {
        if ((bits & room.bit) != 0)
            return LoadAppText(room.code);
    }
    return {};
}

CString CRoomBit::GetSeaViewText(DWORD bits)
{
    if ((bits & kSeaView) != 0)
        return L"MB";
    if ((bits & kSideSeaView) != 0)
        return L"SB";
    if ((bits & kPartSeaView) != 0)
        return L"MSB";
    return {};
}
