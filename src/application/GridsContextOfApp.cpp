/*
 * Forwards the grids' calls to the application object and keeps no state of its own, so results
 * and side effects are those of the COfferViewApp member called. Where it writes the application's
 * data directly, it goes through the Mutable accessors and changes a switch bit, a flag or the
 * hotel colour map in place. The request for alternative offers is a one-shot: one call sets its
 * bit, and the next take reads and clears it.
 */
#include "application/GridsContextOfApp.h"

#include "application/OfferViewApp.h"
#include "common/SwitchBits.h"

IOffersContext& CGridsContextOfApp::OffersContext()
{
    return m_app.OffersContext();
}

void CGridsContextOfApp::GetCurrencyAffixes(CString& prefix, CString& suffix) const
{
    m_app.GetCurrencyAffixes(prefix, suffix);
}

CString CGridsContextOfApp::GetCurrencyCode(bool code) const
{
    return m_app.GetCurrencyCode(code);
}

void CGridsContextOfApp::ConvertPrice(CString& out, const CString& price, bool divide) const
{
    m_app.ConvertPrice(out, price, divide);
}

bool CGridsContextOfApp::GetAirportName(const CString& iataCode, CString& name) const
{
    return m_app.GetAirportName(iataCode, name);
}

wchar_t CGridsContextOfApp::FindToepfeValue(int number, int port) const
{
    return m_app.FindToepfeValue(number, port);
}

int CGridsContextOfApp::GetGiataImageClipId(const CString& hotelKey) const
{
    return m_app.GetGiataImageClipId(hotelKey);
}

COLORREF CGridsContextOfApp::GetVaColor(const CString& tourOperator) const
{
    return m_app.GetVaColor(tourOperator);
}

bool CGridsContextOfApp::IsOrvadoMode(bool byProgramName) const
{
    return m_app.IsOrvadoMode(byProgramName);
}

bool CGridsContextOfApp::CopyToClipboard(const CString& text, HWND owner) const
{
    return m_app.CopyToClipboard(text, owner);
}

void CGridsContextOfApp::AppendToDataFile(const CString& fileName, const CString& text, bool truncate) const
{
    m_app.AppendToDataFile(fileName, text, truncate);
}

DWORD CGridsContextOfApp::WebStartOptions() const
{
    return m_app.GetWebStartOptions();
}

bool CGridsContextOfApp::HasInfoBalloon() const
{
    return m_app.HasInfoBalloon();
}

bool CGridsContextOfApp::ShowOfferInfoBalloon(const wchar_t* board, const wchar_t* extras, const wchar_t* serviceCode,
    const wchar_t* travelType, const wchar_t* roomCode, const RECT& screenRect, const wchar_t* roomName,
    DWORD offerFlags)
{
    // Five of these arguments are neighbouring wide-string pointers, so the compiler can't catch a
    // swap. The order here is travelType before roomCode, whereas IInfoBalloon::SetOfferInfo takes
    // roomCode first.
    return m_app.ShowOfferInfoBalloon(
        board, extras, serviceCode, travelType, roomCode, screenRect, roomName, offerFlags);
}

void CGridsContextOfApp::HideInfoBalloon()
{
    m_app.HideInfoBalloon();
}

void CGridsContextOfApp::RequestAlternativeOffersOnce()
{
    // Setting a bit doesn't count: two requests before the next take still yield a single true.
    m_app.MutableSwitches().m_dwSwitches2 |= Switch1::AlternativeOffersOnce;
}

bool CGridsContextOfApp::TakeAlternativeOffersRequest()
{
    // A reference, not a copy, so that the clearing below reaches the application's own switches.
    DWORD& switches2 = m_app.MutableSwitches().m_dwSwitches2;
    const bool requested = (switches2 & Switch1::AlternativeOffersOnce) != 0;
    // Cleared whether or not it was set; the other bits stay. After one request, the first take
    // returns true and the second false.
    switches2 &= ~Switch1::AlternativeOffersOnce;
    return requested;
}

void CGridsContextOfApp::EndOneHotelSearch()
{
    m_app.MutableSwitches().m_dwSwitches &= ~Switch0::OneHotelSearch;
}

void CGridsContextOfApp::ClearWebStartOptions()
{
    m_app.SetWebStartOptions(0);
}

// The colours are part of the login's reference data, but no window re-reads them on a change:
// the grid that changed them colours its rows itself, so no notice goes out.
void CGridsContextOfApp::StoreHotelColours(const std::map<UINT, COLORREF>& colours)
{
    // Replaces the whole map rather than merging: a hotel missing from `colours` loses its entry,
    // and an empty map removes them all.
    m_app.MutableReferenceData().m_hotelColors = colours;
}

void CGridsContextOfApp::ReadHotelColours(const CString& text)
{
    m_app.ParseHotelColors(text);
}

void CGridsContextOfApp::SetRatingTabShown(bool shown)
{
    m_app.MutableProgram().m_bRatingTabShown = shown;
}

void CGridsContextOfApp::SetHotelTabShown(bool shown)
{
    m_app.MutableProgram().m_bHotelTabShown = shown;
}

void CGridsContextOfApp::SetHotelPageShown(bool shown)
{
    m_app.MutableProgram().m_bHotelPageShown = shown;
}
