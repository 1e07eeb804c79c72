/*
 * Plays a booking server's login script and session jobs for tests, answering from JSON fixtures.
 * A login is matched against the fixture's agencies and users; success stores a session under a
 * new id and returns the assembled JSON, and later jobs find that session by their SID. The job
 * handler offers a request to the registered forward first, then to a forced answer, then to the
 * built-in jobs. One mutex guards the sessions, forced answers, forward, query log and counter,
 * while fixtures, scheme and credential are set in the constructor and read without it. That mutex
 * is not recursive, so a method that takes it must not be called while it is held.
 */
#include "server/LoginEndpoints.h"

#include <openssl/evp.h>
#include <strings.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "platform/CodePage.h"
#include "server/BasicAuthorization.h"
#include "server/ServiceCenterEndpoints.h"
#include "server/InventoryEndpoints.h"
#include "server/TestServer.h"
#include "server/UpdateEndpoints.h"

namespace {

constexpr const char* kLoginPath = "/vr-scripts/api/login.php";
constexpr const char* kLittleJobsPath = "/vr-scripts/api/littlejobs.php";
constexpr const char* kTextType = "text/plain; charset=utf-8";
constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kUnknownLogin = "ERROR: 3#Login unbekannt";
constexpr const char* kUnknownSession = "ERROR:0001";
constexpr std::size_t kSessionIdLength = 32;

// Throws on a missing file or a parse error, so a broken fixture stops the construction of the
// login data instead of showing up later as failed logins.
Json::Value ParseFixture(const CTestServer& server, const std::string& file)
{
    const std::optional<std::string> text = server.ReadDataFile(file);
    if (!text)
        throw std::runtime_error("missing test server fixture " + file);
    Json::CharReaderBuilder builder;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(text->data(), text->data() + text->size(), &value, &errors))
        throw std::runtime_error("test server fixture " + file + " is no JSON: " + errors);
    return value;
}

// The sizes are compared first because strcasecmp stops at a NUL: a longer string with an embedded
// NUL must not match its shorter beginning.
bool SameNoCase(const std::string& left, const std::string& right)
{
    return left.size() == right.size() && strcasecmp(left.c_str(), right.c_str()) == 0;
}

// Accepts whole groups of four characters only. Anything else gives an empty string, which
// ReadCredentials treats as no credentials because it holds no colon.
std::string Base64Decode(const std::string& text)
{
    if (text.empty() || text.size() % 4 != 0)
        return {};
    // Four characters yield three bytes, so 8 characters need a buffer of 6.
    std::string bytes(text.size() / 4 * 3, '\0');
    const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0)
        return {};
    // EVP_DecodeBlock counts padding as zero bytes. "YTo=" returns length 3 for the two bytes
    // "a:", so one byte per trailing "=" is cut off again.
    std::size_t padding = 0;
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i)
        ++padding;
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

// Appends one code point in the shortest UTF-8 form. U+00FC takes the two-byte branch: 0xC0 | 3
// gives 0xC3 and 0x80 | 0x3C gives 0xBC.
void AppendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The client writes every character from U+0080 up as "&#<decimal>;" (one per
// UTF-16 unit) before it encodes the credential; this gives back UTF-8.
std::string DecodeCharacterReferences(const std::string& text)
{
    std::string out;
    // The first half of a surrogate pair, kept until its second half arrives. Zero can mean "none"
    // because a real first half is at least 0xD800.
    unsigned long pendingHigh = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = text.find(';', i);
        // A reference needs at least one digit and nothing but digits up to the semicolon. "&#;"
        // and "&#12a;" fail this test and are copied through character by character.
        if (text.compare(i, 2, "&#") == 0 && end != std::string::npos && end > i + 2 &&
            text.find_first_not_of("0123456789", i + 2) == end) {
            const unsigned long code = std::stoul(text.substr(i + 2, end - i - 2));
            if (code >= 0xD800 && code < 0xDC00) {
                pendingHigh = code;
            } else if (code >= 0xDC00 && code < 0xE000 && pendingHigh != 0) {
                // Joins the two halves: "&#55357;&#56832;" is 0xD83D and 0xDE00, so 0x10000 +
                // (0x3D << 10) + 0x200 gives U+1F600, written as one four-byte sequence.
                AppendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (code - 0xDC00));
                pendingHigh = 0;
            } else {
                AppendUtf8(out, code);
            }
            i = end + 1;
            continue;
        }
        out += text[i++];
    }
    return out;
}

// The raw value of a form field: the offers are split at "#" before their
// escapes are undone, since an offer may carry an escaped "#" itself.
std::string RawFormField(const std::string& body, const std::string& name)
{
    // The first field of that name wins; a missing field and an empty one both come back as an
    // empty string. After the last field, start lies one past the size, which ends the loop.
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        const std::string pair = body.substr(start, end - start);
        // The "=" belongs to the comparison, so that "SID" does not match a field such as
        // "SIDkey[0]".
        if (pair.compare(0, name.size() + 1, name + "=") == 0)
            return pair.substr(name.size() + 1);
        start = end + 1;
    }
    return {};
}

// Form values leave the client in Windows-1252.
std::string FormValueToUtf8(const std::string& raw)
{
    // Escapes are undone first, because they stand for code page bytes and not for characters:
    // "%FC" becomes the byte 0xFC, then "ü", then C3 BC in UTF-8. The true flag also turns "+"
    // into a blank.
    return WideToUtf8(AnsiToWide(httplib::detail::decode_url(raw, true)));
}

// The "SIDkey[i]"/"SIDvalue[i]" pairs from 0 on; `windows1252` for the option
// push, whose values leave the client in that code page.
std::vector<std::pair<std::string, std::string>> NumberedPairs(const httplib::Request& request, bool windows1252)
{
    // httplib has already undone the URL escapes of these parameters, so only the code page is
    // left to convert.
    const auto text = [windows1252](
                          const std::string& bytes) { return windows1252 ? WideToUtf8(AnsiToWide(bytes)) : bytes; };
    std::vector<std::pair<std::string, std::string>> pairs;
    // The first missing key ends the list: with the indices 0, 1 and 3 only two pairs are
    // returned. A key without its value is kept with an empty value.
    for (int index = 0;; ++index) {
        const std::string key = "SIDkey[" + std::to_string(index) + "]";
        if (!request.has_param(key.c_str()))
            break;
        pairs.emplace_back(text(request.get_param_value(key.c_str())),
            text(request.get_param_value(("SIDvalue[" + std::to_string(index) + "]").c_str())));
    }
    return pairs;
}

// Fixture URLs name the test server by placeholders, since its port is chosen
// at start: "%TESTSERVER_BASE%" and, for a host the client must treat as
// foreign, "%TESTSERVER_FOREIGN_BASE%".
// "%TESTSERVER_LANGUAGE%" stands for the code of the login's language, so that a tab's page
// comes in the language the agent works in.
void FillServerPlaceholders(std::string& text, const std::string& scheme, int port, const std::string& language)
{
    const std::string portText = std::to_string(port);
    // An empty language, which LanguageCode returns for a name it does not know, falls back to
    // "de" here. The percent signs at both ends keep one placeholder from matching inside another.
    const std::pair<std::string, std::string> placeholders[] = {
        {"%TESTSERVER_BASE%", scheme + "://" + CTestServer::kHost + ":" + portText},
        {"%TESTSERVER_FOREIGN_BASE%", scheme + "://" + CTestServer::kForeignHost + ":" + portText},
        {"%TESTSERVER_LANGUAGE%", language.empty() ? std::string("de") : language},
    };
    for (const auto& [placeholder, value] : placeholders) {
        // The search resumes where the value was inserted, so a value must not contain its own
        // placeholder, or the loop would not end.
        for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
            text.replace(at, placeholder.size(), value);
    }
}

// Replaces whole top-level members and does not merge nested ones: a "user" object in `members`
// drops everything the answer had under "user". A null `members` has no names and changes nothing.
void MergeMembers(Json::Value& answer, const Json::Value& members)
{
    for (const std::string& name : members.getMemberNames())
        answer[name] = members[name];
}

}  // namespace

// Scheme and credential are read from the server once, here, so it must already be set up for HTTP
// or HTTPS. Without a given inventory the login data builds its own from the same server's files.
CLoginServerData::CLoginServerData(const CTestServer& server, std::shared_ptr<const CInventoryData> inventory)
    : m_fixture(ParseFixture(server, "login/agencies.json"))
    , m_operatorMembers(ParseFixture(server, "reference/login-touroperators.json"))
    , m_inventory(inventory ? std::move(inventory) : std::make_shared<const CInventoryData>(server))
    , m_scheme(server.IsHttps() ? "https" : "http")
    , m_credential(server.BasicCredential())
{ }

// Gives nothing unless the header starts with exactly "Basic " and the decoded text holds a colon.
std::optional<CLoginServerData::SCredentials> CLoginServerData::ReadCredentials(const httplib::Request& request)
{
    const std::string header = request.get_header_value("Authorization");
    if (header.compare(0, 6, "Basic ") != 0)
        return std::nullopt;
    // The client escapes characters before the Base64 step, so they are restored after it.
    const std::string credential = DecodeCharacterReferences(Base64Decode(header.substr(6)));
    const std::size_t colon = credential.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    // Only the first colon separates, so a password may contain more: "a:b:c" is user "a" with
    // password "b:c".
    return SCredentials{credential.substr(0, colon), credential.substr(colon + 1)};
}

// With a code, the agency is matched by it regardless of case. Without one, the first agency in
// fixture order that has a user of this name is taken. The result points into m_fixture, which
// stays unchanged after construction.
const Json::Value* CLoginServerData::FindAgency(const std::string& code, const std::string& user) const
{
    for (const Json::Value& agency : m_fixture["agencies"]) {
        const bool named =
            code.empty() ? FindUser(agency, user) != nullptr : SameNoCase(agency["code"].asString(), code);
        if (named)
            return &agency;
    }
    return nullptr;
}

// User names must match exactly, including case, unlike agency codes. The pointer lives as long as
// the agency value passed in.
const Json::Value* CLoginServerData::FindUser(const Json::Value& agency, const std::string& name)
{
    for (const Json::Value& user : agency["users"])
        if (user["name"].asString() == name)
            return &user;
    return nullptr;
}

const Json::Value* CLoginServerData::FindSubAgency(const Json::Value& agency, int id)
{
    for (const Json::Value& sub : agency["sub_agencies"])
        if (sub["id"].asInt() == id)
            return &sub;
    return nullptr;
}

// Logs the request, then tries forced answers, then the fixture. Any failure returns an error text
// with the plain text type; the JSON type is set only once a session has been stored.
std::string CLoginServerData::LoginAnswer(const httplib::Request& request, std::string& contentType)
{
    contentType = kTextType;
    const std::optional<SCredentials> credentials = ReadCredentials(request);
    {
        // This lock must end before NewSessionId below, which takes the same mutex itself.
        std::lock_guard lock(m_mutex);
        std::string query;
        // The params are a multimap of decoded values, so the logged query lists the fields in
        // name order and with their escapes undone.
        for (const auto& [name, value] : request.params)
            query += (query.empty() ? "" : "&") + name + "=" + value;
        m_loginQueries.push_back(query);
        if (credentials) {
            // An answer forced for this user goes before one forced for "*". Neither looks at the
            // password, but both need readable credentials: a request without them still gets the
            // unknown login error.
            for (const std::string& key : {credentials->user, std::string("*")}) {
                const auto forced = m_forcedAnswers.find(key);
                if (forced != m_forcedAnswers.end())
                    return forced->second;
            }
        }
    }
    if (!credentials)
        return kUnknownLogin;
    const Json::Value* agency = FindAgency(request.get_param_value("agent"), credentials->user);
    const Json::Value* user = agency != nullptr ? FindUser(*agency, credentials->user) : nullptr;
    // An unknown agency, an unknown user and a wrong password all give the same error text.
    if (user == nullptr || (*user)["password"].asString() != credentials->password)
        return kUnknownLogin;
    // A fixture user can carry a fixed answer text. It is given only after the password matched,
    // and no session is created for it.
    if (user->isMember("answer"))
        return (*user)["answer"].asString();

    const std::string sessionId = NewSessionId(credentials->user);
    const std::string language = LanguageCode(request.get_param_value("lang2"));
    // Runs without the lock, since it reads only the fixtures and the inventory.
    Json::Value answer = BuildSession(*agency, *user, sessionId);
    TranslateWebTabs(answer, language);
    {
        std::lock_guard lock(m_mutex);
        SSession session;
        session.agency = (*agency)["code"].asString();
        session.user = credentials->user;
        // Stored as the client sent it, not as the two-letter code computed above; SwitchLanguage
        // replaces it in the same raw form.
        session.language = request.get_param_value("lang2");
        m_sessions[sessionId] = session;
        m_lastSessionOfUser[credentials->user] = sessionId;
    }
    contentType = kJsonType;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    std::string text = Json::writeString(writer, answer);
    // Working on the finished text reaches placeholders in any member, however deeply nested. The
    // port is the one this request came in on, so the URLs lead back to the running server.
    FillServerPlaceholders(text, m_scheme, request.local_port, language);
    return text;
}

// Each row lists spellings of one language and its first entry is the result: "GB" matches the
// second row regardless of case and returns "en".
std::string CLoginServerData::LanguageCode(const std::string& name)
{
    static const std::array<std::array<const char*, 4>, 5> kNames{{
        {"de", "de", "LANG_GERMAN", "lang_german"},
        {"en", "gb", "LANG_ENGLISH", "lang_english"},
        {"fr", "fr", "LANG_FRENCH", "lang_french"},
        {"nl", "nl", "LANG_DUTCH", "lang_dutch"},
        {"pl", "pl", "LANG_POLISH", "lang_polish"},
    }};
    for (const auto& names : kNames) {
        for (const char* spelling : names) {
            if (SameNoCase(name, spelling))
                return names[0];
        }
    }
    return {};
}

// A fixture's web tab names its title in other languages under "titles" (by code); the answer
// carries the one of the login's language, as the real server sends each agent's own.
void CLoginServerData::TranslateWebTabs(Json::Value& answer, const std::string& language)
{
    for (Json::Value& tab : answer["static_websites"]) {
        if (!tab.isObject() || !tab.isMember("titles"))
            continue;
        // Refers into the tab itself, so "titles" may be removed only after the title has been
        // copied.
        const Json::Value& titles = tab["titles"];
        if (!language.empty() && titles.isMember(language))
            tab["title"] = titles[language];
        // Removed even when no title fits the language; the tab then keeps the title it had.
        tab.removeMember("titles");
    }
}

// Builds the answer in layers where the later one wins: common members, tour operators, values
// computed here, the agency's session_members and finally the user's.
Json::Value CLoginServerData::BuildSession(
    const Json::Value& agency, const Json::Value& user, const std::string& sessionId) const
{
    Json::Value answer = m_fixture["common"];
    for (const std::string& name : m_operatorMembers.getMemberNames())
        answer[name] = m_operatorMembers[name];
    // A user without "sub_agency" reads as id 0. If no sub-agency has the id, the answer carries
    // an empty name, id 0 and is_locked false.
    const Json::Value* sub = FindSubAgency(agency, user["sub_agency"].asInt());
    answer["user"]["name"] = user["name"];
    answer["user"]["id"] = user["id"];
    answer["sub_agency"]["name"] = sub != nullptr ? (*sub)["name"] : Json::Value("");
    answer["sub_agency"]["id"] = sub != nullptr ? (*sub)["id"] : Json::Value(0);
    answer["is_locked"] = sub != nullptr && (*sub)["locked"].asBool();
    answer["agency"]["name"] = agency["code"];
    answer["agency"]["id"] = agency["id"];
    // A member the agency lacks is set to null here, even if the common part had a value for it.
    for (const char* name : {"country", "cid", "kid", "hid", "features", "booking_systems", "terminal", "customer"})
        answer[name] = agency[name];
    answer["kid_original"] = agency["kid"];
    answer["session"]["id"] = sessionId;
    answer["inventory"] = InventoryVersions();
    // Merged last so that a fixture can override even the values computed above, such as
    // is_locked; the user's members go before the agency's.
    MergeMembers(answer, agency["session_members"]);
    MergeMembers(answer, user["session_members"]);
    return answer;
}

// One member per inventory section, named by that section's version parameter.
Json::Value CLoginServerData::InventoryVersions() const
{
    Json::Value versions(Json::objectValue);
    for (int kind = 0; kind < CInventoryData::kSectionCount; ++kind)
        versions[CInventoryData::VersionParameter(kind)] = m_inventory->Version(kind);
    return versions;
}

// The counter is shared by all users and rises with each call, so "anna" logging in twice hashes
// "anna#1" and then "anna#2". The same order of logins gives the same ids in every run. Takes the
// mutex, so the caller must not hold it.
std::string CLoginServerData::NewSessionId(const std::string& user)
{
    std::lock_guard lock(m_mutex);
    return Sha256Hex(user + "#" + std::to_string(++m_sessionCounter)).substr(0, kSessionIdLength);
}

// An empty result means "no such job" and becomes a 404 in the endpoint, and so does a forced
// answer that is empty.
std::string CLoginServerData::LittleJob(const httplib::Request& request)
{
    // Every job here works on a session; a request without one is none of them.
    if (!request.has_param("SID"))
        return {};
    const std::string job = request.get_param_value("job");
    {
        // Held only for the lookup, because the job methods below lock the mutex themselves.
        std::lock_guard lock(m_mutex);
        const auto forced = m_forcedJobAnswers.find(job);
        if (forced != m_forcedJobAnswers.end())
            return forced->second;
    }
    if (job == "set_sessionvalue")
        return SetSessionValues(request);
    if (job == "saveOptions")
        return SaveOptions(request);
    // Sent with another method, this job and saveHotelColors fall through to the empty result.
    if (job == "addSCOFFER" && request.method == "POST")
        return AddServiceCenterOffers(request);
    if (job == "languageswitch")
        return SwitchLanguage(request);
    if (job == "saveHotelColors" && request.method == "POST")
        return SaveHotelColors(request);
    return {};
}

std::string CLoginServerData::SwitchLanguage(const httplib::Request& request)
{
    // The session's pages follow the new interface language; the program reads no answer.
    std::lock_guard lock(m_mutex);
    const auto session = m_sessions.find(request.get_param_value("SID"));
    if (session == m_sessions.end())
        return kUnknownSession;
    session->second.language = request.get_param_value("lang2");
    return "OK";
}

std::string CLoginServerData::SetSessionValues(const httplib::Request& request)
{
    std::lock_guard lock(m_mutex);
    const auto session = m_sessions.find(request.get_param_value("SID"));
    if (session == m_sessions.end())
        return kUnknownSession;
    // Replaces the values of the previous request, whereas SaveOptions adds to what is there. The
    // counter below tells repeated requests apart even when they carry equal values.
    session->second.sessionValues = NumberedPairs(request, false);
    ++session->second.sessionValueRequests;
    return "OK";
}

std::string CLoginServerData::SaveOptions(const httplib::Request& request)
{
    std::lock_guard lock(m_mutex);
    const auto session = m_sessions.find(request.get_param_value("SID"));
    if (session == m_sessions.end())
        return kUnknownSession;
    // Appended in order of arrival, so a key saved twice is listed twice with the newest value
    // last.
    for (auto& pair : NumberedPairs(request, true))
        session->second.options.push_back(std::move(pair));
    return "OK";
}

std::string CLoginServerData::SaveHotelColors(const httplib::Request& request)
{
    // Checked before the session, so a request that has neither the credential nor a known SID
    // gets the 0403 text.
    if (!CarriesBasicCredential(request, m_credential))
        return "ERROR:0403 Zugriff verweigert";
    std::lock_guard lock(m_mutex);
    const auto session = m_sessions.find(request.get_param_value("SID"));
    if (session == m_sessions.end())
        return kUnknownSession;
    session->second.hotelColors1 = request.get_param_value("hC1");
    session->second.hotelColors2 = request.get_param_value("hC2");
    ++session->second.hotelColorSaves;
    return "OK";
}

std::string CLoginServerData::AddServiceCenterOffers(const httplib::Request& request)
{
    const std::string sessionId = FormValueToUtf8(RawFormField(request.body, "SID"));
    // Taken from the body still escaped, so that "%23" inside an offer stays distinct from the "#"
    // between two offers. The request's decoded params would have lost that difference.
    const std::string offers = RawFormField(request.body, "angebote");
    std::lock_guard lock(m_mutex);
    const auto session = m_sessions.find(sessionId);
    if (session == m_sessions.end())
        return kUnknownSession;
    for (std::string& offer : CServiceCenterData::SplitOffers(offers))
        session->second.offers.push_back(std::move(offer));
    // Counts every offer the session holds, not just the new ones: two offers and then three more
    // answer "SC-COUNT:5".
    return "SC-COUNT:" + std::to_string(session->second.offers.size());
}

void CLoginServerData::SetForcedAnswer(const std::string& user, std::string answer)
{
    std::lock_guard lock(m_mutex);
    m_forcedAnswers[user] = std::move(answer);
}

void CLoginServerData::SetForcedJobAnswer(const std::string& job, std::string answer)
{
    std::lock_guard lock(m_mutex);
    m_forcedJobAnswers[job] = std::move(answer);
}

// Resets login and job answers together; the job forward and the sessions stay.
void CLoginServerData::ClearForcedAnswers()
{
    std::lock_guard lock(m_mutex);
    m_forcedAnswers.clear();
    m_forcedJobAnswers.clear();
}

// Returns a copy, so the caller can read it without the lock but does not see later changes.
std::optional<CLoginServerData::SSession> CLoginServerData::Session(const std::string& sessionId) const
{
    std::lock_guard lock(m_mutex);
    const auto session = m_sessions.find(sessionId);
    if (session == m_sessions.end())
        return std::nullopt;
    return session->second;
}

// `change` runs while the mutex is held, so it must not call any method of this object that locks,
// and it should not keep the reference afterwards.
bool CLoginServerData::UpdateSession(const std::string& sessionId, const std::function<void(SSession&)>& change)
{
    std::lock_guard lock(m_mutex);
    const auto session = m_sessions.find(sessionId);
    if (session == m_sessions.end())
        return false;
    change(session->second);
    return true;
}

void CLoginServerData::SetJobForward(JobForward forward)
{
    std::lock_guard lock(m_mutex);
    m_jobForward = std::move(forward);
}

CLoginServerData::JobForward CLoginServerData::GetJobForward() const
{
    std::lock_guard lock(m_mutex);
    return m_jobForward;
}

bool CLoginServerData::ForwardJob(const httplib::Request& request, httplib::Response& response) const
{
    JobForward forward;
    const std::string job = request.get_param_value("job");
    {
        std::lock_guard lock(m_mutex);
        // A forced job answer blocks the forward, so that LittleJob gets the request and returns
        // the forced text.
        if (!m_jobForward || m_forcedJobAnswers.count(job) != 0)
            return false;
        // Copied so that it can be called after the lock is released; a forward that calls Session
        // or UpdateSession would otherwise lock the mutex twice.
        forward = m_jobForward;
    }
    return forward(job, request, response);
}

// Only the newest login is remembered here; the user's earlier sessions stay valid under their own
// ids.
std::string CLoginServerData::LastSessionOf(const std::string& user) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_lastSessionOfUser.find(user);
    return found == m_lastSessionOfUser.end() ? std::string() : found->second;
}

std::vector<std::string> CLoginServerData::LoginQueries() const
{
    std::lock_guard lock(m_mutex);
    return m_loginQueries;
}

std::shared_ptr<CLoginServerData> RegisterLoginEndpoints(
    CTestServer& server, std::shared_ptr<const CInventoryData> inventory)
{
    // Shared by both handlers and the caller, so the data lives as long as any of them needs it.
    auto data = std::make_shared<CLoginServerData>(server, std::move(inventory));
    server.OnGet(kLoginPath, [data](const httplib::Request& request, httplib::Response& response) {
        std::string contentType;
        std::string answer = data->LoginAnswer(request, contentType);
        response.set_content(std::move(answer), contentType.c_str());
    });
    server.OnAny(kLittleJobsPath, [data](const httplib::Request& request, httplib::Response& response) {
        // The forward comes first, and once it returns true the response is complete and must not
        // be touched here.
        if (data->ForwardJob(request, response))
            return;
        const std::string answer = data->LittleJob(request);
        if (answer.empty()) {
            response.status = 404;
            response.set_content("unknown job", kTextType);
            return;
        }
        response.set_content(answer, kTextType);
    });
    return data;
}
