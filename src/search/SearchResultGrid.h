#pragma once

// The result grids and their views as the search bar drives them. The grids implement these
// interfaces (they lie above the search library); the main frame hands them out by kind
// (0 regions, 1 hotels, 2 offers) through ISearchBarFrame. The defaults are what a grid without
// the feature answers.

#include <cstdint>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/SearchEnvironment.h"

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
};
