#include "shell/ui/Hotline.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "common/StringIds.h"
#include "application/OfferViewApp.h"
#include "net/HotlineText.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/LinkButton.h"

CHotline::CHotline(wxWindow* parent, IApplicationShell* shell)
    : wxDialog(parent, wxID_ANY, ToWx(LoadAppText(IDS_HOTLINE_TITLE)))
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
    ok->SetFocus();
    CentreOnParent();
}

int CHotline::DoModal()
{
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

CString CHotline::MailUrl() const
{
    if (m_mailLink == nullptr)
        return {};
    DWORD subAgency = 0;
    CString version = COfferViewApp::ProgramVersion;
    if (const COfferViewApp* app = AfxGetApp()) {
        subAgency = app->Agent().m_session.GetSubAgencyId();
        if (!app->Program().m_strVersion.IsEmpty())
            version = app->Program().m_strVersion;
    }
    return CHotlineContent::MailUrl(m_content.MailAddress(), subAgency, version);
}

void CHotline::OnMailLink(wxCommandEvent&)
{
    if (m_shell != nullptr)
        m_shell->OpenUrl(MailUrl());
}
