#pragma once

// The browser side of the flight booking form: a web view that posts the session token to the
// form server, hands each offer to the page's function "KLVRTRANSFER2BM" (or keeps it until the
// page says window.external.PageLoaded()), and shows the plug-in's own pages while loading and
// for client and server errors of the form server.

#include <wx/panel.h>

#include <memory>
#include <mutex>
#include <string>

#include "platform/wx/WebKitPage.h"
#include "plugin/AerofolioPages.h"

class wxWebView;
class wxWebViewEvent;

class CAerofolioHtml : public wxPanel, private IScriptChannel
{
public:
    CAerofolioHtml();
    ~CAerofolioHtml() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Posts `body` (form-encoded) to `url`, or to the default form address when `url` is empty.
    // A given address shows the page's script errors; the default one keeps them quiet.
    void NavigateForm(const std::string& url, const std::string& body);
    // Calls the page's transfer function with `offer`: true when it was called now. Otherwise
    // (no function yet, no page to ask) the offer waits for PageLoaded, replacing one that waited.
    bool TransferJson(const std::string& offer);
    void ShowPage(aerofolio::EPage page);
    void SetScriptErrorsShown(bool shown);

    const std::string& CurrentUrl() const { return m_currentUrl; }
    std::string PendingOffer() const;
    bool HasBrowser() const { return m_browser != nullptr; }
    // The window that has the page's keyboard focus (the engine's view).
    wxWindow* BrowserWindow() const;

private:
    enum class ETransfer
    {
        Called,
        Missing,
        Failed,
    };

    // IScriptChannel: window.external of the form page.
    std::string Scheme() const override;
    std::string DocumentStartScript() const override;
    int OnScriptRequest(const std::string& uri, const std::string& origin, std::string& body) override;

    void PageLoaded();
    ETransfer CallTransferFunction(const std::string& offer);
    void OnLoaded(wxWebViewEvent& event);
    static std::string FormPostDocument(const std::string& url, const std::string& body);

    wxWebView* m_browser = nullptr;
    std::unique_ptr<CWebKitPage> m_page;
    std::string m_currentUrl;
    std::string m_token;
    mutable std::mutex m_pendingLock;  // guards m_pendingOffer only; never held while the page runs
    std::string m_pendingOffer;
};
