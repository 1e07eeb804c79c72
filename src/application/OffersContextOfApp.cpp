/*
 * Carries the offers windows' calls over to the application object, so that they depend on the
 * context interface alone. Reads are passed straight on and nothing is cached here, so each answer
 * reflects the application's state at the time of the call. Writes end in the application's switch
 * record, its ServiceCenter count or its one booking hand-over object. Only the count goes through
 * a setter that tells other windows; the other writes are silent.
 */
#include "application/OffersContextOfApp.h"

#include "application/ExportRights.h"
#include "application/OfferViewApp.h"
#include "common/SwitchBits.h"

void COffersContextOfApp::GetCurrencyAffixes(CString& prefix, CString& suffix) const
{
    m_app.GetCurrencyAffixes(prefix, suffix);
}

CString COffersContextOfApp::GetCurrencyCode(bool code) const
{
    return m_app.GetCurrencyCode(code);
}

int COffersContextOfApp::ConvertPriceValue(int price, bool divide) const
{
    return m_app.ConvertPriceValue(price, divide);
}

bool COffersContextOfApp::IsInPaginarListNum(const CString& code, const CString& port) const
{
    return m_app.IsInPaginarListNum(code, port);
}

bool COffersContextOfApp::GetAirportName(const CString& iataCode, CString& name) const
{
    return m_app.GetAirportName(iataCode, name);
}

wchar_t COffersContextOfApp::FindToepfeValue(int number, int port) const
{
    return m_app.FindToepfeValue(number, port);
}

int COffersContextOfApp::GetGiataImageClipId(const CString& hotelKey) const
{
    return m_app.GetGiataImageClipId(hotelKey);
}

bool COffersContextOfApp::CopyToClipboard(const CString& text, HWND owner) const
{
    return m_app.CopyToClipboard(text, owner);
}

// Built anew from the application on each call, so a caller should ask again after the session
// changes rather than keep an old result.
SExportRightsContext COffersContextOfApp::ExportRights() const
{
    return CExportRights::Context(m_app);
}

bool COffersContextOfApp::HasInfoBalloon() const
{
    return m_app.HasInfoBalloon();
}

bool COffersContextOfApp::ShowOfferInfoBalloon(const wchar_t* board, const wchar_t* extras, const wchar_t* serviceCode,
    const wchar_t* travelType, const wchar_t* roomCode, const RECT& screenRect, const wchar_t* roomName,
    DWORD offerFlags)
{
    return m_app.ShowOfferInfoBalloon(
        board, extras, serviceCode, travelType, roomCode, screenRect, roomName, offerFlags);
}

void COffersContextOfApp::HideInfoBalloon()
{
    m_app.HideInfoBalloon();
}

int COffersContextOfApp::ServiceCenterCount() const
{
    return m_app.ServiceCenterCount();
}

void COffersContextOfApp::MarkServiceCenterForReload(int count)
{
    // Marked before the count is set, because that call sends the notice: a window reacting to it
    // already finds the reload mark. The OR leaves the other switches as they are.
    m_app.MutableSwitches().m_dwSwitches |= Switch0::ReloadServiceCenter;
    m_app.SetServiceCenterCount(count);
}

void COffersContextOfApp::AnnounceServiceCenterCount(int count)
{
    // The reload mark is neither set nor cleared, so one left by an earlier change stays pending.
    m_app.SetServiceCenterCount(count);
}

void COffersContextOfApp::SetVacancySource(EVacancySource source)
{
    m_app.MutableSwitches().m_nVacancySource = static_cast<int>(source);
}

void COffersContextOfApp::PrepareTripPageForComparedOffer(const COfferRecord& offer)
{
    CBookingOfferData& booking = m_app.GetBookingOfferData();
    booking.FromComparisonOffer(offer);
    // Set after the record has been filled from the offer, so the request for a trip page holds
    // whatever the filling leaves in this field.
    booking.createPaginar = 1;
}

void COffersContextOfApp::PrepareTripPageForProduct(
    const Json::Value& product, const CString& destination, const CString& travellers, int iff)
{
    CBookingOfferData& booking = m_app.GetBookingOfferData();
    booking.FromProductComparison(product, destination, travellers, iff);
    // As with a compared offer, this has to follow the filling.
    booking.createPaginar = 1;
}

void COffersContextOfApp::TakeOfferForFlightForm(
    const CString& vacancySessionId, const CString& offerId, const CString& travellers, int xmlModus)
{
    CBookingOfferData& booking = m_app.GetBookingOfferData();
    // Clearing comes first so that it cannot wipe the values stored below. The string arguments
    // are references read only afterwards, so they must not refer to this object's own fields.
    booking.ClearVacancySession();
    booking.VakanzSessionId = vacancySessionId;
    booking.offerId = offerId;
    booking.travellers = travellers;
    booking.xmlModus = xmlModus;
}
