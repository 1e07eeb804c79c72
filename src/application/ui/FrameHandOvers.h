#pragma once

// The main frame's hand-overs: reservation data that pages, protocol URLs, the ServiceCenter, the
// market place and the desk application hand to the booking masks and search bars. It owns the
// pending hand-over; the frame hands it its messages, timer 3 and window.external calls.
//
// The pending hand-over is guarded by a lock that is never held across a dialog or a page call:
// the state is copied out and released first, so a hand-over posted while the agent answers the
// customer-data dialog waits for its own turn instead of replacing the data in use.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <json/value.h>

#include "application/WebStartLoginDecision.h"
#include "application/ui/FramePart.h"
#include "export/ui/NewCustomerDataDlg.h"
#include "net/ODR_MaskData.h"
#include "net/ODR_MidOffice.h"
#include "net/ODR_OfferData.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "shell/ui/KLHtmlView.h"

class CWebStartRequest;
struct SPLITTER;

class CFrameHandOvers final : private CFramePart
{
public:
    enum Action
    {
        None = 0,
        CustomerHandOver = 1,
        OfferHandOver = 2
    };
    static constexpr UINT kHandOverDelay = 50;
    static constexpr int kTransferToBookingMask = 5;  // page function KLVRTRANSFER2BM
    static constexpr int kLoginBusy = -1;

    explicit CFrameHandOvers(IFrameWindow& frame);

    // ---- replaceable for tests
    // Shows the customer-data dialog; IDOK with the chosen value, or IDCANCEL.
    using CustomerDataRunner = std::function<int(const CODR_MidOffice& midOffice, const CODR_MaskData& maskData,
        const std::vector<CNewCustomerDataDlg::Choice>& choices, int& chosen)>;
    void SetCustomerDataRunner(CustomerDataRunner runner) { m_customerDataRunner = std::move(runner); }
    // Finds an HTML widget of a workspace's gadgets frame by name (null when it has none).
    using WidgetLookup = std::function<CKLHtmlView*(SPLITTER& workspace, const CString& name)>;
    void SetWidgetLookup(WidgetLookup lookup) { m_widgetLookup = std::move(lookup); }
    // Calls a page function of a view.
    using PageCall = std::function<BOOL(CKLHtmlView& view, int function, const CString& argument)>;
    void SetPageCall(PageCall call) { m_pageCall = std::move(call); }
    // The login a protocol URL asks for; IDOK when the agent logged in.
    using LoginRunner =
        std::function<int(const CString& user, const CString& password, const CString& agency, int role, DWORD kid)>;
    void SetLoginRunner(LoginRunner runner) { m_loginRunner = std::move(runner); }
    // Ends the program after a login that a start URL asked for was cancelled while nobody is
    // logged in. The frame never goes from inside its own handler, which may run inside another
    // dialog's loop: the application ends it once the hand-over has returned (velmain's idle
    // pass). Without one, nobody is logged in and the frame stays.
    void SetCancelledLoginEnd(std::function<void()> end) { m_cancelledLoginEnd = std::move(end); }

    // ---- the deferred booking-mask hand-over (timer 3)
    void PostBookingMaskTransfer(
        const CODR_MaskData& mask, const CODR_MidOffice& midOffice, const CODR_OfferData& offer, int action);
    void ProcessBookingMaskTransfer();
    // Action 1 and action 2 with the pending hand-over (which they take over and empty).
    void ApplyCustomerTransfer();
    void ApplyOfferTransfer();
    BOOL StopHandOverTimer();
    int PendingAction();

    // ---- the web booking mask
    // The first web booking-mask workspace from index `from` on; -1 when none.
    int WebMaskWorkspace(int from = 0) const;
    void TransferToWebMask();
    void CopyCustomerToBookingMaskTab();
    LRESULT OnOfferToBookingMask(WPARAM wParam, LPARAM lParam);
    void OpenTaqBookingMask(const CString& suffix, BOOL showBar);
    void ResetConsultationTab();

    // ---- protocol URLs
    // What the browser views do with a page's URL of the program's protocol: it goes to the main
    // window `frame` the way a second start's would, marked as an own or a foreign page's. A
    // start from an own page that logs in, changes the agent or opens a booking mask waits for
    // the agent's consent; anything a foreign page asks for is refused.
    static CKLHtmlView::ProtocolUrlHandler PageUrlHandOver(HWND frame);
    LRESULT OnVRWebStart(const CString& url, WPARAM sender);
    void OnWebStart(const CString& url, WPARAM sender);
    void OnWebMW(const CString& url, WPARAM sender);

    // ---- pages, the ServiceCenter and the desk application
    bool InvokeExternal(const std::string& method, const Json::Value& args, Json::Value& result);
    void NotifySelectedOffer(const CString& json);
    BOOL PrayerSCHandover(DWORD number, const CString& json);
    void ShowMarketPlace(bool show);
    CString GetMarketplaceParams();
    void ApplyExternalSearchRequest(const CString& text);
    LRESULT OnGeneratePaginar(WPARAM exportType);

private:
    struct SPending
    {
        CODR_MaskData mask;
        CODR_MidOffice midOffice;
        CODR_OfferData offer;
        int action = None;
    };

    SPending TakePending();
    void CarryOutCustomerTransfer(const SPending& pending);
    void CarryOutOfferTransfer(const SPending& pending);
    void HandOfferToOwnMask(const CODR_OfferData& offer);
    int RunCustomerDataDialog(
        const SPending& pending, const std::vector<CNewCustomerDataDlg::Choice>& choices, int& chosen);
    CKLHtmlView* FindWidget(SPLITTER& workspace, const CString& name);
    BOOL CallPage(CKLHtmlView& view, int function, const CString& argument);
    // IDOK, IDCANCEL, or kLoginBusy when a login dialog is already open.
    int RunLogin(const CString& user, const CString& password, const CString& agency, int role, DWORD kid);
    // True for the agent's own starts; for a page's, whether the agent said yes to the question.
    bool AgentConfirms(WPARAM sender, UINT questionId);
    // The agent's answer, IDYES or IDNO, to `question` (the text of `questionId`, its
    // placeholders filled in).
    int Ask(UINT questionId, const CString& question);
    // Whether a web start logs in, and asks first (the same rule for pages, later starts and the
    // command line).
    CWebStartLoginDecision DecideLogin(const CWebStartRequest& request, WPARAM sender) const;
    bool LoginAgreed(const CWebStartRequest& request, const CWebStartLoginDecision& login);
    // True (and logged) when a page of a foreign host sent the URL.
    bool RefusedFromForeignPage(WPARAM sender, const wchar_t* handler);
    void EndAfterCancelledLogin();
    void ShowMessage(UINT textId);
    void BringFrameToFront();
    int ScanEnd() const;
    void ReadBookingParameters(SPLITTER& workspace, WPARAM wParam, LPARAM lParam);
    LRESULT StartSearch(const CWebStartRequest& request, const CWebStartLoginDecision& login);

    std::mutex m_lock;  // guards m_pending
    SPending m_pending;
    bool m_carryingOut = false;  // a hand-over runs (its dialog may pump messages)
    CustomerDataRunner m_customerDataRunner;
    WidgetLookup m_widgetLookup;
    PageCall m_pageCall;
    LoginRunner m_loginRunner;
    std::function<void()> m_cancelledLoginEnd;
};
