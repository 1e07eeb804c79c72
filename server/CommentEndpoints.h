#pragma once

#include <json/json.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>

class CLoginServerData;
class CStateStore;
class CTagService;
class CTestServer;

// The comment service (URL id 45), per agency and sub-agency of the request's session:
//
//   POST /vr-scripts/api/hotelcomments.php?SID=..&ressource=load  {"iff": n}
//        -> [{"id", "timestamp", "author", "message", "category"}, ...] newest first
//   POST ...&ressource=add  {"author", "category", "iff", "message"[, "id"]}
//        -> {"comment_id": n, "timestamp": t}; a refusal {"error": text} (empty author or
//        message, a text over 30 / 1024 characters, an unknown category, a hotel IFF below 1)
//   POST ...&ressource=del  {"id": n}  -> {}; {"error": text} for a comment the sub-agency lacks
//   An unknown session is answered 403 {"error": "no session"}, an unknown resource or a body
//   that is no object 400.
//
// The index of commented hotels ("commented_hotels" of the login's inventory line and of the
// tag service's periodic load) is the sub-agency's: {"last_change": n, "hotels": [[iff,
// count], ...]}, or {} when the age asked with is the current one. Every change takes the next
// change number. Faults may be armed per resource under the job key "<path>#<ressource>".
//
// Control (servers with control paths): POST /__control/comments refuse_add=<text> makes every
// add answer {"error": text} until it is posted empty.
//
// Fixture: server/data/comments/comments.json (agency code -> sub-agency -> IFF -> comments).
// With a state folder (CStateStore "comments") every owner's comments and the change numbers
// are written after each add and delete and read back at the next start.
class CCommentService
{
public:
    static constexpr const char* kPath = "/vr-scripts/api/hotelcomments.php";

    CCommentService(const CTestServer& server, std::shared_ptr<CLoginServerData> login);

    void Handle(const httplib::Request& request, httplib::Response& response);
    // The index of the session's sub-agency for a client's age; nothing for an unknown session.
    std::optional<Json::Value> CommentedHotels(const std::string& sessionId, int age) const;

    // Tests: every add is refused with `reason` (none: accepted again).
    void SetAddRefusal(std::optional<std::string> reason);
    // Tests: every request of `resource` ("load", "add", "del") of a known session is answered
    // with `body` under `contentType` and changes nothing (none: served again).
    struct SCannedAnswer
    {
        std::string body;
        std::string contentType;
    };
    void SetCannedAnswer(const std::string& resource, std::optional<SCannedAnswer> answer);
    // Tests: the comments of a hotel as the service holds them for (agency code, sub-agency).
    Json::Value Comments(const std::string& agency, int subAgency, unsigned iff) const;

private:
    using Owner = std::pair<std::string, int>;  // agency code, sub-agency id
    struct SOwnerData
    {
        std::map<unsigned, std::vector<Json::Value>> hotels;  // newest first
        int lastChange = 0;
    };

    std::optional<Owner> OwnerOf(const std::string& sessionId) const;
    Json::Value Load(const SOwnerData& data, const Json::Value& body) const;
    Json::Value Add(SOwnerData& data, const Json::Value& body);
    Json::Value Delete(SOwnerData& data, const Json::Value& body);
    static Json::Value Refusal(const std::string& reason);
    Json::Value StateLocked() const;
    void RestoreFrom(const Json::Value& document);

    std::shared_ptr<const CStateStore> m_state;
    std::shared_ptr<CLoginServerData> m_login;
    std::map<std::string, int> m_subAgencyOfUser;  // "<agency>/<user>" -> sub-agency id
    int m_firstChange = 0;
    mutable std::mutex m_mutex;
    std::map<Owner, SOwnerData> m_owners;
    int m_serial = 0;
    unsigned m_nextId = 10000;
    std::optional<std::string> m_addRefusal;
    std::map<std::string, SCannedAnswer> m_cannedAnswers;
};

std::shared_ptr<CCommentService> RegisterCommentEndpoints(
    CTestServer& server, CTagService& tags, std::shared_ptr<CLoginServerData> login);
