/*
 * Checks the request text built for charter and one-way flight searches. Typed form values, an
 * environment with a fixed clock and a small operator model go into a new builder for each call;
 * out come the text or a refusal code, the persons of the last search, and the host calls for
 * profile, messages and grids. The tables run the same steps for each row: Reset, the row's
 * change, the build, then exact comparison, so the order of the items is checked as well.
 */
#include "search/FlightParamsBuilder.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/StringIds.h"
#include "search/SearchStringIds.h"
#include "net/JsonText.h"
#include "search/VAModel.h"
#include "support/TempHome.h"

namespace {

// Local midnight of a day, as the search sends dates.
std::time_t LocalDay(int year, int month, int day, int hour = 0)
{
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    // Leaves summer time to mktime, so that a day in August starts at local midnight and not an
    // hour beside it.
    date.tm_isdst = -1;
    return std::mktime(&date);
}

std::wstring Seconds(std::time_t time)
{
    // The time is sent as a plain number of seconds. A 32-bit int holds times up to January 2038,
    // and the dates here lie in 2026.
    return std::to_wstring(static_cast<int>(time));
}

std::time_t DaysAfter(std::time_t time, int days)
{
    // Counts days of 86400 seconds and keeps the time of day: 14 days after noon of 15 July is
    // noon of 29 July.
    return time + static_cast<std::time_t>(days) * 86400;
}

// Stands in for the program around the builder. Reads answer with the caller's default or a preset
// value, and writes and messages are recorded for comparison, so no test needs a window or a
// stored profile.
class CRecordingFlightHost : public IFlightParamsHost
{
public:
    // Numbers are stored as text, so one map can hold all profile entries and be compared in one
    // step.
    void WriteProfileInt(const wchar_t* name, int value) override { profile[name] = std::to_wstring(value); }
    void WriteProfileString(const wchar_t* name, const CString& value) override { profile[name] = value.Std(); }
    int GetProfileInt(const wchar_t*, int defaultValue) override { return defaultValue; }
    CString GetProfileString(const wchar_t*, const wchar_t*, const CString& defaultValue) override
    {
        return defaultValue;
    }
    void ShowMessage(UINT stringId) override { messages.push_back(stringId); }
    void ShowMessageText(const CString& text) override { messageTexts.push_back(text.Std()); }
    std::optional<SOffersGridFilters> GetGridFilters(int kind) override
    {
        gridKindsAsked.push_back(kind);
        const auto found = gridFilters.find(kind);
        // Without a preset entry the answer is nullopt, which stands for a grid that has no
        // filters to give.
        return found != gridFilters.end() ? std::optional(found->second) : std::nullopt;
    }
    std::optional<bool> HotelsGridHasMapPlaceSelection() override { return std::nullopt; }
    int GetCurrentRegionId() override { return 0; }
    std::vector<DWORD> FindHotelTagHits(const std::set<DWORD>&, int) override { return {}; }
    std::vector<DWORD> FindAgencyTagHits(DWORD, int) override { return {}; }
    void OnTagSelectionCleared() override { }

    bool AskYesNo(UINT stringId) override
    {
        questions.push_back(stringId);
        return answerYes;
    }
    bool HasMainWindow() override { return mainWindow; }
    bool HasFlightGrid(int kind) override { return flightGrids.contains(kind); }
    void SetLegRoute(int kind, const CString& destinationCode, bool blackListed) override
    {
        legRoutes.emplace_back(kind, destinationCode.Std(), blackListed);
    }
    CString GetOneWayBlackList() override { return blackList; }
    void RewriteDurationFields(int from, int to) override { rewrites.emplace_back(from, to); }

    std::map<std::wstring, std::wstring> profile;
    std::vector<UINT> messages;
    std::vector<std::wstring> messageTexts;
    std::map<int, SOffersGridFilters> gridFilters;
    std::vector<int> gridKindsAsked;
    std::vector<UINT> questions;
    bool answerYes = true;
    bool mainWindow = true;
    // The two one-way legs: 3 is the outbound grid and 4 the return grid.
    std::set<int> flightGrids = {3, 4};
    std::vector<std::tuple<int, std::wstring, bool>> legRoutes;
    CString blackList;
    std::vector<std::pair<int, int>> rewrites;
};

// Two charter operators, CHA and CHB, and a package operator PKG the flight tabs never ask for.
// The clock stands at noon of 15 July 2026.
class FlightParamsBuilderTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        Json::Value login;
        std::string errors;
        // The login data gives each port a bit, and the last number of a filterString entry is
        // matched to it: CHA and CHB end in 1, the value of 652, and PKG ends in 4, that of 654.
        ASSERT_TRUE(ParseJsonText(
            R"({"va2port": {"652": 1, "653": 2, "654": 4, "655": 8}, "weights_switch": 1735689600})", login, errors));
        ASSERT_TRUE(model.FromLoginJson(login));
        std::wstring xml = L"<?xml version=\"1.0\"?><d><filterString>CHA,3,3,1;CHB,4,4,1;PKG,5,5,4</filterString><l>";
        for (const wchar_t* code : {L"CHA", L"CHB", L"PKG"}) {
            xml += L"<tourOperatorSet><tourOperatorShort>" + std::wstring(code) +
                L"</tourOperatorShort><tourOperatorLong>x</tourOperatorLong></tourOperatorSet>";
        }
        xml += L"</l></d>";
        ASSERT_TRUE(model.FromXml(xml));
        Reset();
    }

    // Brings everything but the model back to the start, so that rows of one table cannot affect
    // each other. Anything a row presets in the host or the environment has to be set after this
    // call.
    void Reset()
    {
        values = SFlightTabValues();
        // An empty text means that the field exists but nothing was typed. Resetting the optional
        // means that the bar has no such field, and the two cases take different paths.
        values.operators = CString();
        values.durationTo = CString();
        host = CRecordingFlightHost();
        env = SSearchEnvironment();
        env.now = LocalDay(2026, 7, 15, 12);
        env.strAgentParam = L"&agent=Sonne";
        // The environment only points to the model, and the fresh environment needs the pointer
        // again after each reset.
        env.vaModel = &model;
        env.bMainBar = false;
        lastPersons = CString();
    }

    std::wstring Charter(int kind, int showAll = 0)
    {
        // Each call gets a new builder, so the only thing carried from one search to the next is
        // lastPersons, which the builder updates.
        CFlightParamsBuilder builder(env, host);
        return builder.GetCharterParams(values, kind, lastPersons, showAll).Std();
    }

    std::wstring OneWay(int kind, int showAll = 0)
    {
        CFlightParamsBuilder builder(env, host);
        return builder.GetOneWayParams(values, kind, lastPersons, showAll).Std();
    }

    vel::test::TempHome home;
    CVAModel model;
    SFlightTabValues values;
    CRecordingFlightHost host;
    SSearchEnvironment env;
    CString lastPersons;
};

using T = FlightParamsBuilderTest;

// The start of the text for the default form: adults index 1, so two adults, and no children.
const std::wstring kHead = L"&personen=25;25;&velmora=1&agent=Sonne";
// The operators offered when none is typed. Their weights, 3 for CHA and 4 for CHB, are joined
// without a separator and give 34.
const std::wstring kCharterOps = L"&vacountry=0&veranstalter=CHA;CHB&vweights=34";
const std::time_t kAug1 = LocalDay(2026, 8, 1);
const std::time_t kAug15 = LocalDay(2026, 8, 15);
const std::time_t kNow = LocalDay(2026, 7, 15, 12);

struct SCase
{
    const char* what;
    int kind;
    // Applied after Reset, so a row lists only what differs from the default form.
    std::function<void(T&)> setUp;
    std::wstring expected;
    // The messages expected in order; a row without them expects silence.
    std::vector<UINT> messages = {};
};

TEST(FlightPersonsValueTest, AdultsAsTwentyFiveThenEveryChildAgeAboveZero)
{
    // Index 3 gives four adults and -1 none. The ages keep their order, and zero, negative, empty
    // and non-numeric entries are left out.
    const struct
    {
        int adultsIndex;
        std::vector<const wchar_t*> ages;
        const wchar_t* expected;
    } cases[] = {
        {1, {L"0", L"8", L"0", L"12"}, L"personen=25;25;8;12;"},
        {0, {L"-3", L"5", L"", L"x"}, L"personen=25;5;"},
        {3, {}, L"personen=25;25;25;25;"},
        {-1, {L"1"}, L"personen=1;"},
    };
    for (const auto& c : cases) {
        SFlightTabValues values;
        values.adultsIndex = c.adultsIndex;
        for (std::size_t index = 0; index < c.ages.size(); ++index)
            values.childAges[index] = c.ages[index];
        EXPECT_EQ(FlightPersonsValue(values).Std(), c.expected) << c.expected;
    }
}

TEST(NormalizeSeparatorsTest, EveryListSeparatorBecomesOneSeparator)
{
    // Blanks at both ends are trimmed and a run of separators shrinks to one, but a separator
    // typed at the end or the beginning survives: "+AYT|" becomes ";AYT;". Letters keep their
    // case.
    const struct
    {
        const wchar_t* text;
        wchar_t separator;
        const wchar_t* expected;
    } cases[] = {
        {L"  FRA MUC ", L',', L"FRA,MUC"},
        {L"FRA, MUC;;HAM|CGN+DUS", L',', L"FRA,MUC,HAM,CGN,DUS"},
        {L"cha ,, chb", L';', L"cha;chb"},
        {L"+AYT|", L';', L";AYT;"},
        {L"", L';', L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormalizeSeparators(c.text, c.separator).Std(), c.expected) << c.text;
}

TEST_F(FlightParamsBuilderTest, CharterStringPutsEachItemInPlace)
{
    const std::vector<SCase> cases = {
        {"regions search, nothing typed", 0, [](T&) {}, kHead + kCharterOps},
        {"children and a negative age", 1,
            [](T& t) {
                // Zero and the negative age drop out, which leaves 8 and 12 behind the two adults.
                t.values.childAges[0] = L"0";
                t.values.childAges[1] = L"8";
                t.values.childAges[2] = L"-4";
                t.values.childAges[3] = L"12";
            },
            L"&personen=25;25;8;12;&velmora=1&agent=Sonne" + kCharterOps},
        {"switches", 0, [](T& t) { t.env.dwSwitches = 0x800000 | 0x100 | 0x100000; },
            L"&personen=25;25;&spoffers=1&velmora=1&agent=Sonne&showall=3&hardsearch=1" + kCharterOps},
        {"price converted by the currency factor", 0,
            [](T& t) {
                t.values.price = L"500";
                // The typed price is divided by the factor: 500 / 2.0 is sent as 250.
                t.env.dPriceFactor = 2.0;
            },
            kHead + L"&preis=8;100;250" + kCharterOps},
        {"price 0 sends nothing", 0, [](T& t) { t.values.price = L"0"; }, kHead + kCharterOps},
        {"typed operators, lower case and mixed separators", 0, [](T& t) { t.values.operators = L" chb, "; },
            kHead + L"&vacountry=0&veranstalter=CHB&vweights=4"},
        {"va-mix excludes the typed operators", 0,
            [](T& t) {
                t.values.operators = L"CHA";
                // Turns the typed list around: CHA is typed, so of the charter operators only CHB
                // is left, with weight 4.
                t.values.vaMix = true;
            },
            kHead + L"&vacountry=0&veranstalter=CHB&vweights=4"},
        {"no operator field: every charter operator", 0, [](T& t) { t.values.operators.reset(); }, kHead + kCharterOps},
        {"German postal code", 0, [](T& t) { t.values.departure = L"44787"; },
            kHead + kCharterOps + L"&plz=D-44787;10"},
        {"foreign postal code", 0, [](T& t) { t.values.departure = L"A-1010"; },
            kHead + kCharterOps + L"&plz=A-1010;10"},
        {"departure airports", 0, [](T& t) { t.values.departure = L"FRA MUC"; },
            kHead + kCharterOps + L"&abflughafen=FRA,MUC;100"},
        {"destination for the regions search", 0, [](T& t) { t.values.destination = L"AYT PMI"; },
            kHead + kCharterOps + L"&DLC=AYT;PMI"},
        {"no destination for an offers search", 1, [](T& t) { t.values.destination = L"AYT PMI"; },
            kHead + kCharterOps},
        {"departure without return ends in ;100;1", 0, [](T& t) { t.values.departureDate = L"0108"; },
            kHead + kCharterOps + L"&termin=" + Seconds(kAug1) + L";100;1"},
        {"departure and return dates, the dotted form too", 0,
            [](T& t) {
                t.values.departureDate = L"0108";
                // With a return date present, the departure item ends in ;100 and loses the ;1 it
                // has when it stands alone.
                t.values.returnDate = L"15.08.2026";
            },
            kHead + kCharterOps + L"&termin=" + Seconds(kAug1) + L";100&ruecktermin=" + Seconds(kAug15) + L";100"},
        {"return as days after the departure", 0,
            [](T& t) {
                t.values.departureDate = L"0108";
                // A short number is read as days and not as a date. Ten days after 1 August is 11
                // August, and the same 10 is sent as the duration.
                t.values.returnDate = L"10";
            },
            kHead + kCharterOps + L"&termin=" + Seconds(kAug1) + L";100&ruecktermin=" + Seconds(DaysAfter(kAug1, 10)) +
                L";100&dauer=6;100;10"},
        {"return days without departure count from now", 0, [](T& t) { t.values.returnDate = L"14"; },
            kHead + kCharterOps + L"&ruecktermin=" + Seconds(DaysAfter(kNow, 14)) + L";100;1&dauer=6;100;14"},
        {"duration range narrowed to a week", 0,
            [](T& t) {
                // A lower bound of 3 is raised to 7 while the upper bound of 14 stays.
                t.values.durationFrom = L"3";
                t.values.durationTo = L"14";
            },
            kHead + kCharterOps + L"&dauer=6;100;7-14"},
        {"duration range swapped", 0,
            [](T& t) {
                // The bounds are put in order first and then narrowed, so 14 to 3 ends as 7-14
                // too.
                t.values.durationFrom = L"14";
                t.values.durationTo = L"3";
            },
            kHead + kCharterOps + L"&dauer=6;100;7-14"},
        {"duration without upper field", 0,
            [](T& t) {
                t.values.durationFrom = L"5";
                // Without an upper field there is no range, and the single value 5 is sent without
                // being raised.
                t.values.durationTo.reset();
            },
            kHead + kCharterOps + L"&dauer=6;100;5"},
        {"offers with the grid's header filters", 2,
            [](T& t) {
                // The feature bit lets the header filters replace the form: HAM wins over MUC, 1
                // August over 15 August and 7 days over 3.
                t.env.dwFeatures = 0x80000;
                t.values.departure = L"MUC";
                t.values.departureDate = L"1508";
                t.values.durationFrom = L"3";
                // A search of kind 2 takes the filters of grid kind 1, hence the index.
                t.host.gridFilters[1] = {7, -1, -1, L"CHA", L"HAM", L"01.08.26"};
            },
            kHead + L"&vacountry=0&veranstalter=CHA&vweights=3&abflughafen=HAM;100&termin=" + Seconds(kAug1) +
                L";100;1&dauer=6;100;7"},
        {"grid filters need the feature bit", 2,
            [](T& t) {
                // The filters are the same as in the row before, but without the bit the typed MUC
                // is used.
                t.values.departure = L"MUC";
                t.host.gridFilters[1] = {7, -1, -1, L"CHA", L"HAM", L"01.08.26"};
            },
            kHead + kCharterOps + L"&abflughafen=MUC;100"},
        {"grid filters only for kind 2", 1,
            [](T& t) {
                t.env.dwFeatures = 0x80000;
                t.host.gridFilters[1] = {7, -1, -1, L"CHA", L"HAM", L"01.08.26"};
            },
            kHead + kCharterOps},
        {"grid filters need the main window", 2,
            [](T& t) {
                t.env.dwFeatures = 0x80000;
                t.host.mainWindow = false;
                t.host.gridFilters[1] = {7, -1, -1, L"CHA", L"HAM", L"01.08.26"};
            },
            kHead + kCharterOps},
    };
    for (const SCase& c : cases) {
        Reset();
        c.setUp(*this);
        // The value 3 is passed in each row, yet showall=3 appears only in the row that sets the
        // switches.
        EXPECT_EQ(Charter(c.kind, 3), c.expected) << c.what;
        EXPECT_TRUE(host.messages.empty()) << c.what;
    }
}

TEST_F(FlightParamsBuilderTest, CharterWritesTheFormToTheProfileAndRewritesANormalisedDuration)
{
    values.adultsIndex = 0;
    values.price = L"800";
    values.operators = L"cha";
    values.departure = L" FRA  MUC";
    values.destination = L"AYT,PMI";
    values.departureDate = L"0108";
    values.returnDate = L"1508";
    values.durationFrom = L"3";
    values.durationTo = L"14";
    Charter(0);
    // The lists are stored with their separators normalised, the operators and dates as typed, and
    // the duration with its raised lower bound of 7. Comparing the whole map also catches an entry
    // that should not be written.
    const std::map<std::wstring, std::wstring> expected = {{L"ERW", L"0"}, {L"PREIS2", L"800"}, {L"VA", L"cha"},
        {L"AH", L"FRA,MUC"}, {L"ZF", L"AYT;PMI"}, {L"DATE_HIN", L"0108"}, {L"DATE_RUE", L"1508"}, {L"DAUER", L"7"},
        {L"DAUERTO", L"14"}};
    EXPECT_EQ(host.profile, expected);
    // The fields on screen are rewritten once with the corrected range, so that they agree with
    // what was searched.
    EXPECT_EQ(host.rewrites, (std::vector<std::pair<int, int>>{{7, 14}}));

    // A range that needs no change leaves the fields as typed.
    Reset();
    values.durationFrom = L"7";
    values.durationTo = L"10";
    Charter(0);
    EXPECT_TRUE(host.rewrites.empty());
}

// Kind -1 asks whether the form still has the persons of the last search. A match returns the head
// of the text without operators, and a difference returns -1.
TEST_F(FlightParamsBuilderTest, PersonsCheckWantsExactlyThePersonsOfTheLastSearch)
{
    values.childAges[0] = L"8";
    // An ordinary search stores its persons, which the checks below are measured against.
    Charter(1);
    EXPECT_EQ(lastPersons.Std(), L"personen=25;25;8;");
    EXPECT_EQ(Charter(-1), L"&personen=25;25;8;&velmora=1&agent=Sonne");
    // The check does not take over the new persons.
    values.adultsIndex = 2;
    EXPECT_EQ(Charter(-1), L"-1");
    EXPECT_EQ(lastPersons.Std(), L"personen=25;25;8;");
    // One adult fewer is contained in the last persons' text and still another party.
    values.adultsIndex = 0;
    values.childAges[0] = L"";
    EXPECT_EQ(Charter(-1), L"-1");
}

TEST_F(FlightParamsBuilderTest, CharterRefusesWithItsCodeAndTheMessageShown)
{
    // A refusal is a short number in place of the text. Here -1 comes without a message, and -2
    // always goes with one about a date.
    const std::vector<SCase> cases = {
        {"no operator left", 0, [](T& t) { t.values.operators = L"PKG"; }, L"-1"},
        {"departure text too short", 0, [](T& t) { t.values.departureDate = L"1"; }, L"-1"},
        {"impossible departure date", 0, [](T& t) { t.values.departureDate = L"3102"; }, L"-2",
            {IDS_DATE_INPUT_FORMAT}},
        {"impossible return date", 0,
            [](T& t) {
                t.values.departureDate = L"0108";
                t.values.returnDate = L"320826";
            },
            L"-2", {IDS_DATE_INPUT_FORMAT}},
        {"return before departure", 0,
            [](T& t) {
                // Each date is valid by itself; only their order, 15 August before 1 August, is
                // refused.
                t.values.departureDate = L"1508";
                t.values.returnDate = L"010826";
            },
            L"-2", {IDS_DATE_CHECK_FLIGHT_ORDER}},
        {"departure yesterday", 0, [](T& t) { t.values.departureDate = L"1407"; }, L"-2", {IDS_DATE_CHECK_PAST}},
        {"return date alone in the past", 0, [](T& t) { t.values.returnDate = L"100726"; }, L"-2",
            {IDS_DATE_CHECK_PAST}},
        {"persons changed since the listed offers", -1, [](T& t) { t.lastPersons = L"personen=25;"; }, L"-1"},
    };
    for (const SCase& c : cases) {
        Reset();
        c.setUp(*this);
        EXPECT_EQ(Charter(c.kind), c.expected) << c.what;
        EXPECT_EQ(host.messages, c.messages) << c.what;
    }
}

TEST_F(FlightParamsBuilderTest, DepartureTodayIsNotInThePastInBothBuilders)
{
    const std::time_t today = LocalDay(2026, 7, 15);
    // Midnight, noon and the last second of the same day. The comparison has to be made by day,
    // since today's midnight is earlier than the clock in two of the three cases.
    for (const std::time_t now : {LocalDay(2026, 7, 15, 0), kNow, LocalDay(2026, 7, 15, 23) + 3599}) {
        Reset();
        env.now = now;
        values.outboundFrom = L"FRA";
        values.outboundTo = L"AYT";
        values.departureDate = L"1507";
        EXPECT_EQ(Charter(0), kHead + kCharterOps + L"&termin=" + Seconds(today) + L";100;1");
        EXPECT_EQ(OneWay(3),
            kHead + kCharterOps + L"&abflughafen=FRA;100&DLCRegion=AYT&termin=" + Seconds(today) + L";100;1");
        EXPECT_TRUE(host.messages.empty());

        // The day before is refused at all three times. Both builders show the same message but
        // return different codes, -2 and -5.
        values.departureDate = L"1407";
        EXPECT_EQ(Charter(0), L"-2");
        EXPECT_EQ(OneWay(3), L"-5");
        EXPECT_EQ(host.messages, (std::vector<UINT>{IDS_DATE_CHECK_PAST, IDS_DATE_CHECK_PAST}));
    }
}

TEST_F(FlightParamsBuilderTest, OneWayStringCarriesOneLegAndItsDay)
{
    const std::wstring outbound = kHead + kCharterOps + L"&abflughafen=FRA;100&DLCRegion=AYT";
    // The return leg swaps the airports and uses its own pair of fields, returnFrom and returnTo.
    const std::wstring inbound = kHead + kCharterOps + L"&abflughafen=AYT;100&DLCRegion=FRA";
    const std::vector<SCase> cases = {
        {"outbound leg on its date", 3, [](T&) {}, outbound + L"&termin=" + Seconds(kAug1) + L";100;1"},
        {"outbound date in the dotted form", 3, [](T& t) { t.values.departureDate = L"01.08.26"; },
            outbound + L"&termin=" + Seconds(kAug1) + L";100;1"},
        {"outbound leg without a date", 3, [](T& t) { t.values.departureDate = L""; }, outbound},
        {"return leg on its own date", 4, [](T& t) { t.values.returnDate = L"1508"; },
            inbound + L"&termin=" + Seconds(kAug15) + L";100;1"},
        {"return leg a week after the outbound date", 4, [](T&) {},
            inbound + L"&termin=" + Seconds(DaysAfter(kAug1, 7)) + L";100;1"},
        {"return leg the typed days after the outbound date", 4, [](T& t) { t.values.returnDate = L"10"; },
            inbound + L"&termin=" + Seconds(DaysAfter(kAug1, 10)) + L";100;1"},
        {"persons check: no operators, no leg", -1, [](T&) {}, kHead},
        {"switches and typed operators", 3,
            [](T& t) {
                // As in the charter text, the switches let showall and hardsearch through; the
                // number after showall is the 2 passed in the loop below.
                t.env.dwSwitches = 0x100 | 0x100000;
                t.values.operators = L"cha|";
            },
            kHead +
                L"&showall=2&hardsearch=1&vacountry=0&veranstalter=CHA&vweights=3&abflughafen=FRA;100"
                L"&DLCRegion=AYT&termin=" +
                Seconds(kAug1) + L";100;1"},
        {"codes go as typed", 3,
            [](T& t) {
                // Airport codes are not put into capitals, unlike operator codes, which are sent
                // as the model knows them.
                t.values.outboundFrom = L"fra";
                t.values.outboundTo = L"XyZ";
            },
            kHead + kCharterOps + L"&abflughafen=fra;100&DLCRegion=XyZ&termin=" + Seconds(kAug1) + L";100;1"},
    };
    for (const SCase& c : cases) {
        Reset();
        // Both legs are filled before the row's change, so a row can run with either kind and
        // spoil just one field.
        values.outboundFrom = L"FRA";
        values.outboundTo = L"AYT";
        values.returnFrom = L"AYT";
        values.returnTo = L"FRA";
        values.departureDate = L"0108";
        c.setUp(*this);
        EXPECT_EQ(OneWay(c.kind, 2), c.expected) << c.what;
        EXPECT_TRUE(host.messages.empty()) << c.what;
        // The persons are stored for the check of kind -1 as well, whereas the charter check
        // leaves the stored persons alone.
        EXPECT_EQ(lastPersons.Std(), L"personen=25;25;") << c.what;
    }
}

// Each leg stores the adults index, the operators and its own date only, so searching one leg does
// not overwrite the stored date of the other.
TEST_F(FlightParamsBuilderTest, OneWayWritesItsFormToTheProfile)
{
    values.adultsIndex = 2;
    values.operators = L"cha";
    values.outboundFrom = L"FRA";
    values.outboundTo = L"AYT";
    values.departureDate = L"0108";
    values.returnDate = L"1508";
    OneWay(3);
    EXPECT_EQ(host.profile,
        (std::map<std::wstring, std::wstring>{{L"OWANZREIS", L"2"}, {L"VA", L"cha"}, {L"DATE_HIN_OW", L"0108"}}));
    // Empties the record only, so that the next comparison shows what the return leg writes by
    // itself.
    host.profile.clear();
    values.returnFrom = L"AYT";
    values.returnTo = L"FRA";
    OneWay(4);
    EXPECT_EQ(host.profile,
        (std::map<std::wstring, std::wstring>{{L"OWANZREIS", L"2"}, {L"VA", L"cha"}, {L"DATE_RUECK_OW", L"1508"}}));
}

TEST_F(FlightParamsBuilderTest, OneWayRefusesWithItsCodeAndTheMessageShown)
{
    // The codes tell the causes apart: -1 and -2 for an airport code of the outbound or return leg
    // that is not three characters long, -3 for a date that cannot be completed, -4 for no
    // operator and -5 for a past date. An impossible date gives 0, and a missing main window gives
    // an empty text.
    const std::vector<SCase> cases = {
        {"impossible date, told by the date check", 3, [](T& t) { t.values.departureDate = L"3102"; }, L"0",
            {IDS_DATE_INPUT_FORMAT}},
        {"outbound from code too short", 3, [](T& t) { t.values.outboundFrom = L"FR"; }, L"-1"},
        {"outbound to code too long", 3, [](T& t) { t.values.outboundTo = L"AYTX"; }, L"-1"},
        {"return from code missing", 4, [](T& t) { t.values.returnFrom = L""; }, L"-2"},
        {"return to code too long", 4, [](T& t) { t.values.returnTo = L"FRAN"; }, L"-2"},
        {"outbound date too short to complete", 3, [](T& t) { t.values.departureDate = L"1"; }, L"-3"},
        {"return days leave a date too short to complete", 4, [](T& t) { t.values.departureDate = L"12"; }, L"-3"},
        {"no operator left", 3, [](T& t) { t.values.operators = L"PKG"; }, L"-4"},
        {"outbound date yesterday", 3, [](T& t) { t.values.departureDate = L"140726"; }, L"-5", {IDS_DATE_CHECK_PAST}},
        {"return leg counted from an outbound date of yesterday", 4, [](T& t) { t.values.departureDate = L"1407"; },
            L"-5", {IDS_DATE_CHECK_PAST}},
        {"no main window", 3, [](T& t) { t.host.mainWindow = false; }, L""},
    };
    for (const SCase& c : cases) {
        Reset();
        values.outboundFrom = L"FRA";
        values.outboundTo = L"AYT";
        values.returnFrom = L"AYT";
        values.returnTo = L"FRA";
        // A return leg without its own date is counted from this one, and the past check applies
        // to this date: from 14 July the leg would fall on 21 July, after the clock, and is still
        // refused with -5.
        values.departureDate = L"0108";
        c.setUp(*this);
        EXPECT_EQ(OneWay(c.kind), c.expected) << c.what;
        EXPECT_EQ(host.messages, c.messages) << c.what;
    }
}

// A missing grid is no refusal: the text ends before the airports and the date, the word ERROR is
// shown, and no route is reported.
TEST_F(FlightParamsBuilderTest, OneWayWithoutTheLegsGridSaysErrorAndKeepsTheTextSoFar)
{
    host.flightGrids = {3};
    values.returnFrom = L"AYT";
    values.returnTo = L"FRA";
    EXPECT_EQ(OneWay(4), kHead + kCharterOps);
    EXPECT_EQ(host.messageTexts, std::vector<std::wstring>{L"ERROR"});
    EXPECT_TRUE(host.legRoutes.empty());
}

TEST_F(FlightParamsBuilderTest, LegsOnTheBlackListTellTheirGrid)
{
    const struct
    {
        int kind;
        const wchar_t* from;
        const wchar_t* to;
        // Codes stand between semicolons, with one at each end. That is what keeps AYT from
        // matching inside ";FRAA;AYTT;".
        const wchar_t* blackList;
        bool listed;
    } cases[] = {
        {3, L"AYT", L"FRA", L";FRA;AYT;", true},
        {3, L"MUC", L"AYT", L";FRA;AYT;", true},
        {3, L"MUC", L"PMI", L";FRA;AYT;", false},
        {4, L"PMI", L"FRA", L";FRA;", true},
        {4, L"PMI", L"FRA", L"", false},
        // Only whole codes count.
        {4, L"RAA", L"AYT", L";FRAA;AYTT;", false},
    };
    for (const auto& c : cases) {
        Reset();
        // Set after Reset, which replaces the host and would clear it.
        host.blackList = c.blackList;
        (c.kind == 3 ? values.outboundFrom : values.returnFrom) = c.from;
        (c.kind == 3 ? values.outboundTo : values.returnTo) = c.to;
        OneWay(c.kind);
        // The grid is told its destination and whether it is listed, also when it is not. In the
        // second row only the destination AYT is on the list, and that is enough.
        const std::vector<std::tuple<int, std::wstring, bool>> expected = {{c.kind, c.to, c.listed}};
        EXPECT_EQ(host.legRoutes, expected) << c.from << L"-" << c.to << L" " << c.blackList;
    }
}

TEST_F(FlightParamsBuilderTest, MoreInfantsThanAdultsAsksFirst)
{
    values.outboundFrom = L"FRA";
    values.outboundTo = L"AYT";
    values.adultsIndex = 0;
    values.childAges[0] = L"1";
    values.childAges[1] = L"1";
    // Age 2 is no longer an infant: with two adults, the ages 1, 1 and 2 raise no question further
    // below.
    values.childAges[2] = L"2";

    // Answering no returns 0 before anything is kept, so neither the persons nor a leg route is
    // recorded.
    host.answerYes = false;
    EXPECT_EQ(OneWay(3), L"0");
    EXPECT_EQ(host.questions, std::vector<UINT>{IDS_ONEWAY_MORE_INFANTS_THAN_ADULTS});
    EXPECT_TRUE(lastPersons.IsEmpty());
    EXPECT_TRUE(host.legRoutes.empty());

    host.answerYes = true;
    EXPECT_EQ(
        OneWay(3), L"&personen=25;1;1;2;&velmora=1&agent=Sonne" + kCharterOps + L"&abflughafen=FRA;100&DLCRegion=AYT");
    EXPECT_EQ(lastPersons.Std(), L"personen=25;1;1;2;");

    // As many infants as adults: no question.
    host.questions.clear();
    values.adultsIndex = 1;
    OneWay(3);
    EXPECT_TRUE(host.questions.empty());
}

// Signs that would start a new item are escaped inside typed texts, while the separators that the
// builder itself relies on, commas and semicolons, stay readable.
TEST_F(FlightParamsBuilderTest, TypedTextsCannotAddItems)
{
    const std::vector<SCase> cases = {
        {"price", 0, [](T& t) { t.values.price = L"5&x=1"; }, kHead + L"&preis=8;100;5%26x%3D1" + kCharterOps},
        {"departure airports keep their commas", 0, [](T& t) { t.values.departure = L"FRA M&U=C"; },
            kHead + kCharterOps + L"&abflughafen=FRA,M%26U%3DC;100"},
        {"postal code", 0, [](T& t) { t.values.departure = L"4478&x=7"; },
            kHead + kCharterOps + L"&plz=D-4478%26x%3D7;10"},
        {"destination airports keep their semicolons", 0, [](T& t) { t.values.destination = L"AYT P#?=I"; },
            kHead + kCharterOps + L"&DLC=AYT;P%23%3F%3DI"},
        {"grid departure filter", 2,
            [](T& t) {
                t.env.dwFeatures = 0x80000;
                // A number of -1 or an empty text means no filter in that column, so only the
                // departure airports are replaced.
                t.host.gridFilters[1] = {-1, -1, -1, L"", L"HAM,B&R", L""};
            },
            kHead + kCharterOps + L"&abflughafen=HAM,B%26R;100"},
        {"return days", 0, [](T& t) { t.values.returnDate = L"9&"; },
            kHead + kCharterOps + L"&ruecktermin=" + Seconds(DaysAfter(kNow, 9)) + L";100;1&dauer=6;100;9%26"},
        {"operators are matched against known codes only", 0, [](T& t) { t.values.operators = L"CHA&x=1"; },
            kHead + L"&vacountry=0&veranstalter=CHA&vweights=3"},
    };
    for (const SCase& c : cases) {
        Reset();
        c.setUp(*this);
        EXPECT_EQ(Charter(c.kind), c.expected) << c.what;
    }

    Reset();
    // Three characters pass the length check whatever they are, so the escaping has to happen when
    // the text is built. The grid receives the destination unescaped, as A=T.
    values.outboundFrom = L"F&A";
    values.outboundTo = L"A=T";
    EXPECT_EQ(OneWay(3), kHead + kCharterOps + L"&abflughafen=F%26A;100&DLCRegion=A%3DT");
    EXPECT_EQ(host.legRoutes, (std::vector<std::tuple<int, std::wstring, bool>>{{3, L"A=T", false}}));
}

}  // namespace
