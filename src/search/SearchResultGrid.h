#pragma once

// The result grids and their views as the search bar drives them. The grids implement these
// interfaces (they lie above the search library); the main frame hands them out by kind
// (0 regions, 1 hotels, 2 offers) through ISearchBarFrame. The defaults are what a grid without
// the feature answers.

#include <cstdint>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/SearchEnvironment.h"

class COfferDlgBarBase;
class COfferRecord;
class CODR_MaskData;
class CODR_MidOffice;
class CODR_OfferData;
class CPopupPlacement;

class ISearchResultGrid
{
public:
    virtual ~ISearchResultGrid() = default;
    // Starts the grid's search with the parent key and the parameter string.
    virtual void SetData(const CString& key, const CString& params) = 0;
    virtual void ClearGrid() = 0;
    virtual void FocusGrid() { }
    // Offers grid: the header filters and their reset; the header-info refresh ("init").
    virtual SOffersGridFilters GetHeaderFilters() { return {}; }
    virtual void ResetFilters() { }
    virtual void UpdateHeaderInfo(const CString& /*mode*/) { }
    // Offers grid: empty the rows once more after a request was started.
    virtual void ClearRows() { }
    // Offers grid: a vacancy result of the booking page for the row of `offerId`
    // ("<codes>_<unit prices>_<destination>").
    virtual void SetOfferStatus(const CString& /*offerId*/, const CString& /*status*/) { }
    // Offers grid: the date text of the first row and its departure (seconds); "" without rows.
    virtual CString GetTopRowInfo(std::int64_t& /*departure*/) const { return {}; }
    // Hotels grid.
    virtual bool SelectHotelByIff(int /*iff*/) { return false; }
    virtual void ShowBalloons(bool /*show*/) { }
    virtual bool HasMapPlaceSelection() { return false; }
    // Regions grid: column 9 (region id) of the current row, 0 without one.
    virtual int GetCurrentRegionId() { return 0; }

    // ---- what the bar's pages, page commands and comparisons ask of the grids.
    // The grid's part of an offer record from its current row (no row: nothing).
    virtual void FillOfferRecord(COfferRecord& /*record*/) { }
    // The text of a column of the current row; "" without a row.
    virtual CString GetCurrentRowCell(int /*col*/) { return {}; }
    // Regions grid: selects the row of a region id (false when there is none); the id to select
    // once the next answer is in.
    virtual bool SelectRegionById(int /*regionId*/) { return false; }
    virtual void SetRegionToSelect(int /*regionId*/) { }
    // Hotels grid: the map's place list ("A;B"), the place list and chosen place for the map,
    // the current row's parameters for the hotel page and its GIATA parameters.
    virtual void SetMapPlaces(const CString& /*places*/) { }
    virtual CString GetPlaceIffList() { return {}; }
    virtual int GetSelectedPlaceIff() { return 0; }
    virtual CString GetHotelRowParams() { return {}; }
    virtual void AppendGiataParams(CString& /*params*/) { }
    // Offers grid: a cross comparison's answer for the row of an offer key; the product
    // comparison of the current row (posts UM_COMPAREOFFER 2 to the bar).
    virtual void UpdateOfferRow(const CString& /*offerKey*/, const CString& /*offerData*/) { }
    virtual void RequestPriceComparison() { }
    // One-way grids (kinds 3 and 4): the leg's destination airport code before a search, and
    // whether the route is on the one-way black list (an empty answer then says why).
    virtual void SetDestinationAirport(const CString& /*code*/) { }
    virtual void SetRouteBlackListed(bool /*listed*/) { }
};

class ISearchGridView
{
public:
    virtual ~ISearchGridView() = default;
    // Bit 0x1 enables the first header button, 0x2 the second; mode 0 also clears the rating and
    // hotel tabs; a non-empty text follows the base title after " - ", an empty one restores it.
    virtual void SetHeaderState(int mode, const CString& text) = 0;
    virtual void ResetMapButton() { }
    // Empties the view's USP panel.
    virtual void ClearUsp() { }
    // Empties the vacancy list of the current customer tab (the hotels view shows it).
    virtual void ClearVacancyList() { }
    // The panel area's pages: the Hotel tab, the news tab, the market place, the Hotel tab shown
    // or removed, an information tab selected.
    virtual void ShowHotelInfo(const CString& /*url*/) { }
    virtual bool ShowNewsTab(const CString& /*url*/) { return false; }
    virtual void RequestMarketPlace(const CString& /*json*/) { }
    virtual void ShowHotelTab(bool /*show*/) { }
    virtual void SelectInfoTab(int /*index*/) { }
};

// The main frame as the search bars use it.
class ISearchBarFrame
{
public:
    virtual ~ISearchBarFrame() = default;
    // The grid of a kind in the current customer tab, or nullptr.
    virtual ISearchResultGrid* GetResultGrid(int kind) = 0;
    // The view hosting that grid; with classicOnly only a view of a splitter workspace.
    virtual ISearchGridView* GetResultGridView(int kind, bool classicOnly) = 0;
    virtual void OnSearchPortChanged(int a, int b, int c) = 0;
    virtual void SwitchSearchBarTo(int port) = 0;
    virtual void HideCustomerTabBalloon() = 0;
    virtual void TriggerSearchOnEnter() = 0;

    // ---- what the bar's pages and page commands ask of the main frame. The defaults do nothing.
    virtual BOOL IsMarketplaceWorkspace() { return FALSE; }
    // The marketplace workspace's parameters for an export request; empty elsewhere.
    virtual CString GetMarketplaceParams() { return {}; }
    // The web booking mask (TAQ) with an export record; false without a main frame.
    virtual bool OpenTaqMaskWithRecord(const CString& /*record*/) { return false; }
    // The frame's remembered pop-up placements; null without a frame.
    enum class EPopupPlacement
    {
        Vacancy,
        Web,
        HotelInfo,
        RegionInfo
    };
    virtual CPopupPlacement* GetPopupPlacement(EPopupPlacement /*which*/) { return nullptr; }
    virtual void CopyCustomerToBookingMaskTab() { }
    virtual bool ShowBookingMask(BOOL /*show*/) { return false; }
    virtual void NotifyAvailabilityChecked(DWORD /*flags*/, const CString& /*text*/) { }
    // Selects the first workspace sharing a bit with `flags` (0x40 the ServiceCenter).
    virtual bool ActivateWorkspaceOf(DWORD /*flags*/) { return false; }
    // Activates the workspace of these flags and returns its search bar, or null.
    virtual COfferDlgBarBase* ActivateWorkspaceWindow(DWORD /*flags*/) { return nullptr; }
    virtual BOOL ShowInStartTab(const CString& /*url*/) { return FALSE; }
    virtual void OpenWorkspaceTab(const CString& /*url*/, const CString& /*label*/, DWORD /*flags*/, BOOL /*select*/) {
    }
    virtual int UpdateServiceCenterCount(int /*count*/) { return 0; }
    virtual void RefreshNotepadWidgets() { }
    virtual void OpenSearchInCustomerTab(int /*port*/, int /*option*/, const CString& /*record*/) { }
    // A page function (pageFunction >= 0) or a POST / navigation of the ServiceCenter page.
    virtual BOOL SendToServiceCenter(int /*pageFunction*/, const CString& /*text*/, const CString& /*url*/)
    {
        return FALSE;
    }
    // Selects the customer tab of this label, or makes one; false when neither works.
    virtual bool SelectOrCreateCustomerTab(const CString& /*label*/) { return false; }
    // "<tab id>: <label>" of the current customer tab.
    virtual CString CurrentCustomerTabCaption() { return {}; }
    virtual void PostBookingMaskTransfer(const CODR_MaskData& /*mask*/, const CODR_MidOffice& /*midOffice*/,
        const CODR_OfferData& /*offer*/, int /*action*/)
    { }
};
