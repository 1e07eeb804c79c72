#include "export/ui/MyFrame.h"

#include <wx/sizer.h>

#include "ui/ui/KLHtmlView.h"

CMyFrame::CMyFrame(int kind, HWND commandTarget, const wxString& title, const wxRect& rect)
    : wxFrame(nullptr, wxID_ANY, title, rect.GetPosition(), rect.GetSize())
    , m_kind(kind)
    , m_commandTarget(commandTarget)
{
    SetName(wxS("KLHTMLVIEW"));
    m_view = new CKLHtmlView(this, wxID_ANY, commandTarget);
    m_view->SetSilent(true);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
}

CMyFrame::~CMyFrame()
{
    if (m_owner != nullptr && *m_owner == this)
        *m_owner = nullptr;
}

void CMyFrame::Navigate(const CString& url)
{
    m_view->Navigate(url);
}
