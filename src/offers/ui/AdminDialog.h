#pragma once

// The kill-rule administration: a small modal dialog that sends the search server a rule
// suppressing (or re-admitting) offers of a kind for the offer the agent chose in a grid,
// optionally limited to a date or price range and weighted by a margin. It shows the request
// one parameter per line as the agent changes the controls; "Senden" sends it over the global
// request service (any number of times); the answer only ends the wait cursor. OK (Enter),
// Cancel and Escape close without sending.
//
// The request itself is CKillRuleRequest's; a rule whose bounds are dates sends nothing while
// a bound is not a real DDMMYY date, and says so.

#include <wx/dialog.h>

#include <functional>
#include <optional>

#include "offers/KillRuleRequest.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"

class COfferDlgBarBase;
class IOffersContext;
class wxComboBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class CAdminDialog : public wxDialog
{
public:
    // Control ids.
    static constexpr int IDC_REQUEST_TEXT = 2045;
    static constexpr int IDC_SEND = 2046;
    static constexpr int IDC_RULE = 2047;
    static constexpr int IDC_VON = 2048;
    static constexpr int IDC_BIS = 2049;
    static constexpr int IDC_MARGIN = 2050;
    static constexpr int IDC_VON_LABEL = 2051;
    static constexpr int IDC_BIS_LABEL = 2052;
    // The request types RT_PAUSCHAL, RT_FLUG, RT_HOTEL, RT_TRANSFER in the group's order.
    static constexpr int kRequestTypeIds[4] = {2031, 2030, 2033, 2034};

    explicit CAdminDialog(IOffersContext& context, wxWindow* parent = nullptr);
    ~CAdminDialog() override;

    // Builds, runs and ends the dialog with the bar's search parameters.
    static int RunFor(IOffersContext& context, COfferDlgBarBase& bar, const CString& searchParams);

    // Must come before the dialog is shown.
    void SetSearchParams(const CString& searchParams);
    // Fills the controls from the search parameters and chooses RT_PAUSCHAL and the first rule.
    bool OnInitDialog();
    // Runs the dialog (through the installed runner when there is one): IDOK or IDCANCEL.
    int DoModal();
    using ModalRunner = std::function<int(CAdminDialog&)>;
    static void SetModalRunner(ModalRunner runner);

    // Rebuilds the request from the controls.
    void UpdateRequest();
    // "Senden".
    void OnSend();

    const CString& GetRequestPath() const { return m_request.path; }
    CString GetRequestText() const;
    int GetRequestType() const { return m_requestType; }
    bool IsWaiting() const { return m_waiting; }

private:
    void BuildControls();
    SKillRuleInput ReadControls();
    void ShowLabels(int flags);
    bool CheckDates(const SKillRuleRequest& request);
    void SetWaiting(bool waiting);
    LRESULT OnRequestMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCharHook(wxKeyEvent& event);
    void End(int result);

    IOffersContext& m_context;
    CString m_searchParams;
    std::optional<CKillRuleRequest> m_builder;
    SKillRuleRequest m_request;
    int m_requestType = -1;
    bool m_waiting = false;
    bool m_ended = false;

    wxTextCtrl* m_von = nullptr;
    wxTextCtrl* m_bis = nullptr;
    wxTextCtrl* m_margin = nullptr;
    wxComboBox* m_rule = nullptr;
    wxStaticText* m_requestText = nullptr;
    wxStaticText* m_vonLabel = nullptr;
    wxStaticText* m_bisLabel = nullptr;
    wxRadioButton* m_types[4] = {};
    // The request service answers here; gone with the dialog, so a late answer finds nobody.
    CMessageTarget m_requestTarget;
};
