#pragma once

// The login dialog: user name, password and agency code, the two check boxes, the status line
// and the status link. The login itself (the five requests, the profile values, the answers)
// is the headless CLoginSequence; the dialog forwards its clicks there and shows what the
// sequence reports through ILoginView.
//
// Template 135 is the dialog's own layout (positions in dialog units, as the design gives
// them); the automatic login (CAutoLogin) builds template 141 instead. Opening runs in
// DoModal: the controls are built, then OnInitDialog, then the modal loop.
//
// Keyboard: Tab runs through the fields, the buttons and the boxes in that order; Enter is the
// login button from anywhere but a focused button, which it presses instead; Escape cancels a
// running login (the fields come back) and otherwise closes the dialog. While a login runs the
// focus waits on the cancel button, since a disabled control receives no keys.

#include <wx/dialog.h>

#include <memory>
#include <optional>

#include "application/LoginSequence.h"
#include "net/LoginView.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class INetContext;
class CUrlDirectory;
class CVRColorButton;
class CVRLinkButton;
class wxCheckBox;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class CLoginDlg : public wxDialog, public ILoginView
{
public:
    static constexpr int TemplateLogin = 135;
    static constexpr int TemplateAutoLogin = 141;

    // Control ids of the templates.
    enum ControlId : int
    {
        IDC_USERNAME = 1006,
        IDC_PASSWORD = 1007,
        IDC_RETAIN = 1008,
        IDC_STATUS = 1009,
        IDC_AGENCY = 1010,
        IDC_AUTOLOGIN = 1033,
        IDC_PROGRESS = 1036,
        IDC_LABEL_AGENCY = 1041,
        IDC_LABEL_USERNAME = 1080,
        IDC_LABEL_PASSWORD = 1081,
        IDC_HELP = 1083,
        IDC_ICON = 2093,
        IDC_SYSTEMSTATUS = 2332,
    };

    // The normal login; with `replayKid` the stored login of that customer is replayed.
    CLoginDlg(wxWindow* parent, INetContext& context, int templateId = -1, int replayKid = 0);
    // A login with credentials from a protocol URL; it starts without input when all three
    // texts are given.
    CLoginDlg(wxWindow* parent, INetContext& context, const CString& user, const CString& password,
        const CString& agency, UINT roleId, int templateId = -1, int replayKid = 0);
    // Everything the dialog works with, for the openers above and for tests.
    CLoginDlg(wxWindow* parent, INetContext& context, const CUrlDirectory& directory, CLoginSequence::SOptions options,
        int templateId);
    ~CLoginDlg() override;

    // wxID_OK after a complete login, wxID_CANCEL when the agent cancelled.
    int DoModal();
    // Whether a login window (the automatic login's too) is on screen: the program runs one
    // login at a time, whoever opens it.
    static bool IsAnyOpen();

    CLoginSequence& Sequence() { return *m_sequence; }
    int TemplateId() const { return m_templateId; }

    // The opening without the modal loop (DoModal does both); for tests that look at the
    // dialog as the agent first sees it.
    void PrepareForShow();

    // ILoginView
    void OnLoginStateChanged(const SLoginState& state) override;
    void OnLoginFieldsChanged(const SLoginFields& fields) override;
    void OnFocusField(ELoginField field) override;
    void OnFocusLoginButton() override;
    void OnShowMessage(const CString& text, UINT icon) override;
    void OnLoginComplete(const SLoginResult& result) override;

    // The title suffix of a development start.
    static constexpr const wchar_t* DevelopmentTitleSuffix = L" (ACHTUNG!!! INTERNE VERSION)";
    static COLORREF BackgroundColour(DWORD switches);

protected:
    // Builds the template's controls.
    virtual void CreateControls();
    virtual void OnInitDialog();
    // The sequence's state in the controls; the automatic login adds its progress bar.
    virtual void ApplyState(const SLoginState& state);
    // Cancel, Escape and closing the window: the dialog ends with wxID_CANCEL.
    virtual void OnCancel();

    void CreateInputFields();
    // The application's icon (128) at the template's place, and as the window's icon.
    void CreateIcon(wxWindowID id);
    // The status line; two lines of text fit its height.
    void CreateStatusLine(int top, int height);
    void ApplyFieldLabels();
    void ShowPasswordInClear();
    void FitAgencyField();
    void SetControlText(wxWindow* control, UINT stringId);
    SLoginFields ReadFieldsFromControls() const;
    void WriteFieldsToControls(const SLoginFields& fields);
    wxPoint DialogPoint(int x, int y) const;
    wxSize DialogSize(int width, int height) const;
    wxTextCtrl* CreateEdit(ControlId id, int x, int y, int width, bool password);

    void OnLoginButton(wxCommandEvent& event);
    void OnCancelButton(wxCommandEvent& event);

    INetContext& m_context;
    int m_templateId;
    std::unique_ptr<CLoginSequence> m_sequence;

    wxTextCtrl* m_userName = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_agency = nullptr;
    wxStaticText* m_userLabel = nullptr;
    wxStaticText* m_passwordLabel = nullptr;
    wxStaticText* m_agencyLabel = nullptr;
    wxStaticText* m_status = nullptr;
    wxCheckBox* m_retain = nullptr;
    wxCheckBox* m_autoLogin = nullptr;
    CVRColorButton* m_loginButton = nullptr;
    CVRColorButton* m_cancelButton = nullptr;
    CVRLinkButton* m_statusButton = nullptr;
    wxStaticBitmap* m_icon = nullptr;

private:
    void BindEvents();
    void OnRetainClicked(wxCommandEvent& event);
    void OnAutoLoginClicked(wxCommandEvent& event);
    void OnSystemStatus(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnEnterKey();
    void KeepFocusOnAnEnabledControl(const SLoginState& state);
    void SetStatusButtonIcon(bool error);
    void ApplyColours();
    void MarkDevelopmentStart();

    bool m_prepared = false;
    bool m_statusButtonError = false;
    bool m_checkBoxClickRunning = false;
};
