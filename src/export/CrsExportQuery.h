#pragma once

// The export request: the address that asks the server to turn an offer into the record of the
// agent's reservation system. Built from the offer's parameter text (a query fragment as the
// grids and the vacancy check produce it) and what the session and the search bar know.

#include <functional>

#include "export/ExportTracker.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SCrsExportInput
{
    int exportType = 0;
    CString params;   // the offer's parameter text ("&Buchungs_ID=…&veranstalter=…&…")
    CString path;     // the server-relative path of the export service
    CString version;  // the program version text
    CString sessionId;
    CString country;  // the market country code
    DWORD kid = 0;    // customer number
    int userId = 0;
    int subAgencyId = 0;
    CString agencyName;
    CString subAgencyName;
    bool webMaskStart = false;   // the program was started for a web booking mask
    bool debug = false;          // "&VRModus=DEBUG"
    CString bookingUrlParams;    // the booking data's parameters when it holds a vacancy session
    bool se3Mode = false;        // the booking data is a SE3 offer (no "&IFF=" of the bar)
    CString travelTypeCode;      // the bar's travel-type code ("652" …)
    CString regionKey;           // the bar's selected region key
    CString hotelKey;            // the bar's selected hotel key
    CString barParams;           // the bar's search parameters (used without "&personen=")
    bool specialOffers = false;  // the bar's special-offers check box
    ExportTracker tracker;
    CString marketplaceParams;  // the marketplace workspace's parameters, or empty
    CString irisPlusVersion;    // the Selling Platform's IRIS.plus version (type 10), or empty
    // The insurance code of a tour operator, empty when there is none.
    std::function<CString(const CString& tourOperator)> insuranceOf;
};

struct SCrsExportQuery
{
    enum class EOutcome
    {
        Send,            // send `url`
        WebMaskRefused,  // a web-mask start: package offers are not supported, nothing sent
        NoChannel,       // the program cannot deliver the target: nothing sent
    };
    EOutcome outcome = EOutcome::Send;
    CString url;
    int exportType = 0;  // the type the reply is handled as (Merlin targets of PL become 11)
    int port = 0;        // the travel-type code of the exported offer
};

class CCrsExportQuery
{
public:
    static SCrsExportQuery Build(const SCrsExportInput& input);

    // The tour-operator code of a parameter text: its third "&"-separated field without
    // "veranstalter=".
    static CString TourOperatorOf(const CString& params);
    // A value from outside (names, keys, codes) as it may stand in a query: UTF-8, percent-encoded.
    static CString EncodeValue(const CString& value);
};
