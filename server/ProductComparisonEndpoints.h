#pragma once

#include <memory>
#include <string>

#include <httplib.h>

#include "server/SearchFixture.h"

class CTestServer;

// The product comparison service "/vr-scripts/api/connectWS_USP.php" (URL id 41): the
// alternatives of one offer (other operators, rooms, boards) with their traits.
//
//   GET ?VERSION=<v>...&dauer=6;100;<days>&termin=<seconds>;100;1&abflughafen=<code>;100
//       &Select_BID=<offer id>[&XMLAnalyse=1]
//
// The answer is UTF-8 JSON {"StructCount": [...], "Products": [...]}: three trait categories
// (with sub-categories "Pool", "Pool_1", "Sauna" and a "Freitext" one), then the base product,
// whose "KLOfferID" is the asked Select_BID, and its alternatives. When Select_BID is the
// booking id of an offer of the search's hotel ("&IFF=", "&port=", "&country="), the base
// product is that offer: its operator, room, board, booking code, codes and price. "Price" is
// the price per adult (for a world offer what the offers grid lists), "TotalPrice" what the
// travellers of "&personen=" pay together (a child half; two adults without the parameter), as
// the vacancy check prices the same offer. A charter flight's (port 652) alternatives name no
// room and no board. Everything follows the offer id, so a test steers it: for a numeric id n,
//   n % 20 alternatives, with the ids n * 100 + k (k = 1, 2, ...): the vacancy check of
//     alternative k answers status k % 4 (0 available ... 3 undefined);
//   (n / 20) % 2 == 1: the second alternative comes without "KLOfferID";
//   every third alternative has no traits ("ProductTraits": []).
// A non-numeric id gets three alternatives. Room names carry "Kraków" and umlauts.
// Without the program's Basic authorisation 401; without Select_BID 400.
class CProductComparisonEndpoints
{
public:
    static constexpr const char* kPath = "/vr-scripts/api/connectWS_USP.php";

    explicit CProductComparisonEndpoints(CTestServer& server);

    void Handle(const httplib::Request& request, httplib::Response& response) const;

private:
    CSearchFixture m_fixture;
    std::string m_credential;
};

std::shared_ptr<CProductComparisonEndpoints> RegisterProductComparisonEndpoints(CTestServer& server);
