#pragma once

// The offers grid (grid kind 2): the bookable dates and offers of the chosen hotel (or holiday
// home, or charter destination), one row per offer with tour operator, dates, duration,
// airports, room, meal plan, remarks, price, offer type, transfer and wish fulfilment.
//
// Columns: 0 booking id (hidden key), 1 availability letters, 2 tour operator, 3 travel type,
// 4 weekday, 5 departure date, 6 return date, 7 days, 8 departure airport, 9 destination
// airport, 10 room text, 11 meal plan, 12 sea view, 13 remarks, 14 price, 15 offer type,
// 16 transfer, 17 promotion, 18 percent; always hidden: 19 departure seconds, 20 room code,
// 21 services text, 22 hotel code, 23 travel-type code, 24 program type, 25 booking code,
// 26 plain price, 27 service flags, 28 tour operator as sent, 29 running number, 30 emphasis,
// 31 room bits.
//
// With the header-filter feature the headers of operator, date, days, airport, room and meal
// plan are drop-downs whose choice the next offers search carries; the destination header hides
// the rows of other destinations here. A double click checks the offer's vacancy and shows the
// outcome in the row.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include "grids/OfferColumns.h"
#include "grids/OfferHeaderFilters.h"
#include "grids/OfferRowMenu.h"
#include "grids/OffersRows.h"
#include "grids/SelectedOffer.h"
#include "grids/ui/OfferFollowOns.h"
#include "grids/ui/OfferGridMenu.h"
#include "grids/ui/OfferRowLookupsOfApp.h"
#include "grids/ui/OfferStatusPainter.h"
#include "grids/ui/ResultGrid.h"
#include "offers/OfferRecord.h"
#include "grids/OfferHandOver.h"
#include "offers/VacancyOutcome.h"

class wxMenu;
class COfferCheckRunner;
struct SOffersHeaderBlock;
struct SOfferStatusUpdate;

class CGridView3 : public CResultGrid, public SOfferMenuCommands
{
public:
    static constexpr int kHeaderComboId = 1035;
    static constexpr UINT_PTR kBalloonTimer = 0;
    static constexpr UINT_PTR kUspTimer = 1;
    static constexpr COLORREF kFilterActive = 0x66CCFF;  // RGB(255,204,102)
    static constexpr COLORREF kMarkedRow = COffersRows::kMarkedRow;

    CGridView3(IGridsContext& context, wxWindow* parent, COfferDlgBarBase* ownerBar);
    ~CGridView3() override;

    // ---- set-up and the base's slots
    void PreSubclassWindow() override;
    void ApplyTravelTypeColumns() override;
    void SetData(const CString& command, const CString& data) override;
    void ShowBookedOut(bool show) override;
    bool FillOfferRecord(COfferRecord& record, int row) override;
    void ClearGrid() override;
    // The rows go, the filters and follow-ons stay (the bar after it started a search).
    void ClearRows() override;
    void CreateHeaderFilters() override;
    void SetOfferStatus(const CString& offerId, const CString& text) override;
    // A booking page's cross comparison: the row of the offer key takes the new status text.
    void UpdateOfferRow(const CString& offerKey, const CString& offerData) override
    {
        SetOfferStatus(offerKey, offerData);
    }
    // Cancels a running request and ends a header-info refresh.
    bool CancelRequest();

    // ---- header filters
    void ResetFilters() override;
    SOffersGridFilters GetHeaderFilters() override;
    CString GetTourOperatorFilter() const;
    CString GetDateFilter() const;
    int GetDurationFilter() const;
    CString GetAirportFilter() const;
    int GetRoomFilterBits() const;
    int GetBoardFilterBit() const;
    void UpdateFilterState();
    void OnHeaderFilterChanged();
    bool IsFilterActive() const { return m_bFilterActive; }
    bool HasHeaderFilters() const;

    // ---- follow-ons
    void UpdateHeaderInfo(const CString& text) override;
    bool IsHeaderInfoMode() const { return m_bHeaderInfoMode; }
    CString GetTopRowInfo(std::int64_t& departure) const override;
    bool TakeUpOffer(COfferRecord& record, bool ownPart);
    void GetOperatorPageParams(int row, CString& params);
    void RequestPriceComparison();
    void RequestComparisonForRow(int row);
    // The USP question of the current row; "" when there is none (travel types 654 and 653 only).
    CString BuildUspText() const;
    void RequestUsp();
    void OpenRentalCar(std::int64_t departure, int days);
    void OpenTransferLink(std::int64_t departure, int days);
    void CopyRowToClipboard();
    void CollectAlternatives(CSelectedOffer& out, int row) const;
    // A finished vacancy check of an offer shown in its row.
    void ShowVacancyOutcome(const SVacancyOutcome& outcome);

    // ---- the row menu as it shows for a right click on (row, col), and its commands
    std::unique_ptr<wxMenu> CreateRowMenu(int row, int col) const;
    void RunRowMenuCommand(int command, int row, int col);

    // ---- what tests and the bar read
    const CSelectedOffer& GetSelectedOffer() const { return m_selectedOffer; }
    const CString& GetBookingParams() const { return m_strParams; }
    const CString& GetLastRequest() const { return m_strLastRequest; }
    const CString& GetRentalCarRange() const { return m_followOns.RentalCarRange(); }
    const CString& GetTransferLink() const { return m_followOns.TransferLink(); }
    const CString& GetTransferTitle() const { return m_followOns.TransferTitle(); }
    const CString& GetLastUspText() const { return m_followOns.LastUspText(); }
    int GetVacancyRow() const { return m_nVacancyRow; }
    unsigned GetHotelNumber() const { return m_nHotelNumber; }
    // The result columns the bar's travel type offers (0x2 airports, 0x20 transfer, 0x40 sea
    // view, 0x80 room, 0x100 meal plan, 0x200 return date, 0x400 travel type); a grid with an
    // owner bar takes them from the bar's travel type at set-up and at each change of it.
    void SetResultColumnBits(int bits) { m_nResultColumnBits = bits; }
    // How the grid asks the agent a yes/no question (a message box unless replaced).
    void SetQuestionHandler(std::function<bool(const CString&)> ask) { m_ask = std::move(ask); }
    // The transfer partner's site (a setting).
    void SetTransferPartnerAddress(const CString& address) { m_followOns.SetTransferPartnerAddress(address); }

    // ---- the grid's hooks
    void OnSelectionChanged(int firstRow, int lastRow, bool dragging, bool keyboard) override;
    BOOL OnCellClick(int row, int col, UINT keys, const wxPoint& point) override;
    BOOL OnCellRightClick(int row, int col, UINT keys, const wxPoint& point) override;
    int RowMenuColumn() const override;
    BOOL OnCellDoubleClick(int row, int col, UINT keys, const wxPoint& point) override;
    void OnComboSelChange(int windowId) override;
    void OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect) override;
    // The status, transfer and promotion cells of a row, drawn by the offers' status painter.
    void DrawStatusCells(wxDC& dc, int row, int col, const wxRect& rect);
    // Those cells in the words their pictures stand for.
    CString GetSpokenCellText(int row, int col) const override;
    LRESULT OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class COfferFollowOns;
    friend class COfferGridMenu;

    void StartRequest(const CString& command, const CString& data);
    void ReadAnswer();
    void FillRows(const SOffersAnswer& parsed);
    void ApplyHeaderBlock(const SOffersHeaderBlock& block);
    void ShowNoRows(EResultAnswer form, const CString& answer);
    void AskToResetFilters();
    void TakeResultColumnBits();
    void SetHeaderTexts();
    void ApplyColumnVisibility();
    void SetFilterHeader(int col, const CString& value, COLORREF fill);
    void SetFilterChoices(int col, const std::vector<CString>& values, const CString& filter);
    CString CaptionOf(int col) const;
    int SortKeyColumn(int col) const override;
    void HandleRowChoice(int row, bool withTransfer);
    void AddToVacancyList(int row, const SOfferStatusUpdate& update);
    void BuildSelectedOffer(int row, const CString& tourOperator, CStdGrid* grid);
    void PostHandOver(UINT message);
    void ApplyDestinationFilter(const CString& choice);
    int Port() const;
    SOfferStatusLook StatusLook() const;
    CString PortText() const;
    CString Market() const;
    bool IsMarketplace() const;
    int SelectedRowCount() const;
    CStdGrid* OtherGrid(int kind) const;
    HWND MainHwnd() const;

    COfferRecord m_offer;
    std::vector<CString> m_headerAirports;
    CString m_strVacancyOperator;
    CString m_strVacancyHotel;
    CString m_strLastBookingId;
    CString m_strParams;
    CSelectedOffer m_selectedOffer;
    CString m_strOperatorText;
    COfferHeaderFilters m_filters;
    COfferRowLookupsOfApp m_lookups;
    COffersRows m_rows;
    COfferFollowOns m_followOns{*this};
    COfferGridMenu m_menu{*this};
    CString m_strLastRequest;
    CString m_strInfoText;
    int m_nVacancyRow = 0;
    bool m_bHeaderInfoMode = false;
    bool m_bFilterActive = false;
    bool m_bLogPercentOnce = false;
    unsigned m_nHotelNumber = 0;
    int m_nResultColumnBits = 0x3E2;
    std::unique_ptr<COfferCheckRunner> m_checkRunner;
    std::function<bool(const CString&)> m_ask;
};
