#pragma once

// The further settings of the agent: large GIATA hotel images (switch word 1 bit 0x200000,
// profile "Giata800pxImages" 2097152 or 0), which the server learns as "SID_SettingBit2".

class COfferViewApp;
class CPushOptionsToSession;

class CMoreSettings
{
public:
    static bool LargeHotelImages(const COfferViewApp& app);
    // `pusher` may be null. False when the profile refused the value.
    static bool SaveLargeHotelImages(COfferViewApp& app, bool on, CPushOptionsToSession* pusher);
};
