#pragma once

#include <json/json.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <httplib.h>

class CInventoryData;
class CTestServer;

// The login of the test server and the jobs of the little-jobs script that the
// login and the session use:
//
//   GET  /vr-scripts/api/login.php?version=..&agent=<code>&...   (URL id 35)
//        "Authorization: Basic base64(user:password)", characters from U+0080
//        up written as "&#<n>;". Answers the session as JSON, or an error text
//        "ERROR: <n>#<detail>" (3 for an unknown agency, user or password).
//   GET  /vr-scripts/api/littlejobs.php?job=set_sessionvalue&SID=..&SIDkey[i]=..&SIDvalue[i]=..
//   GET  /vr-scripts/api/littlejobs.php?job=saveOptions&SID=..&VERSION=..&SIDkey[i]=..&SIDvalue[i]=..
//        "OK", or "ERROR:0001" for an unknown session
//   POST /vr-scripts/api/littlejobs.php   job=addSCOFFER&angebote=<offer>#<offer>..&SID=..
//        "SC-COUNT:<offers the session holds>" (ServiceCenterEndpoints takes the ServiceCenter's
//        jobs over when it is registered, with its limit and journal)
//   POST /vr-scripts/api/littlejobs.php   SID=..&VERSION=..&hC1=<iff>,..&hC2=<iff>,..&job=saveHotelColors
//        with the program's Basic credential: "OK"; "ERROR:0001" for an unknown session,
//        "ERROR:0403" without the credential
//   A request without "SID", or with another job, is answered 404.
//
// The parameter query (URL id 42) and the inventory (URL id 34) are the
// inventory module's. Fixtures: server/data/login/agencies.json (see its
// README). Sessions live as long as the server; every session id is 32 hex
// digits.
class CLoginServerData
{
public:
    struct SSession
    {
        std::string agency;  // the agency code
        std::string user;
        std::vector<std::pair<std::string, std::string>> sessionValues;  // in index order
        std::vector<std::pair<std::string, std::string>> options;        // saveOptions, in order
        std::vector<std::string> offers;                                 // restored, UTF-8
        int sessionValueRequests = 0;
        std::string language;      // the login's language code ("pl"), then the key of the latest switch
        std::string hotelColors1;  // the last saved hotel colour groups ("hC1", "hC2")
        std::string hotelColors2;
        int hotelColorSaves = 0;
    };

    // `inventory`: the data whose section versions the login answer announces;
    // none = the fixtures' own.
    CLoginServerData(const CTestServer& server, std::shared_ptr<const CInventoryData> inventory);

    // Answers a little job that another module took over (the ServiceCenter's); false when
    // `job` is none of its jobs.
    using JobForward = std::function<bool(const std::string& job, const httplib::Request&, httplib::Response&)>;

    // The two-letter code of an interface language ("de", "en", "fr", "nl", "pl") as the program
    // names it: by the code of a login ("gb" for English, Dutch as "lang_dutch"), by a switch's
    // profile key ("LANG_ENGLISH") or by a page address's code ("en"); empty for anything else.
    static std::string LanguageCode(const std::string& name);

    std::string LoginAnswer(const httplib::Request& request, std::string& contentType);
    std::string LittleJob(const httplib::Request& request);

    // Tests: every login of `user` ("*": of every user) answers `answer` instead,
    // until cleared.
    void SetForcedAnswer(const std::string& user, std::string answer);
    // Tests: every request of little job `job` ("set_sessionvalue" ...) answers
    // `answer` instead, until cleared.
    void SetForcedJobAnswer(const std::string& job, std::string answer);
    void ClearForcedAnswers();
    // Tests: what the server holds of a session; nothing for an unknown id.
    std::optional<SSession> Session(const std::string& sessionId) const;
    // The id of the newest session of `user`; empty when it has none.
    std::string LastSessionOf(const std::string& user) const;
    // Runs `change` on the session under the lock; false (nothing run) for an unknown id.
    bool UpdateSession(const std::string& sessionId, const std::function<void(SSession&)>& change);
    // The little jobs another module answers; forced job answers still come first.
    void SetJobForward(JobForward forward);
    JobForward GetJobForward() const;
    // Whether the forward answered the request.
    bool ForwardJob(const httplib::Request& request, httplib::Response& response) const;
    // The login requests received so far, with their query as sent.
    std::vector<std::string> LoginQueries() const;

private:
    struct SCredentials
    {
        std::string user;
        std::string password;
    };

    static std::optional<SCredentials> ReadCredentials(const httplib::Request& request);
    const Json::Value* FindAgency(const std::string& code, const std::string& user) const;
    static const Json::Value* FindUser(const Json::Value& agency, const std::string& name);
    static const Json::Value* FindSubAgency(const Json::Value& agency, int id);
    Json::Value BuildSession(const Json::Value& agency, const Json::Value& user, const std::string& sessionId) const;
    static void TranslateWebTabs(Json::Value& answer, const std::string& language);
    Json::Value InventoryVersions() const;
    std::string NewSessionId(const std::string& user);
    std::string SetSessionValues(const httplib::Request& request);
    std::string SwitchLanguage(const httplib::Request& request);
    std::string SaveOptions(const httplib::Request& request);
    std::string AddServiceCenterOffers(const httplib::Request& request);
    std::string SaveHotelColors(const httplib::Request& request);

    Json::Value m_fixture;
    Json::Value m_operatorMembers;
    std::shared_ptr<const CInventoryData> m_inventory;
    std::string m_scheme;      // of the URLs that the fixtures' placeholders become
    std::string m_credential;  // the program's Basic credential

    mutable std::mutex m_mutex;
    JobForward m_jobForward;
    std::map<std::string, std::string> m_forcedAnswers;
    std::map<std::string, std::string> m_forcedJobAnswers;
    std::map<std::string, SSession> m_sessions;
    std::map<std::string, std::string> m_lastSessionOfUser;
    std::vector<std::string> m_loginQueries;
    unsigned m_sessionCounter = 0;
};

// Registers both scripts on `server`; the returned data lets a test force
// answers and read what the client sent.
std::shared_ptr<CLoginServerData> RegisterLoginEndpoints(
    CTestServer& server, std::shared_ptr<const CInventoryData> inventory = nullptr);
