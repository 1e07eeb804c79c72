#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

#include "server/SearchFixture.h"

class CTestServer;

// The name search "/vr-scripts/api/namesearch.php" (URL id 37): the suggestions of the hotel
// and place fields while the agent types.
//
//   GET ?SID=<session>&needle=<text>&type=object|city&port=<code>
//       [&filter_city=<place id>] [&filter_airports=<code>;<code>...]
//
// "object" lists the fixture's hotels (holiday-home objects for 655) whose name holds the
// needle (ASCII letters without regard to case), "city" its places. filter_city keeps the hotels
// of that place, filter_airports the hotels and places of regions served by one of the codes.
// At most kMaxMatches, in region order. The answer is UTF-8 JSON:
//   {"matches":[{"id":"1004002","name":"Hotel ...","detail":"<place>"}, ...]}
// (places: id the place id, detail the region's name). The fixture is the market's given by
// `country` (a test's choice; the program sends none), else DE's. It wants the program's Basic
// authorisation (401 without it); a request without SID, needle or a known type is 400.
class CNameSearchEndpoints
{
public:
    static constexpr const char* kPath = "/vr-scripts/api/namesearch.php";
    static constexpr size_t kMaxMatches = 50;

    explicit CNameSearchEndpoints(CTestServer& server);

    void Handle(const httplib::Request& request, httplib::Response& response);

private:
    struct SEntry
    {
        std::string id;
        std::string name;
        std::string detail;
        std::string place;  // the hotel's place id ("" for places)
        std::string iata;   // the airport of its region
    };

    // The hotels ("object") or places ("city") of a market and travel type, made once.
    const std::vector<SEntry>& Entries(const std::string& market, const std::string& port, bool places);
    bool IsAuthorised(const httplib::Request& request) const;

    CSearchFixture m_fixture;
    std::string m_credential;
    std::mutex m_mutex;
    std::map<std::string, std::vector<SEntry>> m_entries;  // by "<market>|<port>|<type>"
};

std::shared_ptr<CNameSearchEndpoints> RegisterNameSearchEndpoints(CTestServer& server);
