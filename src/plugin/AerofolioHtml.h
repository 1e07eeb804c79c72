#pragma once

// The browser side of the flight booking form: a web view that posts the session token to the
// form server, hands each offer to the page's function "KLVRTRANSFER2BM" (or keeps it until the
// page says window.external.PageLoaded()), and shows the plug-in's own pages while loading and
// for client and server errors of the form server. It is the plug-in's HTML view
// (CPcidssHtmlView) with the form's own protocol.

#include <mutex>
#include <string>

#include "platform/wx/WebKitPage.h"
#include "plugin/AerofolioPages.h"
#include "plugin/PcidssHtmlView.h"

class wxWebViewEvent;

class CAerofolioHtml : public CPcidssHtmlView, private IScriptChannel
{
public:
    CAerofolioHtml();
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Posts `body` (form-encoded) to `url`, or to the default form address when `url` is empty.
    // A given address shows the page's script errors; the default one keeps them quiet.
    void NavigateForm(const std::string& url, const std::string& body);
    // Calls the page's transfer function with `offer`: true when it was called now. Otherwise
    // (no function yet, no page to ask) the offer waits for PageLoaded, replacing one that waited.
    bool TransferJson(const std::string& offer);
    void ShowPage(aerofolio::EPage page);

    std::string PendingOffer() const;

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

    std::string m_token;
    mutable std::mutex m_pendingLock;  // guards m_pendingOffer only; never held while the page runs
    std::string m_pendingOffer;
};
