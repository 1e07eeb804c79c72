#pragma once

// The hotels grid (grid kind 1): the hotels of one region, or the holiday homes and cruise
// objects of one region, one row per hotel with its tour-operator counts, name, destination
// airport, place, stars, top offer, days, lowest price, feature marks and wish fulfilment
// (columns in grids/HotelColumns.h). The header of the place column carries a drop-down of the
// places of the last answer; a place or a map selection there searches again for those places
// only. Choosing a row hands the hotel to the search bar (UM_HOTELCHOSEN, 400 ms after the last
// keyboard move, at once for a click or Enter), which searches its offers. The context menu,
// the painted cells and the balloons are parts the grid owns and forwards its hooks to.

#include <memory>
#include <vector>

#include "common/AppNotices.h"
#include "grids/HotelPageUrls.h"
#include "grids/HotelPlaces.h"
#include "grids/HotelRows.h"
#include "grids/HotelsAnswer.h"
#include "grids/ui/HotelRowLookupsOfApp.h"
#include "grids/ui/ResultGrid.h"

class CHotelGridBalloons;
class CHotelGridMenu;
class CHotelGridPainter;
struct SHotelChoice;

class CGridView2 : public CResultGrid
{
public:
    static constexpr int kPlaceComboId = 1035;
    static constexpr UINT_PTR kSelectionTimer = 1;
    static constexpr UINT kSelectionDelayMs = 400;
    static constexpr COLORREF kMarkedRow = 0xE0E0FF;
    static constexpr COLORREF kFilterActive = 0x66CCFF;
    static constexpr COLORREF kInfoCell = 0xDCDCDC;
    // UM_SHOWHOTELINFO's wParam: the bar adds the row's IFF and country.
    static constexpr WPARAM kHotelInfoWithRowIds = 3;

    CGridView2(IGridsContext& context, wxWindow* parent, COfferDlgBarBase* ownerBar);
    ~CGridView2() override;

    void PreSubclassWindow() override;
    void SetData(const CString& command, const CString& data) override;
    bool FillOfferRecord(COfferRecord& record, int row) override;
    const CString* GetSelectedAirport() override { return &m_strSelectedAirport; }
    void ApplyTravelTypeColumns() override;
    void ClearGrid() override;
    void GetRowInfoParams(int row, CString& params) override;
    void GetHotelPageParams(CString& params, int row) override;
    void GetFirstSelectedAirport(CString& text) override;
    void CreateHeaderFilters() override;

    // ---- the search bar's operations
    bool SelectHotelByIff(int iff) override;
    void ShowBalloons(bool show) override;
    bool HasMapPlaceSelection() override { return m_placeChoice.Filtered(); }
    // The IFF numbers of the selected rows, ascending and each once; rows without one are left
    // out.
    std::vector<int> GetSelectedHotelIffs() const;
    // Redraws the current row's cell in `col` (its comment icon after the comments changed).
    void RedrawCell(int col);

    // ---- columns
    // The rating-smiley column 8 by the feature word and the travel type.
    void UpdateOptionalColumn();
    void ShowDistanceColumn(bool show);
    // The width shares again from the profile, laid out over the visible columns: after the
    // visible columns changed.
    void RelayoutColumns();
    // The distance of hotel `key` from the distance list ("DIST=" of an external search).
    void GetDistance(CString& out, const CString& key);
    void SetDistFilter(const CString& text) { m_strDistFilter = L"|" + text + L"|"; }
    // The agency-tag store changed (UM_TAGSCHANGED): lParam bits 0x4 and 0x8 concern taggings.
    LRESULT OnTagsChanged(WPARAM wParam, LPARAM lParam);

    // ---- places
    void FillPlaceCombo();
    void OnPlaceComboChanged();
    // Place IFF numbers separated by ';' chosen on the map page: search again for them.
    void SetMapPlaces(const CString& list) override;
    int GetSelectedPlaceIff() override;
    CString GetPlaceIffList() override { return m_placeChoice.IffList(); }
    const std::vector<SHotelPlace>& GetPlaces() const { return m_placeChoice.Places(); }
    const CString& GetPlaceName() const { return m_placeChoice.Name(); }
    const CString& GetMapPlaces() const { return m_placeChoice.MapPlaces(); }

    // ---- row requests
    // "&iff=..[&GiataID=..]&va=.." of the current row (of `row`); a GIATA id 0 is looked up.
    void AppendGiataParams(CString& out, int giataId);
    void AppendGiataParamsOf(int row, CString& out, int giataId) const;
    // ---- what the bar's information pages ask of the current row (the row whose hotel
    // information is being sent while that lasts)
    CString GetHotelRowParams() override;
    void AppendGiataParams(CString& params) override;
    CString GetCurrentRowCell(int col) override;
    // The hotel information of a row to the owner bar (UM_SHOWHOTELINFO, which adds the row's
    // IFF and country): `extra` follows the row's page parameters.
    void SendHotelInfo(int row, const CString& extra = {});
    // The hotel of `row` as the search bar gets it with UM_HOTELCHOSEN.
    SHotelChoice ChoiceOf(int row) const { return m_rows.ChoiceOf(row, TravelTypeCode()); }
    const CString& GetRowInfoText() const { return m_strRowInfoParams; }
    bool IsObjectLayout() const;

    // ---- the grid's hooks
    bool ClickStartsNextSearch() const override { return true; }
    void OnSelectionChanged(int firstRow, int lastRow, bool dragging, bool keyboard) override;
    int DropDownHeaderColumn() const override;
    void ShowRowMenu(int row, int col, const wxPoint& point) override;
    int RowMenuColumn() const override;
    BOOL OnCellDoubleClick(int row, int col, UINT keys, const wxPoint& point) override;
    void OnMouseOverCell(int row, int col, const wxPoint& point) override;
    void OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect) override;
    CString CellTooltip(int row, int col, const wxPoint& point) const override;
    CString GetSpokenCellText(int row, int col) const override;
    void OnComboSelChange(int windowId) override;
    BOOL ProcessGridKey(wxKeyEvent& event) override;
    LRESULT OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    CHotelGridMenu& Menu() { return *m_menu; }
    CHotelGridPainter& Painter() { return *m_painter; }
    CHotelGridBalloons& Balloons() { return *m_balloons; }

private:
    void StartRequest(const CString& command, const CString& data);
    void ReadAnswer();
    void ShowNoRows(EResultAnswer form, const CString& answer);
    void ActOnSingleHit();
    void HandleSelection(bool fromTimer);
    // The news panel's suggestions for the current hotel (through the bar); true when shown.
    bool ShowHotelSuggestions();
    // The current hotel's rating page in the view's rating tab.
    void ShowHotelRating();
    // A single hit asked for its reviews without the rating feature: the order page of the
    // reviews opens in the system browser.
    void OpenReviewOrderPage();
    SHotelPageSession HotelPageSession() const;
    int SortKeyColumn(int col) const override;
    void SortByHeader(int col) override;
    void SwapNoRatingMarks();
    // One line per hotel of the answer to "iff_dauer_personen.log" (switch "ifflogging=1").
    void LogHotelKeys(int rows) const;
    void SetHeaderTexts(bool objects);
    void ApplyColumnVisibility();
    void ApplyAgencyTagsRule();
    bool HotelTagsShown() const;
    void SetPlaceHeader(const CString& value, COLORREF fill);
    // The place header shows the chosen place, or its caption when all places are shown.
    void ShowPlaceChoice();
    CString TravelTypeCode() const;
    int RowOrCurrent(int row) const;
    // The row the bar's questions are about: the row being sent, else the current row.
    int InfoRow() const;
    // The account shows full ratings (hotel pages ask for the rating).
    bool FullRatingShown() const;
    void PostRefresh();
    void EnableViewTagButtons(bool enable);

    CHotelRowLookupsOfApp m_lookups;
    CHotelRows m_rows;
    std::unique_ptr<CHotelGridMenu> m_menu;
    std::unique_ptr<CHotelGridPainter> m_painter;
    CNoticeSubscription m_tagsChanged;
    CNoticeSubscription m_agentChanged;
    std::unique_ptr<CHotelGridBalloons> m_balloons;

    int m_nParentKey = 0;
    CHotelPlaces m_placeChoice;
    CString m_strDistFilter;
    CString m_strSelectedAirport;
    bool m_bSuggestionsShown = false;
    int m_nInfoRow = 0;
};
