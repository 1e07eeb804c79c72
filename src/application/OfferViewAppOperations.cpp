// The named changes the main window makes to the application's records.
#include <algorithm>

#include "application/OfferViewApp.h"
#include "application/PostLoginPlan.h"
#include "common/SwitchBits.h"

void COfferViewApp::ForgetLoginKid()
{
    m_agent.m_session.ClearKid();
}

void COfferViewApp::MarkOneHotelSearch()
{
    m_switches.m_dwSwitches |= Switch0::OneHotelSearch;
}

void COfferViewApp::MarkWebMaskStarted()
{
    // This flag lives in the second switch word, out of reach of SetSwitchBits, which changes
    // m_dwSwitches only.
    m_switches.m_dwSwitches2 |= Switch1::WebMaskStarted;
}

// The leading :: in the body picks the free function; the bare name would find this two-argument
// member instead.
void COfferViewApp::SetSwitchBits(DWORD bits, bool on)
{
    ::SetSwitchBits(m_switches.m_dwSwitches, bits, on);
}

bool COfferViewApp::ToggleFullHitsOnly()
{
    m_switches.m_dwSwitches ^= Switch0::FullHitsOnly;
    // Read after the flip, so a switch that was off yields true.
    return (m_switches.m_dwSwitches & Switch0::FullHitsOnly) != 0;
}

void COfferViewApp::ApplyFeaturesAfterWebTabs()
{
    // The whole feature word is replaced, and the function still sees the old word while it works
    // out the new one.
    m_switches.m_dwFeatures = FeaturesAfterWebTabs(*this);
}

void COfferViewApp::SetBookingId(const CString& number)
{
    m_program.m_strBookingId = number;
}

void COfferViewApp::ApplyOperatorSets(const std::vector<CTourOperatorEntry>& edited)
{
    m_referenceData.m_vaModel.SetSets(edited);
    // Set bits of 0, 0 and 4 give true; an empty list gives false, which clears the switch.
    const bool anyInSet =
        std::any_of(edited.begin(), edited.end(), [](const CTourOperatorEntry& entry) { return entry.nSetBits != 0; });
    ::SetSwitchBits(m_switches.m_dwSwitches2, Switch1::AgencyOperatorSets, anyInSet);
}

CAirports& COfferViewApp::AirportsForCodeTest()
{
    return m_referenceData.m_airports;
}
