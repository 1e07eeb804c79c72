#include "shell/ui/GGChild.h"

#include <wx/sizer.h>

#include "application/WebContentPlan.h"
#include "shell/ui/KLHtmlView.h"

CGGChild::CGGChild(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id)
{
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

void CGGChild::Init(
    const CString& index, const CString& label, const CString& iconPath, DWORD flags, const CString& url)
{
    m_index = index;
    m_label = label;
    m_icon = iconPath;
    m_flags = flags;
    m_url = url;
    if ((m_flags & (FlagBrowser | FlagWebMask)) && m_view == nullptr) {
        m_view = new CKLHtmlView(this, wxID_ANY);
        m_view->SetSilent(true);
        GetSizer()->Add(m_view, 1, wxEXPAND);
    }
}

bool CGGChild::MatchesIndex(const CString& name, DWORD typeMask, bool) const
{
    return m_index == name && (m_flags & typeMask) != 0;
}

void CGGChild::Navigate()
{
    if (m_view == nullptr || (m_flags & FlagNotNavigated))
        return;
    if (!(m_flags & FlagPost)) {
        m_view->Navigate(m_url);
        return;
    }
    // The part after the first "?" (up to a further "?") is the body.
    const int question = m_url.Find(L'?');
    if (question < 0) {
        m_view->Navigate2Post(m_url, std::string(), kFormPostHeader);
        return;
    }
    CString body = m_url.Mid(question + 1);
    if (const int second = body.Find(L'?'); second >= 0)
        body = body.Left(second);
    m_view->Navigate2Post(m_url.Left(question), FormDataBytes(body), kFormPostHeader);
}

void CGGChild::NavigateUrl()
{
    if (m_view == nullptr)
        return;
    m_flags &= ~FlagNotNavigated;
    m_view->Navigate(m_url);
}

void CGGChild::SetCustomerTabId(int tabId)
{
    if (m_flags & (FlagBrowser | FlagWebMask))
        m_url = WithCustomerTabId(m_url, tabId);
}
