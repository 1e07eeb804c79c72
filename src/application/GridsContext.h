#pragma once

// What the grid windows (the result grids, their views, menus and balloons, the tour operator
// set grid) read of the application beyond what every context reads (IAppContext) and the few
// writes they do. The windows get it at construction instead of reaching for the application
// object; the application owns the one implementation (CGridsContextOfApp).

#include <map>

#include "application/AppContext.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class IOffersContext;

class IGridsContext : public IAppContext
{
public:
    // What the offer dialogs the grids open read of the application.
    virtual IOffersContext& OffersContext() = 0;

    // ---- Services of the session and its reference data
    virtual void GetCurrencyAffixes(CString& prefix, CString& suffix) const = 0;
    // The ISO code (`code`) or the symbol of the market's currency.
    virtual CString GetCurrencyCode(bool code) const = 0;
    virtual void ConvertPrice(CString& out, const CString& price, bool divide) const = 0;
    virtual bool GetAirportName(const CString& iataCode, CString& name) const = 0;
    virtual wchar_t FindToepfeValue(int number, int port) const = 0;
    virtual int GetGiataImageClipId(const CString& hotelKey) const = 0;
    // The colour of a tour operator's code; COfferViewApp::NoColor for none.
    virtual COLORREF GetVaColor(const CString& tourOperator) const = 0;
    virtual bool IsOrvadoMode(bool byProgramName) const = 0;
    virtual bool CopyToClipboard(const CString& text, HWND owner) const = 0;
    virtual void AppendToDataFile(const CString& fileName, const CString& text, bool truncate) const = 0;
    // The options the program was started with from a web page (WebStartOption).
    virtual DWORD WebStartOptions() const = 0;

    // ---- The offer info balloon
    virtual bool HasInfoBalloon() const = 0;
    virtual bool ShowOfferInfoBalloon(const wchar_t* board, const wchar_t* extras, const wchar_t* serviceCode,
        const wchar_t* travelType, const wchar_t* roomCode, const RECT& screenRect, const wchar_t* roomName,
        DWORD offerFlags) = 0;
    virtual void HideInfoBalloon() = 0;

    // ---- Writes
    // The next offers request of a hotel asks for alternative offers too (once).
    virtual void RequestAlternativeOffersOnce() = 0;
    // Whether the offers request on its way asks for alternative offers; the wish is used up.
    virtual bool TakeAlternativeOffersRequest() = 0;
    // The search for one hotel got its answer: the next search is an ordinary one again.
    virtual void EndOneHotelSearch() = 0;
    // The options of a start from a web page are used up.
    virtual void ClearWebStartOptions() = 0;
    // The agent's hotel colour groups (hotel number → colour) change to `colours`.
    virtual void StoreHotelColours(const std::map<UINT, COLORREF>& colours) = 0;
    // The hotel colour groups are read anew from a colour text (an imported file).
    virtual void ReadHotelColours(const CString& text) = 0;
    // Which of the hotel pages (the ratings tab, the hotel tab, the hotel page) a grid view shows.
    virtual void SetRatingTabShown(bool shown) = 0;
    virtual void SetHotelTabShown(bool shown) = 0;
    virtual void SetHotelPageShown(bool shown) = 0;
};
