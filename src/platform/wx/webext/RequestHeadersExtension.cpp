// The program's extension in the engine's web process: sets the headers a view asked for on the
// next POST of its page to the address it named (the engine's form submission carries only its
// own Content-Type). A request whose address carries the session ("SID=") asks not to be stored,
// so that the engine's disk cache never holds the session id. Every other request goes out as the
// engine made it.

#include <webkit2/webkit-web-extension.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/wx/WebExtensionProtocol.h"

namespace {

struct SPostHeaders
{
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
};

// Page id -> the headers of its next POST. Only the web process's main thread runs here.
std::map<guint64, SPostHeaders>& Pending()
{
    static std::map<guint64, SPostHeaders> pending;
    return pending;
}

gboolean OnUserMessage(WebKitWebPage* page, WebKitUserMessage* message, gpointer)
{
    if (g_strcmp0(webkit_user_message_get_name(message), webext::kPostHeadersMessage) != 0)
        return FALSE;
    GVariant* parameters = webkit_user_message_get_parameters(message);
    if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(sa(ss))")))
        return TRUE;
    const gchar* url = nullptr;
    GVariantIter* lines = nullptr;
    g_variant_get(parameters, "(&sa(ss))", &url, &lines);
    SPostHeaders post{url, {}};
    const gchar* name = nullptr;
    const gchar* value = nullptr;
    while (g_variant_iter_loop(lines, "(&s&s)", &name, &value))
        post.headers.emplace_back(name, value);
    g_variant_iter_free(lines);
    Pending()[webkit_web_page_get_id(page)] = std::move(post);
    return TRUE;
}

bool CarriesSession(const gchar* uri)
{
    if (uri == nullptr)
        return false;
    const std::string address(uri);
    for (std::size_t at = address.find("SID="); at != std::string::npos; at = address.find("SID=", at + 1)) {
        if (at > 0 && (address[at - 1] == '?' || address[at - 1] == '&' || address[at - 1] == ';'))
            return true;
    }
    return false;
}

void KeepOutOfTheCache(WebKitURIRequest* request)
{
    if (!CarriesSession(webkit_uri_request_get_uri(request)))
        return;
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request))
        soup_message_headers_replace(headers, "Cache-Control", "no-store");
}

gboolean OnSendRequest(WebKitWebPage* page, WebKitURIRequest* request, WebKitURIResponse* redirect, gpointer)
{
    KeepOutOfTheCache(request);
    const auto found = Pending().find(webkit_web_page_get_id(page));
    if (found == Pending().end() || redirect != nullptr ||
        g_strcmp0(webkit_uri_request_get_http_method(request), "POST") != 0 ||
        found->second.url != webkit_uri_request_get_uri(request))
        return FALSE;
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request)) {
        for (const auto& [name, value] : found->second.headers)
            soup_message_headers_replace(headers, name.c_str(), value.c_str());
    }
    Pending().erase(found);
    return FALSE;
}

void ForgetPage(gpointer id, GObject*)
{
    Pending().erase(static_cast<guint64>(reinterpret_cast<guintptr>(id)));
}

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer)
{
    g_object_weak_ref(
        G_OBJECT(page), &ForgetPage, reinterpret_cast<gpointer>(static_cast<guintptr>(webkit_web_page_get_id(page))));
    g_signal_connect(page, "user-message-received", G_CALLBACK(&OnUserMessage), nullptr);
    g_signal_connect(page, "send-request", G_CALLBACK(&OnSendRequest), nullptr);
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension)
{
    g_signal_connect(extension, "page-created", G_CALLBACK(&OnPageCreated), nullptr);
}
