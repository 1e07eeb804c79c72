/*
 * Keeps hotel comments in memory per agency and sub-agency and serves loading, adding and deleting
 * them over one path. The constructor fills the store from the fixture and then lets saved state
 * replace it. Each request is resolved from its session to an owner, then worked on under one
 * mutex, and a successful change is saved before the lock is released. A serial shared by all
 * owners stamps each change, and the tag service reads the index of commented hotels through a
 * callback that compares this stamp with the client's age.
 */
#include "server/CommentEndpoints.h"

#include <chrono>

#include "server/LoginEndpoints.h"
#include "server/TagEndpoints.h"
#include "server/TestServer.h"

namespace {

constexpr const char* kJson = "application/json";
constexpr const char* kControlPath = "/__control/comments";
constexpr const char* kStateName = "comments";
constexpr std::size_t kMaxAuthorCharacters = 30;
constexpr std::size_t kMaxMessageCharacters = 1024;

// Text that does not parse, an empty body included, becomes a null value. Lookups in it find
// nothing, and Handle rejects it through its isObject test.
Json::Value Parse(const std::string& text)
{
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
        return Json::Value();
    return root;
}

std::string Write(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

// Characters, not bytes, of a UTF-8 text.
std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    // Bytes of the form 10xxxxxx continue a character and are skipped. "ü" is C3 BC: C3 masks to
    // C0 and counts, BC masks to 80 and does not, which makes one character.
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

bool IsCategory(const Json::Value& value)
{
    if (!value.isString())
        return false;
    const std::string name = value.asString();
    return name == "customer_report" || name == "info_travel" || name == "own_travel_experience";
}

std::string Trimmed(const std::string& text)
{
    // Text of nothing but whitespace ends at the npos test, so the search from the back is sure to
    // find something. For "  ab " first is 2, the last is 3 and the length 2.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

CCommentService::CCommentService(const CTestServer& server, std::shared_ptr<CLoginServerData> login)
    : m_state(server.State())
    , m_login(std::move(login))
{
    // Without this file the map stays empty and OwnerOf puts each user under sub-agency 0.
    if (const std::optional<std::string> text = server.ReadDataFile("login/agencies.json")) {
        const Json::Value agencies = Parse(*text);
        for (const Json::Value& agency : agencies["agencies"]) {
            for (const Json::Value& user : agency["users"])
                m_subAgencyOfUser[agency["code"].asString() + "/" + user["name"].asString()] =
                    user["sub_agency"].asInt();
        }
    }
    const Json::Value fixture = Parse(server.ReadDataFile("comments/comments.json").value_or("{}"));
    // m_firstChange keeps the fixture's number for owners without an entry, while m_serial moves
    // on with each change.
    m_firstChange = m_serial = fixture["last_change"].asInt();
    const Json::Value& agencies = fixture["agencies"];
    for (const std::string& agency : agencies.getMemberNames()) {
        for (const std::string& sub : agencies[agency].getMemberNames()) {
            SOwnerData& data = m_owners[{agency, std::stoi(sub)}];
            data.lastChange = m_firstChange;
            for (const std::string& iff : agencies[agency][sub].getMemberNames()) {
                for (const Json::Value& comment : agencies[agency][sub][iff]) {
                    data.hotels[static_cast<unsigned>(std::stoul(iff))].push_back(comment);
                    // Keeps the next id above those of the fixture: an id of 10004 raises it to
                    // 10005, lower ones leave the initial 10000.
                    m_nextId = std::max(m_nextId, comment["id"].asUInt() + 1);
                }
            }
        }
    }
    // Has to come last, because RestoreFrom replaces the owners, the serial and the next id that
    // the fixture has just set.
    m_state->Restore(kStateName, [this](const Json::Value& document) { RestoreFrom(document); });
}

// Takes no lock itself: the caller must hold m_mutex, which is not recursive, so locking here
// would deadlock Handle.
Json::Value CCommentService::StateLocked() const
{
    Json::Value document(Json::objectValue);
    document["serial"] = m_serial;
    document["next_id"] = m_nextId;
    Json::Value& owners = document["owners"] = Json::Value(Json::arrayValue);
    for (const auto& [owner, data] : m_owners) {
        Json::Value entry(Json::objectValue);
        entry["agency"] = owner.first;
        entry["sub_agency"] = owner.second;
        entry["last_change"] = data.lastChange;
        entry["hotels"] = Json::Value(Json::objectValue);
        for (const auto& [iff, comments] : data.hotels) {
            Json::Value& list = entry["hotels"][std::to_string(iff)] = Json::Value(Json::arrayValue);
            for (const Json::Value& comment : comments)
                list.append(comment);
        }
        owners.append(entry);
    }
    return document;
}

// Reads everything into locals and assigns the members at the end, so an exception on the way,
// such as stoul on a key that is no number, leaves them as they were. It does not lock, as it runs
// from the constructor.
void CCommentService::RestoreFrom(const Json::Value& document)
{
    std::map<Owner, SOwnerData> owners;
    for (const Json::Value& entry : document["owners"]) {
        SOwnerData& data = owners[{entry["agency"].asString(), entry["sub_agency"].asInt()}];
        data.lastChange = entry["last_change"].asInt();
        const Json::Value& hotels = entry["hotels"];
        for (const std::string& iff : hotels.getMemberNames()) {
            for (const Json::Value& comment : hotels[iff])
                data.hotels[static_cast<unsigned>(std::stoul(iff))].push_back(comment);
        }
    }
    const int serial = document["serial"].asInt();
    const unsigned nextId = document["next_id"].asUInt();
    m_owners = std::move(owners);
    m_serial = serial;
    m_nextId = nextId;
}

// Needs no m_mutex, since m_login and the user map are not changed after construction. A user
// missing from the map belongs to sub-agency 0; an empty id or a null login data pointer counts as
// no session.
std::optional<CCommentService::Owner> CCommentService::OwnerOf(const std::string& sessionId) const
{
    if (sessionId.empty() || m_login == nullptr)
        return std::nullopt;
    const std::optional<CLoginServerData::SSession> session = m_login->Session(sessionId);
    if (!session)
        return std::nullopt;
    const auto sub = m_subAgencyOfUser.find(session->agency + "/" + session->user);
    return Owner{session->agency, sub != m_subAgencyOfUser.end() ? sub->second : 0};
}

std::optional<Json::Value> CCommentService::CommentedHotels(const std::string& sessionId, int age) const
{
    const std::optional<Owner> owner = OwnerOf(sessionId);
    if (!owner)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    const auto data = m_owners.find(*owner);
    // An owner without an entry reports m_firstChange, the same number Handle gives a new entry,
    // so a mere load does not make the client's index look outdated.
    const int lastChange = data != m_owners.end() ? data->second.lastChange : m_firstChange;
    Json::Value index(Json::objectValue);
    // Only an equal age counts as current. With lastChange 7, age 7 gets the empty object, while 5
    // or 9 gets the full index; age 0 gets the full index whatever the number is.
    if (age != 0 && age == lastChange)
        return index;  // nothing new
    index["last_change"] = lastChange;
    index["hotels"] = Json::Value(Json::arrayValue);
    if (data != m_owners.end()) {
        for (const auto& [iff, comments] : data->second.hotels) {
            // Delete leaves an empty list behind when a hotel's last comment goes, and such a
            // hotel must not be reported.
            if (comments.empty())
                continue;
            Json::Value pair(Json::arrayValue);
            pair.append(iff);
            pair.append(static_cast<unsigned>(comments.size()));
            index["hotels"].append(pair);
        }
    }
    return index;
}

// The "error" member is also how Handle tells that nothing changed and no save is due.
Json::Value CCommentService::Refusal(const std::string& reason)
{
    Json::Value answer(Json::objectValue);
    answer["error"] = reason;
    return answer;
}

// A hotel without comments gives an empty array, not a refusal.
Json::Value CCommentService::Load(const SOwnerData& data, const Json::Value& body) const
{
    Json::Value answer(Json::arrayValue);
    const auto hotel = data.hotels.find(body["iff"].asUInt());
    if (hotel != data.hotels.end()) {
        for (const Json::Value& comment : hotel->second)
            answer.append(comment);
    }
    return answer;
}

// The first failing check decides the text. Nothing is modified until all have passed, so a
// refused comment uses up neither an id nor a change number.
Json::Value CCommentService::Add(SOwnerData& data, const Json::Value& body)
{
    // Comes before the field checks, so an armed refusal answers even an otherwise invalid
    // comment.
    if (m_addRefusal)
        return Refusal(*m_addRefusal);
    const std::string author = Trimmed(body["author"].asString());
    const std::string message = Trimmed(body["message"].asString());
    if (!body["author"].isString() || author.empty())
        return Refusal("Der Name fehlt.");
    if (!body["message"].isString() || message.empty())
        return Refusal("Der Kommentar ist leer.");
    // Limits apply to the trimmed text in characters: 30 umlauts pass although they take 60 bytes.
    if (CharacterCount(author) > kMaxAuthorCharacters)
        return Refusal("Der Name ist zu lang.");
    if (CharacterCount(message) > kMaxMessageCharacters)
        return Refusal("Der Kommentar ist zu lang.");
    if (!IsCategory(body["category"]))
        return Refusal("Unbekannte Art des Kommentars.");
    // Negative numbers and strings fail isUInt; zero would pass it and is tested apart.
    if (!body["iff"].isUInt() || body["iff"].asUInt() == 0)
        return Refusal("Unbekanntes Hotel.");
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    Json::Value comment(Json::objectValue);
    comment["id"] = m_nextId++;
    comment["timestamp"] = static_cast<Json::Int>(now.count());
    comment["author"] = author;
    comment["message"] = message;
    comment["category"] = body["category"];
    // The lookup creates the list for a hotel's first comment. Inserting at the front keeps the
    // newest-first order that Load hands out unsorted.
    auto& comments = data.hotels[body["iff"].asUInt()];
    comments.insert(comments.begin(), comment);
    // The serial is common to all owners, so one owner's numbers rise but may skip: from 7, an add
    // by one gives it 8 and the next add by another gives that one 9.
    data.lastChange = ++m_serial;
    Json::Value answer(Json::objectValue);
    answer["comment_id"] = comment["id"];
    answer["timestamp"] = comment["timestamp"];
    return answer;
}

// The id alone is searched for, through all hotels of this owner only, so a comment of another
// sub-agency is reported as gone.
Json::Value CCommentService::Delete(SOwnerData& data, const Json::Value& body)
{
    const unsigned id = body["id"].asUInt();
    for (auto& [iff, comments] : data.hotels) {
        for (auto comment = comments.begin(); comment != comments.end(); ++comment) {
            if ((*comment)["id"].asUInt() == id) {
                // erase invalidates the loop's iterator, so the method must return without another
                // step.
                comments.erase(comment);
                data.lastChange = ++m_serial;
                return Json::Value(Json::objectValue);
            }
        }
    }
    return Refusal("Der Kommentar ist nicht mehr vorhanden.");
}

void CCommentService::Handle(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<Owner> owner = OwnerOf(request.get_param_value("SID"));
    if (!owner) {
        response.status = 403;
        response.set_content(Write(Refusal("no session")), kJson);
        return;
    }
    const std::string resource = request.get_param_value("ressource");
    const Json::Value body = Parse(request.body);
    // Held to the end, saving included, so that the stored document matches the change just made
    // and two saves cannot overtake each other.
    std::lock_guard lock(m_mutex);
    if (!body.isObject() || (resource != "load" && resource != "add" && resource != "del")) {
        response.status = 400;
        response.set_content(Write(Refusal("bad request")), kJson);
        return;
    }
    // Stands after the session and request checks, so those still answer 403 and 400, and before
    // the owner's entry is created, so a canned answer leaves the store alone.
    if (const auto canned = m_cannedAnswers.find(resource); canned != m_cannedAnswers.end()) {
        response.set_content(canned->second.body, canned->second.contentType);
        return;
    }
    auto data = m_owners.find(*owner);
    if (data == m_owners.end())
        data = m_owners.emplace(*owner, SOwnerData{{}, m_firstChange}).first;
    Json::Value answer;
    if (resource == "load")
        answer = Load(data->second, body);
    else if (resource == "add")
        answer = Add(data->second, body);
    else
        answer = Delete(data->second, body);
    // "load" is ruled out first because its answer is an array, and isMember may only be asked of
    // an object or null.
    if (resource != "load" && !answer.isMember("error"))
        m_state->Save(kStateName, StateLocked());
    response.set_content(Write(answer), kJson);
}

void CCommentService::SetAddRefusal(std::optional<std::string> reason)
{
    std::lock_guard lock(m_mutex);
    m_addRefusal = std::move(reason);
}

void CCommentService::SetCannedAnswer(const std::string& resource, std::optional<SCannedAnswer> answer)
{
    std::lock_guard lock(m_mutex);
    if (answer)
        m_cannedAnswers[resource] = std::move(*answer);
    else
        m_cannedAnswers.erase(resource);
}

// Builds a copy under the lock, so the caller can go on using it while requests change the store.
Json::Value CCommentService::Comments(const std::string& agency, int subAgency, unsigned iff) const
{
    std::lock_guard lock(m_mutex);
    Json::Value comments(Json::arrayValue);
    const auto data = m_owners.find({agency, subAgency});
    if (data == m_owners.end())
        return comments;
    const auto hotel = data->second.hotels.find(iff);
    if (hotel != data->second.hotels.end()) {
        for (const Json::Value& comment : hotel->second)
            comments.append(comment);
    }
    return comments;
}

// The callbacks each hold the shared pointer, so the service lives as long as one of them does,
// even if the caller drops the returned one.
std::shared_ptr<CCommentService> RegisterCommentEndpoints(
    CTestServer& server, CTagService& tags, std::shared_ptr<CLoginServerData> login)
{
    auto service = std::make_shared<CCommentService>(server, std::move(login));
    server.OnAny(CCommentService::kPath, [service](const httplib::Request& request, httplib::Response& response) {
        service->Handle(request, response);
    });
    // All three resources share one path; the suffix gives each its own key, such as the path
    // followed by "#add".
    server.SetJobKeyOf(CCommentService::kPath, [](const httplib::Request& request) {
        return std::string(CCommentService::kPath) + "#" + request.get_param_value("ressource");
    });
    tags.SetCommentedHotelsSource(
        [service](const std::string& sessionId, int age) { return service->CommentedHotels(sessionId, age); });
    if (server.HasControl()) {
        server.OnPost(kControlPath, [service](const httplib::Request& request, httplib::Response& response) {
            // A missing parameter reads as empty too and therefore lifts the refusal.
            const std::string reason = request.get_param_value("refuse_add");
            service->SetAddRefusal(reason.empty() ? std::nullopt : std::optional<std::string>(reason));
            response.set_content("OK", "text/plain");
        });
    }
    return service;
}
