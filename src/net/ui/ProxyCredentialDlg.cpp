/*
 * Builds a small modal form for a user name and a masked password, and hands back what was typed.
 * The constructor creates and lays out the controls, then puts the focus where typing has to
 * start. The two getters read the edit controls directly, so the caller fetches the values after
 * ShowModal returns and before the dialog object is destroyed.
 */
#include "net/ui/ProxyCredentialDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/AppStrings.h"
#include "platform/wx/WxConversions.h"
#include "net/NetStringIds.h"
#include "shell/ShellStringIds.h"

namespace {

constexpr int kFieldWidth = 240;

}  // namespace

CProxyCredentialDlg::CProxyCredentialDlg(wxWindow* parent, const std::wstring& userName)
    : wxDialog(parent, wxID_ANY, ToWx(LoadAppText(IDS_PROXY_LOGIN_TITLE)), wxDefaultPosition, wxDefaultSize,
          wxDEFAULT_DIALOG_STYLE)
{
    // Must come first: m_userName and m_password are null until the controls are built, and the
    // focus is set through them.
    BuildControls(userName);
    // A known user name leaves only the password to type.
    if (userName.empty())
        m_userName->SetFocus();
    else
        m_password->SetFocus();
}

void CProxyCredentialDlg::BuildControls(const std::wstring& userName)
{
    // The creation order of the controls is also the Tab order: user name, password, OK, Cancel.
    auto* prompt = new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_PROXY_LOGIN_PROMPT)));
    auto* userLabel = new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_PROXY_LOGIN_USERNAME)));
    m_userName =
        new wxTextCtrl(this, IDC_PROXY_USERNAME, wxString(userName), wxDefaultPosition, wxSize(kFieldWidth, -1));
    auto* passwordLabel = new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_PROXY_LOGIN_PASSWORD)));
    m_password =
        new wxTextCtrl(this, IDC_PROXY_PASSWORD, wxString(), wxDefaultPosition, wxSize(kFieldWidth, -1), wxTE_PASSWORD);

    auto* fields = new wxFlexGridSizer(2, wxSize(8, 6));
    // Column 1 holds the edit fields and takes up spare width, while the labels keep theirs.
    fields->AddGrowableCol(1);
    fields->Add(userLabel, 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_userName, 1, wxEXPAND);
    fields->Add(passwordLabel, 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_password, 1, wxEXPAND);

    // With the stock ids wxDialog ends the modal loop itself, so neither button needs a handler.
    auto* ok = new wxButton(this, wxID_OK, ToWx(LoadAppText(IDS_OK)));
    auto* cancel = new wxButton(this, wxID_CANCEL, ToWx(LoadAppText(IDS_CANCEL)));
    ok->SetDefault();
    auto* buttons = new wxStdDialogButtonSizer();
    buttons->AddButton(ok);
    buttons->AddButton(cancel);
    buttons->Realize();

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(prompt, 0, wxALL, 12);
    column->Add(fields, 0, wxEXPAND | wxLEFT | wxRIGHT, 12);
    column->Add(buttons, 0, wxEXPAND | wxALL, 12);
    SetSizerAndFit(column);
    CentreOnParent();
}

std::wstring CProxyCredentialDlg::UserName() const
{
    return m_userName->GetValue().ToStdWstring();
}

std::wstring CProxyCredentialDlg::Password() const
{
    return m_password->GetValue().ToStdWstring();
}
