#include "platform/wx/WebKitPage.h"

#include <webkit2/webkit2.h>
#include <wx/app.h>
#include <wx/weakref.h>

#include <json/reader.h>
#include <json/writer.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "net/JsonText.h"
#include "platform/KnownFolders.h"
#include "platform/wx/AccessibleControl.h"
#include "platform/wx/WebExtensionProtocol.h"
#include "shell/WebKitCompositing.h"

// The scheme is registered once per web context; each request finds its page by its view.
struct SWebKitPageAccess
{
    static std::map<WebKitWebView*, CWebKitPage*>& Pages()
    {
        static std::map<WebKitWebView*, CWebKitPage*> pages;
        return pages;
    }

    static void Finish(WebKitURISchemeRequest* request, guint status, const std::string& body)
    {
        GInputStream* stream = g_memory_input_stream_new_from_data(
            g_memdup2(body.data(), body.size()), static_cast<gssize>(body.size()), g_free);
        WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
        webkit_uri_scheme_response_set_status(response, status, nullptr);
        webkit_uri_scheme_response_set_content_type(response, "application/json");
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Access-Control-Allow-Origin", "*");
        soup_message_headers_append(headers, "Cache-Control", "no-store");
        webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
        webkit_uri_scheme_request_finish_with_response(request, response);
        g_object_unref(response);
        g_object_unref(stream);
    }

    // The engine sets the header from the document that made the request; its scripts cannot.
    static std::string OriginOf(WebKitURISchemeRequest* request)
    {
        SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
        const char* origin = headers != nullptr ? soup_message_headers_get_one(headers, "Origin") : nullptr;
        return origin != nullptr ? origin : "";
    }

    static void OnRequest(WebKitURISchemeRequest* request, gpointer)
    {
        const auto found = Pages().find(webkit_uri_scheme_request_get_web_view(request));
        if (found == Pages().end() || found->second->m_channel == nullptr ||
            found->second->m_channel->Scheme() != webkit_uri_scheme_request_get_scheme(request)) {
            Finish(request, 403, "{}");
            return;
        }
        CWebKitPage* page = found->second;
        std::string body;
        ++page->m_waitingCalls;
        const int status =
            page->m_channel->OnScriptRequest(webkit_uri_scheme_request_get_uri(request), OriginOf(request), body);
        // The channel may have gone with its window while it answered.
        const auto still = Pages().find(webkit_uri_scheme_request_get_web_view(request));
        if (still != Pages().end() && still->second == page)
            --page->m_waitingCalls;
        Finish(request, static_cast<guint>(status), body);
    }

    static void RegisterScheme(WebKitWebContext* context, const std::string& scheme)
    {
        static std::set<std::pair<WebKitWebContext*, std::string>> registered;
        if (!registered.insert({context, scheme}).second)
            return;
        webkit_web_context_register_uri_scheme(context, scheme.c_str(), &OnRequest, nullptr, nullptr);
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    }

    static void OnWindowMessage(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer data)
    {
        auto* page = static_cast<CWebKitPage*>(data);
        JSCValue* value = webkit_javascript_result_get_js_value(message);
        if (value == nullptr || !jsc_value_is_string(value))
            return;
        gchar* text = jsc_value_to_string(value);
        Json::Value request;
        std::string errors;
        const std::string json = text != nullptr ? text : "";
        g_free(text);
        if (!ParseJsonText(json, request, errors) || !request.isObject())
            return;
        if (JsonBoolOr(request, "close")) {
            if (page->m_onClose)
                page->m_onClose();
        } else if (JsonBoolOr(request, "loaded")) {
            page->m_documentLoaded = true;
            page->AnnounceCompleteDocument();
        } else if (page->m_onNewWindow && request["url"].isString() && request["target"].isString()) {
            page->m_onNewWindow(request["url"].asString(), request["target"].asString());
        }
    }

    static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data)
    {
        auto* page = static_cast<CWebKitPage*>(data);
        switch (event) {
        case WEBKIT_LOAD_STARTED:
            page->m_loadFailed = false;
            page->m_failureShown = false;
            page->m_timedOut = false;
            page->StartPatience();
            page->ForgetDocument();
            break;
        case WEBKIT_LOAD_COMMITTED:
            page->StopPatience();
            page->ForgetDocument();
            break;
        case WEBKIT_LOAD_FINISHED:
            page->StopPatience();
            // The failed load's document is the program's, loading now in its place.
            if (page->m_failureShown)
                break;
            if (!page->m_loadFailed && page->m_onLoadFailure && page->MainResourceStatus() >= 400 &&
                page->ShowFailure(
                    {CWebKitPage::SLoadFailure::EKind::HttpError, page->Uri(), page->MainResourceStatus()}))
                break;
            page->m_loadFinished = true;
            page->AnnounceCompleteDocument();
            break;
        default:
            break;
        }
    }

    // Given up, not failed: another navigation replaced it, or it became a download.
    static bool IsInterruption(const GError* error)
    {
        return g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
            g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ||
            g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE);
    }

    // The engine's network library reports a failed name or connection as a status of its own
    // (libsoup 2: "soup-http-error-quark", 2 = the name did not resolve, 4 = no connection),
    // or as the GIO error below it (libsoup 3).
    static CWebKitPage::SLoadFailure::EKind KindOf(const GError* error)
    {
        using EKind = CWebKitPage::SLoadFailure::EKind;
        constexpr gint kSoupCantResolve = 2;
        constexpr gint kSoupCantConnect = 4;
        const GQuark soupStatus = g_quark_from_static_string("soup-http-error-quark");
        if (error != nullptr &&
            (error->domain == G_RESOLVER_ERROR || g_error_matches(error, soupStatus, kSoupCantResolve)))
            return EKind::HostNotFound;
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED) ||
            g_error_matches(error, soupStatus, kSoupCantConnect))
            return EKind::Refused;
        if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_TIMED_OUT))
            return EKind::TimedOut;
        return EKind::Other;
    }

    static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data)
    {
        auto* page = static_cast<CWebKitPage*>(data);
        page->StopPatience();
        // The finish that follows has no document of its own to wait for.
        page->m_loadFailed = true;
        if (!page->m_onLoadFailure || (!page->m_timedOut && IsInterruption(error)))
            return FALSE;
        const auto kind = page->m_timedOut ? CWebKitPage::SLoadFailure::EKind::TimedOut : KindOf(error);
        return page->ShowFailure({kind, uri != nullptr ? uri : page->Uri(), 0}) ? TRUE : FALSE;
    }

    static gboolean OnPatienceOver(gpointer data)
    {
        auto* page = static_cast<CWebKitPage*>(data);
        page->m_patienceSource = 0;
        page->m_timedOut = true;
        // Reported as given up; the flag makes it the time-out it is.
        webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(page->m_webView));
        return G_SOURCE_REMOVE;
    }

    static void OnClose(WebKitWebView*, gpointer data)
    {
        auto* page = static_cast<CWebKitPage*>(data);
        if (page->m_onClose)
            page->m_onClose();
    }
};

namespace {

// The scrolled frame wx puts around the view takes the keyboard before the page does: a screen
// reader calls it after the page's title.
void NameFrameAfterTitle(WebKitWebView* view)
{
    GtkWidget* frame = gtk_widget_get_ancestor(GTK_WIDGET(view), GTK_TYPE_SCROLLED_WINDOW);
    if (frame == nullptr)
        return;
    // The frame's object may be asked after the view has gone.
    struct SWeakView
    {
        explicit SWeakView(WebKitWebView* view) { g_weak_ref_init(&ref, view); }
        ~SWeakView() { g_weak_ref_clear(&ref); }
        GWeakRef ref;
    };
    auto weak = std::make_shared<SWeakView>(view);
    NameAccessibleWidget(frame, ATK_ROLE_SCROLL_PANE, [weak] {
        auto* alive = static_cast<WebKitWebView*>(g_weak_ref_get(&weak->ref));
        if (alive == nullptr)
            return wxString();
        const gchar* title = webkit_web_view_get_title(alive);
        wxString name = title == nullptr ? wxString() : wxString::FromUTF8(title);
        g_object_unref(alive);
        return name;
    });
}

// The view itself takes the keyboard when its window opens, and GTK gives its object no name: a
// screen reader calls it after the window's title, then reads the page inside.
gboolean NameViewAfterWindow(GtkWidget* view, GdkEvent*, gpointer)
{
    GtkWidget* window = gtk_widget_get_toplevel(view);
    const gchar* title = GTK_IS_WINDOW(window) ? gtk_window_get_title(GTK_WINDOW(window)) : nullptr;
    if (title != nullptr && *title != '\0')
        atk_object_set_name(gtk_widget_get_accessible(view), title);
    return FALSE;
}

constexpr const char* kWindowChannel = "velmoraWindow";

// ---- one web process for the program's views
//
// Each WebKitWebView starts a web process of its own (some 60 MB each) unless it is made as a
// related view of another one. wxWebView makes its engine view itself, so the engine's view
// class gets a constructor in front of its own: a view made while another one lives becomes a
// related view of the oldest living one and shares its process. Only the process is shared:
// each view keeps its own settings and user content (scripts, style sheets, message handlers),
// as webkit_web_view_new_with_related_view would not.

using FConstructor = GObject* (*)(GType, guint, GObjectConstructParam*);
FConstructor g_engineConstructor = nullptr;

// In the order they were made; a view leaves the list when the engine frees it.
std::vector<WebKitWebView*>& LivingViews()
{
    static std::vector<WebKitWebView*> views;
    return views;
}

void ForgetView(gpointer, GObject* gone)
{
    std::vector<WebKitWebView*>& views = LivingViews();
    std::erase(views, reinterpret_cast<WebKitWebView*>(gone));
}

// ---- the program's extension in the web process (request headers, WebExtensionProtocol.h)
//
// Its folder is given to the engine's context before each web process starts. The hook is
// installed once per process, marked on the context itself: the plug-in library has its own
// copy of this code and must not install a second one.

constexpr const char* kExtensionHookMark = "velmora-web-extension-hook";

void OnInitializeWebExtensions(WebKitWebContext* context, gpointer)
{
    const std::string folder = (KnownFolders::ModuleFolder() / webext::kFolder).string();
    webkit_web_context_set_web_extensions_directory(context, folder.c_str());
}

GObject* ConstructSharingProcess(GType type, guint count, GObjectConstructParam* parameters)
{
    if (!LivingViews().empty()) {
        for (guint i = 0; i < count; ++i) {
            GValue* value = parameters[i].value;
            if (std::strcmp(parameters[i].pspec->name, "related-view") == 0 && g_value_get_object(value) == nullptr)
                g_value_set_object(value, LivingViews().front());
        }
    }
    GObject* made = g_engineConstructor(type, count, parameters);
    if (made != nullptr && WEBKIT_IS_WEB_VIEW(made)) {
        LivingViews().push_back(WEBKIT_WEB_VIEW(made));
        g_object_weak_ref(made, &ForgetView, nullptr);
    }
    return made;
}

std::string WindowScript()
{
    return std::string("(function(){var channel=window.webkit.messageHandlers.") + kWindowChannel +
        ",post=channel.postMessage.bind(channel),stringify=JSON.stringify,U=URL;"
        "window.open=function(url,target){var href=new U(url===undefined||url===''?'about:blank':String(url),"
        "document.baseURI).href;post(stringify({url:href,target:target===undefined?'':String(target)}));"
        "return null;};"
        "if(window===window.top){window.close=function(){post(stringify({close:true}));};"
        "window.addEventListener('load',function(){post(stringify({loaded:true}));});"
        "window.addEventListener('pageshow',function(e){if(e.persisted)post(stringify({loaded:true}));});}"
        "document.addEventListener('click',function(e){var a=e.target&&e.target.closest?e.target.closest('a[target]'):"
        "null;if(!a||(a.target!=='_blank'&&a.target!=='_browser'))return;e.preventDefault();"
        "post(stringify({url:a.href,target:a.target}));},true);})();";
}

WebKitWebView* ViewOf(void* webView)
{
    return WEBKIT_WEB_VIEW(webView);
}

// Lives until the engine reports, which may be after the caller gave up waiting.
struct SScriptWait
{
    bool done = false;
    bool abandoned = false;
    CWebKitPage::SScriptResult result;
};

void OnScriptFinished(GObject* source, GAsyncResult* asyncResult, gpointer data)
{
    auto* wait = static_cast<SScriptWait*>(data);
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), asyncResult, &error);
    if (value != nullptr) {
        gchar* text = jsc_value_to_string(value);
        wait->result.ok = true;
        wait->result.text = text != nullptr ? text : "";
        g_free(text);
        g_object_unref(value);
    } else {
        wait->result.code = error != nullptr ? static_cast<unsigned long>(error->code) : 0;
        wait->result.message = error != nullptr && error->message != nullptr ? error->message : "";
    }
    if (error != nullptr)
        g_error_free(error);
    wait->done = true;
    if (wait->abandoned)
        delete wait;
}

gboolean WakeUp(gpointer)
{
    return G_SOURCE_CONTINUE;
}

// Windows closed with Destroy() wait in the toolkit's list until its next idle time, which the
// wait for a script reaches. The caller is often a handler of the view's own events: the window
// around the view must not go under it, or the handler and the toolkit's dispatch of the event
// go on in freed objects. Such windows are held while the script runs and go afterwards.
class SHeldDeletions
{
public:
    SHeldDeletions()
    {
        if (wxTheApp != nullptr)
            wxTheApp->Bind(wxEVT_IDLE, &SHeldDeletions::OnIdle, this);
    }
    SHeldDeletions(const SHeldDeletions&) = delete;
    SHeldDeletions& operator=(const SHeldDeletions&) = delete;
    ~SHeldDeletions()
    {
        if (wxTheApp == nullptr)
            return;
        wxTheApp->Unbind(wxEVT_IDLE, &SHeldDeletions::OnIdle, this);
        for (const wxWeakRef<wxEvtHandler>& handler : m_held) {
            if (handler)
                wxTheApp->ScheduleForDestruction(handler.get());
        }
        if (!m_held.empty())
            wxWakeUpIdle();
    }

private:
    // The application's idle event comes just before the toolkit deletes what is scheduled
    // (also what calls after scheduled in the same idle time). A window deleted directly
    // meanwhile drops out of the weak references.
    void OnIdle(wxIdleEvent& event)
    {
        for (auto node = wxPendingDelete.GetFirst(); node != nullptr;) {
            auto next = node->GetNext();
            if (auto* handler = dynamic_cast<wxEvtHandler*>(node->GetData())) {
                m_held.emplace_back(handler);
                wxPendingDelete.Erase(node);
            }
            node = next;
        }
        event.Skip();
    }

    std::vector<wxWeakRef<wxEvtHandler>> m_held;
};

}  // namespace

void CWebKitPage::UseProgramExtension()
{
    WebKitWebContext* context = webkit_web_context_get_default();
    if (g_object_get_data(G_OBJECT(context), kExtensionHookMark) != nullptr)
        return;
    g_object_set_data(G_OBJECT(context), kExtensionHookMark, GINT_TO_POINTER(1));
    // After wx's own hook, which would name the folder of wx's extension: the context loads
    // the extensions of one folder, and the last one named wins. wx's extension serves only
    // wxWebView's selection and page-text calls, which the program does not make (and the wx
    // build here looks for it in a folder that does not exist).
    g_signal_connect_after(context, "initialize-web-extensions", G_CALLBACK(&OnInitializeWebExtensions), nullptr);
}

void CWebKitPage::ShareWebProcess()
{
    UseProgramExtension();
    if (g_engineConstructor != nullptr)
        return;
    // Kept for the whole run: the class must not be finalised with our constructor in it.
    auto* engineClass = static_cast<GObjectClass*>(g_type_class_ref(WEBKIT_TYPE_WEB_VIEW));
    g_engineConstructor = engineClass->constructor;
    engineClass->constructor = &ConstructSharingProcess;
}

bool CWebKitPage::IsAnyPageWaiting()
{
    for (const auto& [view, page] : SWebKitPageAccess::Pages()) {
        if (page->m_waitingCalls > 0)
            return true;
    }
    return false;
}

CWebKitPage::CWebKitPage(void* webView, IScriptChannel* channel)
    : m_webView(webView)
    , m_channel(channel)
{
    UseProgramExtension();
    WebKitWebView* view = ViewOf(webView);
    SWebKitPageAccess::Pages()[view] = this;
    m_closeHandler = g_signal_connect(view, "close", G_CALLBACK(&SWebKitPageAccess::OnClose), this);
    m_loadChangedHandler = g_signal_connect(view, "load-changed", G_CALLBACK(&SWebKitPageAccess::OnLoadChanged), this);
    m_loadFailedHandler = g_signal_connect(view, "load-failed", G_CALLBACK(&SWebKitPageAccess::OnLoadFailed), this);
    // The program's pages open their windows from their scripts, not only on a click.
    webkit_settings_set_javascript_can_open_windows_automatically(webkit_web_view_get_settings(view), TRUE);
    NameFrameAfterTitle(view);
    g_signal_connect(view, "focus-in-event", G_CALLBACK(&NameViewAfterWindow), nullptr);
    // Without a GPU the program started with WebKit's compositing off (CWebKitCompositing);
    // decided once per module, as the process's environment stands at its first view.
    static const bool neverAccelerate = CWebKitCompositing::OfThisProcess().ViewsNeverAccelerate();
    if (neverAccelerate) {
        webkit_settings_set_hardware_acceleration_policy(
            webkit_web_view_get_settings(view), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    // This WebKit under wx 3.2 does not survive a script that opens a window (an assertion on
    // the window's features ends the process), so window.open of every page and its links to
    // new windows ("_blank", "_browser") go to the program instead; window.open gives the page
    // no window object back. window.close of the top document goes there as well: the engine
    // lets a script close only a window that a script opened. The top document's load event
    // goes there too: it tells when the document is complete (AnnounceCompleteDocument).
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler(manager, kWindowChannel);
    m_windowHandler = g_signal_connect(manager, (std::string("script-message-received::") + kWindowChannel).c_str(),
        G_CALLBACK(&SWebKitPageAccess::OnWindowMessage), this);
    WebKitUserScript* windows = webkit_user_script_new(WindowScript().c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, windows);
    webkit_user_script_unref(windows);
    if (channel == nullptr)
        return;
    SWebKitPageAccess::RegisterScheme(webkit_web_view_get_context(view), channel->Scheme());
    WebKitUserScript* script = webkit_user_script_new(channel->DocumentStartScript().c_str(),
        WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(view), script);
    webkit_user_script_unref(script);
}

CWebKitPage::~CWebKitPage()
{
    StopPatience();
    WebKitWebView* view = ViewOf(m_webView);
    for (const unsigned long handler : {m_closeHandler, m_loadChangedHandler, m_loadFailedHandler}) {
        if (handler != 0)
            g_signal_handler_disconnect(view, handler);
    }
    if (m_windowHandler != 0) {
        WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
        g_signal_handler_disconnect(manager, m_windowHandler);
        webkit_user_content_manager_unregister_script_message_handler(manager, kWindowChannel);
    }
    if (m_agentScript != nullptr)
        webkit_user_script_unref(static_cast<WebKitUserScript*>(m_agentScript));
    if (m_styleSheet != nullptr)
        webkit_user_style_sheet_unref(static_cast<WebKitUserStyleSheet*>(m_styleSheet));
    SWebKitPageAccess::Pages().erase(view);
}

void CWebKitPage::SetUserAgent(const std::string& agent, const std::string& engineAgent)
{
    webkit_settings_set_user_agent(webkit_web_view_get_settings(ViewOf(m_webView)), engineAgent.c_str());
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(ViewOf(m_webView));
    if (m_agentScript != nullptr) {
        webkit_user_content_manager_remove_script(manager, static_cast<WebKitUserScript*>(m_agentScript));
        webkit_user_script_unref(static_cast<WebKitUserScript*>(m_agentScript));
    }
    Json::Value literal(agent);
    Json::StreamWriterBuilder writer;
    writer["emitUTF8"] = true;
    const std::string source = "Object.defineProperty(Navigator.prototype,'userAgent',{get:function(){return " +
        Json::writeString(writer, literal) + ";},configurable:false});";
    WebKitUserScript* script = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    m_agentScript = script;
}

void CWebKitPage::SetDeveloperExtras(bool on)
{
    webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(ViewOf(m_webView)), on);
}

void CWebKitPage::SetStyleSheet(const std::string& css)
{
    WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(ViewOf(m_webView));
    if (m_styleSheet != nullptr) {
        webkit_user_content_manager_remove_style_sheet(manager, static_cast<WebKitUserStyleSheet*>(m_styleSheet));
        webkit_user_style_sheet_unref(static_cast<WebKitUserStyleSheet*>(m_styleSheet));
        m_styleSheet = nullptr;
    }
    if (css.empty())
        return;
    WebKitUserStyleSheet* sheet = webkit_user_style_sheet_new(
        css.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
    webkit_user_content_manager_add_style_sheet(manager, sheet);
    m_styleSheet = sheet;
}

void CWebKitPage::Load(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers)
{
    WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
    if (SoupMessageHeaders* requestHeaders = webkit_uri_request_get_http_headers(request)) {
        for (const auto& [name, value] : headers)
            soup_message_headers_replace(requestHeaders, name.c_str(), value.c_str());
    }
    webkit_web_view_load_request(ViewOf(m_webView), request);
    g_object_unref(request);
}

void CWebKitPage::SetNextPostHeaders(
    const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers)
{
    GVariantBuilder lines;
    g_variant_builder_init(&lines, G_VARIANT_TYPE("a(ss)"));
    for (const auto& [name, value] : headers)
        g_variant_builder_add(&lines, "(ss)", name.c_str(), value.c_str());
    // The address as the engine writes it (case, dot segments, escapes), as the form's request
    // will name it.
    WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
    GVariant* parameters = g_variant_new("(sa(ss))", webkit_uri_request_get_uri(request), &lines);
    g_object_unref(request);
    // Sent before the load that submits the form, on the same connection: the page has it first.
    webkit_web_view_send_message_to_page(
        ViewOf(m_webView), webkit_user_message_new(webext::kPostHeadersMessage, parameters), nullptr, nullptr, nullptr);
}

void CWebKitPage::LoadDocument(const std::string& html)
{
    webkit_web_view_load_html(ViewOf(m_webView), html.c_str(), nullptr);
}

unsigned CWebKitPage::MainResourceStatus() const
{
    WebKitWebResource* resource = webkit_web_view_get_main_resource(ViewOf(m_webView));
    WebKitURIResponse* response = resource != nullptr ? webkit_web_resource_get_response(resource) : nullptr;
    return response != nullptr ? webkit_uri_response_get_status_code(response) : 0;
}

void CWebKitPage::Reload()
{
    webkit_web_view_reload(ViewOf(m_webView));
}

std::string CWebKitPage::Uri() const
{
    const gchar* uri = webkit_web_view_get_uri(ViewOf(m_webView));
    return uri != nullptr ? uri : "";
}

CWebKitPage::SScriptResult CWebKitPage::RunScript(const std::string& script, int patienceMs)
{
    auto* wait = new SScriptWait;
    webkit_web_view_evaluate_javascript(ViewOf(m_webView), script.c_str(), static_cast<gssize>(script.size()), nullptr,
        nullptr, nullptr, &OnScriptFinished, wait);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    // A blocking iteration must wake up now and then to see the deadline.
    const guint ticker = g_timeout_add(20, &WakeUp, nullptr);
    {
        const SHeldDeletions held;
        while (!wait->done && std::chrono::steady_clock::now() < deadline)
            g_main_context_iteration(nullptr, TRUE);
    }
    g_source_remove(ticker);
    if (!wait->done) {
        wait->abandoned = true;  // the callback frees it
        SScriptResult late;
        late.code = 0xFFFFFFFFUL;
        late.message = "the page did not answer in time";
        return late;
    }
    const SScriptResult result = wait->result;
    delete wait;
    return result;
}

// The engine may report a load finished while the document still waits for a script of its head
// (seen after a form post in a busy shared web process), and then reports nothing more for it.
// The document's own load event is what counts; a failed load has no document to wait for.
void CWebKitPage::AnnounceCompleteDocument()
{
    if (!m_loadFinished || !(m_documentLoaded || m_loadFailed) || m_completeAnnounced)
        return;
    m_completeAnnounced = true;
    if (m_onDocumentComplete)
        m_onDocumentComplete();
}

void CWebKitPage::ForgetDocument()
{
    // A new document (or the attempt at one): nothing of it is complete yet.
    m_loadFinished = false;
    m_documentLoaded = false;
    m_completeAnnounced = false;
}

bool CWebKitPage::ShowFailure(const SLoadFailure& failure)
{
    const std::string html = m_onLoadFailure(failure);
    if (html.empty())
        return false;
    m_failureShown = true;
    webkit_web_view_load_alternate_html(ViewOf(m_webView), html.c_str(), failure.uri.c_str(), nullptr);
    return true;
}

void CWebKitPage::StartPatience()
{
    StopPatience();
    // Without a handler a stopped load would only leave the view empty.
    if (m_onLoadFailure && m_loadPatience.count() > 0)
        m_patienceSource =
            g_timeout_add(static_cast<guint>(m_loadPatience.count()), &SWebKitPageAccess::OnPatienceOver, this);
}

void CWebKitPage::StopPatience()
{
    if (m_patienceSource != 0)
        g_source_remove(m_patienceSource);
    m_patienceSource = 0;
}

void CWebKitPage::ExecuteEditingCommand(const char* command)
{
    webkit_web_view_execute_editing_command(ViewOf(m_webView), command);
}
