#pragma once

// The regions grid (grid kind 0): the destination regions a package or hotel search finds, one
// row per region with its name from the region table, travel destination, destination airport,
// lowest price, hotel count and wish fulfilment. Choosing a row hands the region to the search
// bar (UM_REGIONCHOSEN, 400 ms after the last keyboard move), which searches its hotels. The
// header of the region column carries a drop-down that filters the rows: a region the region
// table knows filters on the server (the next search carries "&reiseziel="), any other name
// hides the other rows here. The grid also runs the bar's "LC2IFF" lookup.
//
// Columns: 0 region id (hidden key), 1 region name, 2 travel destination, 3 destination airport,
// 4 price with the market's affixes, 5 hotel (object) count, 6 wish fulfilment in percent, and
// hidden: 7 country reference id, 8 plain price (sort key of 4), 9 top region, 10 running number.

#include <memory>
#include <vector>

#include "grids/ui/ResultGrid.h"

class wxMenu;

class CGridView1 : public CResultGrid
{
public:
    static constexpr int kRegionComboId = 1035;
    static constexpr UINT_PTR kSelectionTimer = 1;
    static constexpr UINT kSelectionDelayMs = 400;
    static constexpr COLORREF kMarkedRow = 0xE0E0FF;
    static constexpr COLORREF kFilterActive = 0x66CCFF;

    // The commands of the row menu.
    enum EMenuCommand
    {
        MenuCancel = 0,
        MenuRegionInfo = 100,
        MenuCopyValue = 400,
        MenuCopyGrid = 900,
    };

    CGridView1(IGridsContext& context, wxWindow* parent, COfferDlgBarBase* ownerBar);
    ~CGridView1() override;

    void PreSubclassWindow() override;
    void SetData(const CString& command, const CString& data) override;
    bool FillOfferRecord(COfferRecord& record, int row) override;
    int SelectRowById(int id) override;
    const CString* GetSelectedAirport() override { return &m_strSelectedAirport; }
    void ApplyTravelTypeColumns() override;
    void ClearGrid() override;
    void GetRowInfoParams(int row, CString& params) override;
    void GetFirstSelectedAirport(CString& text) override;
    void CreateHeaderFilters() override;

    void GetCurrentRegion(CString& name, CString& destination, CString& regionId);
    // The top region (column 9) of the current row, 0 without one: the region of a tag search.
    int GetCurrentRegionId() override;
    void GetRegionInfoParams(int row, CString& params);
    void FillRegionCombo(std::vector<CString> names);
    void ApplyRegionFilter();
    void OnRegionComboChanged();

    // The region whose row is selected when the next answer arrives (-1 none).
    void SetRegionToSelect(int regionId) override { m_nRegionToSelect = regionId; }
    bool SelectRegionById(int regionId) override { return SelectRowById(regionId) > 0; }
    const CString& GetRegionFilter() const { return m_strRegionFilter; }
    const CString& GetRegionChoices() const { return m_strRegionChoices; }
    const CString& GetRowInfoText() const { return m_strRowInfoParams; }

    // The row menu as it shows for a right click on (row, col), and what its commands do.
    std::unique_ptr<wxMenu> CreateRowMenu(int row, int col, bool rowSelected) const;
    void RunRowMenuCommand(int command, int row, int col);

    // ---- the grid's hooks
    bool ClickStartsNextSearch() const override { return true; }
    void OnSelectionChanged(int firstRow, int lastRow, bool dragging, bool keyboard) override;
    int DropDownHeaderColumn() const override;
    void ShowRowMenu(int row, int col, const wxPoint& point) override;
    BOOL OnCellDoubleClick(int row, int col, UINT keys, const wxPoint& point) override;
    void OnComboSelChange(int windowId) override;
    LRESULT OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void StartRequest(const CString& command, const CString& data);
    void ReadAnswer();
    void ShowNoRows(EResultAnswer form, const CString& answer);
    void HandleSelection(bool fromTimer);
    int SortKeyColumn(int col) const override;
    void SortByHeader(int col) override;
    void SetHeaderTexts();
    void SetRegionCountHeader();
    void ApplyColumnVisibility();
    void SetRegionHeader(const CString& value, COLORREF fill);
    bool HasServerFilter() const;
    bool HasLocalFilter() const;
    bool HasRowSelection() const;
    int RowOrCurrent(int row) const;
    CString TravelTypeCode() const;
    // The region information of a row to the owner bar (UM_SHOWREGIONINFO).
    void SendRegionInfo(int row);
    // Asks the grid view to search again (its refresh button).
    void PostRefresh();

    CString m_strSelectedAirport;
    CString m_strRegionFilter;
    CString m_strRegionChoices;
    CString m_strFilterRegionName;
    int m_nRegionToSelect = -1;
    bool m_bLookupPending = false;
};
