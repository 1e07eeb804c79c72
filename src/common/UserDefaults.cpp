/*
 * Reads and writes one user's search defaults in the profile section that UserSection names. Load
 * and Save use the same value names, so a change to one needs the same change in the other. The
 * check boxes are not fields: Load merges them into the caller's switch word, while Save takes
 * them as a parameter.
 */
#include "common/UserDefaults.h"

#include "common/LeadingNumber.h"
#include "common/UserSection.h"
#include "platform/Profile.h"

namespace {

// Load turns a higher type into 0, even if Save wrote it.
constexpr int kLastTransferType = 3;

}  // namespace

void SUserDefaults::Load(
    const CProfile& profile, const CString& userName, DWORD& switches, bool forceFirstSet, int screenWidth)
{
    const CString section = UserSection(userName);
    departureAirport = profile.GetString(section, L"DEFAULTABFLUG");
    destinationAirport = profile.GetString(section, L"DEFAULTZIELFLUG");
    tourOperator = profile.GetString(section, L"DEFAULTVA");
    // Save writes just the integer value, which from then on takes precedence over the older text.
    price =
        profile.GetInt(section, L"DEFAULTPREIS_INT", ReadLeadingInt(profile.GetString(section, L"DEFAULTPREIS").Std()));
    useOperatorSet = profile.GetInt(section, L"DEFAULTUSEVASET", 0);
    operatorSetBits = profile.GetInt(section, L"DEFAULTVASET", 0);
    duration = profile.GetInt(section, L"DEFAULTDAUER", 0);
    // On a narrower screen durationTo keeps whatever the object held before the call.
    if (IsWideScreen(screenWidth))
        durationTo = profile.GetInt(section, L"DEFAULTDAUERBIS", 0);
    transferType = profile.GetInt(section, L"DEFAULTTRANSFERTYPE", 0);
    if (transferType < 0 || transferType > kLastTransferType)
        transferType = 0;
    xvaGreen = profile.GetInt(section, L"DEFAULTXVAGREEN", 1) != 0;
    zzf = profile.GetInt(section, L"DEFAULTZZF", 0) != 0;
    if (forceFirstSet) {
        // Bit 0 is the first set: stored bits 4 become 5. The profile is unchanged until Save.
        operatorSetBits |= 1;
        useOperatorSet = 1;
    }
    // The mask lets just 0x8 and 0x10 through. A bit already set in `switches` stays set even if
    // the stored value lacks it.
    switches |= static_cast<DWORD>(profile.GetInt(section, L"DEFAULTCHECKBOXEN", DefaultCheckBoxes)) & CheckBoxBits;
}

bool SUserDefaults::Save(CProfile& profile, const CString& userName, int checkBoxBits, int screenWidth) const
{
    const CString section = UserSection(userName);
    const bool wideScreen = IsWideScreen(screenWidth);
    // Writes made before a failure remain. On a narrow screen the stored DEFAULTDAUERBIS is left
    // untouched.
    return profile.WriteString(section, L"DEFAULTABFLUG", departureAirport) &&
        profile.WriteString(section, L"DEFAULTZIELFLUG", destinationAirport) &&
        profile.WriteString(section, L"DEFAULTVA", tourOperator) &&
        profile.WriteInt(section, L"DEFAULTPREIS_INT", price) && profile.WriteInt(section, L"DEFAULTDAUER", duration) &&
        (!wideScreen || profile.WriteInt(section, L"DEFAULTDAUERBIS", durationTo)) &&
        profile.WriteInt(section, L"DEFAULTUSEVASET", useOperatorSet) &&
        profile.WriteInt(section, L"DEFAULTVASET", operatorSetBits) &&
        profile.WriteInt(section, L"DEFAULTCHECKBOXEN", checkBoxBits) &&
        profile.WriteInt(section, L"DEFAULTZZF", zzf ? 1 : 0) &&
        profile.WriteInt(section, L"DEFAULTXVAGREEN", xvaGreen ? 1 : 0) &&
        profile.WriteInt(section, L"DEFAULTTRANSFERTYPE", transferType);
}
