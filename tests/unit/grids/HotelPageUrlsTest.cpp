// The pages the hotels grid opens for its chosen hotel: which suggestion the list already shows,
// the suggestions' news page and the rating page.
#include "grids/HotelPageUrls.h"

#include <gtest/gtest.h>

namespace {

// The version contains a blank so that the tests can see it encoded as %20. agencyIdParams and
// agentParam are finished pieces of a query with their own leading &, and they appear in the
// expected addresses unchanged, including the raw | at the end.
SHotelPageSession Session()
{
    SHotelPageSession session;
    session.infoPagesUrl = L"http://info.example/vr-scripts/pages/info.php";
    session.version = L"5.5.9 beta";
    session.kid = 4711;
    session.agencyIdParams = L"&unteragentur_id=7&agentur_id=3";
    session.agentParam = L"&agent=BRISE|";
    session.sessionId = L"SID42";
    return session;
}

// Builds three suggestions with values that differ by position, such as service code PMI0 and name
// "Hotel 0" for the first, so that a mixed-up order shows in the address. An iff of 0 stands for a
// suggestion that does not exist, but its other values are filled all the same.
SHotelSuggestions Suggestions(int first, int second, int third)
{
    SHotelSuggestions suggestions;
    suggestions.hotelIff = 1001;
    const int iffs[] = {first, second, third};
    for (int i = 0; i < 3; ++i) {
        suggestions.iff[i] = iffs[i];
        suggestions.tourOperator[i] = i == 0 ? L"TUI" : L"FTI";
        suggestions.serviceCode[i] = L"PMI" + CString(std::to_wstring(i).c_str());
        suggestions.name[i] = L"Hotel " + CString(std::to_wstring(i).c_str());
    }
    return suggestions;
}

TEST(HotelPageUrls, TheSuggestionTheListShows)
{
    const struct
    {
        const char* what;
        SHotelSuggestions suggestions;
        std::vector<int> listed;
        // Index of the suggestion, 0 to 2; 0 is also the answer when none of them is listed.
        int shown;
    } cases[] = {
        {"first listed", Suggestions(10, 20, 30), {5, 20, 10}, 0},
        {"second listed, first not", Suggestions(10, 20, 30), {5, 20, 6}, 1},
        {"third listed alone", Suggestions(10, 20, 30), {30}, 2},
        {"third before second: the second wins", Suggestions(10, 20, 30), {30, 20}, 1},
        {"second before third: the third comes too late", Suggestions(10, 20, 30), {20, 30}, 1},
        {"none listed", Suggestions(10, 20, 30), {1, 2}, 0},
        {"no second or third: a listed 0 is no hit", Suggestions(10, 0, 0), {0, 4}, 0},
        {"empty list", Suggestions(10, 20, 30), {}, 0},
    };
    // The suggestion's rank decides, not its position in the list: {5, 20, 10} gives 0 although 20
    // comes before 10, and {30, 20} gives 1 although 30 comes first.
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, ShownSuggestion(c.suggestions, c.listed)) << c.what;
}

TEST(HotelPageUrls, SuggestionsPageCarriesTheThreeHotelsEachValueEncoded)
{
    SHotelSuggestions suggestions = Suggestions(10, 20, 0);
    // The name contains the separator | and an umlaut. Its own | must arrive as %7C while the ones
    // between the hotels stay raw, otherwise the page would split the name in two; the ü is sent
    // as its UTF-8 bytes %C3%BC.
    suggestions.name[1] = L"Sol & Mar | Süd";
    const CString url = HotelSuggestionsUrl(Session(), suggestions, 1);
    EXPECT_EQ(L"http://info.example/vr-scripts/pages/info.php?view=news&VERSION=5.5.9%20beta&KID=4711"
              L"&unteragentur_id=7&agentur_id=3&nFound=1&hvIFF=10|20|0&hvVA=TUI|FTI|FTI"
              L"&hvLeistungsCode=PMI0|PMI1|PMI2&hvHotelName=Hotel%200|Sol%20%26%20Mar%20%7C%20S%C3%BCd|Hotel%202",
        url.Std());
    SHotelPageSession debug = Session();
    // Debug mode adds its parameter at the very end and leaves the rest of the address as it was.
    debug.debug = true;
    EXPECT_EQ(url + L"&VRModus=DEBUG", HotelSuggestionsUrl(debug, suggestions, 1));
}

TEST(HotelPageUrls, RatingPageCarriesTheRowsParametersAsOneValueEach)
{
    const CString base = L"http://info.example/vr-scripts/pages/info.php?view=hotel_rating&VERSION=5.5.9%20beta"
                         L"&KID=4711&HBewertung=1001_12_85_2&SID=SID42&agent=BRISE|";
    // Each row parameter text is a query of its own, so its & and = are escaped to %26 and %3D.
    // Unescaped, IFF and KAT would become parameters of the rating page itself.
    EXPECT_EQ(base + L"&GID=77&ParamsVEQ=%26IFF%3D1001%26KAT%3D4&ParamsGIC=%26iff%3D1001%26va%3DTUI",
        HotelRatingUrl(Session(), L"1001_12_85_2", 77, L"&IFF=1001&KAT=4", L"&iff=1001&va=TUI"));
    // A clip id of 0 and empty row texts drop their parameters completely instead of sending them
    // empty.
    EXPECT_EQ(base, HotelRatingUrl(Session(), L"1001_12_85_2", 0, CString(), CString())) << "no clip, no row";
    // Without rating details there is no address at all, even when the clip and the row are known.
    EXPECT_EQ(L"", HotelRatingUrl(Session(), CString(), 77, L"&IFF=1", L"&iff=1").Std()) << "no rating details";
}

}  // namespace
