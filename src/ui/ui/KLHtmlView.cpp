/*
 * Keeps the address, post data and callback settings of a page view and displays the address in a
 * label. Navigate2Post goes through Navigate, so both ways of opening a page update the same
 * address. The script calls run nothing: the void ones report whether an address is set, and those
 * with a result return FALSE and leave it untouched.
 */
#include "ui/ui/KLHtmlView.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/wx/WxConversions.h"
#include "ui/ui/HtmlPopUp.h"

// Until the view shows pages, it records each navigation and shows the address.
struct CKLHtmlView::SBrowser
{
    // A child window of the panel, which destroys it; this struct must not delete it.
    wxStaticText* label = nullptr;
};

CString CKLHtmlView::AgentText()
{
    return L"Mozilla/5.0 (compatible; MSIE 7.0; Trident/5.0), Korvell Velmora 5.5.9.1937";
}

CKLHtmlView::CKLHtmlView(wxWindow* parent, wxWindowID id, HWND parentTarget)
    : wxPanel(parent, id)
    , m_parentTarget(parentTarget)
    , m_browser(std::make_unique<SBrowser>())
{
    SetBackgroundColour(*wxWHITE);
    m_browser->label = new wxStaticText(this, wxID_ANY, wxString());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_browser->label, 0, wxALL, 8);
    SetSizer(sizer);
}

// Must be defined where SBrowser is complete, because m_browser deletes it here.
CKLHtmlView::~CKLHtmlView()
{
    if (m_pPopup != nullptr)
        m_pPopup->Destroy();
}

void CKLHtmlView::SetOwner(HWND owner)
{
    m_pOwner = owner;
}
void CKLHtmlView::SetSilent(bool) { }

// Shares m_nCommandId with EnableTitleCommands, so the later of the two calls sets the id for
// both. The flags add up.
void CKLHtmlView::EnableResultCallback(int commandId)
{
    m_dwFlags |= FlagResultCallback;
    m_nCommandId = commandId;
}

void CKLHtmlView::EnableTitleCommands(int commandId)
{
    m_dwFlags |= FlagTitleCommands;
    m_nCommandId = commandId;
}

void CKLHtmlView::SetExternalDispatch(IExternalDispatch* dispatch)
{
    m_pExternal = dispatch;
}
void CKLHtmlView::SetHostCss(const CString& css)
{
    m_strHostCss = css;
}
void CKLHtmlView::SetCloseHandler(std::function<void()> onPageClosed)
{
    m_onPageClosed = std::move(onPageClosed);
}

void CKLHtmlView::Navigate(const CString& url, const CString&)
{
    m_url = url;
    m_postData.Empty();
    m_browser->label->SetLabel(ToWx(url));
}

void CKLHtmlView::Navigate2Post(const CString& url, const std::string& postData, const CString& headers)
{
    // Must come first, as Navigate empties the post data.
    Navigate(url, headers);
    // Stores one character per byte. Going through unsigned char keeps 0xE4 as 0x00E4; a signed
    // char would be sign-extended to a different character.
    for (const char byte : postData)
        m_postData += static_cast<wchar_t>(static_cast<unsigned char>(byte));
}

void CKLHtmlView::Reload() { }

CString CKLHtmlView::GetLocationUrl() const
{
    return m_url;
}

BOOL CKLHtmlView::CallJSVoidFunction(int, const CString&)
{
    return !m_url.IsEmpty();
}
BOOL CKLHtmlView::CallJSVoidFunction(const CString&, const CString&)
{
    return !m_url.IsEmpty();
}
BOOL CKLHtmlView::CallJSStringFunction(int, const CString&, CString&)
{
    return FALSE;
}
BOOL CKLHtmlView::CallJSLongFunction(int, const CString&, long&)
{
    return FALSE;
}

void CKLHtmlView::Cut() { }
void CKLHtmlView::Copy() { }
void CKLHtmlView::Paste() { }

bool CKLHtmlView::InvokeExternal(const std::string&, const Json::Value&, Json::Value&)
{
    return false;
}
