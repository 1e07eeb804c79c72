/*
 * Checks the query text built for a name search and the clean-up of airport lists. Build takes the
 * search input and a predicate that tells whether an airport code is known; the tests pass a small
 * fixed set, so results depend on no real airport data. The expected texts fix the order of the
 * parameters: session, needle, type, port, then at most one filter.
 */
#include "search/NameSearchQuery.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The comparison is exact, which is why "pmi" counts as unknown in the filter cases.
bool KnownAirport(const CString& code)
{
    static const std::set<std::wstring> known{L"PMI", L"IBZ", L"MUC", L"FRA"};
    return known.contains(code.Std());
}

// Filter fields and the places flag keep their defaults, so a test sets only what its case is
// about.
SNameSearchInput Hotel(const CString& needle)
{
    SNameSearchInput input;
    input.sessionId = L"S42";
    input.needle = needle;
    input.portText = L"654";
    return input;
}

TEST(NameSearchQuery, TheBaseQueryCarriesTheNeedleAsPercentEncodedUtf8)
{
    EXPECT_EQ(CNameSearchQuery::Build(Hotel(L"Müller & Söhne"), KnownAirport),
        CString(L"?SID=S42&needle=M%C3%BCller%20%26%20S%C3%B6hne&type=object&port=654"));
    SNameSearchInput place = Hotel(L"Palma");
    place.places = true;
    EXPECT_EQ(CNameSearchQuery::Build(place, KnownAirport), CString(L"?SID=S42&needle=Palma&type=city&port=654"));
}

TEST(NameSearchQuery, FiltersFollowThePlaceTheAirportsAndTheTravelType)
{
    struct Case
    {
        const char* what;
        bool places;
        const wchar_t* port;
        const wchar_t* pendingPlace;
        const wchar_t* destAirports;
        const wchar_t* filters;  // what follows "&port=<port>"
    };
    // For hotels with port 654 a chosen place wins over the airports; port 655 drops both filters.
    // The airport list is read up to its first unknown code: "PMI;XXX;IBZ" gives PMI alone
    // although IBZ is known, and "XXX;PMI" gives no filter.
    const Case cases[] = {
        {"a chosen place filters hotels, not the airports", false, L"654", L"500123", L"PMI", L"&filter_city=500123"},
        {"known codes in any spelling of the list", false, L"654", L"", L"PMI, IBZ", L"&filter_airports=PMI;IBZ"},
        {"separators normalised", false, L"654", L"", L" ;PMI++IBZ|| ", L"&filter_airports=PMI;IBZ"},
        {"an unknown first entry sends no filter", false, L"654", L"", L"XXX;PMI", L""},
        {"the first unknown entry ends the list", false, L"654", L"", L"PMI;XXX;IBZ", L"&filter_airports=PMI"},
        {"codes are exact (no lower case)", false, L"654", L"", L"pmi", L""},
        {"places ignore a chosen place", true, L"654", L"500123", L"MUC", L"&filter_airports=MUC"},
        {"holiday homes send no filter", false, L"655", L"500123", L"PMI", L""},
        {"holiday-home places neither", true, L"655", L"", L"PMI", L""},
        {"no airports, no place", false, L"651", L"", L"", L""},
    };
    for (const Case& c : cases) {
        SNameSearchInput input = Hotel(L"Sol");
        input.places = c.places;
        input.portText = c.port;
        input.pendingPlaceId = c.pendingPlace;
        input.destAirports = c.destAirports;
        // The first operand must be a CString, since two plain wide literals cannot be joined with
        // +.
        const CString expected =
            CString(L"?SID=S42&needle=Sol&type=") + (c.places ? L"city" : L"object") + L"&port=" + c.port + c.filters;
        EXPECT_EQ(CNameSearchQuery::Build(input, KnownAirport), expected) << c.what;
    }
}

TEST(NameSearchQuery, NormalisedListsHaveOneSeparatorBetweenEntries)
{
    // Separators at both ends vanish, and the mixed run of blanks, comma and semicolon between the
    // codes shrinks to one semicolon.
    EXPECT_EQ(CNameSearchQuery::NormaliseAirportList(L",, PMI ,; IBZ|+"), CString(L"PMI;IBZ"));
    EXPECT_EQ(CNameSearchQuery::NormaliseAirportList(L";;;"), CString());
}

}  // namespace
