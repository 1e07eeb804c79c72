#pragma once

// The export service: turns an offer into the record of the agent's reservation system. The
// request names the offer (booking id, hotel, travel type, market) and its travellers; the price
// and the place are the offer's own in the search world, so the client receives what the agent
// saw: "PREIS" is the price per person the offers grid lists, "GESAMTPREIS" what the request's
// travellers pay together (a child half). An offer the world does not hold (a test's made-up id)
// gets a record without them. The booking mask gets its mask document with each traveller's
// price, and the gateway charges the booking the same (`CMaskOfferPrices`). A car
// the rental-car page books ("exportsource=MW") gets a record of that car: partner, group,
// description, price and rental days as the page's booking named them.
// Tests make the next answers the service's numbered error through the control path, and read
// the export requests and export-log jobs received.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>

#include "server/MaskOfferPrices.h"
#include "server/SearchFixture.h"

class CTestServer;
class CLoginServerData;

class CCrsExportData
{
public:
    static constexpr const char* kPath = "/vr-scripts/api/crs_export.php";
    // POST error=<n>&text=<text>[&count=<n>]: the next answers are "ERROR #<n>: <text>";
    // GET: the requests received (JSON); DELETE: forget them and the error.
    static constexpr const char* kControlPath = "/test/crs-export";

    // What the world knows of the exported offer.
    struct SOfferFacts
    {
        int price = 0;  // as the search lists it
        std::string place;
    };

    CCrsExportData(const CTestServer& server, std::string credential, std::shared_ptr<CMaskOfferPrices> maskPrices);

    void Handle(const httplib::Request& request, httplib::Response& response);
    void HandleExportLog(const httplib::Request& request, httplib::Response& response);
    void HandleControl(const httplib::Request& request, httplib::Response& response);

    // The offer of the export request in the search world; nothing when the world has none of
    // that booking id at the hotel the request names.
    std::optional<SOfferFacts> FindOffer(const httplib::Request& request) const;
    // The record the service builds for a query and the facts of its offer; the booking mask's
    // document lists each traveller with `travellerPrices` (none: the travellers alone).
    static std::string RecordFor(const httplib::Request& request, const std::optional<SOfferFacts>& offer,
        const std::vector<int>& travellerPrices = {});
    // The record of a car the rental-car page books.
    static std::string CarRecordFor(const httplib::Request& request);

private:
    struct SReceived
    {
        std::string kind;  // "export" or "exportlog"
        std::string target;
    };

    CSearchFixture m_world;
    std::string m_credential;
    std::shared_ptr<CMaskOfferPrices> m_maskPrices;
    std::mutex m_mutex;
    std::vector<SReceived> m_received;
    int m_errorNumber = 0;
    std::string m_errorText;
    int m_errorCount = 0;  // answers still spoiled; 0 with a number: until cleared
};

std::shared_ptr<CCrsExportData> RegisterCrsExportEndpoints(
    CTestServer& server, std::shared_ptr<CLoginServerData> login, std::shared_ptr<CMaskOfferPrices> maskPrices);
