/*
 * Puts one web view into a borderless panel and attaches a page object to its native backend. Both
 * come from CreateView; before it, or when the engine makes no view, both stay null and callers
 * have to check.
 */
#include "plugin/PcidssHtmlView.h"

#include <wx/sizer.h>
#include <wx/webview.h>

namespace {

constexpr wxWindowID kBrowserId = 100;

}  // namespace

CPcidssHtmlView::CPcidssHtmlView(std::string currentUrl)
    : m_currentUrl(std::move(currentUrl))
{ }

CPcidssHtmlView::~CPcidssHtmlView()
{
    // The page goes before the engine view it watches.
    m_page.reset();
}

bool CPcidssHtmlView::CreateView(
    wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, IScriptChannel* channel)
{
    if (!wxPanel::Create(parent, id, pos, size, wxBORDER_NONE))
        return false;
    m_browser =
        wxWebView::New(this, kBrowserId, wxString(), wxPoint(0, 0), size, wxWebViewBackendDefault, wxBORDER_NONE);
    if (m_browser == nullptr)
        return true;
    m_page = std::make_unique<CWebKitPage>(m_browser->GetNativeBackend(), channel);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_browser, 1, wxEXPAND);
    SetSizer(sizer);
    return true;
}

wxWindow* CPcidssHtmlView::BrowserWindow() const
{
    return m_browser;
}

void CPcidssHtmlView::SetScriptErrorsShown(bool shown)
{
    // Without a page the call has no effect, and the wish is not remembered for a later page.
    if (m_page)
        m_page->SetDeveloperExtras(shown);
}
