#pragma once

// The price comparison of one offer: asks the search server for the same hotel's offers on one
// departure date (and from one departure airport), lists them, and checks every listed offer
// one after the other with the vacancy and price check, writing status, prices and destination
// airport into its row as the answers come. The agent may change the date and the airport and
// ask again, pause and resume the checks, mark rows for the ServiceCenter, and hand one row to
// the search bar (ServiceCenter or web booking mask); that hand-over ends the dialog with IDOK.
//
// The chain of checks never stops silently: a check the checker refuses to start, or whose
// answer fails, finishes its row with the "undefined" image and a status text, and the next row
// is checked.
//
// Its parts: the calendar (CComparisonCalendarPopup), the ServiceCenter mark
// (CComparisonServiceCenterMark), the title bar (CTitleBarPainter), the pictures
// (CPriceComparisonImages); the rules of its requests and columns are headless
// (CPriceComparisonRequests, CPriceComparisonColumns, CPriceComparisonAnswer).

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <vector>

#include "export/ExportOutcomes.h"
#include "offers/OfferRecord.h"
#include "offers/PriceComparisonAnswer.h"
#include "offers/ui/ComparisonExportTargets.h"
#include "offers/ui/ComparisonServiceCenterMark.h"
#include "offers/ui/TitleBarPainter.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"
#include "search/ui/BarOfferDialogs.h"

class CComparisonCalendarPopup;
class CNewXmlAvailabilityAndPriceChecker;
class COfferDlgBarBase;
class CVRColorButton;
class CVRLinkButton;
class IOffersContext;
class ISearchResultGrid;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxImageList;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;
class wxTimer;

// One listed offer: its record and the vacancy session of its last check.
struct CPreisVergleichEntry
{
    COfferRecord offer;
    CString sessionId;
};

class CPreisVergleich : public wxDialog
{
public:
    // Control ids.
    static constexpr int IDC_TRANSFER = 1;
    static constexpr int IDC_CLOSE = 2;
    static constexpr int IDC_WEEKDAY = 1086;
    static constexpr int IDC_LIST = 1016;
    static constexpr int IDC_EXPORT = 2062;
    static constexpr int IDC_AIRPORT_COMBO = 2063;
    static constexpr int IDC_REFRESH = 2069;
    static constexpr int IDC_PAUSE = 2070;
    static constexpr int IDC_AIRPORT_EDIT = 2092;
    static constexpr int IDC_CALENDAR = 2149;
    static constexpr int IDC_DATE = 2151;
    static constexpr int IDC_TITLE = 2152;
    static constexpr int IDC_AIRPORT_LABEL = 2162;
    static constexpr int IDC_PAGINAR = 2340;
    static constexpr int IDC_CLOSE_ICON = 2372;
    static constexpr int IDC_PAGINAR_INFO = 2374;
    // Context-menu commands.
    static constexpr int kMenuTransfer = 100;
    static constexpr int kMenuServiceCenter = 120;
    // State values and bits.
    static constexpr int kStateRequesting = 1;
    static constexpr int kStateChecking = 2;
    static constexpr int kStateTransferring = 0x4;
    static constexpr int kStatePaused = 0x200;
    static constexpr int kStateAllChecked = 0x400;
    static constexpr int kStateCancelled = 0x800;
    static constexpr int kStateResultWhilePaused = 0x1000;
    // Status images.
    static constexpr int kImageAvailable = 0;
    static constexpr int kImageNotAvailable = 1;
    static constexpr int kImageWaitA = 2;
    static constexpr int kImageWaitB = 3;
    static constexpr int kImageUndefined = 4;
    // Export targets the dialog offers.
    static constexpr int kExportServiceCenter = CComparisonExportTargets::ServiceCenter;
    static constexpr int kExportWebMask = CComparisonExportTargets::BookingMask;

    CPreisVergleich(IOffersContext& context, wxWindow* parent, const CString& requestBase, int date,
        COfferDlgBarBase* bar, ISearchResultGrid* offersGrid, const CString& airport, const CString& hotelName, int port,
        const CString& persons);
    ~CPreisVergleich() override;

    // Builds, runs and ends the dialog for a bar's request; IDOK after a hand-over.
    static int RunFor(IOffersContext& context, COfferDlgBarBase& bar, const SComparisonRequest& request);

    void SetOffer(const COfferRecord& offer) { m_offer = offer; }
    // The offers grid's departure airports of its last answer, each preceded by ';'.
    void SetAirportList(const CString& list) { m_airportList = list; }
    // Sets the dialog up, sends the first request and runs it modally (or through the runner).
    int DoModal();
    using ModalRunner = std::function<int(CPreisVergleich&)>;
    static void SetModalRunner(ModalRunner runner);
    // Chooses a context-menu command instead of the popup (tests); 0 cancels.
    using MenuChooser = std::function<int(const std::vector<int>& commands, const std::vector<bool>& enabled)>;
    static void SetMenuChooser(MenuChooser chooser);

    // ---- state, for the caller and tests
    int GetState() const { return m_state; }
    int GetCheckRow() const { return m_checkRow; }
    int GetDate() const { return m_date; }
    const CString& GetRequestBase() const { return m_requestBase; }
    const CString& GetAirportParam() const { return m_airportParam; }
    const std::vector<CPreisVergleichEntry>& Entries() const { return m_entries; }
    int GetRowImage(int row) const;
    CString GetCellText(int row, int column) const;
    int GetRowCount() const;
    bool CanMarkForServiceCenter() const;

    // ---- operations of the controls, callable from tests
    void OnRefresh();
    void OnPauseResume();
    void OnListRightClick();
    void OnListClick();
    void OnDateChanged();
    void OnAirportEdited();
    void OnAirportSelected();
    void OnCalendar();
    void OnTitleCommand(const CString& text);
    void OnOK();
    void OnCancel();

private:
    bool OnInitDialog();
    void BuildControls();
    void BuildList();
    // The controls of the two rows take the room their texts need; the dialog widens to hold them.
    void FitRowsToTexts();
    // Grows the dialog by `grown` pixels: the list and the title with it, the close buttons along.
    void Widen(int grown);
    // The columns fitted to their headers and values (platform/wx/ListColumnFit.h).
    void FitColumns();
    void FillAirportCombo();
    bool StartComparisonRequest(const CString& path);

    LRESULT OnRequestMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnCheckMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnRequestData();
    void OnRequestDone(WPARAM wParam, LPARAM lParam);
    void ReadComparisonAnswer(const CString& answer);
    SPriceComparisonContext MakeContext() const;

    void CheckNextRow(bool restart);
    void OnCheckResult();
    void FinishUnchecked(const CString& statusText);
    void AdvanceChain();
    void SetRowStatusImage(int row, int status);
    int EntryOfRow(int row) const;

    void EnableTransfer(bool enable);
    void FillExportCombo();
    int SelectedCount() const;
    int MarkedRow() const;
    void MarkForServiceCenter();
    void OnTimer();
    void OnPaint(wxPaintEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void ShowMessage(const CString& text, UINT type) const;
    void WaitForTheExport(HWND bar);
    void End(int result);

    IOffersContext& m_context;
    CComparisonServiceCenterMark m_serviceCenterMark;
    // Members of the window.
    CVRColorButton* m_transferButton = nullptr;
    CVRColorButton* m_refreshButton = nullptr;
    CVRColorButton* m_pauseButton = nullptr;
    CVRLinkButton* m_closeIconButton = nullptr;
    CVRLinkButton* m_closeButton = nullptr;
    wxChoice* m_airportCombo = nullptr;
    wxListCtrl* m_list = nullptr;
    std::vector<int> m_columnWidths;  // each column's width as laid out, before the fit
    wxChoice* m_exportCombo = nullptr;
    wxStaticText* m_title = nullptr;
    CTitleBarPainter m_titleBar;
    wxStaticText* m_dateLabel = nullptr;
    wxStaticText* m_weekday = nullptr;
    wxStaticText* m_airportLabel = nullptr;
    wxTextCtrl* m_dateEdit = nullptr;
    wxTextCtrl* m_airportEdit = nullptr;
    wxButton* m_calendarButton = nullptr;
    wxCheckBox* m_paginar = nullptr;
    wxButton* m_paginarInfo = nullptr;
    std::unique_ptr<wxImageList> m_images;
    std::vector<int> m_exportTypes;
    std::unique_ptr<CComparisonCalendarPopup> m_calendar;
    std::unique_ptr<wxTimer> m_timer;

    // The dialog's data.
    int m_state = 0;
    std::vector<CPreisVergleichEntry> m_entries;
    COfferDlgBarBase* m_bar = nullptr;
    CString m_requestBase;
    CString m_offerKey;
    CString m_terminParam;
    CString m_airportParam;
    CString m_dateText;
    CString m_currentAirport;
    CString m_weekdayText;
    CString m_hotelName;
    CString m_airportList;
    CString m_persons;
    int m_blinkImage = kImageWaitB;
    int m_date = 0;
    int m_checkRow = 0;
    int m_port = 0;
    COfferRecord m_offer;
    bool m_preparePaginar = false;
    bool m_checkRunning = false;
    bool m_ended = false;
    bool m_widening = false;
    std::vector<int> m_rowImages;
    std::unique_ptr<CNewXmlAvailabilityAndPriceChecker> m_checker;
    // The global request service and the checker both report failures as UM_REQUESTDONE, with
    // different parameters: each gets its own target.
    CMessageTarget m_requestTarget;
    CMessageTarget m_checkTarget;
    CMessageTarget m_commandTarget;
    // While an export of the transferred offer runs: the dialog ends when it was delivered.
    CExportOutcomes::CListening m_exportWait;
};
