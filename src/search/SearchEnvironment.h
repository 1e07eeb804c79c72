#pragma once

// What the search builders of the main bar read from the session and the application, and the
// services they call, handed in so that the builders stay free of windows and of the
// application object. The bar fills SSearchEnvironment before each build and implements
// ISearchParamsHost; tests give a fixed environment and a recording host.

#include <ctime>
#include <optional>
#include <set>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CVAModel;

struct SSearchEnvironment
{
    DWORD dwFeatures = 0;   // feature word 0 (session's first feature word)
    DWORD dwFeatures2 = 0;  // feature word 1
    DWORD dwSwitches = 0;   // the application's first switch word (bits 0x1, 0x2 are written back)
    DWORD dwSwitches2 = 0;  // second switch word (0x20 operator-set mode, 0x40 sets defined)
    double dPriceFactor = 0.0;
    CString strAgentParam;  // "&agent=<agency>|<sub-agency>" or empty
    CString strCountry;     // market country ("DE", "FR", ...)
    std::time_t now = 0;    // the clock of the date checks (local time)
    const CVAModel* vaModel = nullptr;
    bool bMainBar = true;           // false for the flight-only bar
    bool bVizeDivReseller = false;  // the main window's menu item 32819 "VizeDiv Reseller" is checked
};

// Header filters of the offers grid (or the hotels grid for charter) that replace form values
// when feature word 0 has 0x80000. Each is empty/-1 when not set.
struct SOffersGridFilters
{
    int nDuration = -1;           // "&dauer=6;100;%d"
    int nBoardBit = -1;           // "&verpflegung_bit=..."
    int nRoomBits = -1;           // "&zfilter=..."
    CString strTourOperators;     // exact operator codes
    CString strDepartureAirport;  // "&abflughafen=" + it + ";100"
    CString strDate;              // departure date as shown ("01.08.26")

    friend bool operator==(const SOffersGridFilters&, const SOffersGridFilters&) = default;
};

class ISearchParamsHost
{
public:
    virtual ~ISearchParamsHost() = default;
    // Profile section "UI".
    virtual void WriteProfileInt(const wchar_t* name, int value) = 0;
    virtual void WriteProfileString(const wchar_t* name, const CString& value) = 0;
    virtual int GetProfileInt(const wchar_t* name, int defaultValue) = 0;
    virtual CString GetProfileString(const wchar_t* section, const wchar_t* name, const CString& defaultValue) = 0;
    // A message box with a string-table text, or with a text of its own.
    virtual void ShowMessage(UINT stringId) = 0;
    virtual void ShowMessageText(const CString& text) = 0;
    // The header filters of the grid of `kind` (1 or 2) of the current tab; nullopt without it.
    virtual std::optional<SOffersGridFilters> GetGridFilters(int kind) = 0;
    // Whether the hotels grid exists (nullopt when not) and has a place chosen on the map.
    virtual std::optional<bool> HotelsGridHasMapPlaceSelection() = 0;
    // Column 9 (region id) of the current row of the regions grid; 0 without one.
    virtual int GetCurrentRegionId() = 0;
    // The hotel-tag and agency-tag lookups of the tag stores: ids of the objects that carry any
    // of `tags` (regionId 0: everywhere; else in that region only).
    virtual std::vector<DWORD> FindHotelTagHits(const std::set<DWORD>& tags, int regionId) = 0;
    virtual std::vector<DWORD> FindAgencyTagHits(DWORD tag, int regionId) = 0;
    // The tag selections were forgotten: refresh the tag controls.
    virtual void OnTagSelectionCleared() = 0;
};
