/*
 * Composes the hotline text once in the constructor and lays it out above an optional mail link
 * and an OK button. The link exists only if the composed content has a mail address, and MailUrl
 * uses the link's presence as its test. The address to open is built at the click, from the
 * session and program version of that moment, so the context must outlive the dialog.
 */
#include "shell/ui/Hotline.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "shell/ShellStringIds.h"
#include "application/ShellContext.h"
#include "net/HotlineText.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/LinkButton.h"

CHotline::CHotline(wxWindow* parent, const IShellContext& context, IApplicationShell* shell)
    : wxDialog(parent, wxID_ANY, ToWx(LoadAppText(IDS_HOTLINE_TITLE)))
    , m_context(context)
    , m_shell(shell)
    , m_content(CHotlineContent::Compose(LoadAppText(IDS_HOTLINE_TEXT), CHotlineText::Get()))
{
    auto* text = new wxStaticText(this, IDC_TEXT, ToWx(m_content.Text()));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 0, wxLEFT | wxRIGHT | wxTOP, 14);
    if (!m_content.MailAddress().IsEmpty()) {
        m_mailLink = new CVRLinkButton(this, IDC_MAIL_LINK, ToWx(m_content.MailAddress()));
        m_mailLink->SetBackgroundColor(FromWxColour(GetBackgroundColour()));
        sizer->Add(m_mailLink, 0, wxLEFT | wxRIGHT | wxTOP, 14);
        Bind(wxEVT_BUTTON, &CHotline::OnMailLink, this, IDC_MAIL_LINK);
    }
    auto* ok = new wxButton(this, wxID_OK, ToWx(LoadAppText(IDS_OK)));
    ok->SetDefault();
    sizer->Add(ok, 0, wxALIGN_RIGHT | wxALL, 14);
    SetSizerAndFit(sizer);
    // The focus starts on OK rather than on the mail link, so a first Enter or Space closes the
    // dialog.
    ok->SetFocus();
    CentreOnParent();
}

int CHotline::DoModal()
{
    // Any result other than wxID_OK, such as closing by Escape, becomes IDCANCEL.
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

CString CHotline::MailUrl() const
{
    if (m_mailLink == nullptr)
        return {};
    return CHotlineContent::MailUrl(
        m_content.MailAddress(), m_context.Agent().m_session.GetSubAgencyId(), m_context.ProgramVersion());
}

void CHotline::OnMailLink(wxCommandEvent&)
{
    if (m_shell != nullptr)
        m_shell->OpenUrl(MailUrl());
}
