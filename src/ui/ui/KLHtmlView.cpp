// STAND-IN: replaced by the real class at merge
#include "ui/ui/KLHtmlView.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/wx/WxConversions.h"

CKLHtmlView::CKLHtmlView(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id)
{
    SetBackgroundColour(*wxWHITE);
    m_label = new wxStaticText(this, wxID_ANY, wxString());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_label, 0, wxALL, 8);
    SetSizer(sizer);
}

void CKLHtmlView::Navigate(const CString& url, const CString&)
{
    m_url = url;
    m_label->SetLabel(ToWx(url));
}

void CKLHtmlView::Navigate2Post(const CString& url, const std::string& postData, const CString& headers)
{
    m_postData = CString(std::wstring(postData.begin(), postData.end()));
    Navigate(url, headers);
}

const CString& CKLHtmlView::GetUrl() const
{
    return m_url;
}

void CKLHtmlView::SetSilent(bool) { }
void CKLHtmlView::EnableResultCallback(int) { }
void CKLHtmlView::EnableTitleCommands(int) { }
void CKLHtmlView::SetOwner(HWND) { }

bool CKLHtmlView::CallJSVoidFunction(int, const CString&)
{
    return !m_url.IsEmpty();
}
