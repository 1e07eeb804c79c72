/*
 * Carries out the search windows' reads and writes on the application object. Reads are passed
 * straight on, while the writes change the web start options, the session, the vacancy source or
 * single bits of two shared switch words. Nothing is cached here, so a change made elsewhere in
 * the application shows at the next call.
 */
#include "application/SearchContextOfApp.h"

#include "application/OfferViewApp.h"
#include "application/WebStartRequest.h"
#include "common/SwitchBits.h"

namespace {

// Switch word 0: the hotel view is active (later "Hotel" tab commands are ignored).
constexpr DWORD kHotelViewActive = 0x4000;

}  // namespace

const SUserDefaults& CSearchContextOfApp::UserDefaults() const
{
    return m_app.UserDefaults();
}

CTagStores& CSearchContextOfApp::TagStores()
{
    return m_app.TagStores();
}

DWORD CSearchContextOfApp::WebStartOptions() const
{
    return m_app.GetWebStartOptions();
}

const wchar_t* CSearchContextOfApp::BuiltInVersion() const
{
    return COfferViewApp::ProgramVersion;
}

CString CSearchContextOfApp::CurrencyCode(bool code) const
{
    return m_app.GetCurrencyCode(code);
}

int CSearchContextOfApp::GiataImageClipId(const CString& hotelKey) const
{
    return m_app.GetGiataImageClipId(hotelKey);
}

bool CSearchContextOfApp::IsOrvadoMode(bool byProgramName) const
{
    return m_app.IsOrvadoMode(byProgramName);
}

void CSearchContextOfApp::HideInfoBalloon()
{
    m_app.HideInfoBalloon();
}

int CSearchContextOfApp::ServiceCenterCount() const
{
    return m_app.ServiceCenterCount();
}

bool CSearchContextOfApp::IsAirportCode(const CString& code)
{
    return m_app.MutableReferenceData().m_airports.IsAirportCode(code);
}

void CSearchContextOfApp::ForgetWebStart()
{
    m_app.SetWebStartOptions(0);
}

void CSearchContextOfApp::MarkWebStartSearchApplied()
{
    // Takes away the Parsed bit alone; the other options stay in force, unlike after
    // ForgetWebStart.
    m_app.SetWebStartOptions(m_app.GetWebStartOptions() & ~WebStartOption::Parsed);
}

void CSearchContextOfApp::EndSession()
{
    m_app.MutableAgent().m_session.EndSession();
}

void CSearchContextOfApp::MarkServiceCenterForReload()
{
    m_app.MutableSwitches().m_dwSwitches |= Switch0::ReloadServiceCenter;
}

void CSearchContextOfApp::SetServiceCenterCount(int count)
{
    m_app.SetServiceCenterCount(count);
}

void CSearchContextOfApp::SetOneHotelSearch(bool oneHotel)
{
    SetSwitchBits(m_app.MutableSwitches().m_dwSwitches, Switch0::OneHotelSearch, oneHotel);
}

void CSearchContextOfApp::MarkHotelViewActive()
{
    m_app.MutableSwitches().m_dwSwitches |= kHotelViewActive;
}

void CSearchContextOfApp::SetMultiVacancyPage(bool multiVacancy)
{
    // This mark lives in the second switch word, whereas the hotel and ServiceCenter marks are in
    // the first.
    SetSwitchBits(m_app.MutableSwitches().m_dwSwitches2, Switch1::MultiVacancyPage, multiVacancy);
}

void CSearchContextOfApp::SetVacancySource(EVacancySource source)
{
    m_app.MutableSwitches().m_nVacancySource = static_cast<int>(source);
}

void CSearchContextOfApp::StoreFormSwitches(DWORD switches, DWORD switches2)
{
    // Both words are replaced whole. Bits set by MarkServiceCenterForReload or SetOneHotelSearch
    // survive only if the caller's values contain them, so the values should be built from the
    // current words.
    m_app.MutableSwitches().m_dwSwitches = switches;
    m_app.MutableSwitches().m_dwSwitches2 = switches2;
}

void CSearchContextOfApp::ChangeFormSwitches(DWORD set, DWORD clear)
{
    DWORD& switches = m_app.MutableSwitches().m_dwSwitches;
    // Clearing comes last and wins for a bit in both masks: from 0, set 3 and clear 1 leave 2.
    switches = (switches | set) & ~clear;
}
