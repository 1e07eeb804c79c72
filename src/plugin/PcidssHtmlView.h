#pragma once

// The plug-in's HTML view: a borderless panel around one web view and its WebKit page, with the
// address the view was last sent to. The booking form's browser side (CAerofolioHtml) is one;
// what it loads and what its pages may call is its own.

#include <wx/panel.h>

#include <memory>
#include <string>

#include "platform/wx/WebKitPage.h"

class wxWebView;

class CPcidssHtmlView : public wxPanel
{
public:
    ~CPcidssHtmlView() override;

    bool HasBrowser() const { return m_browser != nullptr; }
    // The window that has the page's keyboard focus (the engine's view).
    wxWindow* BrowserWindow() const;
    const std::string& CurrentUrl() const { return m_currentUrl; }
    // Script errors of the page shown (the engine's developer extras) or kept quiet.
    void SetScriptErrorsShown(bool shown);

protected:
    explicit CPcidssHtmlView(std::string currentUrl);
    // Makes the panel and its web view over the whole panel, without a border; `channel` is the
    // page's script channel (its window.external). True with a panel, even when the engine made
    // no view (HasBrowser() is then false).
    bool CreateView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, IScriptChannel* channel);

    wxWebView* Browser() const { return m_browser; }
    CWebKitPage* Page() const { return m_page.get(); }
    void SetCurrentUrl(std::string url) { m_currentUrl = std::move(url); }

private:
    wxWebView* m_browser = nullptr;
    std::unique_ptr<CWebKitPage> m_page;
    std::string m_currentUrl;
};
