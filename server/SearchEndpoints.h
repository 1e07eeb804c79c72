#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <httplib.h>

#include "server/SearchFixture.h"

class CInventoryData;
class CTestServer;

// The jobs of the search path, each with a fault key "<path>#<name>".
enum class ESearchKind
{
    Regions,      // uc=re                   name "re"
    Hotels,       // uc=ho                   name "ho"
    Offers,       // uc=of                   name "of"
    OneWay,       // uc=of&packetmask=4      name "ow"
    Lookup,       // action=LC2IFF           name "lc2iff"
    RegionTable,  // action=parameter_get_reg name "reg"
};

// Answers a test forces on the next requests of one kind instead of the fixture's.
enum class EForcedAnswer
{
    Canceled,             // exactly "CANCELED"
    ErrorText,            // the given text ("ERROR:0001" when none is given)
    HugeCount,            // the count 1000000000, then the first three records of the real answer
    CountWithoutRecords,  // the real answer's count (at least 1) and header lines, and no record
};

struct SForcedAnswer
{
    EForcedAnswer answer = EForcedAnswer::Canceled;
    std::string text{};  // ErrorText only
    // How many requests it answers before it clears itself; 0 = until cleared.
    int count = 0;
};

// The search path "/vr-scripts/api/search.php" (URL id 42) and its jobs, told apart by the query:
//   action=parameter_get_reg&country=CC     the login's region table (CInventoryData), no Basic
//   action=LC2IFF&name=TEXT[&country=CC][&port=TT]
//                                           hotel lookup: line 0 the hotel's name, line 1 its
//                                           number; no hotel: TEXT and 0
//   uc=re   regions  (&port, &country, &anzahl_treffer_seite, &gebietsanzahl=FROM;TO,
//                     &reiseziel=ID;100 server filter, &udfregionen= eight header lines, not four)
//   uc=ho   hotels   (&zielgebiets_kenner=REGION, &anzahl_treffer_seite, &hotelanzahl=FROM;TO;
//                     object records for port 655 and 657; &s_ort=PLACE NAME or
//                     &IFFOrt=IFF;IFF... keep the hotels of those places, the place list stays whole)
//   uc=of   offers   (&IFF=HOTEL[;...], &anzahl_treffer_seite, &header=3 header block)
//   uc=of&packetmask=4   one-way flights (&DLCRegion and the airports choose the route)
// Every job but the region table wants the program's Basic authorisation (401 without it):
// the server's `basicCredential` option.
// Answers are UTF-8 text; layouts and fixture rules in server/data/search/README.md.
//
// Test controls (also over HTTP with --control):
//   POST   /__control/search  kind=re|ho|of|ow|lc2iff&answer=canceled|error|huge|norecords
//                             [&text=T][&count=N]
//   DELETE /__control/search[?kind=K]
// Faults per job: arm them for "/vr-scripts/api/search.php#re" (FaultKey) and so on.
class CSearchEndpoints
{
public:
    static constexpr const char* kPath = "/vr-scripts/api/search.php";
    static constexpr const char* kControlPath = "/__control/search";
    static constexpr int kHugeCount = 1000000000;

    CSearchEndpoints(CTestServer& server, std::shared_ptr<CInventoryData> inventory);

    // The Base64 credential that result pages want after "Authorization: Basic " (at first the
    // server's, CTestServer::SOptions::basicCredential).
    void SetBasicCredential(std::string credential);

    // Throws std::invalid_argument for a count answer on a job without records (lookup, region table).
    void ForceAnswer(ESearchKind kind, SForcedAnswer forced);
    void ClearForcedAnswer(ESearchKind kind);
    void ClearForcedAnswers();

    void Handle(const httplib::Request& request, httplib::Response& response);
    // The control path /__control/search.
    void HandleControl(const httplib::Request& request, httplib::Response& response);

    const CSearchFixture& Fixture() const { return m_fixture; }
    // See CSearchFixture::SetMinimumOffersPerHotel.
    void SetMinimumOffersPerHotel(int count) { m_fixture.SetMinimumOffersPerHotel(count); }
    // See CSearchFixture::SetMinimumHotelsPerRegion.
    void SetMinimumHotelsPerRegion(int count) { m_fixture.SetMinimumHotelsPerRegion(count); }

    static std::optional<ESearchKind> KindOf(const httplib::Request& request);
    static std::string NameOf(ESearchKind kind);
    static std::optional<ESearchKind> KindFromName(const std::string& name);
    // "<path>#<name>": the fault key of a job.
    static std::string FaultKey(ESearchKind kind);

private:
    static constexpr size_t kKindCount = 6;

    bool IsAuthorised(const httplib::Request& request) const;
    std::optional<SForcedAnswer> TakeForcedAnswer(ESearchKind kind);
    std::string Answer(ESearchKind kind, const httplib::Request& request, const std::optional<SForcedAnswer>& forced);

    CSearchFixture m_fixture;
    std::shared_ptr<CInventoryData> m_inventory;
    mutable std::mutex m_mutex;
    std::string m_credential;
    std::array<std::optional<SForcedAnswer>, kKindCount> m_forced;
};

// Takes the search path over from the inventory endpoints (which answer only the region
// table there) and, with control paths, adds /__control/search.
std::shared_ptr<CSearchEndpoints> RegisterSearchEndpoints(
    CTestServer& server, std::shared_ptr<CInventoryData> inventory);
