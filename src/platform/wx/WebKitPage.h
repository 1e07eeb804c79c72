#pragma once

// What the browser views need of WebKitGTK below wxWebView, for one WebKitWebView: a script
// channel (a scheme the page's scripts call and wait on, with a script every document gets at
// its start), request headers, a form post, the style sheet, scripts that answer synchronously,
// the editing commands and the page's own close. What travels on the channel is the caller's
// business: this binding knows no method and no token.
//
// WebKit types stay in the .cpp: windows include this header without the GTK headers.

#include <json/value.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A synchronous channel from the page's scripts to the program: the scripts request URIs of
// `Scheme()`, and the engine waits for the program's answer, which may come only after the event
// loop ran (dialogs, other requests).
class IScriptChannel
{
public:
    virtual ~IScriptChannel() = default;
    // Registered as secure and open to cross-origin requests of every page.
    virtual std::string Scheme() const = 0;
    // Given to every document (all frames) before any of its own scripts runs.
    virtual std::string DocumentStartScript() const = 0;
    // One request of the page, on the UI thread while the page's script waits: the answer's HTTP
    // status, with `body` (JSON) as its content. `origin` is the calling document's origin as the
    // engine sent it ("scheme://host[:port]", "null" for an opaque one, empty when it sent none).
    // The view's address is no substitute: it names a new document only after the engine told the
    // program of it, and that document's first scripts may have called before.
    virtual int OnScriptRequest(const std::string& uri, const std::string& origin, std::string& body) = 0;
};

class CWebKitPage
{
public:
    // From now on every engine view made while another one lives shares the web process of the
    // oldest living one, each with its own settings, scripts and style sheets. Called before
    // the first view is made; later calls do nothing.
    static void ShareWebProcess();
    // The program's extension (WebExtensionProtocol.h) goes into every web process started from
    // now on. Called before the first view of the process is made (ShareWebProcess and every
    // page call it too); later calls do nothing.
    static void UseProgramExtension();
    // True while a page waits on its script channel. Pages that share a web process stand still
    // with it: a script sent to any of them now runs only after the program answered.
    static bool IsAnyPageWaiting();

    // `webView` is the WebKitWebView of a wxWebView (GetNativeBackend()); `channel` null: no
    // script channel.
    CWebKitPage(void* webView, IScriptChannel* channel);
    ~CWebKitPage();
    CWebKitPage(const CWebKitPage&) = delete;
    CWebKitPage& operator=(const CWebKitPage&) = delete;

    // `agent` goes with the view's own navigations and is what the page's scripts read;
    // `engineAgent` (a form WebKit accepts) goes with every other request of the page.
    void SetUserAgent(const std::string& agent, const std::string& engineAgent);
    void SetDeveloperExtras(bool on);
    // Replaces the style sheet given to every document.
    void SetStyleSheet(const std::string& css);

    void Load(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers);
    // The page's next POST to `url` (a form submission of a document loaded after this call)
    // carries `headers`, each replacing the engine's header of that name. Set by the program's
    // extension in the web process; where that did not load, the engine's own headers go.
    void SetNextPostHeaders(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers);
    void LoadDocument(const std::string& html);
    void Reload();
    std::string Uri() const;
    // The HTTP status of the shown document's answer; 0 when it came from no HTTP answer (a
    // document of the program, a failed load).
    unsigned MainResourceStatus() const;

    struct SScriptResult
    {
        bool ok = false;  // the script ran; `text` is its value as a string
        std::string text;
        unsigned long code = 0;  // otherwise the engine's error
        std::string message;
    };
    // Runs the script in the page and waits for its value (the event loop runs meanwhile) or
    // for `patienceMs`. Windows closed with Destroy() before or during the wait go only after
    // it: a caller in a handler of the view's events still has its windows when the answer
    // comes.
    SScriptResult RunScript(const std::string& script, int patienceMs = 10000);

    // "Cut", "Copy", "Paste".
    void ExecuteEditingCommand(const char* command);

    // The page closed its own window (window.close()).
    void OnClose(std::function<void()> handler) { m_onClose = std::move(handler); }
    // The page opened a window (window.open, or a link aimed at "_blank" or "_browser"): `url`
    // (absolute) and the target's name. No engine window is made for it.
    void OnNewWindow(std::function<void(const std::string& url, const std::string& target)> handler)
    {
        m_onNewWindow = std::move(handler);
    }

    // The shown document is complete: the engine finished its load and the document's load
    // event has run (or the load failed). Once per document, after the page's own load handlers.
    void OnDocumentComplete(std::function<void()> handler) { m_onDocumentComplete = std::move(handler); }

    // True while a request of the page on the script channel waits for the program's answer.
    bool IsPageWaiting() const { return m_waitingCalls > 0; }

    // A navigation of the page that brought no document of its server: the server's name did
    // not resolve, nothing listened, no answer came within the load patience, the answer was
    // an HTTP error (400 and up) or the connection failed otherwise. A navigation that was
    // only given up (another one replaced it, it became a download) is none.
    struct SLoadFailure
    {
        enum class EKind
        {
            HostNotFound,
            Refused,
            TimedOut,
            HttpError,
            Other
        };
        EKind kind = EKind::Other;
        std::string uri;
        unsigned httpStatus = 0;  // of HttpError
    };
    // The handler gives the document (HTML, UTF-8) the view shows in place of the engine's error
    // page, under the failed address (a reload tries it again); an empty text leaves the
    // engine's. Without a handler the engine shows its own, and an HTTP error its server's body.
    void OnLoadFailure(std::function<std::string(const SLoadFailure&)> handler)
    {
        m_onLoadFailure = std::move(handler);
    }
    // How long a navigation may wait for its server's answer before it counts as timed out
    // (with a failure handler only).
    void SetLoadPatience(std::chrono::milliseconds patience) { m_loadPatience = patience; }

private:
    friend struct SWebKitPageAccess;
    void AnnounceCompleteDocument();
    void ForgetDocument();
    bool ShowFailure(const SLoadFailure& failure);
    void StartPatience();
    void StopPatience();

    void* m_webView = nullptr;
    IScriptChannel* m_channel = nullptr;
    void* m_styleSheet = nullptr;
    void* m_agentScript = nullptr;
    unsigned long m_closeHandler = 0;
    unsigned long m_windowHandler = 0;
    unsigned long m_loadChangedHandler = 0;
    unsigned long m_loadFailedHandler = 0;
    bool m_loadFinished = false;
    bool m_documentLoaded = false;
    bool m_loadFailed = false;
    bool m_completeAnnounced = false;
    bool m_failureShown = false;  // the failed load's own finish is not the document's
    bool m_timedOut = false;
    unsigned m_patienceSource = 0;
    std::chrono::milliseconds m_loadPatience{std::chrono::seconds(60)};
    int m_waitingCalls = 0;
    std::function<void()> m_onClose;
    std::function<void(const std::string&, const std::string&)> m_onNewWindow;
    std::function<void()> m_onDocumentComplete;
    std::function<std::string(const SLoadFailure&)> m_onLoadFailure;
};
