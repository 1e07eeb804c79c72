#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

class CLoginServerData;
class CStateStore;
class CTestServer;

// The ServiceCenter's offer list of each session, on the little-jobs script:
//
//   POST /vr-scripts/api/littlejobs.php  job=addSCOFFER&KID=..&angebote=<o>#<o>..&SID=..
//        (or "offers=" for the list); also the login's restore
//   GET  /orvado/littlejobs.php?job=addSCOFFER&KID=..&angebote=<o>#<o>..&SID=..&art=VL
//        "SC-COUNT:<offers the session holds>"; "ERROR:0002#<limit>" when the offers would
//        pass the limit (nothing is added then); "ERROR:0001" for an unknown session
//   GET  /vr-scripts/api/littlejobs.php?job=removeALLSCOFFERS&KID=..&SID=..
//        with the program's Basic credential: "SC-Count:0"; "ERROR:0403" without it
//   GET  /vr-scripts/api/littlejobs.php?job=getSCOffers&SID=..
//        the session's offers as a JSON array of strings
//
// A request without "SID" is answered 404, as every little job. The list is "#"-separated; each offer is URL-decoded on its own (its UTF-8 bytes, or
// Windows-1252 where they are no UTF-8), so an offer may carry a coded "#". A URL cannot carry a
// bare "#", so in a query the whole list is coded once more ("%23" between the offers).
//
// Control, for tests that run the server as a program:
//   GET    /test/sc-store             the journal of the jobs as JSON (no session ids)
//   POST   /test/sc-store  limit=<n>  the limit of every session (5 at start)
//   DELETE /test/sc-store             empties the journal
//
// With a state folder (CStateStore "servicecenter") the journal is written after each job and
// read back at the next start; the offers belong to their sessions and end with them.
class CServiceCenterData
{
public:
    static constexpr int kDefaultLimit = 5;

    struct SJob
    {
        std::string job;
        std::string path;
        std::string method;
        std::vector<std::string> offers;  // UTF-8, as stored
        std::string answer;
    };

    // `state` may keep nothing (no state folder).
    CServiceCenterData(
        std::shared_ptr<CLoginServerData> login, std::string credential, std::shared_ptr<const CStateStore> state);

    static bool IsServiceCenterJob(const std::string& job);

    // The answer of a ServiceCenter job of either script; writes the journal.
    void Handle(const httplib::Request& request, httplib::Response& response);

    void SetLimit(int limit);
    std::vector<SJob> Journal() const;
    void ClearJournal();
    // The offers a session holds (empty for an unknown one).
    std::vector<std::string> Offers(const std::string& sessionId) const;

    // "#"-separated offers of a raw form value, each URL-decoded; empty parts are dropped.
    static std::vector<std::string> SplitOffers(const std::string& value);
    // A raw form value URL-decoded ("+" a space), as UTF-8.
    static std::string DecodeFormValue(const std::string& raw);

private:
    std::string Answer(const httplib::Request& request, SJob& entry);
    std::string AddOffers(const std::string& sessionId, std::vector<std::string> offers);
    void SaveJournalLocked() const;

    std::shared_ptr<CLoginServerData> m_login;
    std::string m_credential;  // the program's Basic credential
    std::shared_ptr<const CStateStore> m_state;
    mutable std::mutex m_mutex;
    int m_limit = kDefaultLimit;
    std::vector<SJob> m_journal;
};

// Takes the ServiceCenter jobs over from the login's little-jobs script and adds the
// vacancy list's script and the control path.
std::shared_ptr<CServiceCenterData> RegisterServiceCenterEndpoints(
    CTestServer& server, std::shared_ptr<CLoginServerData> login);
