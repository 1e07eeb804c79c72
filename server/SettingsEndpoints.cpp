/*
 * Answers the requests that save a session's tour-operator sets and keeps the last accepted save
 * per session in memory for SavedSets. Handle checks the credential, then the action, and leaves
 * the rest to SaveSets, whose refusals go out as plain text without a status of their own.
 * HandleControl can force an answer; while one is set, SaveSets returns it and stores nothing.
 * m_mutex guards both the saved sets and the forced answer, as requests and tests may come from
 * different threads.
 */
#include "server/SettingsEndpoints.h"

#include <charconv>

#include "server/BasicAuthorization.h"
#include "server/ControlReplies.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr int kAllSets = 0x7;

// "<code>;<bits>" items separated by "|"; false on the first item of another form.
bool ParseSets(const std::string& text, std::map<std::string, int>& sets, std::string& bad)
{
    // For "ABC;5|DEF;9" the first item stores 5 (sets 1 and 3) and the second fails as 9 is above
    // 7, leaving `bad` as "DEF;9" and `sets` half filled. An empty text is valid and gives no
    // sets; a code given twice keeps its last bits.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        // The last ";" splits the item, so a code may contain one itself; an empty code is
        // refused.
        const std::size_t separator = item.rfind(';');
        int bits = -1;
        if (separator != std::string::npos && separator > 0) {
            const char* first = item.data() + separator + 1;
            const char* last = item.data() + item.size();
            const auto [next, error] = std::from_chars(first, last, bits);
            // from_chars stops at the first foreign character, so "3x" would pass as 3 without the
            // check for the end.
            if (error != std::errc() || next != last)
                bits = -1;
        }
        if (bits < 0 || bits > kAllSets) {
            bad = item;
            return false;
        }
        sets[item.substr(0, separator)] = bits;
        start = end + 1;
    }
    return true;
}

}  // namespace

CSettingsEndpoints::CSettingsEndpoints(const CTestServer& server)
    : m_credential(server.BasicCredential())
{ }

void CSettingsEndpoints::Handle(const httplib::Request& request, httplib::Response& response)
{
    if (!CarriesBasicCredential(request, m_credential)) {
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"settings\"");
        response.set_content("authorisation required\n", kTextType);
        return;
    }
    if (request.get_param_value("action") != "save_sets") {
        response.status = 404;
        response.set_content("unknown action\n", kTextType);
        return;
    }
    response.set_content(SaveSets(request), kTextType);
}

void CSettingsEndpoints::HandleControl(const httplib::Request& request, httplib::Response& response)
{
    if (request.method == "DELETE") {
        SetForcedAnswer(std::string());
        ReplyControl(response, 200, "OK");
        return;
    }
    // An empty answer is refused because the empty text means that none is forced.
    if (request.method != "POST" || !request.has_param("answer") || request.get_param_value("answer").empty()) {
        ReplyControl(response, 400, "POST answer=<text>, or DELETE");
        return;
    }
    SetForcedAnswer(request.get_param_value("answer"));
    ReplyControl(response, 200, "OK");
}

std::string CSettingsEndpoints::SaveSets(const httplib::Request& request)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_forcedAnswer.empty())
            return m_forcedAnswer;
    }
    const std::string sessionId = request.get_param_value("SID");
    if (sessionId.empty())
        return "ERROR:0001#Keine Sitzung";
    const std::string owner = request.get_param_value("for");
    if (owner != "agency" && owner != "office")
        return "ERROR:0002#Unbekannter Besitzer der Sets: " + owner;
    // Parsed into a local map and without the lock, so a bad item leaves the session's earlier
    // save as it was.
    std::map<std::string, int> sets;
    std::string bad;
    if (!ParseSets(request.get_param_value("sets"), sets, bad))
        return "ERROR:0002#Ungueltiger Eintrag: " + bad;
    std::lock_guard lock(m_mutex);
    // Creates the entry on the first save; later ones replace owner and sets but count on in
    // `saves`.
    SSavedSets& saved = m_saved[sessionId];
    saved.owner = owner;
    saved.sets = std::move(sets);
    ++saved.saves;
    return "OK";
}

std::optional<CSettingsEndpoints::SSavedSets> CSettingsEndpoints::SavedSets(const std::string& sessionId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_saved.find(sessionId);
    if (found == m_saved.end())
        return std::nullopt;
    return found->second;
}

void CSettingsEndpoints::SetForcedAnswer(std::string answer)
{
    std::lock_guard lock(m_mutex);
    m_forcedAnswer = std::move(answer);
}

std::shared_ptr<CSettingsEndpoints> RegisterSettingsEndpoints(CTestServer& server)
{
    auto endpoints = std::make_shared<CSettingsEndpoints>(server);
    server.OnGet(CSettingsEndpoints::kPath, [endpoints](const httplib::Request& request, httplib::Response& response) {
        endpoints->Handle(request, response);
    });
    if (server.HasControl()) {
        server.OnAny(CSettingsEndpoints::kControlPath,
            [endpoints](const httplib::Request& request, httplib::Response& response) {
                endpoints->HandleControl(request, response);
            });
    }
    return endpoints;
}
