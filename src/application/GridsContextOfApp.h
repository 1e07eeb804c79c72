/*
 * Declares the adapter that lets code written against IGridsContext work on a COfferViewApp. The
 * base template, instantiated with that interface, receives the application object, and the
 * overrides here reach it through the base's m_app. The class adds no data members.
 */
#pragma once

// The grid windows' view of the application object.

#include "application/AppContextOfApp.h"
#include "application/GridsContext.h"

// A forward declaration is enough here, since the constructor only passes the reference on; the
// .cpp includes the full class for the calls.
class COfferViewApp;

class CGridsContextOfApp final : public CAppContextOfApp<IGridsContext>
{
public:
    explicit CGridsContextOfApp(COfferViewApp& app)
        : CAppContextOfApp(app)
    { }

    IOffersContext& OffersContext() override;

    void GetCurrencyAffixes(CString& prefix, CString& suffix) const override;
    CString GetCurrencyCode(bool code) const override;
    void ConvertPrice(CString& out, const CString& price, bool divide) const override;
    bool GetAirportName(const CString& iataCode, CString& name) const override;
    wchar_t FindToepfeValue(int number, int port) const override;
    int GetGiataImageClipId(const CString& hotelKey) const override;
    COLORREF GetVaColor(const CString& tourOperator) const override;
    bool IsOrvadoMode(bool byProgramName) const override;
    // Const covers only this adapter: copying to the clipboard and appending to a data file, just
    // below, are const although they act outside the object.
    bool CopyToClipboard(const CString& text, HWND owner) const override;
    void AppendToDataFile(const CString& fileName, const CString& text, bool truncate) const override;
    DWORD WebStartOptions() const override;

    bool HasInfoBalloon() const override;
    bool ShowOfferInfoBalloon(const wchar_t* board, const wchar_t* extras, const wchar_t* serviceCode,
        const wchar_t* travelType, const wchar_t* roomCode, const RECT& screenRect, const wchar_t* roomName,
        DWORD offerFlags) override;
    void HideInfoBalloon() override;

    void RequestAlternativeOffersOnce() override;
    // Not a plain query: it consumes the request, so call it once and keep the result.
    bool TakeAlternativeOffersRequest() override;
    void EndOneHotelSearch() override;
    void ClearWebStartOptions() override;
    void StoreHotelColours(const std::map<UINT, COLORREF>& colours) override;
    void ReadHotelColours(const CString& text) override;
    void SetRatingTabShown(bool shown) override;
    void SetHotelTabShown(bool shown) override;
    void SetHotelPageShown(bool shown) override;
};
