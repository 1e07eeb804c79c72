/*
 * Compares complete addresses from CInfoPageUrls with literal strings, so the order of parameters,
 * their escaping and their omission are all pinned. A test takes the fixed values of Context(),
 * changes what its case needs, hands the context to the constructor and then calls one builder.
 * Dates are the exception to the literals: their expected numbers are computed with Midnight(),
 * because they depend on the time zone of the machine running the test. The log text is checked
 * together with the redactor, since the two have to agree on where a value ends.
 */
#include "common/SecretMasking.h"
#include "search/InfoPageUrls.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "search/SearchStringIds.h"

namespace {

// The agent, user and agency values are ready-made fragments with their own leading "&", which is
// why the expected addresses contain them unchanged. Changing a value here changes nearly every
// expected string below.
SInfoPageContext Context(const wchar_t* code = L"654")
{
    SInfoPageContext context;
    context.version = L"5.1";
    context.kid = 4711;
    context.kidText = L"K4711";
    context.sessionId = L"S3CR3T";
    context.agentParam = L"&agent=AG";
    context.userIdParam = L"&benutzer_id=7";
    context.agencyIdParams = L"&agency=9";
    context.language = L"gb";
    context.country = L"de";
    context.travelCode = code;
    context.season = 0;
    context.timestamp = 1800000000;
    return context;
}

// Thursday, 17 December 2026.
std::tm Today()
{
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026. The time
    // fields stay zero, which makes this midnight, the same moment as Midnight(17, 12, 2026).
    std::tm today{};
    today.tm_year = 126;
    today.tm_mon = 11;
    today.tm_mday = 17;
    return today;
}

int Midnight(int day, int month, int year)
{
    std::tm date{};
    date.tm_mday = day;
    date.tm_mon = month - 1;
    date.tm_year = year - 1900;
    // With -1, mktime works out itself whether summer time applies. A 0 would move the August
    // dates by an hour in zones that have it.
    date.tm_isdst = -1;
    return static_cast<int>(std::mktime(&date));
}

// A format with a single %d leaves b unused, so the same helper serves one date or two.
CString Format(const wchar_t* format, int a, int b = 0)
{
    CString text;
    text.Format(format, a, b);
    return text;
}

TEST(InfoPageUrls, HotelInformationCarriesTheRowAndItsCopies)
{
    const CInfoPageUrls urls(Context());
    // The third argument is not appended as it stands; it appears only as the ParamsGIC copy. The
    // second appears twice, plain and as ParamsVEQ. In the copies "&" becomes %26 while "=" stays,
    // so "&IFF=12" reads "%26IFF=12" and is not split into parameters of the outer address.
    EXPECT_EQ(urls.HotelInfo(L"https://i/p", L"X&Y", L"&IFF=12&KAT=4", L"&iff=12&GiataID=3"),
        CString(L"https://i/p?view=hotel_info&VERSION=5.1&KID=4711&SID=S3CR3T&agent=AG&LCode=X%26Y&season=s"
                L"&tstime=1800000000&IFF=12&KAT=4&ParamsGIC=%26iff=12%26GiataID=3&ParamsVEQ=%26IFF=12%26KAT=4"));
    // Without a hotel row nothing is copied.
    EXPECT_EQ(urls.HotelInfo(L"u", L"L1", L"", L""),
        CString(L"u?view=hotel_info&VERSION=5.1&KID=4711&SID=S3CR3T&agent=AG&LCode=L1&season=s&tstime=1800000000"));
}

TEST(InfoPageUrls, HotelPopupNamesTheRowAndAddsWhatTheGridLeftOut)
{
    struct Case
    {
        const wchar_t* code;
        const wchar_t* extra;
        bool withRow;
        bool debug;
        const wchar_t* expected;
    };
    // The context's language "gb" is sent as lang=en here, whereas Map keeps "gb". The row is
    // named by IFF for 654 but by engine=fewo and CRS_CODE for 655. In the last case the sender's
    // tstime suppresses the season as well, and its port=651 wins over the context's 652.
    const Case cases[] = {
        {L"654", L"&START=9", true, false,
            L"v?KID=K4711&benutzer_id=7&SID=S3CR3T&lang=en&START=9&IFF=12%26x%3D1&Laender_Ref_ID=33&country=de"
            L"&season=s&tstime=1800000000&VERSION=5.1&port=654"},
        {L"655", L"", true, true,
            L"v?KID=K4711&benutzer_id=7&SID=S3CR3T&lang=en&engine=fewo&CRS_CODE=AB%2FC&Laender_Ref_ID=33"
            L"&country=de&season=s&tstime=1800000000&VERSION=5.1&port=655&VRModus=DEBUG"},
        // A time and a port the sender gave are not repeated.
        {L"652", L"&tstime=5&port=651", false, false,
            L"v?KID=K4711&benutzer_id=7&SID=S3CR3T&lang=en&tstime=5&port=651&country=de&VERSION=5.1"},
    };
    // The row's "12&x=1" must come out as "12%26x%3D1"; unescaped, it would add a parameter x of
    // its own.
    for (const Case& c : cases) {
        SInfoPageContext context = Context(c.code);
        context.debug = c.debug;
        const SHotelRowIds row{L"12&x=1", L"AB/C", L"33"};
        EXPECT_EQ(CInfoPageUrls(context).HotelPopup(L"v", c.extra, c.withRow ? &row : nullptr), CString(c.expected))
            << c.code;
    }
}

TEST(InfoPageUrls, PopupTitlesByTravelType)
{
    EXPECT_EQ(CInfoPageUrls::HotelPopupTitleId(L"654"), IDS_HOTELMENU_HOTEL_INFO);
    EXPECT_EQ(CInfoPageUrls::HotelPopupTitleId(L"651"), IDS_HOTELMENU_HOTEL_INFO);
    EXPECT_EQ(CInfoPageUrls::HotelPopupTitleId(L"653"), IDS_HOTELMENU_HOTEL_INFO);
    EXPECT_EQ(CInfoPageUrls::HotelPopupTitleId(L"652"), IDS_OFFER_MENU_AIRPORT_INFO);
    EXPECT_EQ(CInfoPageUrls::HotelPopupTitleId(L"655"), IDS_HOTELMENU_OBJECT_INFO);
}

TEST(InfoPageUrls, RegionPopupMapNewsAndHotelSearch)
{
    // Season 1 is written as "w" where 0 gives "s", and a timestamp of 0 drops the tstime
    // parameter altogether.
    SInfoPageContext context = Context();
    context.season = 1;
    context.timestamp = 0;
    context.mapType = 2;
    const CInfoPageUrls urls(context);
    EXPECT_EQ(urls.RegionPopup(L"v", L"&Laender_Ref_ID=33"),
        CString(L"v?KID=K4711&Laender_Ref_ID=33&benutzer_id=7&country=de&lang=en&SID=S3CR3T&season=w&VERSION=5.1"
                L"&port=654"));
    // The list of places is escaped as one value, so "501;502" becomes "501%3B502", and the space
    // in "H 1" becomes %20.
    EXPECT_EQ(urls.Map(L"m", SMapTarget{L"H 1", L"33", L"501;502", 502}),
        CString(L"m?KID=4711&IFF_HOTEL=H%201&Laender_Ref_ID=33&SID=S3CR3T&IFF_Orts_Liste=501%3B502&IFF_Ort=502"
                L"&map=2&country=de&lang=gb"));
    // For 655 the hotel and the country reference are ignored even though the target holds them;
    // just country and language remain.
    EXPECT_EQ(
        CInfoPageUrls(Context(L"655")).Map(L"f", SMapTarget{L"H", L"33", L"", 0}), CString(L"f?country=de&lang=gb"));
    EXPECT_EQ(urls.News(L"n"), CString(L"n?view=news&VERSION=5.1&KID=4711&agent=AG&agency=9&SID=S3CR3T"));
    // This page takes language and country in capitals, "GB" and "DE", from the same lower-case
    // context values.
    EXPECT_EQ(urls.HotelSearch(L"t"),
        CString(L"t?VERSION=5.1&SID=S3CR3T&KID=4711&VA_Select=&suchb=&LANG=GB&COUNTRY=DE&benutzer_id=7&VRTyp=VR"));
    EXPECT_EQ(CInfoPageUrls(Context(L"655")).HotelSearch(L"t"),
        CString(L"t?VERSION=5.1&SID=S3CR3T&KID=4711&VA_Select=&suchb=&LANG=GB&COUNTRY=DE&benutzer_id=7"
                L"&checkFewo=1&VRTyp=VR"));
}

TEST(InfoPageUrls, SearchNewsCompletedByTheForm)
{
    const int departure = Midnight(1, 8, 2027);
    const int returnDate = Midnight(15, 8, 2027);
    const int today = Midnight(17, 12, 2026);
    struct Case
    {
        const wchar_t* departure;
        const wchar_t* returnText;
        int duration;
        const wchar_t* airports;
        // An empty optional means that no address may be built, which differs from an address
        // without search values, as in the case with all fields empty.
        std::optional<CString> expected;
    };
    // The airport text is trimmed and its ";" turned into an escaped comma, so " FRA;MUC " gives
    // "FRA%2CMUC". A text with digits such as "44787" goes to plz instead. A return of "14" is 17
    // December plus 14 * 86400 seconds, 31 December, and also fills dauer. In the unreadable cases
    // the valid "FRA" does not save the address.
    const Case cases[] = {
        {L"01.08.2027", L"15.08.2027", 7, L" FRA;MUC ",
            L"n&p=1" + Format(L"&termin=%d;100&ruecktermin=%d;100", departure, returnDate) +
                L"&dauer=6;100;7&port=654&abflughafen=FRA%2CMUC;100&SID=S3CR3T"},
        // No return: the departure is flagged; a postal code without country gets "D-".
        {L"01.08.2027", L"", 0, L"44787",
            L"n&p=1" + Format(L"&termin=%d;100;1", departure) + L"&port=654&plz=D-44787;10&SID=S3CR3T"},
        // A return of days counts from today without a departure, and is the duration.
        {L"", L"14", 0, L"A-1010",
            L"n&p=1" + Format(L"&ruecktermin=%d;100;1", today + 14 * 86400) +
                L"&dauer=6;100;14&port=654&plz=A-1010;10&SID=S3CR3T"},
        {L"", L"", 0, L"", CString(L"n&p=1&port=654&SID=S3CR3T")},
        // A date that cannot be read shows nothing at all.
        {L"31.02.2027", L"", 0, L"FRA", std::nullopt},
        {L"01.08.2027", L"99.99.9999", 0, L"FRA", std::nullopt},
    };
    const CInfoPageUrls urls(Context());
    for (const Case& c : cases) {
        SSearchNewsFields fields{L"&p=1", c.departure, c.returnText, c.duration, c.airports};
        EXPECT_EQ(urls.SearchNews(L"n", fields, Today()), c.expected) << c.departure << " " << c.returnText;
    }
}

// The page log's text as its writer stores it (through the log's redactor): the value ends at
// the line break.
TEST(InfoPageUrls, LogTextHasOneLinePerParameterAndNoSessionId)
{
    // LogText puts a line break before "&lang", so masking the session id stops there and the
    // language stays readable.
    EXPECT_EQ(MaskSecretsForLog(CInfoPageUrls::LogText(L"v?KID=1&SID=S3CR3T&lang=de")),
        CString(L"v?KID=1\n&SID=***\n&lang=de"));
    // A parameter without "=" still gets its own line, while the first one stays behind the "?".
    EXPECT_EQ(CInfoPageUrls::LogText(L"v?a=1&b"), CString(L"v?a=1\n&b"));
}

}  // namespace
