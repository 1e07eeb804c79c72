#pragma once

// A room type as one of the search server's 16 room bits, with the sea-view bits 0x100000,
// 0x200000 and 0x400000 beside them.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CRoomBit
{
public:
    static constexpr DWORD kSeaView = 0x100000;
    static constexpr DWORD kSideSeaView = 0x200000;
    static constexpr DWORD kPartSeaView = 0x400000;

    // Sets the bit whose room code is `code` (case ignored); false and 0 when none is.
    bool FromCode(const CString& code);
    // The room code of the room bit in `bits`.
    static CString GetShortText(DWORD bits);
    // "MB", "SB" or "MSB" for the sea-view bits, else empty.
    static CString GetSeaViewText(DWORD bits);

    DWORD m_dwValue = 0;
};
