#pragma once

// What the offers windows (comparisons, vacancy list, ServiceCenter transfer, kill rules, desk
// exchange, the offer check) read of the application beyond what every context reads
// (IAppContext) and the few writes they do. The windows get it at construction instead of
// reaching for the application object; the application owns the one implementation
// (COffersContextOfApp).

#include "application/AppContext.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace Json {
class Value;
}
class COfferRecord;
struct SExportRightsContext;

class IOffersContext : public IAppContext
{
public:

    // ---- Services of the session and its reference data
    virtual void GetCurrencyAffixes(CString& prefix, CString& suffix) const = 0;
    // The ISO code (`code`) or the symbol of the market's currency.
    virtual CString GetCurrencyCode(bool code) const = 0;
    virtual int ConvertPriceValue(int price, bool divide) const = 0;
    // Whether the tour operator `code` offers trip pages for the travel type `port`.
    virtual bool IsInPaginarListNum(const CString& code, const CString& port) const = 0;
    virtual bool GetAirportName(const CString& iataCode, CString& name) const = 0;
    virtual wchar_t FindToepfeValue(int number, int port) const = 0;
    virtual int GetGiataImageClipId(const CString& hotelKey) const = 0;
    virtual bool CopyToClipboard(const CString& text, HWND owner) const = 0;
    // The session's view for the export-target choice; it lives no longer than the context.
    virtual SExportRightsContext ExportRights() const = 0;

    // ---- The offer info balloon
    virtual bool HasInfoBalloon() const = 0;
    virtual bool ShowOfferInfoBalloon(const wchar_t* board, const wchar_t* extras, const wchar_t* serviceCode,
        const wchar_t* travelType, const wchar_t* roomCode, const RECT& screenRect, const wchar_t* roomName,
        DWORD offerFlags) = 0;
    virtual void HideInfoBalloon() = 0;
    // The ServiceCenter's number of offers as the server last told it.
    virtual int ServiceCenterCount() const = 0;

    // ---- Writes
    // The ServiceCenter took or dropped offers and told its new count: its page is loaded anew
    // when it is shown next; the count is kept and the windows that show it hear one
    // ServiceCenterCountChanged.
    virtual void MarkServiceCenterForReload(int count) = 0;
    // The ServiceCenter told its count without a change of its offers (its limit was reached):
    // the count is kept and the windows that show it hear one ServiceCenterCountChanged.
    virtual void AnnounceServiceCenterCount(int count) = 0;
    // Where the booking page of the offer on its way is opened; the offers added to vacancy
    // lists from now on carry it. No window follows it, so no notice goes out.
    virtual void SetVacancySource(EVacancySource source) = 0;
    // The offer on its way to booking is an offer of the price comparison, and its booking is
    // to prepare a trip page.
    virtual void PrepareTripPageForComparedOffer(const COfferRecord& offer) = 0;
    // The same for a product of the product comparison.
    virtual void PrepareTripPageForProduct(
        const Json::Value& product, const CString& destination, const CString& travellers, int iff) = 0;
    // The offer on its way to the flight booking form: its vacancy session, offer id,
    // travellers and the kind of its vacancy check (CBookingOfferData::EXmlModus).
    virtual void TakeOfferForFlightForm(
        const CString& vacancySessionId, const CString& offerId, const CString& travellers, int xmlModus) = 0;
};
