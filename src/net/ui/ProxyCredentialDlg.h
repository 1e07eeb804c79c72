#pragma once

// The proxy's password dialog: asked when the proxy refused the stored credentials (proxy.ini,
// the profile, or what the agent typed before). A short explanation, the user name, the
// password (masked), OK and Cancel. Enter answers OK, Escape cancels, Tab goes from field to
// field. The password is never shown, logged or kept by the dialog beyond its life.

#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

class CProxyCredentialDlg : public wxDialog
{
public:
    enum ControlId : int
    {
        IDC_PROXY_USERNAME = 1201,
        IDC_PROXY_PASSWORD = 1202,
    };

    // The user name field starts with `userName`; the password field starts empty, since the
    // password on hand was just refused.
    CProxyCredentialDlg(wxWindow* parent, const std::wstring& userName);

    std::wstring UserName() const;
    std::wstring Password() const;

private:
    void BuildControls(const std::wstring& userName);

    wxTextCtrl* m_userName = nullptr;
    wxTextCtrl* m_password = nullptr;
};
