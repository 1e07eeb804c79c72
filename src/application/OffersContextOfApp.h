/*
 * Lets the offers windows reach the application object through the IOffersContext interface alone.
 * The class template in AppContextOfApp.h takes that interface as its parameter and receives the
 * application reference; this class declares the overrides that answer the windows' calls. They
 * range from plain lookups to actions such as the clipboard, the info balloon and filling the trip
 * page.
 */
#pragma once

// The offers windows' view of the application object.

#include "application/AppContextOfApp.h"
#include "application/OffersContext.h"

// Only a reference is passed on here, so a declaration is enough for this header.
class COfferViewApp;

class COffersContextOfApp final : public CAppContextOfApp<IOffersContext>
{
public:
    // The object is built on a reference, so an application must exist first; explicit keeps one
    // from turning into a context unnoticed.
    explicit COffersContextOfApp(COfferViewApp& app)
        : CAppContextOfApp(app)
    { }


    void GetCurrencyAffixes(CString& prefix, CString& suffix) const override;
    CString GetCurrencyCode(bool code) const override;
    int ConvertPriceValue(int price, bool divide) const override;
    bool IsInPaginarListNum(const CString& code, const CString& port) const override;
    bool GetAirportName(const CString& iataCode, CString& name) const override;
    wchar_t FindToepfeValue(int number, int port) const override;
    int GetGiataImageClipId(const CString& hotelKey) const override;
    bool CopyToClipboard(const CString& text, HWND owner) const override;
    SExportRightsContext ExportRights() const override;

    bool HasInfoBalloon() const override;
    bool ShowOfferInfoBalloon(const wchar_t* board, const wchar_t* extras, const wchar_t* serviceCode,
        const wchar_t* travelType, const wchar_t* roomCode, const RECT& screenRect, const wchar_t* roomName,
        DWORD offerFlags) override;
    void HideInfoBalloon() override;
    int ServiceCenterCount() const override;
    void MarkServiceCenterForReload(int count) override;
    void AnnounceServiceCenterCount(int count) override;
    void SetVacancySource(EVacancySource source) override;
    void PrepareTripPageForComparedOffer(const COfferRecord& offer) override;
    void PrepareTripPageForProduct(
        const Json::Value& product, const CString& destination, const CString& travellers, int iff) override;
    void TakeOfferForFlightForm(
        const CString& vacancySessionId, const CString& offerId, const CString& travellers, int xmlModus) override;
};
