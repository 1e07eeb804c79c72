/*
 * Drives CSearchParamsBuilder, which turns the search bar's form, its state and the environment
 * into the parameter string of a search. The fixture owns these objects and a recording host, and
 * hands them by reference to a builder, so what one search leaves behind for the next lies in
 * them. Kind 0 is the regions search, 1 hotels, 2 offers and -1 the hand-over string. A result of
 * "-1" or "-2" is a refused search, not a parameter string. Table tests with independent cases
 * call Reset in their loop; the others depend on the order of their builds.
 */
#include "search/SearchParamsBuilder.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/StringIds.h"
#include "search/SearchStringIds.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "search/RegionTable.h"
#include "search/SearchBarIds.h"
#include "search/VAModel.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

// Local midnight of a day, as the search sends dates.
std::time_t LocalDay(int year, int month, int day, int hour = 0)
{
    std::tm date{};
    // std::tm counts years from 1900 and months from 0, so July 2026 is stored as 126 and 6.
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = hour;
    // -1 lets mktime find out whether summer time applies. With 0, midnight of 1 August would be
    // taken as standard time and come out an hour off in a zone with summer time.
    date.tm_isdst = -1;
    return std::mktime(&date);
}

std::wstring Seconds(std::time_t time)
{
    // The dates passed in lie in 2024 and 2026, within the range of a 32-bit int, which ends in
    // January 2038.
    return std::to_wstring(static_cast<int>(time));
}

// Stands in for the application around the search bar. Writes and messages are kept for the
// checks, and questions are answered from the public fields a test fills beforehand.
class CRecordingParamsHost : public ISearchParamsHost
{
public:
    // Numbers are kept as text in the same map as the strings, so a test can compare the whole
    // profile with one map.
    void WriteProfileInt(const wchar_t* name, int value) override { profile[name] = std::to_wstring(value); }
    void WriteProfileString(const wchar_t* name, const CString& value) override { profile[name] = value.Std(); }
    // Reads give back the default and ignore what was written, so a stored value cannot slip into
    // a later build through the host.
    int GetProfileInt(const wchar_t*, int defaultValue) override { return defaultValue; }
    CString GetProfileString(const wchar_t*, const wchar_t*, const CString& defaultValue) override
    {
        return defaultValue;
    }
    void ShowMessage(UINT stringId) override { messages.push_back(stringId); }
    void ShowMessageText(const CString& text) override { messageTexts.push_back(text.Std()); }
    std::optional<SOffersGridFilters> GetGridFilters(int kind) override
    {
        // The question is noted before the lookup, so a grid without filters still shows up in
        // gridKindsAsked.
        gridKindsAsked.push_back(kind);
        const auto found = gridFilters.find(kind);
        return found != gridFilters.end() ? std::optional(found->second) : std::nullopt;
    }
    std::optional<bool> HotelsGridHasMapPlaceSelection() override { return mapPlaceSelection; }
    int GetCurrentRegionId() override { return currentRegion; }
    // Joins the hits tag by tag, unsorted and with repeats: tags 5 and 6 of the tag test give 30,
    // 10, 10, 20. Sorting and removing duplicates is thus left to the builder.
    std::vector<DWORD> FindHotelTagHits(const std::set<DWORD>& tags, int regionId) override
    {
        tagRegions.push_back(regionId);
        std::vector<DWORD> hits;
        for (const DWORD tag : tags)
            hits.insert(hits.end(), hotelTagHits[tag].begin(), hotelTagHits[tag].end());
        return hits;
    }
    std::vector<DWORD> FindAgencyTagHits(DWORD, int regionId) override
    {
        tagRegions.push_back(regionId);
        return agencyTagHits;
    }
    void OnTagSelectionCleared() override { ++tagControlsRefreshed; }

    std::map<std::wstring, std::wstring> profile;
    std::vector<UINT> messages;
    std::vector<std::wstring> messageTexts;
    std::map<int, SOffersGridFilters> gridFilters;
    std::vector<int> gridKindsAsked;
    // Three answers are possible: no value means there is no hotels grid, false a grid without a
    // place chosen on the map, true one with such a choice.
    std::optional<bool> mapPlaceSelection = false;
    int currentRegion = 0;
    std::map<DWORD, std::vector<DWORD>> hotelTagHits;
    std::vector<DWORD> agencyTagHits;
    // Hotel and agency tag lookups both add their region here, in the order of the calls.
    std::vector<int> tagRegions;
    int tagControlsRefreshed = 0;
};

// Operators: ABC and DEF package (654), HOT hotel only, FEW holiday homes, CHA charter; set 1
// holds DEF.
class SearchParamsBuilderTest : public ::testing::Test
{
public:
    // Loads the operator model once per test; Reset then builds the form around it and leaves the
    // model as it is. The last number of an operator in filterString is matched against the port's
    // mask in va2port: 654 has 12 = 4 + 8, which takes in ABC (4) and DEF (8), while 655 has 16
    // and takes in FEW alone.
    void SetUp() override
    {
        Json::Value login;
        std::string errors;
        ASSERT_TRUE(ParseJsonText(
            R"({"va2port": {"652": 1, "653": 2, "654": 12, "655": 16}, "weights_switch": 1735689600})", login, errors));
        ASSERT_TRUE(model.FromLoginJson(login));
        // The second and third number of each operator are equal, so the expected weights are the
        // same whichever of the two is used.
        std::wstring xml = L"<?xml version=\"1.0\"?><d><filterString>ABC,10,10,4;DEF,5,5,8;HOT,2,2,2;FEW,4,4,16;"
                           L"CHA,3,3,1</filterString><l>";
        for (const wchar_t* code : {L"ABC", L"DEF", L"HOT", L"FEW", L"CHA"}) {
            xml += L"<tourOperatorSet><tourOperatorShort>" + std::wstring(code) +
                L"</tourOperatorShort><tourOperatorLong>x</tourOperatorLong></tourOperatorSet>";
        }
        xml += L"</l></d>";
        ASSERT_TRUE(model.FromXml(xml));
        ASSERT_TRUE(model.ParseSets(L"DEF;1;"));
        Reset();
    }

    // The main bar's form as a package search for two adults shows it after a reset.
    void Reset()
    {
        form = CSearchForm();
        // A new state already stands for the package search: cases that do not call SetPort expect
        // the operators of port 654.
        state = SSearchBarState();
        host = CRecordingParamsHost();
        env = SSearchEnvironment();
        // Noon, not midnight, so that a departure today lies before the current time. The case
        // "departure today" needs this to show that the day counts and not the hour.
        env.now = LocalDay(2026, 7, 15, 12);
        env.strAgentParam = L"&agent=Sonne";
        // The environment keeps a pointer to the fixture's model, so it has to be set again after
        // each new SSearchEnvironment.
        env.vaModel = &model;

        // Writers leave absent controls alone: the template's controls first.
        for (const int id :
            {BarId::Adults, BarId::Stars, BarId::Board, BarId::Room, BarId::Region, BarId::Transfer, BarId::AgencyTags})
            form.Add(id);
        form.SetItems(BarId::Adults, {L"1", L"2", L"3", L"4"});
        // Index 1 is the entry "2", the two adults that kHead expects.
        form.SetSelection(BarId::Adults, 1);
        for (const int id : {BarId::ChildAge1, BarId::ChildAge2, BarId::ChildAge3, BarId::ChildAge4, BarId::HotelName,
                 BarId::Place, BarId::Price, BarId::TourOperators, BarId::DepartureAirports, BarId::DestAirports,
                 BarId::DateHin, BarId::DateRue, BarId::Duration, BarId::DurationTo})
            form.Add(id);
        for (const int id : {BarId::FeatureSeaView, BarId::ToggleXva, BarId::ToggleVaMix, BarId::HotelCodeRadio,
                 BarId::TrainToFlight, BarId::OperatorSet1, BarId::OperatorSet2, BarId::OperatorSet3})
            form.Add(id);
        form.SetItems(BarId::Stars, {L"egal", L"3", L"4", L"5"});
        form.SetSelection(BarId::Stars, 0);
        form.SetItems(BarId::Board, {L"egal", L"UE", L"F", L"HP", L"VP", L"AI"});
        form.SetSelection(BarId::Board, 0);
        // Eleven entries, because the cases go up to index 10. The labels are all alike since the
        // position decides what is sent.
        form.SetItems(BarId::Room, std::vector<CString>(11, L"r"));
        form.SetSelection(BarId::Room, 0);
        // The second list holds the item data, which is what the builder sends: index 2 gives 17
        // and so reiseziel=17;100. Item 1 is a special value that hands over to the destination
        // airports.
        form.SetItems(BarId::Region, {L"alle", L"Zielflughafen", L"Mallorca"}, {0, 1, 17});
        form.SetSelection(BarId::Region, 0);
        form.SetItems(BarId::Transfer, {L"egal", L"mit", L"ohne", L"Mietwagen"}, {0, 1, 2, 4});
        form.SetSelection(BarId::Transfer, 0);
        form.SetItems(BarId::AgencyTags, {L"keine", L"Tag"});
        // Starts on the second entry so that the tag test can see the list go back to 0. The
        // selection sends nothing by itself; state.selectedAgencyTag decides, and it is 0 here.
        form.SetSelection(BarId::AgencyTags, 1);
        // Fields of a development instance: present, hidden.
        for (const int id : {BarId::KidManipulation, BarId::Freestyle, BarId::PacketMask})
            form.Add(id).shown = false;
    }

    void SetPort(int port)
    {
        // The state keeps the port as number and as text. Set both together, or the two disagree.
        state.nPort = port;
        state.strPort.Format(L"%d", port);
    }

    std::wstring Build(int kind, int flag = 0, const CString& operatorText = {})
    {
        // A new builder per call: what carries over between two calls has to come from form,
        // state, env or host.
        CSearchParamsBuilder builder(form, state, env, host);
        return builder.GetParams(kind, flag, operatorText).Std();
    }

    // Declared first, so it is constructed before the model, form and host and destroyed after
    // them.
    vel::test::TempHome home;
    CVAModel model;
    CSearchForm form;
    SSearchBarState state;
    SSearchEnvironment env;
    CRecordingParamsHost host;
};

// Each adult is sent as 25, so the two of the reset form give "25;25;". Items that stand between
// persons and agent, such as spoffers or KID, make a case spell out its own head.
const std::wstring kHead = L"&personen=25;25;&velmora=1&agent=Sonne";
// The weights are written one after the other without a separator: 10 for ABC and 5 for DEF make
// 105.
const std::wstring kOps = L"&vacountry=0&veranstalter=ABC;DEF&vweights=105";

struct SCase
{
    const char* what;
    int kind;
    // Receives the fixture as an argument because the table is built before the loop resets it.
    // The fixture's members are public for this: a test's class may not reach protected members
    // through a reference to its base.
    std::function<void(SearchParamsBuilderTest&)> setUp;
    std::wstring expected;
    // Last and with a default, so that a case without operator text can leave it out of its
    // braces.
    const wchar_t* operatorText = L"";
};

using T = SearchParamsBuilderTest;

// Each case changes the reset form and gives the complete string. Hotel, place and attribute items
// stand before the operators; postal code, airports, region, dates, duration and rating follow
// them.
TEST_F(SearchParamsBuilderTest, EveryStepPutsItsItemInPlace)
{
    // Worked out at run time, so the expected seconds fit the time zone of the machine that runs
    // the test.
    const std::time_t aug1 = LocalDay(2026, 8, 1);
    const std::vector<SCase> cases = {
        {"plain package search", 0, [](T&) {}, kHead + kOps},
        {"child ages, an age of 0 is not sent", 0,
            [](T& t) {
                // Two adults and a child of 8 give "25;25;8;". The 0 in the second field leaves no
                // empty entry behind.
                t.form.SetText(BarId::ChildAge1, L"8");
                t.form.SetText(BarId::ChildAge2, L"0");
            },
            L"&personen=25;25;8;&velmora=1&agent=Sonne" + kOps},
        {"holiday homes send the persons count only", 0,
            [](T& t) {
                t.SetPort(655);
                // Set to show that the age has no effect here: the persons stay "25;25;". The
                // change of port also swaps the operators for FEW with weight 4.
                t.form.SetText(BarId::ChildAge1, L"8");
            },
            kHead + L"&vacountry=0&veranstalter=FEW&vweights=4"},
        {"exclusive offers, show-all and hard search", 0,
            [](T& t) {
                // The three bits are set together, so the case fixes where the items stand, not
                // which bit brings which item. spoffers goes before velmora, the other two go
                // after the agent.
                t.env.dwSwitches = 0x800000 | 0x100 | 0x100000;
                t.state.nShowAll = 2;
            },
            L"&personen=25;25;&spoffers=1&velmora=1&agent=Sonne&showall=2&hardsearch=1" + kOps},
        {"KID field with agent", 0,
            [](T& t) {
                t.form.Find(BarId::KidManipulation)->shown = true;
                // The bar splits the text: 123 becomes the KID and the rest replaces the agent
                // Sonne. The outer blanks go. The agent is escaped differently from hotel and
                // place: the blank becomes %20 and ü its two UTF-8 bytes, not "+" and one byte.
                t.form.SetText(BarId::KidManipulation, L" 123|Büro Nord ");
            },
            L"&personen=25;25;&velmora=1&KID=123&agent=B%C3%BCro%20Nord&KIDPatchVASwitch=1" + kOps},
        {"KID field alone keeps the session's agent", 0,
            [](T& t) {
                t.form.Find(BarId::KidManipulation)->shown = true;
                // Without a bar the agent from env.strAgentParam stays, and KIDPatchVASwitch is
                // not sent.
                t.form.SetText(BarId::KidManipulation, L"123");
            },
            L"&personen=25;25;&velmora=1&KID=123&agent=Sonne" + kOps},
        {"reseller, packet mask and free style in order", 0,
            [](T& t) {
                t.env.bVizeDivReseller = true;
                t.form.Find(BarId::PacketMask)->shown = true;
                t.form.SetText(BarId::PacketMask, L"7");
                t.form.Find(BarId::Freestyle)->shown = true;
                // The text is appended as typed, so it brings its own ampersand.
                t.form.SetText(BarId::Freestyle, L"&test=1");
            },
            kHead + L"&dmraware=1&dmrbestequivalentoffer=1&packetmask=7&test=1" + kOps},
        {"transfer with the train flag", 0,
            [](T& t) {
                t.form.SetSelection(BarId::Transfer, 1);
                t.form.SetChecked(BarId::TrainToFlight, true);
            },
            kHead + L"&lcfilter=514;2" + kOps},
        {"hidden transfer sends nothing", 0,
            [](T& t) {
                t.form.SetSelection(BarId::Transfer, 2);
                // Hiding keeps the selection at index 2; the builder has to look at the visibility
                // as well.
                t.form.Show(BarId::Transfer, false);
            },
            kHead + kOps},
        {"pending destination for a regions search", 0, [](T& t) { t.state.strPendingDestination = L"&DLC=PMI"; },
            kHead + L"&DLC=PMI" + kOps},
        {"hotel name escaped", 0, [](T& t) { t.form.SetText(BarId::HotelName, L"Sonne & Meer  "); },
            kHead + L"&shotel=Sonne+%26+Meer" + kOps},
        {"hotel code", 0,
            [](T& t) {
                t.form.SetText(BarId::HotelName, L"H12");
                // The radio button puts the colon in front of the code. Typing the colon in the
                // field has the same effect, as the offers case with ":H1" shows.
                t.form.SetChecked(BarId::HotelCodeRadio, true);
            },
            kHead + L"&shotel=:H12" + kOps},
        {"IFF prefix", 0, [](T& t) { t.form.SetText(BarId::HotelName, L"iff:4711;4712"); },
            kHead + L"&IFFFilter=4711;4712" + kOps},
        {"CRS prefix escaped", 0, [](T& t) { t.form.SetText(BarId::HotelName, L"CRS:AB C"); },
            kHead + L"&sleistung=AB+C" + kOps},
        {"pending IFF hotel whose name is still typed", 0,
            [](T& t) {
                // While the field still holds the remembered name, the hotel's number 99 is sent.
                // It wins over both the typed name and the pending filter "1;2".
                t.state.nPendingIffHotel = 99;
                t.state.strPendingIffHotelName = L"Sonne";
                t.state.strPendingIffFilter = L"1;2";
                t.form.SetText(BarId::HotelName, L"Sonne");
            },
            kHead + L"&IFFFilter=99" + kOps},
        {"pending IFF filter text", 0,
            [](T& t) {
                // With no pending hotel the filter text is used in place of the typed name. Its
                // semicolon stays as a separator, and the blank is escaped to "+".
                t.state.strPendingIffFilter = L"11;1 2";
                t.form.SetText(BarId::HotelName, L"Sonne");
            },
            kHead + L"&IFFFilter=11;1+2" + kOps},
        {"offers: a plain name does not narrow", 2, [](T& t) { t.form.SetText(BarId::HotelName, L"Sonne"); },
            kHead + kOps},
        {"offers: a code does", 2, [](T& t) { t.form.SetText(BarId::HotelName, L":H1"); },
            kHead + L"&shotel=:H1" + kOps},
        {"place escaped", 0, [](T& t) { t.form.SetText(BarId::Place, L"Bad Tölz "); },
            kHead + L"&s_ort=Bad+T%F6lz" + kOps},
        {"IFF places", 0, [](T& t) { t.form.SetText(BarId::Place, L"IFF:7;8 "); }, kHead + L"&IFFOrt=7;8" + kOps},
        {"pending IFF places", 0,
            [](T& t) {
                // The pending list replaces the typed place, so Palma does not appear as s_ort.
                t.state.strPendingIffPlace = L"A;B";
                t.form.SetText(BarId::Place, L"Palma");
            },
            kHead + L"&IFFOrt=A;B" + kOps},
        {"hotels search with a place chosen on the map", 1,
            [](T& t) {
                // The place on the map already narrows the hotels search, so the typed one must
                // not be sent a second time.
                t.host.mapPlaceSelection = true;
                t.form.SetText(BarId::Place, L"Palma");
            },
            kHead + kOps},
        {"hotels search without a hotels grid", 1,
            [](T& t) {
                // No value is a case of its own: the builder has to check the optional before
                // reading it, and it leaves the place out here too.
                t.host.mapPlaceSelection = std::nullopt;
                t.form.SetText(BarId::Place, L"Palma");
            },
            kHead + kOps},
        {"stars, board, room", 0,
            [](T& t) {
                // The three lists are not converted alike: stars entry 2 sends 2, board entry 3
                // sends 2, and room entry 2 sends 6.
                t.form.SetSelection(BarId::Stars, 2);
                t.form.SetSelection(BarId::Board, 3);
                t.form.SetSelection(BarId::Room, 2);
            },
            kHead + L"&sterne=2;100&verpflegung=2;100&zimmer=6;100" + kOps},
        {"room with sea view", 0,
            [](T& t) {
                t.form.SetSelection(BarId::Room, 2);
                // The sea view is no part of zimmer. It travels as bit 0x100000 (1048576) in
                // zfilter, next to the room item.
                t.form.SetChecked(BarId::FeatureSeaView, true);
            },
            kHead + L"&zimmer=6;100&zfilter=1048576" + kOps},
        {"holiday house with sea view", 0,
            [](T& t) {
                t.SetPort(653);
                // Entry 9 is sent as a bit of zfilter instead of a zimmer item. With the sea view
                // both share one number: 16384 + 1048576 = 1064960.
                t.form.SetSelection(BarId::Room, 9);
                t.form.SetChecked(BarId::FeatureSeaView, true);
            },
            kHead + L"&zfilter=1064960&vacountry=0&veranstalter=HOT&vweights=2"},
        {"holiday flat", 0,
            [](T& t) {
                t.SetPort(653);
                // Entry 10 has its own bit, 8192, and again no zimmer item.
                t.form.SetSelection(BarId::Room, 10);
            },
            kHead + L"&zfilter=8192&vacountry=0&veranstalter=HOT&vweights=2"},
        {"sea view alone", 0, [](T& t) { t.form.SetChecked(BarId::FeatureSeaView, true); },
            kHead + L"&zfilter=1048576" + kOps},
        {"holiday homes: object type and bedrooms, no stars, no sea view", 0,
            [](T& t) {
                // Stars and sea view are set on purpose, so that their absence from the string
                // proves something. The board and room lists bring zimmer and typ here, not
                // verpflegung.
                t.SetPort(655);
                t.form.SetSelection(BarId::Stars, 2);
                t.form.SetSelection(BarId::Board, 2);
                t.form.SetSelection(BarId::Room, 3);
                t.form.SetChecked(BarId::FeatureSeaView, true);
            },
            kHead + L"&zimmer=1;100&typ=0;100;3&vacountry=0&veranstalter=FEW&vweights=4"},
        {"attributes with the four split bits", 1,
            [](T& t) {
                // Four bits spread over four words leave as named items and are taken out of their
                // words: 0x100000 | 0x1 becomes HotelBit=1, and 0x2000 | 0x4 becomes WellBit1=4.
                // nHotelBit2 and nHotelBit3 are then 0 and send nothing, while 0x10 stays as
                // WellBit3=16.
                auto& words = t.state.attributes;
                words.nAktiveAttribs = 5;
                words.nHotelBit = 0x100000 | 0x1;
                words.nHotelBit3 = 0x1000;
                words.nHotelBit2 = 0x800;
                words.nWellBit1 = 0x2000 | 0x4;
                words.nWellBit3 = 0x10;
            },
            kHead +
                L"&familie_kinder=0;100&strand=0;100&wellness=0;100&sportmoeglichkeiten=0;100&HotelBit=1&WellBit1=4"
                L"&WellBit3=16" +
                kOps},
        {"attributes not for offers", 2,
            [](T& t) {
                // The same attribute is sent by the regions and hotels searches; kind 2 is what
                // suppresses it.
                t.state.attributes.nAktiveAttribs = 1;
                t.state.attributes.nHotelBit = 0x1;
            },
            kHead + kOps},
        {"object attributes of holiday homes", 0,
            [](T& t) {
                // Both sets of attributes are filled. Port 655 picks the object bits, which leave
                // under the name HotelBit, and the hotel's own bit 0x1 is ignored.
                t.SetPort(655);
                t.state.attributes.nAktiveAttribsFewo = 1;
                t.state.attributes.nObjektBit = 5;
                t.state.attributes.nAktiveAttribs = 1;
                t.state.attributes.nHotelBit = 0x1;
            },
            kHead + L"&HotelBit=5&vacountry=0&veranstalter=FEW&vweights=4"},
        {"price divided by the factor", 0,
            [](T& t) {
                // 500 / 1.25 = 400 is the last number of the item.
                t.form.SetText(BarId::Price, L"500");
                t.env.dPriceFactor = 1.25;
            },
            kHead + L"&preis=8;100;400" + kOps},
        {"price 0 sends nothing", 0, [](T& t) { t.form.SetText(BarId::Price, L"0"); }, kHead + kOps},
        {"typed operators", 0, [](T& t) { t.form.SetText(BarId::TourOperators, L"def, "); },
            kHead + L"&vacountry=0&veranstalter=DEF&vweights=5"},
        {"operator text argument wins over the field", 0, [](T& t) { t.form.SetText(BarId::TourOperators, L"DEF"); },
            kHead + L"&vacountry=0&veranstalter=ABC&vweights=10", L"ABC"},
        {"operator sets", 0,
            [](T& t) {
                // With the text field hidden, the checked set supplies the operators. Set 1 was
                // loaded in SetUp with DEF alone, hence the weight 5.
                t.form.Show(BarId::TourOperators, false);
                t.env.dwSwitches2 = 0x20;
                t.form.SetChecked(BarId::OperatorSet1, true);
            },
            kHead + L"&vacountry=0&veranstalter=DEF&vweights=5"},
        {"no operator left", 0, [](T& t) { t.form.SetText(BarId::TourOperators, L"ZZZ"); }, L"-1"},
        {"postal code gets its country", 0, [](T& t) { t.form.SetText(BarId::DepartureAirports, L"44787"); },
            kHead + kOps + L"&plz=D-44787;10"},
        {"foreign postal code", 0, [](T& t) { t.form.SetText(BarId::DepartureAirports, L"A-1010"); },
            kHead + kOps + L"&plz=A-1010;10"},
        {"departure airports", 0, [](T& t) { t.form.SetText(BarId::DepartureAirports, L"MUC FRA"); },
            kHead + kOps + L"&abflughafen=MUC,FRA;100"},
        {"destination airports for regions", 0, [](T& t) { t.form.SetText(BarId::DestAirports, L"PMI, AYT+FUE"); },
            kHead + kOps + L"&DLC=PMI;AYT;FUE"},
        {"destination airports not for hotels", 1, [](T& t) { t.form.SetText(BarId::DestAirports, L"PMI"); },
            kHead + kOps},
        {"region of hotel-only search", 0,
            [](T& t) {
                t.SetPort(653);
                t.form.SetSelection(BarId::Region, 2);
                // Filled in to show that a hotel-only search sends no departure airport.
                t.form.SetText(BarId::DepartureAirports, L"MUC");
            },
            kHead + L"&vacountry=0&veranstalter=HOT&vweights=2&reiseziel=17;100"},
        {"region entry 1 means the destination airports", 0,
            [](T& t) {
                // Item data 1 is no region id: no reiseziel is sent, and the airport field
                // supplies the destination as DLC.
                t.SetPort(653);
                t.form.SetSelection(BarId::Region, 1);
                t.form.SetText(BarId::DestAirports, L"PMI");
            },
            kHead + L"&vacountry=0&veranstalter=HOT&vweights=2&DLC=PMI"},
        {"departure without return carries the flag", 0, [](T& t) { t.form.SetText(BarId::DateHin, L"010826"); },
            kHead + kOps + L"&termin=" + Seconds(aug1) + L";100;1"},
        {"return as days after the departure", 0,
            [](T& t) {
                t.form.SetText(BarId::DateHin, L"010826");
                // A short number counts as days after the departure: 1 August plus 7 * 86400
                // seconds. The same 7 is also sent as the duration. Once a return is there, the
                // termin item loses its closing ";1".
                t.form.SetText(BarId::DateRue, L"7");
            },
            kHead + kOps + L"&termin=" + Seconds(aug1) + L";100&ruecktermin=" + Seconds(aug1 + 7 * 86400) +
                L";100&dauer=6;100;7"},
        {"return as days from now", 0, [](T& t) { t.form.SetText(BarId::DateRue, L"7"); },
            kHead + kOps + L"&ruecktermin=" + Seconds(LocalDay(2026, 7, 22, 12)) + L";100;1&dauer=6;100;7"},
        {"both dates in order, departure in the past", 0,
            [](T& t) {
                // 14 July is the day before env.now and would be refused alone, as the date checks
                // show. It passes here because the return on 20 July is still ahead. Two full
                // dates send no duration.
                t.form.SetText(BarId::DateHin, L"140726");
                t.form.SetText(BarId::DateRue, L"200726");
            },
            kHead + kOps + L"&termin=" + Seconds(LocalDay(2026, 7, 14)) + L";100&ruecktermin=" +
                Seconds(LocalDay(2026, 7, 20)) + L";100"},
        {"departure today", 0, [](T& t) { t.form.SetText(BarId::DateHin, L"150726"); },
            kHead + kOps + L"&termin=" + Seconds(LocalDay(2026, 7, 15)) + L";100;1"},
        {"duration range narrowed", 0,
            [](T& t) {
                // The range 7 to 21 is too wide: the lower end is raised to 14 and the upper end
                // stays.
                t.form.SetText(BarId::Duration, L"7");
                t.form.SetText(BarId::DurationTo, L"21");
            },
            kHead + kOps + L"&dauer=6;100;14-21"},
        {"duration up to only", 0, [](T& t) { t.form.SetText(BarId::DurationTo, L"10"); },
            kHead + kOps + L"&dauer=6;100;10"},
        {"rating filter", 0, [](T& t) { t.state.erwHotelSuche.strFilter = L"1_900_45_40"; },
            kHead + kOps + L"&hbfilter=1_900_45_40"},
        {"charter sends no hotel items", 0,
            [](T& t) {
                // Every hotel field is filled, so the short result proves that each one is skipped
                // for port 652 and not merely empty.
                t.SetPort(652);
                t.form.SetText(BarId::HotelName, L"Sonne");
                t.form.SetText(BarId::Place, L"Palma");
                t.form.SetSelection(BarId::Stars, 2);
                t.form.SetSelection(BarId::Board, 2);
                t.form.SetSelection(BarId::Room, 2);
                t.form.SetChecked(BarId::FeatureSeaView, true);
                t.state.attributes.nAktiveAttribs = 1;
                t.state.attributes.nHotelBit = 1;
                t.state.erwHotelSuche.strFilter = L"x";
            },
            kHead + L"&vacountry=0&veranstalter=CHA&vweights=3"},
    };
    for (const SCase& test : cases) {
        // Needed before each case: a build writes to state, environment, profile and sometimes the
        // form, and the set-ups assume the plain two-adult form.
        Reset();
        test.setUp(*this);
        // Comparing the whole string also fixes the order of the items and catches an extra one.
        EXPECT_EQ(Build(test.kind, 0, test.operatorText), test.expected) << test.what;
        // Holds for the case without operators too: its "-1" comes without a message.
        EXPECT_TRUE(host.messages.empty()) << test.what;
    }
}

// Each entry of the stars list sends its own place in the list ("mindestens 3, 4, 5 Sterne" are
// entries 1, 2, 3); the server reads the entry.
TEST_F(SearchParamsBuilderTest, EachStarsEntrySendsItsPlaceInTheList)
{
    const struct
    {
        int entry;
        const wchar_t* item;
    } cases[] = {{0, L""}, {1, L"&sterne=1;100"}, {2, L"&sterne=2;100"}, {3, L"&sterne=3;100"}};
    // Package and hotel-only searches must agree, so each entry runs with both ports.
    for (const int port : {654, 653}) {
        for (const auto& c : cases) {
            Reset();
            SetPort(port);
            form.SetSelection(BarId::Stars, c.entry);
            const std::wstring params = Build(0);
            const std::size_t at = params.find(L"&sterne=");
            // Cuts the item out up to the next ampersand. If it is the last one, find returns
            // npos, and substr limits the huge length to the end of the string.
            EXPECT_EQ(at == std::wstring::npos ? L"" : params.substr(at, params.find(L'&', at + 1) - at), c.item)
                << port << " entry " << c.entry << ": " << params;
            // The profile keeps the selected index, including 0, for which no item is sent.
            EXPECT_EQ(host.profile[L"STAR"], std::to_wstring(c.entry));
        }
    }
}

// The hotel-only form with the region list the login brings: "egal" sends no destination, a
// region its id (30000 + the row of its name) with the regions search only.
TEST_F(SearchParamsBuilderTest, HotelOnlyRegionsOfTheLoginsTable)
{
    CRegionTable table;
    ASSERT_TRUE(
        table.Load(CString(Utf8ToWide(vel::test::ReadFixture(vel::test::ServerDataFile("reference/regions-DE.txt"))))));
    std::vector<CString> names;
    std::vector<INT_PTR> ids;
    // Names and item data are collected in step, so that index n of one list belongs to index n of
    // the other.
    for (const CRegionTable::ComboEntry& entry : table.GetComboEntries(2, L"egal")) {
        names.push_back(entry.text);
        ids.push_back(static_cast<INT_PTR>(entry.itemData));
    }
    const std::wstring ops = L"&vacountry=0&veranstalter=HOT&vweights=2";
    const struct
    {
        const wchar_t* region;
        int kind;
        std::wstring expected;
    } cases[] = {
        {L"egal", 0, kHead + ops},
        {L"egal", 1, kHead + ops},
        {L"Berlin Mitte", 0, kHead + ops + L"&reiseziel=30000;100"},
        {L"Barcelona Eixample", 0, kHead + ops + L"&reiseziel=30011;100"},
        {L"Berlin Mitte", 1, kHead + ops},
        {L"Berlin Mitte", 2, kHead + ops},
    };
    for (const auto& c : cases) {
        Reset();
        SetPort(653);
        // Reset has put the short three-entry list back, so the table's list has to be set again
        // for each case, and before the selection.
        form.SetItems(BarId::Region, names, ids);
        const auto entry = std::find(names.begin(), names.end(), CString(c.region));
        // Stops the test when the name is missing; otherwise the end iterator would be turned into
        // an index behind the list.
        ASSERT_NE(entry, names.end()) << c.region;
        form.SetSelection(BarId::Region, static_cast<int>(entry - names.begin()));
        EXPECT_EQ(Build(c.kind), c.expected) << c.region << " kind " << c.kind;
    }
}

TEST_F(SearchParamsBuilderTest, OffersGridFiltersReplaceFormValues)
{
    // Form and grid filters get different values for board, operators, airport, date and duration,
    // so the string shows which side supplied each item.
    form.SetSelection(BarId::Board, 3);
    form.SetSelection(BarId::Room, 2);
    form.SetChecked(BarId::FeatureSeaView, true);
    form.SetText(BarId::TourOperators, L"ABC");
    form.SetText(BarId::DepartureAirports, L"MUC");
    form.SetText(BarId::DateHin, L"200826");
    form.SetText(BarId::DateRue, L"300826");
    form.SetText(BarId::Duration, L"7");
    SOffersGridFilters filters;
    filters.nBoardBit = 4;
    filters.nRoomBits = 0x40;
    filters.strTourOperators = L"DEF";
    filters.strDepartureAirport = L"HAM";
    filters.strDate = L"01.08.26";
    filters.nDuration = 9;
    // Stored for kind 2, the offers grid; a question for another kind finds nothing.
    host.gridFilters[2] = filters;

    // Without the feature the form counts.
    const std::wstring formOnly = Build(2);
    EXPECT_NE(formOnly.find(L"&verpflegung=2;100"), std::wstring::npos) << formOnly;
    EXPECT_TRUE(host.gridKindsAsked.empty());

    // This feature bit makes the builder ask the host for grid filters. Without it the host is not
    // asked at all.
    env.dwFeatures = 0x80000;
    // The filter's room bits join the sea view from the form: 0x40 + 0x100000 = 1048640. Its date
    // replaces both typed dates, so no ruecktermin is sent and termin ends in ";1". The board
    // leaves as verpflegung_bit instead of verpflegung.
    EXPECT_EQ(Build(2),
        kHead +
            L"&verpflegung_bit=4;100;4&zfilter=1048640&vacountry=0&veranstalter=DEF&vweights=5"
            L"&abflughafen=HAM;100&termin=" +
            Seconds(LocalDay(2026, 8, 1)) + L";100;1&dauer=6;100;9");
    // Charter reads the filters of the hotels grid.
    SetPort(652);
    // Earlier builds have already asked for kind 2; the list is emptied so that front() is the
    // first question of the charter build.
    host.gridKindsAsked.clear();
    Build(2);
    ASSERT_FALSE(host.gridKindsAsked.empty());
    EXPECT_EQ(host.gridKindsAsked.front(), 1);
}

// "-2" goes with exactly one message. The lone digit gives "-1" and none, so callers must tell the
// two results apart.
TEST_F(SearchParamsBuilderTest, DateChecksRefuseWithTheirMessage)
{
    struct Case
    {
        const char* what;
        int port;
        const wchar_t* departure;
        const wchar_t* returnText;
        const wchar_t* result;
        std::vector<UINT> messages;
    };
    // The order message depends on the port: flights for 654, the stay for 653 and 655. A short
    // number counts as days in the return field but not in the departure field; "-1" as return
    // means the day before the departure, so it fails the order check.
    const std::vector<Case> cases = {
        {"flights in the wrong order", 654, L"200826", L"100826", L"-2", {IDS_DATE_CHECK_FLIGHT_ORDER}},
        {"stay in the wrong order", 653, L"200826", L"100826", L"-2", {IDS_DATE_CHECK_DEPARTURE_ORDER}},
        {"holiday homes in the wrong order", 655, L"200826", L"100826", L"-2", {IDS_DATE_CHECK_DEPARTURE_ORDER}},
        {"departure yesterday", 654, L"140726", L"", L"-2", {IDS_DATE_CHECK_PAST}},
        {"return date in the past", 654, L"", L"100726", L"-2", {IDS_DATE_CHECK_PAST}},
        {"no such day", 654, L"320826", L"", L"-2", {IDS_DATE_INPUT_FORMAT}},
        {"too short to be a date", 654, L"", L"123", L"-2", {IDS_DATE_INPUT_FORMAT}},
        {"one digit departure", 654, L"1", L"", L"-1", {}},
        {"days before the departure", 654, L"200826", L"-1", L"-2", {IDS_DATE_CHECK_FLIGHT_ORDER}},
    };
    for (const Case& test : cases) {
        // Also replaces the host, so messages holds what this one case reported.
        Reset();
        SetPort(test.port);
        form.SetText(BarId::DateHin, test.departure);
        form.SetText(BarId::DateRue, test.returnText);
        EXPECT_EQ(Build(0), test.result) << test.what;
        EXPECT_EQ(host.messages, test.messages) << test.what;
    }
}

// The hand-over string is short: persons, agent, transfer and hotel, with neither place nor
// operators. It is given out only if the persons equal those in state.strLastPersons, unless flag
// 1 is passed.
TEST_F(SearchParamsBuilderTest, HandOverStringChecksThePersonsExactly)
{
    form.SetText(BarId::HotelName, L"CRS:X 1");
    form.SetText(BarId::Place, L"Palma");
    form.SetSelection(BarId::Transfer, 3);
    const std::wstring shortString = kHead + L"&lcfilter=1&sleistung=X+1";

    state.strLastPersons = L"personen=25;25;";
    EXPECT_EQ(Build(-1), shortString) << "the same persons";
    EXPECT_EQ(host.profile[L"HS"], L"CRS:X 1");

    // One adult gives "personen=25;", which is the beginning of the stored "personen=25;25;". A
    // substring search would accept it; the comparison has to be exact.
    form.SetSelection(BarId::Adults, 0);
    EXPECT_EQ(Build(-1), L"-1") << "one adult is not the two of the listed offers, though their text contains his";
    EXPECT_EQ(Build(-1, 1), L"&personen=25;&velmora=1&agent=Sonne&lcfilter=1&sleistung=X+1") << "flag 1";
    EXPECT_EQ(state.strLastPersons.Std(), L"personen=25;25;") << "a hand-over keeps the last persons";

    Build(0);
    EXPECT_EQ(state.strLastPersons.Std(), L"personen=25;25;") << "a regions search keeps them";
    // The hotels search is what stores its persons. The hand-over after it, again for one adult,
    // is therefore accepted without the flag.
    Build(1);
    EXPECT_EQ(state.strLastPersons.Std(), L"personen=25;");
    EXPECT_EQ(Build(-1), L"&personen=25;&velmora=1&agent=Sonne&lcfilter=1&sleistung=X+1");

    form.SetText(BarId::HotelName, L"?ABC;;;;;;25;MUC");
    EXPECT_NE(Build(-1), L"-1") << "a quick query is no hand-over";
}

// A hotel name that begins with "?" is a complete query in one line, its fields separated by
// semicolons. The result has no head with agent and velmora and ignores the rest of the form.
TEST_F(SearchParamsBuilderTest, QuickQueryFromTheHotelNameField)
{
    // Reading the fields in turn: operator ABC, a text x, the code "H123 k", a text y, the date, 7
    // days, two persons, airport FRA. The code is cut at the blank and moves to the front of
    // sleistung: H123;x;;y.
    form.SetText(BarId::HotelName, L"?ABC;x;H123 k;y;010824;7;25,25,;FRA");
    form.SetText(BarId::Place, L"Palma");
    // The date lies in 2024, before env.now, and is still sent: the check for past dates does not
    // apply here.
    EXPECT_EQ(Build(0),
        L"&vacountry=0&veranstalter=ABC&vweights=10&sleistung=H123;x;;y&termin=" + Seconds(LocalDay(2024, 8, 1)) +
            L";100;1&dauer=6;100;7&personen=25;25;&abflughafen=FRA;100");
    // Unlike a plain regions search, a quick query of kind 0 stores its persons.
    EXPECT_EQ(state.strLastPersons.Std(), L"personen=25;25;");

    struct Case
    {
        const wchar_t* query;
        std::wstring result;
    };
    // The empty date of the first query simply leaves termin out. Missing persons and an unknown
    // operator give "-1", a bad date such as 3208 gives "-2".
    const std::vector<Case> cases = {
        {L"?ABC;Süd & Co;H1 x;a b;;7;25;MUC,FRA",
            L"&vacountry=0&veranstalter=ABC&vweights=10&sleistung=H1;S%FCd+%26+Co;;a+b&dauer=6;100;7&personen=25;"
            L"&abflughafen=MUC,FRA;100"},
        {L"?ABC;;;;;;;FRA", L"-1"},
        {L"?ZZZ;;;;;;25;FRA", L"-1"},
        {L"?ABC;;;;3208;;25;FRA", L"-2"},
    };
    for (const Case& test : cases) {
        Reset();
        form.SetText(BarId::HotelName, test.query);
        EXPECT_EQ(Build(1), test.result) << test.query;
    }
}

// One test in steps: the changes to state, host and form build on each other, so the order of the
// blocks matters.
TEST_F(SearchParamsBuilderTest, TagFiltersNarrowOrAreDropped)
{
    SetPort(653);
    state.selectedHotelTags = {5, 6};
    // The hits overlap in 10 and are unsorted. The regions search has to send each hotel once and
    // in order: 10,20,30.
    host.hotelTagHits[5] = {30, 10};
    host.hotelTagHits[6] = {10, 20};
    const std::wstring ops = L"&vacountry=0&veranstalter=HOT&vweights=2";

    EXPECT_EQ(Build(0), kHead + L"&udfregionen=vrdummy|10,20,30" + ops);
    // Bit 0x1 of dwSwitches reports back whether the last string carried a tag filter; the builder
    // sets and clears it in the caller's environment.
    EXPECT_EQ(env.dwSwitches & 0x1, 0x1u);

    state.selectedAgencyTag = 9;
    // The hotel tags give 10, 20, 30 and the agency tag 20, 40, 10. Only 10 and 20 are in both, so
    // these two go out, sorted, as the IFFFilter of the hotels search.
    host.agencyTagHits = {20, 40, 10};
    host.currentRegion = 77;
    EXPECT_EQ(Build(1), kHead + L"&IFFFilter=;10;20" + ops) << "both selections: the common hotels";
    // The first build asked once, for the hotel tags with region 0. The second asked once per kind
    // of tag with region 77.
    EXPECT_EQ(host.tagRegions, (std::vector<int>{0, 77, 77}));

    // An IFF filter already in the string leaves the tags out.
    form.SetText(BarId::HotelName, L"IFF:1");
    EXPECT_EQ(Build(1), kHead + L"&IFFFilter=1" + ops);
    EXPECT_EQ(env.dwSwitches & 0x1, 0u);
    // Emptied again, or the typed filter would keep the tags out of the next build as well.
    form.SetText(BarId::HotelName, L"");

    // 99 is in none of the hotel hits, so nothing is in common. The search is not refused: it goes
    // out without the filter, the user is told, and both selections are cleared in the state and
    // on the form.
    host.agencyTagHits = {99};
    EXPECT_EQ(Build(0), kHead + ops) << "no common hotel";
    EXPECT_EQ(host.messages, std::vector<UINT>{IDS_TAG_FILTER_NO_HITS});
    EXPECT_TRUE(state.selectedHotelTags.empty());
    EXPECT_EQ(state.selectedAgencyTag, 0u);
    EXPECT_EQ(form.GetSelection(BarId::AgencyTags), 0);
    EXPECT_EQ(host.tagControlsRefreshed, 1);
    EXPECT_EQ(env.dwSwitches & 0x1, 0u);
}

TEST_F(SearchParamsBuilderTest, StateAndProfileAfterABuild)
{
    // Starts with the tag bit set, so that the final 0x2 shows both the clearing of 0x1 and the
    // setting of the bit for the place list.
    env.dwSwitches = 0x1;
    state.nPendingIffHotel = 5;
    // Differs from the typed "Neu", so the pending hotel must be dropped and not sent.
    state.strPendingIffHotelName = L"Alt";
    state.strPendingIffPlace = L"P1";
    form.SetText(BarId::HotelName, L"Neu ");
    form.SetText(BarId::ChildAge2, L"4");
    form.SetText(BarId::Place, L"Palma");
    form.SetSelection(BarId::Stars, 1);
    form.SetText(BarId::Price, L"900");
    form.SetText(BarId::TourOperators, L"abc");
    form.SetText(BarId::DepartureAirports, L"MUC|FRA ");
    form.SetText(BarId::DestAirports, L" PMI+AYT");
    form.SetText(BarId::DateHin, L"0108");
    form.SetText(BarId::Duration, L"21");
    // The upper field is smaller than the lower one. The build swaps 21 and 7 and then narrows
    // 7-21 to 14-21.
    form.SetText(BarId::DurationTo, L"7");
    state.attributes.nHotelBit = 0x100000;
    state.attributes.nAktiveAttribs = 1;
    // Clears the marks left by the SetText calls above; a changed mark after the build then comes
    // from the builder.
    form.ClearChanged();
    Build(0);

    EXPECT_EQ(state.nPendingIffHotel, 0) << "the pending hotel's name is no longer typed";
    EXPECT_TRUE(state.strPendingIffHotelName.IsEmpty());
    EXPECT_EQ(env.dwSwitches, 0x2u) << "no tag filter; the pending place list is followed through";
    // The swapped and narrowed duration goes back to the fields.
    EXPECT_EQ(form.GetText(BarId::Duration).Std(), L"14");
    EXPECT_EQ(form.GetText(BarId::DurationTo).Std(), L"21");
    EXPECT_TRUE(form.Find(BarId::Duration)->changed);

    const std::map<std::wstring, std::wstring> expected = {
        {L"ERW", L"1"},
        {L"KD1", L"0"},
        {L"KD2", L"4"},
        {L"KD3", L"0"},
        {L"KD4", L"0"},
        {L"HS", L"Neu"},
        {L"STAR", L"1"},
        {L"VP", L"0"},
        {L"ZI", L"0"},
        {L"HB", L"1048576"},
        {L"HB2", L"0"},
        {L"HB3", L"0"},
        {L"WB1", L"0"},
        {L"WB2", L"0"},
        {L"WB3", L"0"},
        {L"WB4", L"0"},
        {L"WB5", L"0"},
        {L"AKA", L"1"},
        {L"OB", L"0"},
        {L"AKAFEWO", L"0"},
        {L"PREIS2", L"900"},
        {L"VA", L"abc"},
        {L"AH", L"MUC,FRA"},
        {L"ZF", L"PMI;AYT"},
        {L"DATE_HIN", L"0108"},
        {L"DATE_RUE", L""},
        {L"DAUER", L"14"},
        {L"DAUERTO", L"21"},
    };
    // Compares the whole map, so a missing key and an additional one both fail. Some values are
    // cleaned before they are stored ("MUC|FRA " becomes "MUC,FRA"), while operators and dates
    // stay as typed. Empty child ages are stored as 0.
    EXPECT_EQ(host.profile, expected);
}

// A desk request's destination travels with one regions search: the searches of other kinds
// before it leave it waiting, a refused regions string keeps it, and the next regions search after
// the one that sent it goes without.
TEST_F(SearchParamsBuilderTest, PendingDestinationGoesWithTheNextRegionsSearchOnly)
{
    // Set once for the whole test. The steps share the state without a Reset, so their order is
    // part of what is tested.
    state.strPendingDestination = L"&DLC=PMI";
    const struct
    {
        const char* what;
        int kind;
        const wchar_t* departure;  // a departure in the past refuses the string
        bool sent;
        bool stillPending;
    } steps[] = {
        {"hotels search", 1, L"", false, true},
        {"offers search", 2, L"", false, true},
        {"hand-over string", -1, L"", false, true},
        {"refused regions search", 0, L"01.07.26", false, true},
        {"regions search", 0, L"", true, false},
        {"next regions search", 0, L"", false, false},
    };
    for (const auto& step : steps) {
        // Written in every step, empty ones included, so that the past date of the refused search
        // is gone before the next one.
        form.SetText(BarId::DateHin, step.departure);
        // Flag 1 keeps the comparison of persons from refusing the hand-over step, so that its
        // string is really built.
        const std::wstring params = Build(step.kind, 1);
        EXPECT_EQ(params.find(L"&DLC=PMI") != std::wstring::npos, step.sent) << step.what << ": " << params;
        // In the refused step both checks matter: the result holds no destination, and the state
        // must still have it for the repeated search.
        EXPECT_EQ(state.strPendingDestination == L"&DLC=PMI", step.stillPending) << step.what;
    }
}

TEST_F(SearchParamsBuilderTest, WrongFreeStyleInputIsToldAndLeftOut)
{
    form.Find(BarId::Freestyle)->shown = true;
    // Lacks the leading ampersand that the accepted "&test=1" of the big table has. The search
    // itself goes on without the text.
    form.SetText(BarId::Freestyle, L"test=1");
    EXPECT_EQ(Build(0), kHead + kOps);
    EXPECT_EQ(host.messages, std::vector<UINT>{IDS_FREESTYLE_INVALID});
}

TEST_F(SearchParamsBuilderTest, SharedItems)
{
    // One builder serves the whole test. It reads the form by reference, so changes made after
    // this line count.
    CSearchParamsBuilder builder(form, state, env, host);
    // -1 means nothing is selected: the caller's prefix comes back with no person behind it.
    form.SetSelection(BarId::Adults, -1);
    EXPECT_EQ(builder.GetPersonsParam(L"&p=", 0).Std(), L"&p=");
    form.SetSelection(BarId::Adults, 0);
    // The second age field is used while the first is empty; the gap must not show in the list.
    form.SetText(BarId::ChildAge2, L"4");
    EXPECT_EQ(builder.GetPersonsParam(L"&p=", 1).Std(), L"&p=25;4;");

    struct DurationCase
    {
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* returnText;
        const wchar_t* item;
        const wchar_t* shownFrom;
        const wchar_t* shownTo;
    };
    // The last two columns are the fields after the call, because a corrected range is written
    // back. A return text of 12 counts as days and becomes the duration, yet the fields stay
    // empty. 010926 is a date and gives no duration.
    const std::vector<DurationCase> durations = {
        {L"7", L"21", L"", L"&dauer=6;100;14-21", L"14", L"21"},
        {L"21", L"7", L"", L"&dauer=6;100;14-21", L"14", L"21"},
        {L"", L"10", L"", L"&dauer=6;100;10", L"", L"10"},
        {L"5", L"", L"", L"&dauer=6;100;5", L"5", L""},
        {L"", L"", L"12", L"&dauer=6;100;12", L"", L""},
        {L"", L"", L"010926", L"", L"", L""},
    };
    for (const DurationCase& test : durations) {
        form.SetText(BarId::Duration, test.from);
        form.SetText(BarId::DurationTo, test.to);
        EXPECT_EQ(builder.GetDurationParam(0, test.returnText).Std(), test.item) << test.from << "-" << test.to;
        EXPECT_EQ(form.GetText(BarId::Duration).Std(), test.shownFrom);
        EXPECT_EQ(form.GetText(BarId::DurationTo).Std(), test.shownTo);
    }

    form.SetText(BarId::DestAirports, L"PMI, AYT+FUE");
    EXPECT_EQ(builder.GetDestAirportParam(0).Std(), L"&DLC=PMI;AYT;FUE");
    // Same text, other kind: the airports go with the regions search, while the stored ZF value
    // stays as it was.
    EXPECT_EQ(builder.GetDestAirportParam(1).Std(), L"");
    EXPECT_EQ(host.profile[L"ZF"], L"PMI;AYT;FUE");
    form.SetText(BarId::DestAirports, L"FRA");
    // Hidden after the text was changed to FRA, so the older profile value shows that neither
    // sending nor storing took place.
    form.Show(BarId::DestAirports, false);
    EXPECT_EQ(builder.GetDestAirportParam(0).Std(), L"");
    EXPECT_EQ(host.profile[L"ZF"], L"PMI;AYT;FUE") << "a hidden field stores nothing";
}

TEST_F(SearchParamsBuilderTest, SeasonFromTheOffersOrTheDates)
{
    // The builder keeps a reference to env, so the later change of env.now reaches it without a
    // new builder.
    CSearchParamsBuilder builder(form, state, env, host);
    std::time_t time = 0;
    // A date text from the offers decides the season, and the time given with it is handed back
    // unchanged. 1234 and 99 lie minutes apart, so the different results come from the texts:
    // August gives 0, November 1.
    EXPECT_EQ(builder.GetSeason(time, L"01.08.26", 1234), 0);
    EXPECT_EQ(time, 1234);
    EXPECT_EQ(builder.GetSeason(time, L"01.11.26", 99), 1);

    EXPECT_EQ(builder.GetSeason(time, L"", 0), 0) << "July, no dates";
    // Without a text and without typed dates the current time is used and handed back.
    EXPECT_EQ(time, env.now);
    env.now = LocalDay(2026, 9, 2, 12);
    EXPECT_EQ(builder.GetSeason(time, L"", 0), 1) << "September sells the winter";

    // A date without a year takes the one of env.now: 0112 becomes 1 December 2026.
    form.SetText(BarId::DateRue, L"0112");
    EXPECT_EQ(builder.GetSeason(time, L"", 0), 1);
    EXPECT_EQ(time, LocalDay(2026, 12, 1));
    // The return date is still filled in, but the departure wins: May 2027 gives season 0 although
    // both the return and the current month would give 1.
    form.SetText(BarId::DateHin, L"01.05.2027");
    EXPECT_EQ(builder.GetSeason(time, L"", 0), 0);
    EXPECT_EQ(time, LocalDay(2027, 5, 1));
}

}  // namespace
