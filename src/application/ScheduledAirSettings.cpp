/*
 * Loads and saves the two price-display choices of one user through the shared profile, under the
 * section UserSection derives from the user name. Load reads one of the two screen values Save
 * writes.
 */
#include "application/ScheduledAirSettings.h"

#include "common/UserSection.h"
#include "platform/Profile.h"

CScheduledAirSettings CScheduledAirSettings::Load(const CString& userName)
{
    const CString section = UserSection(userName);
    const CProfile& profile = CProfile::Instance();
    CScheduledAirSettings settings;
    // Just 1 means all components; another stored number, such as 2, reads as false.
    settings.screenDetails = profile.GetInt(section, L"SAIR_Vacancy_PriceDisplay", 1) == 1;
    settings.confirmationDetails = profile.GetInt(section, L"SAIR_BookingForm_PriceInvoice", 1) == 1;
    return settings;
}

bool CScheduledAirSettings::Save(const CString& userName) const
{
    const CString section = UserSection(userName);
    CProfile& profile = CProfile::Instance();
    const int screen = screenDetails ? 1 : 0;
    // The chain stops at the first refused write, so values written before it stay changed.
    return profile.WriteInt(section, L"SAIR_Vacancy_PriceDisplay", screen) &&
        profile.WriteInt(section, L"SAIR_BookingForm_PriceDisplay", screen) &&
        profile.WriteInt(section, L"SAIR_BookingForm_PriceInvoice", confirmationDetails ? 1 : 0);
}
