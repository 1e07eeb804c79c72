#pragma once

#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

#include "server/SearchOfferPrices.h"

class CTestServer;

// The vacancy and price check "/orvado/vacancyCheck/request.php" (URL id 46): whether one offer
// is still available and at what price.
//
//   GET ?requestVacancy=1&CID=<cid>&country=<market>&Travellers=<age;age...>&agencyName=<name>
//       &KID=<kid>&xmlRequestParamAgencyid=<id>&XmlModus=SAIR|DEFAULT&XmlTarget=<target>
//       &OfferID=<id>&Operator=<code>&SID=<session>&termin=<seconds>&ruecktermin=<seconds>
//       &Port=<650..658>
//
// The answer is UTF-8 JSON {"Vacancy":{...}} with Status, PriceInformation (one price per
// traveller as CSearchOfferPrices gives it for the market, travel type and offer: an offer of
// the search answers costs its listed price per adult; a single traveller's price as a single
// object; the total their sum), Offer.Flight (travel type 652) or Offer.Package.Flight with outbound and inbound
// segments, Cautions and SessionID, and "Echo": the decoded request values, so that a test sees
// what arrived. The status follows the offer id, so a test steers it:
//   a numeric id n: n % 4 gives Available, NotAvailable, ToConfirm, Undefined;
//   "NOVACANCY" answers JSON without "Vacancy", "NOTJSON" an HTML page.
// Even ids have two outbound segments (a list), odd ids one (a single object); the times carry
// "+02:00", "Z" and "-05:00" offsets. Without the program's Basic authorisation 401; a missing
// or malformed parameter 400.
class CVacancyCheckEndpoints
{
public:
    static constexpr const char* kPath = "/orvado/vacancyCheck/request.php";
    static constexpr const char* kStatuses[4] = {"Available", "NotAvailable", "ToConfirm", "Undefined"};
    // The status text the server gives with each status, in the same order.
    static constexpr const char* kStatusTexts[4] = {
        "Plätze frei", "Leider ausgebucht", "Bitte anfragen", "Status unbekannt"};

    explicit CVacancyCheckEndpoints(CTestServer& server);

    void Handle(const httplib::Request& request, httplib::Response& response) const;

private:
    std::string m_credential;
    CSearchOfferPrices m_prices;
};

std::shared_ptr<CVacancyCheckEndpoints> RegisterVacancyCheckEndpoints(CTestServer& server);
