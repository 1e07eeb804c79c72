#pragma once

// The headless rules of the price comparison: the search server's answer of alternatives for one
// hotel on one date, read into offer records and the texts of the list's 17 columns; the date
// the agent types; and the order of the rows by tour-operator weight.
//
// Answer: line 0 is the number n of records, n records of 20 lines follow (a line ends at a line
// feed). Only a record whose line 18 is exactly "100" and whose line 19 is not "1" is listed; a
// record that is not listed is skipped whole, the records after it are still read.

#include <array>
#include <ctime>
#include <functional>
#include <optional>
#include <vector>

#include "offers/OfferRecord.h"
#include "platform/CString.h"

// What the reading needs of the session and the reference data.
struct SPriceComparisonContext
{
    int port = 0;           // the search bar's travel-type code
    bool marketFr = false;  // the French market: promotion column instead of offer type and status
    CString market;         // the market code for the meal-plan texts
    CString currencyPrefix;
    CString currencySuffix;
    CString currencyCode;      // ISO code written into the prices
    double priceFactor = 0.0;  // the agency's price factor (about 0: none)
    std::function<CString(const CString& code)> operatorName;
    std::function<bool(const CString& code, CString& name)> airportName;
    // The offer-type letter of a booking id for the travel type; '-' when no range matches.
    std::function<wchar_t(int number, int port)> offerTypeLetter;
};

// One listed alternative: the offer record (a copy of the offer the comparison started from,
// completed from the record) and the texts of its row.
struct SPriceComparisonRow
{
    static constexpr int kColumns = 17;
    COfferRecord offer;
    std::array<CString, kColumns> columns;
};

class CPriceComparisonAnswer
{
public:
    static constexpr int kRecordLines = 20;
    // Columns of the list.
    static constexpr int kColStatus = 0;
    static constexpr int kColOperator = 1;
    static constexpr int kColDate = 2;
    static constexpr int kColDuration = 3;
    static constexpr int kColDeparture = 4;
    static constexpr int kColDestination = 5;
    static constexpr int kColRoom = 6;
    static constexpr int kColService = 7;
    static constexpr int kColBookingCode = 8;
    static constexpr int kColBoard = 9;
    static constexpr int kColSeaView = 10;
    static constexpr int kColRemarks = 11;
    static constexpr int kColPrice = 12;
    static constexpr int kColTotal = 13;
    static constexpr int kColOfferType = 14;
    static constexpr int kColCheckText = 15;
    static constexpr int kColPromotion = 16;

    // The leading number of line 0; 0 for an empty answer or one without a number.
    static int ReadCount(const CString& answer);
    // The listed records of the answer, in answer order.
    static std::vector<SPriceComparisonRow> Read(
        const CString& answer, const COfferRecord& offer, const SPriceComparisonContext& context);

    // Column 11: for the charter-flight type the services text as it stands; otherwise "KE"
    // (flag 0x1), "FB" (0x2), "MW" for every rental-car part of the ','-separated services and
    // "ZL" once for any other non-empty part, joined by ",".
    static CString Remarks(int flags, const CString& services, int port);
    // prefix + number + suffix; " - " for a price below 1.
    static CString FormatPrice(const CString& prefix, int price, const CString& suffix);

    // The date the agent typed ("TTMM" or "TTMMJJ", points removed) at local midnight, relative
    // to `today`: a date without a year lies in today's year, or in the next one when its month
    // is already past. A typed year is kept. Nothing for a text that is no date (31 February).
    static std::optional<std::tm> ParseDate(const CString& digits, const std::tm& today);

    // The "angebote=" value of a ServiceCenter mark in a query: each offer percent-encoded
    // (CSCOfferBackuper::EscapeOffer). Several offers are joined by "#", and as a URL cannot carry
    // a bare "#", that list is coded once more ("%" as "%25", "#" as "%23"); so is a single offer
    // that holds a "#", followed by a coded separator, so that its own "#" is never read as one.
    static CString ServiceCenterOffers(const std::vector<CString>& offers);

    // The order of two rows by the first weight texts of their tour operators: negative when
    // the first row comes first, i.e. when its weight text is the higher one.
    static int CompareByOperatorWeight(const CString& firstWeight, const CString& secondWeight);
    // Orders the rows by the weight texts `weightOf` gives for their operator codes (the first
    // seven characters of the operator column), the higher first; rows of equal weight keep
    // their order.
    static void SortByOperatorWeight(
        std::vector<SPriceComparisonRow>& rows, const std::function<CString(const CString& operatorCode)>& weightOf);
};
