#pragma once

// The base of every grid of the program: the result grids of kinds 0 to 4 and the tour-operator
// set grid. One look, column widths kept as shares of the client width in the profile, sort by
// a header click with a key column, row selection helpers, cell getters, the whole-grid copy,
// the meal-plan texts, and the request messages of the result-page protocol:
//
//   SetData(key, params)  -> the grid builds its request and starts it for GetSafeHwnd()
//   UM_REQUESTDATA        -> SetData("SET", "") reads g_strResponse into rows
//   UM_REQUESTDONE        -> arrow cursor; every failure but a cancel is logged and told:
//                            the server's status, no answer in time, a broken connection,
//                            no connection (each its own text)
//
// An answer that gives no rows (no result, the server's error text, an answer not of the page's
// form) empties the grid, is told with its own text and gets its own log line
// (ReportAnswerWithoutRows).
//
// Rows and columns as CGridModel numbers them: row 0 header, column 0 the hidden key.

#include <chrono>
#include <cstdint>
#include <vector>

#include "grids/ResultAnswer.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "platform/wx/GridCtrl.h"
#include "search/SearchResultGrid.h"

class COfferDlgBarBase;
class IGridsContext;
class COfferRecord;
class CKLGXComboBox;

// The grid kinds by which the main window, the search bar and the grid view address the
// result grids.
namespace GridKind {
constexpr int Regions = 0;
constexpr int Hotels = 1;
constexpr int Offers = 2;
constexpr int OutboundFlights = 3;
constexpr int ReturnFlights = 4;
}  // namespace GridKind

class CStdGrid : public CGridCtrl, public ISearchResultGrid
{
public:
    // The grid window is created here; the set-up of PreSubclassWindow follows in the subclass's
    // own PreSubclassWindow, which calls the base first. `ownerBar` may be null (the set grid).
    CStdGrid(IGridsContext& context, wxWindow* parent, wxWindowID id, COfferDlgBarBase* ownerBar, int columns,
        int descendingFirstColumn, int sortColumn, int rowLimit);
    ~CStdGrid() override;

    // The common set-up: look, features, colours (run once after construction by the creator).
    virtual void PreSubclassWindow();

    // ---- the grid's operations (subclasses override)
    // A grid's part of an offer record from a row (0 = the current row, or row 1 when none).
    virtual bool FillOfferRecord(COfferRecord& record, int row);
    // ISearchResultGrid: the current row's part of the record; the text of a current-row cell.
    void FillOfferRecord(COfferRecord& record) override
    {
        if (m_nCurrentRow != 0)
            FillOfferRecord(record, m_nCurrentRow);
    }
    CString GetCurrentRowCell(int col) override
    {
        CString text;
        GetCellText(col, text);
        return text;
    }
    virtual bool GetMealPlanText(const CString& code, CString& text);
    virtual bool SetCurrencyHeader(const CString& text);
    virtual int SelectRowById(int id);
    virtual const CString* GetSelectedAirport();
    virtual void ApplyTravelTypeColumns();
    void ClearGrid() override;
    virtual void ResetSelection();
    virtual void CopyAllToClipboard();
    virtual void GetRowInfoParams(int row, CString& params);
    virtual void GetHotelPageParams(CString& params, int row);
    virtual void GetCellText(int col, CString& text);
    virtual int GetCellInt(int col, int defaultValue);
    virtual CString GetCellString(int col);
    virtual void GetSelectedTravelPeriod(int& start, int& end);
    virtual void GetFirstSelectedAirport(CString& text);
    virtual void CreateHeaderFilters();
    virtual void SetOfferStatus(const CString& offerId, const CString& text);
    virtual void SetColumnHidden(int col, bool hide);
    // "SET": read the last answer into rows; any other command: start the request of a page.
    void SetData(const CString& command, const CString& data) override;
    virtual void ShowBookedOut(bool show);
    // The search bar gives the grid the keyboard after a region choice.
    void FocusGrid() override;

    // ---- common operations
    void SelectRow(int row);
    void SortByColumn(int col, int keyCol);
    void ReselectKeyRow();
    void LayoutColumnWidths();
    void LoadColumnWidths(const CString& section);
    bool HasRows() const { return Model().GetRowCount() != 0; }
    int GetCurrentRow() const { return m_nCurrentRow; }
    // The most rows a page asks for and shows: each kind of grid has its own, a measurement of
    // big result lists raises it.
    void SetRowLimit(int rows) { m_nRowLimit = rows; }
    int GetSortColumn() const { return m_nSortColumn; }
    bool IsSortDescending() const { return m_bSortDescending; }
    COfferDlgBarBase* GetOwnerBar() const { return m_pOwnerBar; }
    void SetOwnerBar(COfferDlgBarBase* ownerBar) { m_pOwnerBar = ownerBar; }
    // What the grid reads of the application; its menus and balloons use it too.
    IGridsContext& Context() const { return m_context; }
    const std::vector<float>& GetWidthFractions() const { return m_widthFractions; }
    const CString& GetReselectKey() const { return m_strReselectKey; }

    // ---- overrides of the grid window's hooks
    void OnQueryCellStyle(int row, int col, SGridCell& style) const override;
    bool IsColumnShown(int col) const override;
    BOOL OnColumnResize(int col, int width) override;
    // A data row, never while the grid's own search runs, and while another search runs only when
    // the grid's click starts the next search.
    BOOL CanStartSelection(int row, int col) override;
    BOOL CanStartEditing(int row, int col) override;
    void InvalidateCellRange(int row1, int col1, int row2, int col2) override;
    BOOL ProcessGridKey(wxKeyEvent& event) override;
    LRESULT OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    IGridsContext& m_context;
    // A click on a row starts the next search (a region's hotels, a hotel's offers), which
    // replaces a search of another grid that still runs instead of waiting for it.
    virtual bool ClickStartsNextSearch() const { return false; }
    // The search this grid started (StartPageRequest) still runs.
    bool IsOwnSearchRunning() const;
    // The handlers of the request messages.
    virtual LRESULT OnRequestData(WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnRequestDone(WPARAM wParam, LPARAM lParam);
    // The common header look on header cells col1..col2: three borders in m_clrHeaderLine and
    // the fill m_clrHeaderFill.
    void ApplyHeaderLook(int col1, int col2);
    // Opens the global connection for the grid's request; a failure goes to the application log
    // (without the session id) and the grid keeps its rows.
    static bool ConnectForRequest();
    // Connects, sets the path and starts the page request for this grid; the path and the start
    // time are kept for the log line of a failure. False (nothing sent) when no connection.
    bool StartPageRequest(const CString& path);
    // An answer that gives no rows: the rows go, the agent reads the text of the case (the
    // server's error text, the unreadable answer, or `noResultText` for no result; 0 shows
    // nothing, and the development command line silences no result) and the log gets a line.
    // A cancelled answer changes nothing.
    void ReportAnswerWithoutRows(EResultAnswer form, const CString& answer, UINT noResultText);
    // Fields of the last answer cut to the longest a cell keeps: one log line.
    void ReportCutFields(int cutFields) const;
    // One log line about the page request of this grid: kind, what happened, time since the
    // start, the path without the session id.
    void LogPageRequest(const CString& what) const;
    // The first data row whose cell in `col` holds `value`; 0 when there is none.
    int FindRow(int col, const CString& value) const;
    // The owner bar's window; null without a bar.
    HWND OwnerBarHwnd() const;

    std::vector<bool> m_hiddenColumns;
    std::vector<float> m_widthFractions;
    CString m_strWidthSection;
    CString m_strReselectKey;
    CString m_strRowInfoParams;
    int m_nRowLimit;
    int m_nSortColumn;
    int m_nDescendingFirstColumn;
    int m_nCurrencyColumn = -1;
    COLORREF m_clrHeaderFill = 0xCDF3FD;
    COLORREF m_clrHeaderLine = 0x0066CC;
    COLORREF m_clrRowText = 0;
    CKLGXComboBox* m_pHeaderControl = nullptr;  // owned by the grid window once registered
    COfferDlgBarBase* m_pOwnerBar;
    int m_nCurrentRow = 0;
    bool m_bRedrawOnLayout = true;
    bool m_bSortDescending = false;
    int m_nColumns;

private:
    CString SearchKindName() const;

    CString m_strPagePath;           // of the last page request, for the log
    std::intptr_t m_ownSearch = -1;  // the request service's number of the grid's last search
    std::chrono::steady_clock::time_point m_pageStart{};
};
