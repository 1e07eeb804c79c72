/*
 * Serves the offer list of each login session and keeps a journal of the requests for it. Requests
 * come through the login's job forward or the vacancy list's own path; both meet in Handle, which
 * has Answer work on the raw form and then journals the result. The offers live in the login
 * data's sessions, the journal and the limit here under m_mutex. That mutex is not recursive and
 * AddOffers takes it, so it must not be held while an answer is being made.
 */
#include "server/ServiceCenterEndpoints.h"

#include <json/json.h>

#include <utility>

#include "platform/CodePage.h"
#include "server/BasicAuthorization.h"
#include "server/LoginEndpoints.h"
#include "server/StateStore.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kVacancyListJobsPath = "/orvado/littlejobs.php";
constexpr const char* kControlPath = "/test/sc-store";
constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kUnknownSession = "ERROR:0001";
constexpr const char* kNoCredential = "ERROR:0403";
constexpr const char* kStateName = "servicecenter";

// The raw value of `name` in a form text ("a=1&b=2"); empty when missing.
std::string RawField(const std::string& form, const std::string& name)
{
    // Compares at field starts only, so "SID" is not found inside "XSID=1". For "b" in "a=1&b=2"
    // the second round has start 4 and end 7, and the value is the one character at 6. After a
    // trailing "&" start equals the size, which compare still accepts; beyond it, compare would
    // throw.
    std::size_t start = 0;
    while (start <= form.size()) {
        std::size_t end = form.find('&', start);
        if (end == std::string::npos)
            end = form.size();
        if (form.compare(start, name.size() + 1, name + "=") == 0)
            return form.substr(start + name.size() + 1, end - start - name.size() - 1);
        start = end + 1;
    }
    return {};
}

// Tells a field that is present but empty ("SID=") from a missing one, which RawField cannot. The
// "&" in front keeps "XSID=" from matching.
bool HasField(const std::string& form, const std::string& name)
{
    const std::string key = name + "=";
    return form.compare(0, key.size(), key) == 0 || form.find("&" + key) != std::string::npos;
}

// The form of a request: its body for a POST, its query otherwise.
std::string RawForm(const httplib::Request& request)
{
    // The text stays undecoded: decoding before the fields are cut would turn a coded "&" or "#"
    // inside a value into a separator.
    if (request.method == "POST")
        return request.body;
    const std::size_t query = request.target.find('?');
    return query == std::string::npos ? std::string() : request.target.substr(query + 1);
}

// Also the stored form: JournalOf reads the same keys back, so a key changed here must change
// there too.
Json::Value JournalJson(const std::vector<CServiceCenterData::SJob>& journal)
{
    Json::Value list(Json::arrayValue);
    for (const CServiceCenterData::SJob& entry : journal) {
        Json::Value job;
        job["job"] = entry.job;
        job["path"] = entry.path;
        job["method"] = entry.method;
        job["answer"] = entry.answer;
        job["offers"] = Json::Value(Json::arrayValue);
        for (const std::string& offer : entry.offers)
            job["offers"].append(offer);
        list.append(job);
    }
    return list;
}

// A missing key reads as null, which gives an empty text or no rounds of the loop, so an
// incomplete document still loads.
std::vector<CServiceCenterData::SJob> JournalOf(const Json::Value& document)
{
    std::vector<CServiceCenterData::SJob> journal;
    for (const Json::Value& job : document["journal"]) {
        CServiceCenterData::SJob entry;
        entry.job = job["job"].asString();
        entry.path = job["path"].asString();
        entry.method = job["method"].asString();
        entry.answer = job["answer"].asString();
        for (const Json::Value& offer : job["offers"])
            entry.offers.push_back(offer.asString());
        journal.push_back(std::move(entry));
    }
    return journal;
}

}  // namespace

CServiceCenterData::CServiceCenterData(
    std::shared_ptr<CLoginServerData> login, std::string credential, std::shared_ptr<const CStateStore> state)
    : m_login(std::move(login))
    , m_credential(std::move(credential))
    , m_state(std::move(state))
{
    m_state->Restore(kStateName, [this](const Json::Value& document) { m_journal = JournalOf(document); });
}

// The caller holds m_mutex, so the document matches the journal at that moment. The whole journal
// is written each time, not just the new entry.
void CServiceCenterData::SaveJournalLocked() const
{
    if (!m_state->IsKept())
        return;
    Json::Value document(Json::objectValue);
    document["journal"] = JournalJson(m_journal);
    m_state->Save(kStateName, document);
}

bool CServiceCenterData::IsServiceCenterJob(const std::string& job)
{
    return job == "addSCOFFER" || job == "removeALLSCOFFERS" || job == "getSCOffers";
}

// "%C3%A4" decodes to valid UTF-8 and stays as it is; the lone byte of "%E4" is not valid UTF-8
// and is converted from the ANSI code page.
std::string CServiceCenterData::DecodeFormValue(const std::string& raw)
{
    const std::string bytes = httplib::detail::decode_url(raw, true);
    return IsValidUtf8(bytes) ? bytes : WideToUtf8(AnsiToWide(bytes));
}

std::vector<std::string> CServiceCenterData::SplitOffers(const std::string& value)
{
    // A URL cannot carry a bare '#': a query codes the whole list once more.
    const std::string raw = value.find('#') == std::string::npos && value.find("%23") != std::string::npos
        ? httplib::detail::decode_url(value, false)
        : value;
    std::vector<std::string> offers;
    std::size_t start = 0;
    // Cutting comes before the decoding of each offer, so a "#" inside one survives: "A%2523x%23B"
    // becomes "A%23x#B" above, is cut into "A%23x" and "B", and ends as "A#x" and "B".
    while (start < raw.size()) {
        std::size_t end = raw.find('#', start);
        if (end == std::string::npos)
            end = raw.size();
        if (end > start)
            offers.push_back(DecodeFormValue(raw.substr(start, end - start)));
        start = end + 1;
    }
    return offers;
}

void CServiceCenterData::Handle(const httplib::Request& request, httplib::Response& response)
{
    SJob entry;
    entry.path = request.path;
    entry.method = request.method;
    // Runs before the lock below, since AddOffers takes m_mutex itself. The entry is journalled
    // whatever the answer is, so refused and unknown jobs show up too.
    const std::string answer = Answer(request, entry);
    entry.answer = answer;
    {
        std::lock_guard lock(m_mutex);
        m_journal.push_back(std::move(entry));
        SaveJournalLocked();
    }
    if (answer.empty()) {
        response.status = 404;
        response.set_content("unknown job", kTextType);
        return;
    }
    // Only getSCOffers answers with a JSON array, so the first character is enough to pick the
    // type. The empty answer has returned already, which front() needs.
    response.set_content(answer, answer.front() == '[' ? "application/json" : kTextType);
}

std::string CServiceCenterData::Answer(const httplib::Request& request, SJob& entry)
{
    const std::string form = RawForm(request);
    // Set before the SID check, so the journal names the job even for a request that ends in 404.
    entry.job = DecodeFormValue(RawField(form, "job"));
    // Every job works on a session; a request without one is none of them.
    if (!HasField(form, "SID"))
        return {};
    const std::string sessionId = DecodeFormValue(RawField(form, "SID"));
    if (entry.job == "addSCOFFER") {
        std::string list = RawField(form, "angebote");
        if (list.empty())
            list = RawField(form, "offers");
        entry.offers = SplitOffers(list);
        return AddOffers(sessionId, entry.offers);
    }
    if (entry.job == "removeALLSCOFFERS") {
        if (!CarriesBasicCredential(request, m_credential))
            return kNoCredential;
        const bool known =
            m_login->UpdateSession(sessionId, [](CLoginServerData::SSession& session) { session.offers.clear(); });
        return known ? "SC-Count:0" : kUnknownSession;
    }
    if (entry.job == "getSCOffers") {
        const auto session = m_login->Session(sessionId);
        if (!session)
            return kUnknownSession;
        Json::Value list(Json::arrayValue);
        for (const std::string& offer : session->offers)
            list.append(offer);
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "";
        builder["emitUTF8"] = true;
        return Json::writeString(builder, list);
    }
    return {};
}

// Adds all offers or none. With a limit of 5 and 3 held, 2 more give "SC-COUNT:5", while 3 more
// give "ERROR:0002#5" and the session keeps its 3.
std::string CServiceCenterData::AddOffers(const std::string& sessionId, std::vector<std::string> offers)
{
    int limit = 0;
    {
        std::lock_guard lock(m_mutex);
        limit = m_limit;
    }
    // Stands when UpdateSession does not run the callback, which is how an unknown session is
    // reported.
    std::string answer = kUnknownSession;
    m_login->UpdateSession(sessionId, [&](CLoginServerData::SSession& session) {
        if (session.offers.size() + offers.size() > static_cast<std::size_t>(limit)) {
            answer = "ERROR:0002#" + std::to_string(limit);
            return;
        }
        session.offers.insert(session.offers.end(), offers.begin(), offers.end());
        answer = "SC-COUNT:" + std::to_string(session.offers.size());
    });
    return answer;
}

// A lower limit removes nothing: a session already above it keeps its offers and is refused
// further ones.
void CServiceCenterData::SetLimit(int limit)
{
    std::lock_guard lock(m_mutex);
    m_limit = limit;
}

std::vector<CServiceCenterData::SJob> CServiceCenterData::Journal() const
{
    std::lock_guard lock(m_mutex);
    return m_journal;
}

void CServiceCenterData::ClearJournal()
{
    std::lock_guard lock(m_mutex);
    m_journal.clear();
    SaveJournalLocked();
}

std::vector<std::string> CServiceCenterData::Offers(const std::string& sessionId) const
{
    const auto session = m_login->Session(sessionId);
    return session ? session->offers : std::vector<std::string>{};
}

std::shared_ptr<CServiceCenterData> RegisterServiceCenterEndpoints(
    CTestServer& server, std::shared_ptr<CLoginServerData> login)
{
    auto data = std::make_shared<CServiceCenterData>(login, server.BasicCredential(), server.State());
    // The login data holds the forward and the ServiceCenter data holds the login data: the
    // forward only looks the ServiceCenter up, or neither would ever be freed. The server's
    // handlers below keep it alive for as long as the server runs.
    login->SetJobForward([weak = std::weak_ptr<CServiceCenterData>(data)](
                             const std::string& job, const httplib::Request& request, httplib::Response& response) {
        // The locked pointer keeps the object alive until Handle returns. False tells the caller
        // that the job was not taken.
        const std::shared_ptr<CServiceCenterData> serviceCenter = weak.lock();
        if (serviceCenter == nullptr || !CServiceCenterData::IsServiceCenterJob(job))
            return false;
        serviceCenter->Handle(request, response);
        return true;
    });
    server.OnGet(kVacancyListJobsPath,
        [data](const httplib::Request& request, httplib::Response& response) { data->Handle(request, response); });
    server.OnAny(kControlPath, [data](const httplib::Request& request, httplib::Response& response) {
        if (request.method == "GET") {
            response.set_content(
                Json::writeString(Json::StreamWriterBuilder(), JournalJson(data->Journal())), "application/json");
            return;
        }
        if (request.method == "DELETE") {
            data->ClearJournal();
        } else if (request.method == "POST") {
            const std::string limit = request.has_param("limit") ? request.get_param_value("limit") : std::string();
            // Digits only and at most six of them, so std::stoi below can neither throw nor
            // overflow: the largest limit is 999999. Zero passes, and then every non-empty
            // addition is refused.
            if (limit.empty() || limit.size() > 6 || limit.find_first_not_of("0123456789") != std::string::npos) {
                response.status = 400;
                response.set_content("limit must be a number\n", kTextType);
                return;
            }
            data->SetLimit(std::stoi(limit));
        } else {
            response.status = 405;
            return;
        }
        response.set_content("OK\n", kTextType);
    });
    return data;
}
