/*
 * Checks the JSON text that CSearchContextJson::Build makes from a search's parameter string and
 * the agency number, trigger, region and place beside it. The tests parse the text back with
 * JsonCpp and compare members, and they count keys in the raw text where a repeated one matters.
 */
#include "search/SearchContextJson.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <sstream>
#include <string>

#include "common/TextHelpers.h"

namespace {

// The text goes through UTF-8 because JsonCpp reads bytes. EXPECT is used since ASSERT cannot
// stand in a function that returns a value; after a parse error the caller's checks still run.
Json::Value Parsed(const CString& text)
{
    std::string utf8;
    WStringToUtf8(text.Std(), utf8);
    Json::Value value;
    Json::CharReaderBuilder reader;
    std::string errors;
    std::istringstream stream(utf8);
    EXPECT_TRUE(Json::parseFromStream(reader, stream, &value, &errors)) << errors;
    return value;
}

// Counts `"key":` in the text: a JSON reader would hide a repeated key.
int KeyCount(const CString& text, const wchar_t* key)
{
    // Matches the key with its quotes and the colon directly behind it, so a value with the same
    // text is not counted.
    const CString quoted = CString(L"\"") + key + L"\":";
    int count = 0;
    for (int at = text.Find(quoted); at >= 0; at = text.Find(quoted, at + 1))
        ++count;
    return count;
}

TEST(SearchContextJson, FieldsBecomeMembersWithoutTheTechnicalOnes)
{
    SSearchContextInput input;
    // The string also holds an empty item (&&), quotes and a backslash that need escaping, and an
    // item without "=".
    input.params = L"&personen=25;25;&velmora=1&SID=abc&/orvado/x=1&&veranstalter=A;B&shotel=\"Sol\"\\ü&agent=X"
                   L"&vacountry=0&flag";
    input.agencyNumber = 815;
    input.trigger = 1;
    const CString text = CSearchContextJson::Build(input);
    const Json::Value json = Parsed(text);
    EXPECT_EQ(json["personen"].asString(), "25;25;");
    EXPECT_EQ(json["veranstalter"].asString(), "A;B");
    EXPECT_EQ(json["shotel"].asString(), "\"Sol\"\\\xC3\xBC");
    EXPECT_EQ(json["flag"].asString(), "");
    EXPECT_EQ(json["agencyId"].asString(), "815");
    EXPECT_EQ(json["Trigger"].asString(), "NEW_CUSTOMER");
    // The last two are missing because the input sets neither region nor place.
    for (const char* skipped : {"velmora", "SID", "agent", "vacountry", "/orvado/x", "regionId", "s_ort"})
        EXPECT_FALSE(json.isMember(skipped)) << skipped;
}

TEST(SearchContextJson, PlaceAndRegionOnceEach)
{
    struct Case
    {
        const wchar_t* params;
        int trigger;
        const wchar_t* place;
        const char* expectedPlace;  // nullptr: no member
        bool region;
    };
    // An s_ort in the string beats the place argument, and the first of two wins: Palma, not
    // Soller. The region is expected for triggers 3 and 4.
    const Case cases[] = {
        {L"&s_ort=Palma&port=654", 3, L"Alcudia", "Palma", true},
        {L"&s_ort=Palma&s_ort=Soller", 4, L"", "Palma", true},
        {L"&port=654", 2, L"Alcudia", "Alcudia", false},
        {L"&port=654", 1, L"", nullptr, false},
    };
    for (const Case& c : cases) {
        SSearchContextInput input{c.params, 1, c.trigger, L"77", c.place};
        const CString text = CSearchContextJson::Build(input);
        const Json::Value json = Parsed(text);
        EXPECT_EQ(KeyCount(text, L"s_ort"), c.expectedPlace != nullptr ? 1 : 0) << c.params;
        if (c.expectedPlace != nullptr) {
            EXPECT_EQ(json["s_ort"].asString(), c.expectedPlace) << c.params;
        }
        EXPECT_EQ(json.isMember("regionId"), c.region) << c.trigger;
        if (c.region) {
            EXPECT_EQ(json["regionId"].asString(), "77");
        }
    }
}

TEST(SearchContextJson, TriggerNames)
{
    // Indexed by trigger; 0 and 5 lie just outside the named range.
    const char* names[] = {"", "NEW_CUSTOMER", "REFRESH_REGIONLIST", "REFRESH_HOTELLIST", "REFRESH_TERMINLIST", ""};
    for (int trigger = 0; trigger <= 5; ++trigger) {
        SSearchContextInput input;
        input.trigger = trigger;
        EXPECT_EQ(Parsed(CSearchContextJson::Build(input))["Trigger"].asString(), names[trigger]) << trigger;
    }
}

}  // namespace
