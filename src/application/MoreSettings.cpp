/*
 * Reads and changes the bit for large hotel images in the application's second switch word. Saving
 * updates the word in memory, then the user's profile section, then the server.
 */
#include "application/MoreSettings.h"

#include <string>

#include "application/OfferViewApp.h"
#include "common/SwitchBits.h"
#include "common/UserSection.h"
#include "net/PushOptionsToSession.h"
#include "platform/Profile.h"

bool CMoreSettings::LargeHotelImages(const COfferViewApp& app)
{
    return (app.Switches().m_dwSwitches2 & Switch1::LargeHotelImages) != 0;
}

bool CMoreSettings::SaveLargeHotelImages(COfferViewApp& app, bool on, CPushOptionsToSession* pusher)
{
    DWORD& switches2 = app.MutableSwitches().m_dwSwitches2;
    SetSwitchBits(switches2, Switch1::LargeHotelImages, on);
    const bool written = CProfile::Instance().WriteInt(UserSection(app.Agent().m_strUserName), L"Giata800pxImages",
        on ? static_cast<int>(Switch1::LargeHotelImages) : 0);
    // The server receives the whole second switch word as decimal text, so the bit must be set
    // before this.
    if (pusher != nullptr)
        pusher->SetOption(L"SID_SettingBit2", std::to_wstring(switches2));
    return written;
}
