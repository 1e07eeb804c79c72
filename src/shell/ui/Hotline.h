#pragma once

// The service-hotline dialog: its text, the hotline (profile value "Hotline" or the
// deployment's), and a mail link below the text when the hotline's last line is an address.
// The link opens the agent's mail program with a prepared support request.

#include <wx/dialog.h>

#include "shell/HotlineContent.h"

class IApplicationShell;
class IShellContext;
class CVRLinkButton;
class wxStaticText;

class CHotline : public wxDialog
{
public:
    static constexpr int IDC_TEXT = 1035;
    static constexpr int IDC_MAIL_LINK = 100;

    // The shell opens the mail link; without one the link does nothing.
    CHotline(wxWindow* parent, const IShellContext& context, IApplicationShell* shell);

    int DoModal();
    // Null when the text holds no address.
    CVRLinkButton* MailLink() const { return m_mailLink; }
    // The mail URL the link opens; empty without a link.
    CString MailUrl() const;

private:
    void OnMailLink(wxCommandEvent& event);

    const IShellContext& m_context;
    IApplicationShell* m_shell = nullptr;
    CHotlineContent m_content;
    CVRLinkButton* m_mailLink = nullptr;
};
