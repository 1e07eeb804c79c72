#pragma once

// The ServiceCenter transfer dialog: lists up to five hotels (mode 1) or offers (mode 2) that
// the agent marked in a result grid, checks the vacancy of each one after the other with its
// own checker, shows a tick, a cross or a question mark per row, lets the agent untick rows and,
// on OK after the last check, sends the ticked offers to the ServiceCenter ("job=addSCOFFER").
// In its remove-all use (InitFromSearchBar) it asks the ServiceCenter to drop every marked
// offer ("job=removeALLSCOFFERS").
//
// Only the button (or Enter) after the last check sends; Escape, closing the window and the
// button while checks run cancel. A check that fails or cannot start finishes its row with the
// question mark, so the checks always come to an end.

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <vector>

#include "offers/OfferRecord.h"
#include "offers/SCTransferItems.h"
#include "offers/ui/TitleBarPainter.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"

class CNewXmlAvailabilityAndPriceChecker;
class COfferDlgBarBase;
class IOffersContext;
class CVRColorButton;
class wxCheckBox;
class wxStaticBitmap;
class wxStaticText;

class CGetHotelForSDruck : public wxDialog
{
public:
    // Control ids.
    static constexpr int IDC_CONFIRM = 2;
    static constexpr int IDC_STATUS = 1009;
    static constexpr int IDC_TITLE = 2123;
    static constexpr int IDC_PROGRESS = 2138;
    static constexpr int kRowCheckIds[5] = {1008, 1033, 1043, 1060, 1049};
    static constexpr int kRowLabelIds[5] = {2130, 2131, 2132, 2133, 2134};
    static constexpr int kRowTickIds[5] = {2140, 2142, 2143, 2141, 2144};
    static constexpr int kRowCrossIds[5] = {2137, 2145, 2146, 2147, 2149};
    static constexpr int kRowQuestionIds[5] = {2148, 2150, 2151, 2152, 2153};
    // State flags.
    static constexpr int kStateChecking = 1;
    static constexpr int kStateTransferSent = 2;
    static constexpr int kStateRemoveAll = 4;
    static constexpr int kModeRemoveAll = -1;

    explicit CGetHotelForSDruck(IOffersContext& context, wxWindow* parent = nullptr);
    ~CGetHotelForSDruck() override;

    // 1 when there are one to five rows, as many as `expected`; 0 otherwise (the caller shows
    // "ERROR EXPORT" and does not run the dialog). `templ` gives the travel type and persons of
    // the checks when there is no bar.
    int InitFromRows(
        COfferDlgBarBase* bar, std::vector<SCTransferRow> rows, int expected, const COfferRecord& templ, int mode);
    // The same rows as an item text (CSCTransferItems::Parse).
    int InitFromOffers(COfferDlgBarBase* bar, const CString& items, int expected, const COfferRecord& templ, int mode);
    // The remove-all use; returns 1.
    int InitFromSearchBar(COfferDlgBarBase* bar);
    // Runs the dialog (through the installed runner when there is one): IDOK or IDCANCEL.
    int DoModal();
    // Fills the rows' controls, starts the first request and shows the dialog modally.
    int RunModal();
    // Replaces the modal run of every dialog, so that a test can drive or record it; empty
    // restores the plain run.
    using ModalRunner = std::function<int(CGetHotelForSDruck&)>;
    static void SetModalRunner(ModalRunner runner);

    const std::vector<SCTransferRow>& Rows() const { return m_rows; }
    int GetTransferCount() const { return m_transferCount; }
    int GetState() const { return m_state; }
    int GetCurrentRow() const { return m_currentRow; }
    bool AllChecksDone() const;

private:
    enum class EIcon
    {
        None,
        Tick,
        Cross,
        Question,
    };

    void BuildControls();
    bool OnInitDialog();
    void StartRemoveAll();
    void StartHotelsRequest();
    CString HotelsRequestPath() const;

    LRESULT OnRequestMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnCheckMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCheckResult();
    void OnCheckFailed();

    bool ParseHotelList(const CString& answer);
    bool ParseHotelRecord(const std::vector<CString>& lines, std::size_t first);
    // A failed request of the dialog: logged, and told by its kind.
    void ReportRequestFailure(WPARAM kind, DWORD error);
    void FailHotelList();

    void CheckNext();
    bool AdvanceRow();
    void FinishRow(int row);
    void ShowIcon(int row, EIcon icon);
    void SetRowTicked(int row, bool ticked);
    void UpdateTransferCount();
    void TurnButtonGreen();
    CString FittedName(int row, CSCTransferItems::EFit fit) const;

    void Confirm();
    void Cancel();
    void SendTransfer();
    void HandleTransferAnswer(const CString& answer);
    void HandleRemoveAllAnswer(const CString& answer);
    void UncheckAll();
    void End(int result);

    void OnCheckBox(wxCommandEvent& event);
    void OnLabelClick(int row);
    void OnCharHook(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void ShowMessage(const CString& text, UINT type) const;

    IOffersContext& m_context;
    COfferDlgBarBase* m_bar = nullptr;
    CString m_iffList;
    int m_currentRow = -1;
    int m_mode = 0;
    bool m_backupWritten = false;
    std::vector<SCTransferRow> m_rows;
    // The names of the offers the transfer sent, for the note after its answer.
    std::vector<CString> m_sentNames;
    int m_transferCount = 0;
    int m_state = 0;
    bool m_ended = false;

    CVRColorButton* m_confirm = nullptr;
    wxStaticText* m_title = nullptr;
    CTitleBarPainter m_titleBar;
    wxStaticText* m_status = nullptr;
    wxStaticText* m_progress = nullptr;
    wxCheckBox* m_checks[5] = {};
    wxStaticText* m_labels[5] = {};
    wxStaticBitmap* m_icons[5][3] = {};

    std::unique_ptr<CNewXmlAvailabilityAndPriceChecker> m_checker;
    // The global request service and the checker both report failures as UM_REQUESTDONE, with
    // different parameters: each gets its own target.
    CMessageTarget m_requestTarget;
    CMessageTarget m_checkTarget;
};
