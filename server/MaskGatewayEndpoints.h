#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

class CTestServer;
class CMaskOfferPrices;

// The booking-mask gateway: the terminal mask posts "MerlinxRequest" documents as a form
//
//   POST /vr-scripts/merlinx/gateway.php  xml=<document>&ADR=merlinx.merlin.MerlinRequest&...&SID=..
//
// and gets a "MerlinxResponse" back (declared ISO-8859-1, non-ASCII as character references).
// The answer depends on the request, so tests can walk every kind of answer:
//   Action "CC"                        end of the session: an empty answer document
//   a wrong User/Password              <Rejection>
//   <VariableFields> in the request    the screen's values taken: Action DI, MessageCode 350
//   BlaetterCode "+" / "-"             page 2 (PageCode 3) / page 1 (PageCode 2)
//   Action "SB"                        a screen sub-mask (jTableInfo lines, VariableFields)
//   Action "SS"                        a static sub-mask (MerlinSentence_50)
//   Action "RJ"                        <Rejection>
//   any other action                   the filled mask: session ids, the booking id the request
//                                      brought (else B4711), its travel type, persons, services,
//                                      travellers and customer echoed, PageCode 2; each traveller
//                                      with the price the world charges the booked offer for that
//                                      age (`CMaskOfferPrices`: the export's hand-over of that id)
//                                      and their sum as TotalAmount
// A request without "xml" or whose document does not parse is answered 400.
//
// Control, for tests that run the server as a program:
//   GET    /test/mask-gateway   the documents received, as JSON [{"action", "document"}], each
//                               document with its password replaced by "***"
//   DELETE /test/mask-gateway   empties that journal
class CMaskGatewayData
{
public:
    static constexpr const char* kPath = "/vr-scripts/merlinx/gateway.php";
    static constexpr const char* kControlPath = "/test/mask-gateway";
    // The access the gateway accepts (the deployment's setting in the tests).
    static constexpr const char* kUser = "velmora-mask";
    static constexpr const char* kPassword = "gateway-test-secret";

    struct SEntry
    {
        std::string action;
        std::string document;  // UTF-8, password masked
    };

    explicit CMaskGatewayData(std::shared_ptr<const CMaskOfferPrices> prices);

    void Handle(const httplib::Request& request, httplib::Response& response);
    std::vector<SEntry> Journal() const;
    void ClearJournal();

private:
    std::shared_ptr<const CMaskOfferPrices> m_prices;
    mutable std::mutex m_mutex;
    std::vector<SEntry> m_journal;
};

std::shared_ptr<CMaskGatewayData> RegisterMaskGatewayEndpoints(
    CTestServer& server, std::shared_ptr<const CMaskOfferPrices> prices);
