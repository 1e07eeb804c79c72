/*
 * Embeds a web view in a panel and carries traffic both ways between its page and the program's
 * windows. Engine callbacks set up in the constructor turn titles, finished documents, script
 * calls and new windows into window messages, handler calls or a popup. What a page asks for by
 * title, result or script call is tested against the document shown at that moment. In the other
 * direction, page functions are run as scripts and their text answers decoded. Scripts are held
 * back while a page of the shared web process waits for the program, since neither side could then
 * go on.
 */
#include "shell/ui/KLHtmlView.h"

#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/webview.h>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/ShellExecute.h"
#include "common/WindowMessageIds.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WebKitPage.h"
#include "platform/wx/WxConversions.h"
#include "shell/BrowserHeaders.h"
#include "shell/FormPost.h"
#include "shell/PageBridge.h"
#include "shell/PageLoadFailure.h"
#include "shell/ui/HtmlPopUp.h"

namespace {

constexpr const wchar_t* kDefaultHostCss = L"body { border: 0 }";
constexpr int kShowNormal = 1;
// Counted from the creation of a popup to the moment SizePopup reads its title.
constexpr int kPopupSizingDelayMs = 500;
// OnDocumentComplete starts the timer anew with this delay for as long as another page is still
// waiting.
constexpr int kResultRetryMs = 50;

std::string Utf8(const CString& text)
{
    return WideToUtf8(text.GetString());
}

CString Wide(const std::string& utf8)
{
    return CString(Utf8ToWide(utf8).c_str());
}

std::vector<std::string> OwnHostNames()
{
    std::vector<std::string> names;
    const COwnHosts own = CUrlDirectory::Instance().OwnHosts();
    for (const std::wstring& host : own.HostNames())
        names.push_back(WideToUtf8(host));
    return names;
}

bool IsOwnUrl(const CString& url)
{
    return CUrlDirectory::Instance().OwnHosts().IsOwnUrl(url.GetString());
}

// For the log: a query may carry a session.
CString WithoutQuery(const CString& url)
{
    // For example "a/b?c=1" has its question mark at index 3 and is logged as "a/b"; a text
    // without one is returned whole.
    const int query = url.Find(L'?');
    return query < 0 ? url : url.Left(query);
}

bool OpensInSystemBrowser(const CString& url)
{
    CString lower = url.Left(8);
    lower.MakeLower();
    return lower.Find(L"http://") == 0 || lower.Find(L"https://") == 0 || lower.Find(L"ftp://") == 0;
}

CPageLoadFailure::EReason ReasonOf(CWebKitPage::SLoadFailure::EKind kind)
{
    using EKind = CWebKitPage::SLoadFailure::EKind;
    using EReason = CPageLoadFailure::EReason;
    // There is no default label, so a compiler can warn when a new kind is added without a
    // mapping. Other leaves the switch and shares the final return.
    switch (kind) {
    case EKind::HostNotFound:
        return EReason::HostNotFound;
    case EKind::Refused:
        return EReason::Refused;
    case EKind::TimedOut:
        return EReason::TimedOut;
    case EKind::HttpError:
        return EReason::HttpError;
    case EKind::Other:
        break;
    }
    return EReason::Other;
}

// Every view shows the program's own text for a page that could not be loaded.
std::string FailureDocument(const CWebKitPage::SLoadFailure& failure)
{
    const CPageLoadFailure shown(ReasonOf(failure.kind), Wide(failure.uri), failure.httpStatus);
    WriteApplicationLog(L"CKLHtmlView: " + shown.LogLine(), false, false);
    return shown.Document();
}

CKLHtmlView::ProtocolUrlHandler& InstalledProtocolUrlHandler()
{
    // One handler serves all views. It is created on first use and returned by reference, so
    // SetProtocolUrlHandler can assign to it.
    static CKLHtmlView::ProtocolUrlHandler handler;
    return handler;
}

}  // namespace

// The view's window.external: the bridge decides, the engine's script channel carries.
struct CKLHtmlView::SBrowser : IPageBridgeClient, IScriptChannel
{
    explicit SBrowser(CKLHtmlView& owner)
        : view(owner)
        , bridge(*this, OwnHostNames())
    { }

    bool IsBridgeAllowed() const override { return view.IsShowingOwnDocument(); }
    bool IsOwnOrigin(const std::string& origin) const override { return IsOwnUrl(Wide(origin)); }
    bool OnBridgeCall(const std::string& method, const Json::Value& args, Json::Value& result) override
    {
        return view.OnBridgeCall(method, args, result);
    }

    std::string Scheme() const override { return bridge.Scheme(); }
    std::string DocumentStartScript() const override { return bridge.DocumentStartScript(); }
    int OnScriptRequest(const std::string& uri, const std::string& origin, std::string& body) override
    {
        const int status = bridge.Answer(uri, origin, body);
        // The page's call throws; the log says where it came from.
        if (status != 200)
            WriteApplicationLog(L"CKLHtmlView: window.external call of " + Wide(origin) + L" refused in " +
                    WithoutQuery(view.GetLocationUrl()),
                false, false);
        return status;
    }

    CKLHtmlView& view;
    CPageBridge bridge;
    // A child window of the panel, which destroys it; this pointer does not own it.
    wxWebView* web = nullptr;
    // The page holds this object as its script channel. Being declared after the bridge it is
    // destroyed before it, so it cannot call into a bridge that is already gone.
    std::unique_ptr<CWebKitPage> page;
    wxTimer popupTimer;
    wxTimer resultTimer;  // asks a loaded page for its result once no page waits any more
};

CString CKLHtmlView::AgentText()
{
    return L"Mozilla/5.0 (compatible; MSIE 7.0; Trident/5.0), Korvell Velmora 5.5.9.1937";
}

CString CKLHtmlView::BuildHeaders(const CString* headers)
{
    return CBrowserHeaders::BuildHeaders(headers, AgentText());
}

CKLHtmlView::CKLHtmlView(wxWindow* parent, wxWindowID id, HWND parentTarget)
    : wxPanel(parent, id)
    , m_parentTarget(parentTarget)
    , m_browser(std::make_unique<SBrowser>(*this))
{
    // All browser views of the program share one web process.
    CWebKitPage::ShareWebProcess();
    // The web view must exist before the page object, which works on its native backend.
    m_browser->web = wxWebView::New(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_browser->web, 1, wxEXPAND);
    SetSizer(sizer);

    m_browser->page = std::make_unique<CWebKitPage>(m_browser->web->GetNativeBackend(), m_browser.get());
    m_browser->page->SetUserAgent(Utf8(AgentText()), Utf8(CBrowserHeaders::EngineAgent(AgentText())));
    m_browser->page->SetDeveloperExtras(false);
    m_browser->page->OnLoadFailure(&FailureDocument);
    // Closing may destroy the view, so the work is put off with CallAfter until the engine's
    // callback has returned. New windows take the same detour; their texts are captured by value
    // because they are needed after the callback.
    m_browser->page->OnClose([this] { CallAfter([this] { OnPageClosed(); }); });
    m_browser->page->OnNewWindow([this](const std::string& url, const std::string& target) {
        CallAfter([this, url, target] { OnNewWindow(Wide(url), Wide(target)); });
    });
    ApplyCss();

    // Vetoing keeps the present page in place when its navigation was really a request to the
    // program; other addresses load as usual.
    m_browser->web->Bind(wxEVT_WEBVIEW_NAVIGATING, [this](wxWebViewEvent& event) {
        if (HandOverProtocolUrl(FromWx(event.GetURL())))
            event.Veto();
        else
            event.Skip();
    });
    m_browser->web->Bind(wxEVT_WEBVIEW_TITLE_CHANGED, [this](wxWebViewEvent& event) {
        OnTitleChanged(FromWx(event.GetString()));
        event.Skip();  // the frame around may show the title
    });
    // The result is asked for before the creator's handler runs. The retry timer below calls only
    // the member function, so a retry does not run that handler a second time.
    m_browser->page->OnDocumentComplete([this] {
        OnDocumentComplete();
        if (m_onDocumentComplete)
            m_onDocumentComplete();
    });
    m_browser->popupTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { SizePopup(); });
    m_browser->resultTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnDocumentComplete(); });
}

CKLHtmlView::~CKLHtmlView()
{
    // Both timer handlers capture this view, so they are stopped first.
    m_browser->popupTimer.Stop();
    m_browser->resultTimer.Stop();
    if (m_pPopup != nullptr) {
        // The popup was given the address of m_pPopup, and destroying a frame is deferred in
        // wxWidgets. It has to forget that address now, because the view will be gone by the time
        // the frame is deleted.
        m_pPopup->ForgetOwner();
        m_pPopup->Destroy();
        m_pPopup = nullptr;
    }
}

void CKLHtmlView::SetOwner(HWND owner)
{
    m_pOwner = owner;
}

void CKLHtmlView::SetSilent(bool silent)
{
    // Remembered as well as applied, because popups opened later are created with the same
    // setting.
    m_bSilent = silent;
    m_browser->page->SetDeveloperExtras(!silent);
}

void CKLHtmlView::EnableResultCallback(int commandId)
{
    // The flags add up, but both Enable methods write the same command id, so the last call
    // decides it. After EnableResultCallback(5) and EnableTitleCommands(7), results and titles
    // both carry 7.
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
    ApplyCss();
}

void CKLHtmlView::SetExtraCss(const CString& css)
{
    m_strExtraCss = css;
    ApplyCss();
}

void CKLHtmlView::ApplyCss()
{
    // The whole sheet is built anew on each change. The extra rules come last, so they win over
    // host rules of equal weight.
    const CString css = m_strHostCss.IsEmpty() ? CString(kDefaultHostCss) : m_strHostCss;
    m_browser->page->SetStyleSheet(Utf8(css + m_strExtraCss));
}

void CKLHtmlView::SetCloseHandler(std::function<void()> onPageClosed)
{
    m_onPageClosed = std::move(onPageClosed);
}

void CKLHtmlView::SetLoadPatience(std::chrono::milliseconds patience)
{
    m_browser->page->SetLoadPatience(patience);
}

void CKLHtmlView::SetDocumentCompleteHandler(std::function<void()> onDocumentComplete)
{
    m_onDocumentComplete = std::move(onDocumentComplete);
}

// ---------------------------------------------------------------- navigation

void CKLHtmlView::Navigate(const CString& url, const CString& headers)
{
    // Records what was asked for; GetLocationUrl tells what is really shown, which can differ
    // after a redirect or a followed link.
    m_url = url;
    m_postData.Empty();
    bool dropped = false;
    // The caller's lines are filtered before the program's own are added. If nothing is left,
    // BuildHeaders gets null, its sign for no caller headers.
    const CString allowed = CBrowserHeaders::WithoutForeignCredential(headers, url, IsOwnUrl(url), dropped);
    if (dropped)
        WriteApplicationLog(L"CKLHtmlView: Authorization header not sent to " + WithoutQuery(url), false, false);
    std::vector<std::pair<std::string, std::string>> lines;
    for (const auto& [name, value] : CBrowserHeaders::SplitLines(BuildHeaders(allowed.IsEmpty() ? nullptr : &allowed)))
        lines.emplace_back(Utf8(name), Utf8(value));
    m_browser->page->Load(Utf8(url), lines);
}

void CKLHtmlView::Navigate2Post(const CString& url, const std::string& postData, const CString&)
{
    // A form submission carries no headers of the caller; the User-Agent is the view's anyway.
    m_url = url;
    m_postData.Empty();
    // Each byte becomes one character of the same value. Without the unsigned step a byte such as
    // 0xE4 would be sign-extended where char is signed, and no longer read as 0x00E4.
    for (const char byte : postData)
        m_postData += static_cast<wchar_t>(static_cast<unsigned char>(byte));
    // The POST is made by loading a small document that submits the form, not by a request with a
    // body.
    m_browser->page->LoadDocument(CFormPost::SubmittingDocument(Utf8(url), postData));
}

void CKLHtmlView::Reload()
{
    m_browser->page->Reload();
}

CString CKLHtmlView::GetLocationUrl() const
{
    return Wide(m_browser->page->Uri());
}

bool CKLHtmlView::IsShowingOwnDocument() const
{
    // Judged by the engine's current address, not by m_url, so a page that was redirected to a
    // foreign host does not count as own.
    return IsOwnUrl(GetLocationUrl());
}

HWND CKLHtmlView::MessageTarget(WPARAM& wParam) const
{
    // An owner takes precedence over the parent target, and its wParam is -1 until one of the
    // Enable methods has set an id. The result may be null, so callers test it before sending.
    if (m_pOwner != nullptr) {
        wParam = static_cast<WPARAM>(m_nCommandId);
        return m_pOwner;
    }
    wParam = 0;
    return m_parentTarget;
}

// ---------------------------------------------------------------- page to program

void CKLHtmlView::OnTitleChanged(const CString& title)
{
    // Find must return 0, so the marker counts only at the very start: "KLM_x" is a command, "x
    // KLM_" is an ordinary title.
    if ((m_dwFlags & FlagTitleCommands) == 0 || (title.Find(L"KLM_") != 0 && title.Find(L"KLVM_") != 0))
        return;
    // A page of another host may not command the program.
    if (!IsShowingOwnDocument())
        return;
    WPARAM wParam = 0;
    // SendMessage returns only after the target has handled the text, so passing the address of
    // the caller's string is enough.
    if (const HWND target = MessageTarget(wParam))
        SendMessage(target, UM_TITLECOMMAND, wParam, reinterpret_cast<LPARAM>(&title));
}

void CKLHtmlView::OnDocumentComplete()
{
    // Without the flag, a target or an own document, nothing is asked. If this very page is
    // waiting for the program the attempt is dropped, while a wait of another page only postpones
    // it.
    WPARAM wParam = 0;
    const HWND target = MessageTarget(wParam);
    if ((m_dwFlags & FlagResultCallback) == 0 || target == nullptr || !IsShowingOwnDocument() ||
        m_browser->page->IsPageWaiting())
        return;
    if (CWebKitPage::IsAnyPageWaiting()) {
        // Another page of the shared web process waits for the program, so this page's script
        // cannot run now: it is asked once that wait is over.
        m_browser->resultTimer.StartOnce(kResultRetryMs);
        return;
    }
    // Fetched before the script runs, because the view may no longer exist afterwards. From
    // RunScript on, use only locals and static functions here, no members.
    const CString handling = CPageFunctions::DocumentHandling(GetLocationUrl());
    const CWebKitPage::SScriptResult run = m_browser->page->RunScript(CPageFunctions::ResultScript(L"Testeingabe"));
    if (!run.ok) {
        WriteApplicationLog(CPageFunctions::BrowserErrorLine(run.code, Wide(run.message), handling));
        return;
    }
    const CPageFunctions::SAnswer answer = CPageFunctions::Decode(run.text);
    if (answer.kind == CPageFunctions::SAnswer::EKind::Error) {
        WriteApplicationLog(CPageFunctions::UnknownExceptionLine(handling));
        return;
    }
    CString result;
    // An answer that cannot be read as text, or an empty one, ends here without a message or a log
    // line.
    if (!CPageFunctions::AsText(answer, result) || result.IsEmpty())
        return;
    // The view may have gone while the script ran; the target is checked by the router.
    SendMessage(target, UM_TITLECOMMAND, wParam, reinterpret_cast<LPARAM>(&result));
}

bool CKLHtmlView::OnBridgeCall(const std::string& method, const Json::Value& args, Json::Value& result)
{
    // An object that was set goes first. The view's own dispatch steps in only while
    // m_bOwnDispatch is on; with neither, the call returns false and the page's call throws.
    IExternalDispatch* dispatch = m_pExternal;
    if (dispatch == nullptr && m_bOwnDispatch)
        dispatch = this;
    return dispatch != nullptr && dispatch->InvokeExternal(method, args, result);
}

bool CKLHtmlView::InvokeExternal(const std::string& method, const Json::Value& args, Json::Value& result)
{
    if (method != "SendMessage" && method != "Pray")
        return false;
    // Only the second argument is used: a call with (7, "abc") sends "abc". If it is absent or not
    // a text, an empty text is sent.
    const CString text = args.isArray() && args.size() > 1 && args[1].isString() ? Wide(args[1].asString()) : CString();
    WPARAM wParam = 0;
    if (const HWND target = MessageTarget(wParam))
        SendMessage(target, UM_EXTERNALMSG, 0, reinterpret_cast<LPARAM>(&text));
    // True means the method is known, not that a target received the text.
    result = true;
    return true;
}

// ---------------------------------------------------------------- new windows, links, close

void CKLHtmlView::SetProtocolUrlHandler(ProtocolUrlHandler handler)
{
    InstalledProtocolUrlHandler() = std::move(handler);
}

bool CKLHtmlView::IsProgramProtocolUrl(const CString& url)
{
    // The longest prefix, "velmora2:", has nine characters, so ten are enough for the comparison.
    CString lower = url.Left(10);
    lower.MakeLower();
    return lower.Find(L"velmora:") == 0 || lower.Find(L"velmora2:") == 0 || lower.Find(L"orvado:") == 0;
}

// A page asks for the program itself: the main window gets the URL as a page's hand-over (it
// asks the agent before an own page's URL logs in or opens a booking mask, and refuses a foreign
// page's); the page stays. Whose page asked is judged now, while it is still the one shown.
bool CKLHtmlView::HandOverProtocolUrl(const CString& url)
{
    if (!IsProgramProtocolUrl(url))
        return false;
    const bool fromOwnPage = IsShowingOwnDocument();
    // The handler is copied into the deferred call, so replacing it meanwhile does no harm to a
    // call already queued. True is returned even without a handler, which keeps the browser from
    // trying to load the address itself.
    if (const auto& handler = InstalledProtocolUrlHandler())
        CallAfter([handler, url, fromOwnPage] { handler(url, fromOwnPage); });
    return true;
}

void CKLHtmlView::OnNewWindow(const CString& url, const CString& target)
{
    if (HandOverProtocolUrl(url))
        return;
    // The target name "_browser" asks for the system's browser. Only http, https and ftp addresses
    // are passed to it; any other kind loads in this view instead.
    if (target == L"_browser") {
        if (OpensInSystemBrowser(url))
            ShellExecuteAndLog(m_pOwner, L"open", url, CString(), CString(), kShowNormal);
        else
            Navigate(url);
        return;
    }
    // One popup per view is reused for later windows. Its constructor gets the address of m_pPopup
    // and must fill it, since the lines below use the pointer at once. The sizing timer starts
    // only for a new frame, so a reused one keeps its size.
    if (m_pPopup == nullptr) {
        new CHtmlPopUp(nullptr, ToWx(ApplicationNameText()), &m_pPopup, m_bSilent);
        m_browser->popupTimer.StartOnce(kPopupSizingDelayMs);
    }
    m_pPopup->GetView()->Navigate(url);
    m_pPopup->Show();
    m_pPopup->Raise();
}

void CKLHtmlView::SizePopup()
{
    // The popup may have been closed during the delay.
    if (m_pPopup == nullptr)
        return;
    // The title must match exactly, case included; any other title gives the smaller frame.
    const bool wide = m_pPopup->GetTitle() == wxS("KL-Velmora2");
    m_pPopup->SetSize(wide ? wxSize(1140, 720) : wxSize(800, 600));
    m_pPopup->Show();
}

void CKLHtmlView::OnPageClosed()
{
    // A handler set by the creator replaces the default altogether. The default closes only a
    // popup frame, so a page inside an ordinary window cannot close that window.
    if (m_onPageClosed) {
        m_onPageClosed();
        return;
    }
    if (auto* popup = dynamic_cast<CHtmlPopUp*>(wxGetTopLevelParent(this)))
        popup->Close();
}

// ---------------------------------------------------------------- program to page

bool CKLHtmlView::CallPageFunction(
    const CString& name, const CString& argument, const CString& handling, CPageFunctions::SAnswer& answer)
{
    // All CallJS methods come through here. `answer` is meaningful to them only when this returns
    // true, which needs a script that ran and an answer of kind Value.
    if (CWebKitPage::IsAnyPageWaiting()) {
        // The page's script stands still until the program answers, and with it every page of
        // the shared web process: a script sent to one of them now would wait for ever.
        WriteApplicationLog(handling + L" not called: the page waits for the program", false, false);
        return false;
    }
    if (GetLocationUrl().IsEmpty())
        return false;
    const CWebKitPage::SScriptResult run = m_browser->page->RunScript(CPageFunctions::CallScript(name, argument));
    if (!run.ok) {
        WriteApplicationLog(CPageFunctions::BrowserErrorLine(run.code, Wide(run.message), handling));
        return false;
    }
    // A function the page does not have is an ordinary outcome and is not logged; a script error
    // or an unreadable answer is.
    answer = CPageFunctions::Decode(run.text);
    switch (answer.kind) {
    case CPageFunctions::SAnswer::EKind::Value:
        return true;
    case CPageFunctions::SAnswer::EKind::Missing:
        return false;
    case CPageFunctions::SAnswer::EKind::Error:
    case CPageFunctions::SAnswer::EKind::Unreadable:
        break;
    }
    WriteApplicationLog(CPageFunctions::UnknownExceptionLine(handling));
    return false;
}

BOOL CKLHtmlView::CallJSVoidFunction(int id, const CString& argument)
{
    // The name is null for an id outside the table. The test comes first in the && chain, so no
    // text is ever built from a null pointer.
    const wchar_t* name = CPageFunctions::VoidFunctionName(id);
    CPageFunctions::SAnswer answer;
    return name != nullptr &&
        CallPageFunction(name, argument, CPageFunctions::Handling(L"CallJSVoidFunction", id, argument), answer);
}

BOOL CKLHtmlView::CallJSVoidFunction(const CString& functionName, const CString& argument)
{
    CPageFunctions::SAnswer answer;
    // The name is taken as given, without the id table, so a function missing from the page shows
    // only in the answer.
    return CallPageFunction(
        functionName, argument, CPageFunctions::Handling(L"CallJSVoidFunction", functionName, argument), answer);
}

BOOL CKLHtmlView::CallJSStringFunction(int id, const CString& argument, CString& result)
{
    const wchar_t* name = CPageFunctions::StringFunctionName(id);
    CPageFunctions::SAnswer answer;
    // The answer is converted only after a successful call. FALSE can therefore also mean that the
    // function ran but its value was not usable as text.
    return name != nullptr &&
        CallPageFunction(name, argument, CPageFunctions::Handling(L"CallJSStringFunction", id, argument), answer) &&
        CPageFunctions::AsText(answer, result);
}

BOOL CKLHtmlView::CallJSLongFunction(int id, const CString& argument, long& result)
{
    WriteApplicationLog(L"Übertrag getCountOffers -> start");
    const wchar_t* name = CPageFunctions::LongFunctionName(id);
    if (name == nullptr)
        return FALSE;
    CPageFunctions::SAnswer answer;
    // A value that AsLong32 rejects counts as failure just like a failed call, so callers should
    // use `result` only after TRUE.
    if (CallPageFunction(name, argument, CPageFunctions::Handling(L"CallJSLongFunction", id, argument), answer) &&
        CPageFunctions::AsLong32(answer, result)) {
        WriteApplicationLog(L"Übertrag getCountOffers -> end 1");
        return TRUE;
    }
    WriteApplicationLog(L"Übertrag getCountOffers -> end 0");
    return FALSE;
}

// ---------------------------------------------------------------- edit commands

void CKLHtmlView::Cut()
{
    // Like Copy and Paste below, this is carried out by the engine inside the page, not by a
    // wxWidgets text control.
    m_browser->page->ExecuteEditingCommand("Cut");
}

void CKLHtmlView::Copy()
{
    m_browser->page->ExecuteEditingCommand("Copy");
}

void CKLHtmlView::Paste()
{
    m_browser->page->ExecuteEditingCommand("Paste");
}
