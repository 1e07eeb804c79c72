#pragma once

// The texts the product comparison sends: the comparison request's path, the date list of one
// product (to the search bar) and the hand-over of the chosen product. Every value taken from
// the offer or the comparison answer is percent-encoded before it goes into a URL.

#include <json/value.h>

#include "offers/OfferRecord.h"
#include "platform/CString.h"

struct SProductRequestParts
{
    CString servicePath;  // the server-relative path of the comparison service
    CString version;
    CString searchParams;  // the search bar's comparison text, already escaped by the bar
    int duration = 0;
    int travelDate = 0;  // seconds since 1970
    CString departureAirport;
    CString baseOfferId;
    bool xmlAnalysis = false;
};

class CProductComparisonRequest
{
public:
    // UTF-8 percent encoding of one value.
    static CString Encoded(const CString& value);
    static CString RequestPath(const SProductRequestParts& parts);
    // The parameters of the search bar's date list for `product`.
    static CString DateListParams(
        const Json::Value& product, const COfferRecord& offer, const CString& travelType, int travelDate);
    // "&Buchungs_ID=...&veranstalter=...&OfferDestination=..." and the vacancy session when the
    // product has one.
    static CString HandOverText(
        const Json::Value& product, const COfferRecord& offer, const CString& xmlModus, const CString& xmlTarget);
    // The operator code: the text before the first "-".
    static CString OperatorCode(const CString& tourOperator);
};
