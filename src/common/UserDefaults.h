#pragma once

// The user's search defaults, kept in the profile section "USERS\<user>":
//
//   field                 value                    default when absent
//   departure airport     DEFAULTABFLUG            empty
//   destination airport   DEFAULTZIELFLUG          empty
//   tour operator         DEFAULTVA                empty
//   price                 DEFAULTPREIS_INT         the number of the older text DEFAULTPREIS, else 0
//   use operator set      DEFAULTUSEVASET          0
//   operator set bits     DEFAULTVASET             0
//   duration              DEFAULTDAUER             0
//   duration to           DEFAULTDAUERBIS          0; only on a screen at least 1280 pixels wide
//   transfer type         DEFAULTTRANSFERTYPE      0; a stored value outside 0..3 reads as 0
//   XVA green             DEFAULTXVAGREEN          true
//   ZZF                   DEFAULTZZF               false
//
// "DEFAULTCHECKBOXEN" (default 8) carries two check boxes that live in switch word 0.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CProfile;

struct SUserDefaults
{
    // The check-box bits of switch word 0 that "DEFAULTCHECKBOXEN" carries.
    static constexpr DWORD CheckBoxBits = 0x18;
    static constexpr int DefaultCheckBoxes = 8;
    // Narrower screens have no room for the "duration to" field; the search bars and the
    // settings page use the same threshold, so a value saved on one screen means the same on all.
    static constexpr int WideScreenFrom = 1280;
    static bool IsWideScreen(int screenWidth) { return screenWidth >= WideScreenFrom; }

    CString departureAirport;
    CString destinationAirport;
    CString tourOperator;
    int price = 0;
    int useOperatorSet = 0;
    int operatorSetBits = 0;
    int duration = 0;
    int durationTo = 0;
    int transferType = 0;
    bool xvaGreen = true;
    bool zzf = false;

    // With forceFirstSet the first operator set is added and used. The check-box bits are
    // ORed into `switches`.
    void Load(const CProfile& profile, const CString& userName, DWORD& switches, bool forceFirstSet, int screenWidth);
    // Stops at the first write that fails and returns false.
    bool Save(CProfile& profile, const CString& userName, int checkBoxBits, int screenWidth) const;

    bool operator==(const SUserDefaults& other) const = default;
};
