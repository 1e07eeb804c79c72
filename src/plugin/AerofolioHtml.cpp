#include "plugin/AerofolioHtml.h"

#include <json/value.h>
#include <json/writer.h>
#include <openssl/rand.h>
#include <wx/webview.h>

#include <cstdio>

#include "plugin/core/AerofolioText.h"

namespace {

constexpr const char* kScheme = "aerofolio-bridge";
constexpr const char* kTransferFunction = "KLVRTRANSFER2BM";

std::string RandomToken()
{
    unsigned char bytes[16] = {};
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return {};
    std::string token;
    char hex[3];
    for (const unsigned char byte : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        token += hex;
    }
    return token;
}

std::string JsonLiteral(const std::string& text)
{
    Json::StreamWriterBuilder builder;
    builder["emitUTF8"] = true;
    builder["indentation"] = "";
    return Json::writeString(builder, Json::Value(text));
}

std::string HtmlEscape(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string FormDecode(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

CAerofolioHtml::CAerofolioHtml()
    : CPcidssHtmlView(aerofolio::kDefaultFormUrl)
    , m_token(RandomToken())
{ }

bool CAerofolioHtml::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    // In a process with the program's views the engine view joins their web process: the
    // program made the engine share it for every view of the process.
    // The form's POST gets its Content-Type from the program's extension in the web process.
    CWebKitPage::UseProgramExtension();
    if (!CreateView(parent, id, pos, size, static_cast<IScriptChannel*>(this)))
        return false;
    CWebKitPage* page = Page();
    if (page == nullptr)
        return true;
    page->SetUserAgent(aerofolio::kUserAgent, aerofolio::kUserAgent);
    // A form server that cannot be reached (or does not answer in time) is a server error of
    // the form's own; an HTTP error keeps its page by its status (OnLoaded).
    page->OnLoadFailure([](const CWebKitPage::SLoadFailure& failure) {
        return failure.kind == CWebKitPage::SLoadFailure::EKind::HttpError
            ? std::string()
            : aerofolio::PageDocument(aerofolio::EPage::ServerError);
    });
    Browser()->Bind(wxEVT_WEBVIEW_LOADED, &CAerofolioHtml::OnLoaded, this);
    return true;
}

void CAerofolioHtml::ShowPage(aerofolio::EPage page)
{
    if (CWebKitPage* view = Page())
        view->LoadDocument(aerofolio::PageDocument(page));
}

void CAerofolioHtml::NavigateForm(const std::string& url, const std::string& body)
{
    SetScriptErrorsShown(!url.empty());
    SetCurrentUrl(url.empty() ? std::string(aerofolio::kDefaultFormUrl) : url);
    if (CWebKitPage* page = Page()) {
        if (body.empty()) {
            page->Load(CurrentUrl(), {});
        } else {
            // The form server reads the body as UTF-8 because the request says so.
            page->SetNextPostHeaders(CurrentUrl(), {{"Content-Type", aerofolio::kFormContentType}});
            page->LoadDocument(FormPostDocument(CurrentUrl(), body));
        }
    }
    Show();
}

// The engine loads no request with a body, so a document of our own posts a form of the body's
// fields to the address. Its charset is UTF-8, which the body's encoding stands for.
std::string CAerofolioHtml::FormPostDocument(const std::string& url, const std::string& body)
{
    std::string fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            const std::string name = FormDecode(pair.substr(0, equals));
            const std::string value = equals == std::string::npos ? std::string() : FormDecode(pair.substr(equals + 1));
            fields += "<input type=\"hidden\" name=\"" + HtmlEscape(name) + "\" value=\"" + HtmlEscape(value) + "\">";
        }
        start = end + 1;
    }
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>"
           "<form id=\"aerofolio\" method=\"post\" enctype=\"application/x-www-form-urlencoded\" "
           "accept-charset=\"utf-8\" action=\"" +
        HtmlEscape(url) + "\">" + fields +
        "</form><script>document.getElementById('aerofolio').submit();</script></body></html>";
}

std::string CAerofolioHtml::PendingOffer() const
{
    const std::lock_guard<std::mutex> lock(m_pendingLock);
    return m_pendingOffer;
}

bool CAerofolioHtml::TransferJson(const std::string& offer)
{
    CWebKitPage* page = Page();
    if (page == nullptr)
        return false;
    if (page->IsPageWaiting()) {
        // The page stands in a call of its own: it runs no script before that is answered.
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        m_pendingOffer = offer;
        return false;
    }
    if (CallTransferFunction(offer) == ETransfer::Called) {
        const std::lock_guard<std::mutex> lock(m_pendingLock);
        if (m_pendingOffer == offer)
            m_pendingOffer.clear();
        return true;
    }
    // Not defined yet, or the document was being replaced while asked: the offer waits for the
    // page's PageLoaded (a later offer replaces it), so none is lost on the way.
    const std::lock_guard<std::mutex> lock(m_pendingLock);
    m_pendingOffer = offer;
    return false;
}

CAerofolioHtml::ETransfer CAerofolioHtml::CallTransferFunction(const std::string& offer)
{
    const std::string script = std::string("(function(t){if(typeof window.") + kTransferFunction +
        "!=='function')return 'missing';window." + kTransferFunction + "(t);return 'called';})(" + JsonLiteral(offer) +
        ")";
    const CWebKitPage::SScriptResult result = Page()->RunScript(script);
    if (!result.ok)
        return ETransfer::Failed;
    return result.text == "called" ? ETransfer::Called : ETransfer::Missing;
}

void CAerofolioHtml::PageLoaded()
{
    const std::string pending = PendingOffer();
    if (!pending.empty())
        TransferJson(pending);
}

void CAerofolioHtml::OnLoaded(wxWebViewEvent& event)
{
    event.Skip();
    if (Page() == nullptr)
        return;
    const unsigned status = Page()->MainResourceStatus();
    if (status >= 400 && status <= 499)
        ShowPage(aerofolio::EPage::ClientError);
    else if (status >= 500 && status <= 599)
        ShowPage(aerofolio::EPage::ServerError);
}

std::string CAerofolioHtml::Scheme() const
{
    return kScheme;
}

std::string CAerofolioHtml::DocumentStartScript() const
{
    return std::string("(function(){var X=XMLHttpRequest,open=X.prototype.open,send=X.prototype.send;"
                       "function call(m){var r=new X();open.call(r,'GET','") +
        kScheme + "://call/" + m_token +
        "/'+m,false);send.call(r);if(r.status!==200)throw new Error('window.external.'+m+' failed');}"
        "try{Object.defineProperty(window,'external',{value:Object.freeze({PageLoaded:function(){call("
        "'PageLoaded');}}),configurable:false,writable:false});}catch(e){}})();";
}

int CAerofolioHtml::OnScriptRequest(const std::string& uri, const std::string& origin, std::string& body)
{
    body = "{}";
    const std::string prefix = std::string(kScheme) + "://call/" + m_token + "/";
    if (m_token.empty() || uri.rfind(prefix, 0) != 0)
        return 403;
    // Only the form's own pages may call. The engine names the calling document; the view's address
    // may still be the one before the form page while the form page's first scripts run.
    const std::string caller = aerofolio::OriginOf(!origin.empty() ? origin
            : Page() != nullptr                                    ? Page()->Uri()
                                                                   : std::string());
    if (caller.empty() || caller != aerofolio::OriginOf(CurrentUrl()))
        return 403;
    if (uri.substr(prefix.size()) != "PageLoaded")
        return 404;
    // The page waits for this answer: its function is called once it has it.
    CallAfter([this] { PageLoaded(); });
    return 200;
}
