#pragma once

#include "search/ui/OfferDlgBarBase.h"

// The main search bar: template 193 on screens narrower than 1280 pixels, else 352.
class COfferDlgBar : public COfferDlgBarBase
{
public:
    COfferDlgBar(wxWindow* parent, int templateId);

    // ---- hand-overs (stand-in: recorded; the search comes with the search bars)
    // Hotel filter of the next search ("&IFFFilter=" value and the filters a hand-over adds).
    void SetPendingIffFilter(const CString& text) { m_pendingIffFilter = text; }
    const CString& GetPendingIffFilter() const { return m_pendingIffFilter; }
    void SetLastHotelName(const CString& name) { m_lastHotelName = name; }
    const CString& GetLastHotelName() const { return m_lastHotelName; }
    // Fills the form from a desk request and starts the search.
    struct SSurfaceRequest
    {
        CString iff, hotelName, place, destinationAirports;
    };
    void SurfaceRequest(const CString& iff, const CString& hotelName, const CString& place, const CString& airports);
    const std::vector<SSurfaceRequest>& SurfaceRequests() const { return m_surfaceRequests; }

private:
    CString m_pendingIffFilter;
    CString m_lastHotelName;
    std::vector<SSurfaceRequest> m_surfaceRequests;
};
