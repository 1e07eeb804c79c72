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

#include "grids/SelectedOffer.h"
#include "grids/ui/StdGrid.h"
#include "offers/OfferRecord.h"
#include "grids/OfferHandOver.h"
#include "offers/VacancyOutcome.h"

class wxMenu;
class COfferCheckRunner;
struct SOffersHeaderBlock;
struct SOfferStatusUpdate;

namespace OfferCol {
constexpr int BookingId = 0;
constexpr int Status = 1;
constexpr int Operator = 2;
constexpr int OfferKind = 3;
constexpr int Weekday = 4;
constexpr int Date = 5;
constexpr int ReturnDate = 6;
constexpr int Days = 7;
constexpr int From = 8;
constexpr int To = 9;
constexpr int Room = 10;
constexpr int Board = 11;
constexpr int SeaView = 12;
constexpr int Remarks = 13;
constexpr int Price = 14;
constexpr int OfferType = 15;
constexpr int Transfer = 16;
constexpr int Promotion = 17;
constexpr int Percent = 18;
constexpr int DepartureSeconds = 19;
constexpr int RoomCode = 20;
constexpr int Services = 21;
constexpr int HotelCode = 22;
constexpr int TravelTypeCode = 23;
constexpr int ProgramType = 24;
constexpr int BookingCode = 25;
constexpr int PlainPrice = 26;
constexpr int ServiceFlags = 27;
constexpr int OperatorSent = 28;
constexpr int Number = 29;
constexpr int Emphasis = 30;
constexpr int RoomBits = 31;
constexpr int Last = 31;
}  // namespace OfferCol

class CGridView3 : public CStdGrid
{
public:
    static constexpr int kHeaderComboId = 1035;
    static constexpr UINT_PTR kBalloonTimer = 0;
    static constexpr UINT_PTR kUspTimer = 1;
    static constexpr COLORREF kFilterActive = 0x66CCFF;  // RGB(255,204,102)
    static constexpr COLORREF kMarkedRow = 0xE0E0FF;     // RGB(255,224,224)

    enum EMenuCommand
    {
        MenuCancel = 0,
        MenuMultiVacancy = 99,
        MenuBookingRequest = 100,
        MenuBookingMask = 101,
        MenuCatalogue = 102,
        MenuRentalCar = 103,
        MenuAirportInfo = 104,
        MenuAlternatives = 105,
        MenuMaskFlight = 106,
        MenuMaskHotel = 107,
        MenuBuy = 116,
        MenuSpecialTours = 117,
        MenuServiceCenterMark = 120,
        MenuServiceCenter = 121,
        MenuServiceCenterUnmark = 122,
        MenuCopyBookingId = 123,
        MenuPriceComparison = 300,
        MenuProductComparison = 301,
        MenuProductComparisonXml = 302,
        MenuCopyValue = 400,
        MenuAdmin = 500,
        MenuCopyGrid = 900,
        MenuCopyOffer = 901,
        MenuPriceCalculation = 902,
    };

    CGridView3(wxWindow* parent, COfferDlgBarBase* ownerBar);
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
    const CString& GetRentalCarRange() const { return m_strRentalRange; }
    const CString& GetTransferLink() const { return m_strTransferLink; }
    const CString& GetTransferTitle() const { return m_strTransferTitle; }
    const CString& GetLastUspText() const { return m_strLastUsp; }
    int GetVacancyRow() const { return m_nVacancyRow; }
    unsigned GetHotelNumber() const { return m_nHotelNumber; }
    // The result columns the bar's travel type offers (0x2 airports, 0x20 transfer, 0x40 sea
    // view, 0x80 room, 0x100 meal plan, 0x200 return date, 0x400 travel type).
    void SetResultColumnBits(int bits) { m_nResultColumnBits = bits; }
    // How the grid asks the agent a yes/no question (a message box unless replaced).
    void SetQuestionHandler(std::function<bool(const CString&)> ask) { m_ask = std::move(ask); }
    // The transfer partner's site (a setting).
    void SetTransferPartnerAddress(const CString& address) { m_strTransferPartner = address; }

    // ---- the grid's hooks
    void OnSelectionChanged(int firstRow, int lastRow, bool dragging, bool keyboard) override;
    BOOL OnCellClick(int row, int col, UINT keys, const wxPoint& point) override;
    BOOL OnCellRightClick(int row, int col, UINT keys, const wxPoint& point) override;
    int RowMenuColumn() const override;
    BOOL OnCellDoubleClick(int row, int col, UINT keys, const wxPoint& point) override;
    void OnComboSelChange(int windowId) override;
    void OnDrawCell(wxDC& dc, int row, int col, const wxRect& rect) override;
    LRESULT OnGridMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void StartRequest(const CString& command, const CString& data);
    void ReadAnswer();
    void FillRow(int row, const std::array<std::wstring_view, 21>& lines, bool firstRecord,
        std::vector<std::int64_t>& departures, std::vector<CString>& destinations);
    void FinishFill(int rows, const std::vector<std::int64_t>& departures, std::vector<CString> destinations);
    void ApplyHeaderBlock(const SOffersHeaderBlock& block);
    void ShowNoRows(EResultAnswer form, const CString& answer);
    void AskToResetFilters();
    void SetHeaderTexts();
    void ApplyColumnVisibility();
    void SetFilterHeader(int col, const CString& value, COLORREF fill);
    void SetFilterChoices(int col, const std::vector<CString>& values, const CString& filter);
    CString CaptionOf(int col) const;
    CString* FilterValueOf(int col);
    void SortByHeader(int col);
    void HandleRowChoice(int row, bool withTransfer);
    void ShowStatusLetters(int row, const CString& letters, const CString& tooltip);
    void AddToVacancyList(int row, const SOfferStatusUpdate& update);
    // The painted data cells: the status column's colour and tick, cross or question mark (one
    // per leg for packages), the transfer column's mark, and the French promotion tick.
    void DrawStatusCells(wxDC& dc, int row, int col, const wxRect& rect);
    void BuildSelectedOffer(int row, const CString& tourOperator, CStdGrid* grid);
    void RunDoubleClickAction(int row);
    void PostHandOver(UINT message);
    // Menu 120: the selected offers to the ServiceCenter transfer dialog.
    void MarkForServiceCenter();
    void ApplyDestinationFilter(const CString& choice);
    int Port() const;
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
    CString m_strRentalRange;
    CString m_strRentalDestination;
    CString m_strTransferLink;
    CString m_strTransferTitle;
    CString m_strTransferPartner = L"https://transfer.velmora-partner.example";
    CString m_strLastBookingId;
    CString m_strParams;
    CSelectedOffer m_selectedOffer;
    CString m_strOperatorText;
    CString m_strOperatorFilter;
    CString m_strDateFilter;
    CString m_strDurationFilter;
    CString m_strAirportFilter;
    CString m_strRoomFilter;
    CString m_strBoardFilter;
    CString m_strLastRequest;
    CString m_strLastUsp;
    CString m_strInfoText;
    int m_nVacancyRow = 0;
    bool m_bHeaderInfoMode = false;
    bool m_bFilterActive = false;
    bool m_bLogPercentOnce = false;
    unsigned m_nHotelNumber = 0;
    int m_nResultColumnBits = 0x3E2;
    wchar_t m_lastOfferLetter = L'-';
    // A record field's terminated copy for the number readers of a fill; its room serves every row.
    std::wstring m_fieldNumberText;
    std::unique_ptr<COfferCheckRunner> m_checkRunner;
    std::function<bool(const CString&)> m_ask;
};
