#pragma once

// The one-way flights grid of the flight-only search: grid kind 3 the outbound flights, kind 4
// the return flights, side by side. One row per flight with the booked-out mark, flight number,
// tour operator, airports, weekday, date, times, price and wish fulfilment (columns in
// grids/OneWayAnswer.h).
//
// A click on a row picks the flight: the grid fills its leg of the one-way record and hands it
// to the bar (SetChosenFlight), which shows both legs with their total. A double click asks for
// a booking; the booking page's vacancy status comes back through SetOfferStatus. The outbound
// grid asks the bar for the return flights once its own answer is in.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grids/OneWayAnswer.h"
#include "grids/SelectedOffer.h"
#include "grids/ui/ResultGrid.h"
#include "search/OneWayFlight.h"

class wxMenu;

class CGridView4 : public CResultGrid
{
public:
    static constexpr COLORREF kBookedOutColour = 0x3333FF;  // RGB(255,51,51)
    static constexpr COLORREF kFreeColour = 0x30DF5C;       // RGB(92,223,48)
    static constexpr COLORREF kTooltipCell = 0xDCDCDC;      // RGB(220,220,220)
    static constexpr COLORREF kSortHeader = 0x0000C0;       // RGB(192,0,0)
    static constexpr UINT_PTR kBarStatusTimer = 1;
    static constexpr UINT kBarStatusDelayMs = 1000;

    enum EMenuCommand
    {
        MenuCancel = 0,
        MenuBookingRequest = 100,
        MenuBookingMask = 101,
        MenuRentalCar = 103,
        MenuMaskFlight = 106,
        MenuMaskHotel = 107,
        MenuBuy = 116,
        MenuSpecialTours = 117,
        MenuServiceCenterMark = 120,
        MenuServiceCenter = 121,
        MenuServiceCenterUnmark = 122,
        MenuCopyValue = 400,
        MenuAdmin = 500,
        MenuCopyGrid = 900,
    };

    // `outbound`: kind 3 (outbound flights); otherwise kind 4 (return flights).
    CGridView4(IGridsContext& context, wxWindow* parent, COfferDlgBarBase* ownerBar, bool outbound);
    ~CGridView4() override;

    // ---- set-up and the base's slots
    void PreSubclassWindow() override;
    bool FillOfferRecord(COfferRecord& record, int row) override;
    using CStdGrid::FillOfferRecord;
    void ClearGrid() override;
    void GetFirstSelectedAirport(CString& text) override;
    void SetOfferStatus(const CString& key, const CString& text) override;
    void SetData(const CString& command, const CString& data) override;
    void ShowBookedOut(bool show) override;
    void SetDestinationAirport(const CString& code) override;
    void SetRouteBlackListed(bool listed) override { m_bRouteBlackListed = listed; }

    // ---- the picked flight
    void FillOneWayFlight(int row);
    void ClearOneWayFlight();

    // ---- the row menu for a right click on (row, col) with `selected` rows, and its commands
    std::unique_ptr<wxMenu> CreateRowMenu(int row, int col, int selected) const;
    void RunRowMenuCommand(int command, int row, int col, const std::vector<int>& selectedRows);
    // The booking request of a row: the bar opens the booking page and hears its status here.
    void RequestBooking(int row);

    // A repeated search's answer compared with the rows: "init" arms the grid so that the next
    // answer goes here instead of replacing the rows; any other text disarms it.
    void ArmCrossCheck(const CString& text) { m_bCrossCheckArmed = text == L"init"; }
    void ApplyCrossCheck(const CString& answer);

    // ---- what tests and the bar read
    bool IsOutbound() const { return m_bIsOutbound; }
    bool IsRouteBlackListed() const { return m_bRouteBlackListed; }
    bool IsCrossCheckArmed() const { return m_bCrossCheckArmed; }
    const COneWayFlight& GetFlight() const { return m_flight; }
    const CString& GetDestinationCode() const { return m_strDestinationCode; }
    const CString& GetDestinationName() const { return m_strDestinationName; }
    const CString& GetChosenKey() const { return m_strChosenKey; }
    const CString& GetBookingParams() const { return m_strBookingParams; }
    const CSelectedOffer& GetSelectedOffer() const { return m_selectedOffer; }
    const CString& GetLastRequest() const { return m_strLastRequest; }
    // How the grid asks the agent a yes/no question (a message box unless replaced).
    void SetQuestionHandler(std::function<bool(const CString&)> ask) { m_ask = std::move(ask); }

    // ---- the grid's hooks
    BOOL OnCellClick(int row, int col, UINT keys, const wxPoint& point) override;
    BOOL OnCellRightClick(int row, int col, UINT keys, const wxPoint& point) override;
    int RowMenuColumn() const override;
    BOOL OnCellDoubleClick(int row, int col, UINT keys, const wxPoint& point) override;
    void OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect) override;
    LRESULT OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void StartRequest(const CString& data);
    void ReadAnswer();
    void ShowNoRows(EResultAnswer form, const CString& answer);
    void FillRow(int row, const SOneWayRow& record);
    void FinishFill(int rows, int formerSortColumn);
    void SetHeaderTexts();
    int SortKeyColumn(int col) const override;
    void ShowContextMenu(int row, int col, const wxPoint& point);
    void BuildSelectedOffer(int row);
    void TransferToServiceCenter(const std::vector<int>& rows);
    void HandToBar(bool picked);
    int SelectedRowCount() const;
    int Kind() const;
    CString WidthSection() const;
    CString OperatorName(const CString& code) const;
    CString AirportNameOrCode(const CString& code) const;
    SOneWayRules MarketRules() const;

    CString m_strDestinationCode;
    CString m_strDestinationName;
    // The operator code of the last booking request; its address travels with the request.
    std::wstring m_strOperatorText;
    CString m_strChosenKey;
    CString m_strChosenOperator;
    CString m_strBookingParams;
    CSelectedOffer m_selectedOffer;
    COneWayFlight m_flight;
    CString m_strLastRequest;
    bool m_bCrossCheckArmed = false;
    bool m_bIsOutbound;
    bool m_bRouteBlackListed = false;
    std::function<bool(const CString&)> m_ask;
};
