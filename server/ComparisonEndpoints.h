#pragma once

#include <string>

#include <httplib.h>

class CSearchFixture;

// The price comparison on the search path "/vr-scripts/api/search.php": a request that carries
// "VRF_PreisVG=1" (and no "uc=") asks for the alternatives of one hotel (&IFF=<iff>[;...], the
// first key counts) on one date (&termin=<seconds>;100;1) from one departure airport
// (&abflughafen=<IATA>;100, optional), for the market &country= and the travel type &port=.
//
// The answer is the count line and 20-line records: the hotel's fixture offers, each moved to
// the asked date (its clock time kept) and airport. Line 18 is the percentage ("100", or "90"
// for every fifth offer from the third on) and line 19 the hidden flag ("1" for every fifth from
// the fifth on), so an answer always holds records the client must leave out. The booking ids
// are the fixture's, so the vacancy check answers them as it answers the offers grid's. An
// unknown hotel answers "0". Wants the program's Basic authorisation like the other jobs.
class CComparisonEndpoints
{
public:
    static bool IsPriceComparison(const httplib::Request& request);
    static std::string PriceComparisonAnswer(const CSearchFixture& fixture, const httplib::Request& request);
    // Which records of an answer the client must leave out, by position.
    static bool IsReducedPrice(std::size_t position) { return position % 5 == 2; }
    static bool IsHidden(std::size_t position) { return position % 5 == 4; }
};
