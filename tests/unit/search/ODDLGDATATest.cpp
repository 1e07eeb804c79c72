/*
 * Checks a search record of numbers and texts: its defaults, the mapping done by its setters, the
 * cutting of fixed-width texts, and its JSON form in both directions. FullRecord supplies a record
 * whose fields differ from the defaults, and Write and Parse send JSON through real text, so that
 * escaping and encoding are covered too. Refused input is judged by the return value, by the
 * untouched record and by the line added to the application log, which is why the tests run in a
 * temporary home.
 */
#include "search/ODDLGDATA.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/AppPaths.h"
#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "net/JsonText.h"

namespace {

// The application log's path is fixed at its first use, so the whole program shares one home.
vel::test::TempHome& SharedHome()
{
    // Built at the first call and kept until the program ends, so the log file stays in place for
    // later tests.
    static vel::test::TempHome home;
    return home;
}

std::string ReadLog()
{
    // A null path reads as an empty log, which gives the length 0 as a starting point for a later
    // search.
    const wchar_t* path = CAppPaths::GetInstance().GetLogPath();
    if (path == nullptr) {
        return {};
    }
    return vel::test::ReadFileBytes(WideToUtf8(path));
}

Json::Value Parse(const std::string& text)
{
    Json::Value value;
    std::string errors;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void.
    EXPECT_TRUE(ParseJsonText(text, value, errors)) << errors;
    return value;
}

std::string Write(const Json::Value& value)
{
    return Json::writeString(Json::StreamWriterBuilder(), value);
}

// Every field set, each to a different value, texts with characters beyond Latin-1.
ODDLGDATA FullRecord()
{
    ODDLGDATA data;
    int next = 1;
    // Consecutive numbers from 1 to 29 make two fields swapped in writing or reading show up in a
    // comparison. A new int field belongs in this list, or a round trip would see it only at its
    // default.
    for (int* field :
        {&data.nStars, &data.nZimmer, &data.nVerpf, &data.nErw, &data.nKinder0, &data.nKinder1, &data.nKinder2,
            &data.nKinder3, &data.nFlags, &data.nHotelBit, &data.nWellBit1, &data.nWellBit2, &data.nWellBit3,
            &data.nWellBit4, &data.nWellBit5, &data.nAktiveAttribs, &data.nObjektBit, &data.nAktiveAttribsFewo,
            &data.nHotelBit2, &data.nHotelBit3, &data.nWAttribute, &data.nWKorbCount, &data.nOWTyp, &data.nSelTransfer,
            &data.nVABit, &data.nDate, &data.nDauer, &data.nDauerTo, &data.nMemberDauer}) {
        *field = next++;
    }
    data.nDate = 1718000000;
    // The largest 32-bit int, to show that no high bit is lost on the way.
    data.nHotelBit = 0x7FFFFFFF;
    data.strDateHin = L"01062025";
    data.strDateRue = L"150625";
    data.strVA = L"ABC;DEF -XYZ";
    data.strPreis = L"1500";
    data.strDLC2 = L"GDN";
    data.strDLC3 = L"NCE";
    data.strDLC4 = L"FRA";
    data.strIndex1 = L"R-17";
    data.strIndex2 = L"H-4711";
    data.strRef = L"PL";
    data.strDLC = L"WAW,KRK";
    data.strVRort = L"654";
    data.strHBSuche = L"hb";
    data.strAb = L"Łódź, 80-001";
    data.strZiel = L"Nice Côte d'Azur";
    data.strHot = L"Hôtel \"Żuraw\" \\ Ölmühle";
    data.strOrt = L"Świnoujście";
    return data;
}

class ODDLGDATATest : public ::testing::Test
{
protected:
    // Runs before each test body, so the temporary home exists before a record can write its first
    // log line.
    void SetUp() override { SharedHome(); }
};

TEST_F(ODDLGDATATest, NewAndClearedRecordsHoldTheDefaults)
{
    ODDLGDATA data = FullRecord();
    // FullRecord leaves the rating filter alone, so it is set here to show that Clear resets it as
    // well.
    data.erwHotelSuche.strFilter = L"x";
    data.Clear();
    for (const ODDLGDATA& record : {ODDLGDATA(), data}) {
        EXPECT_EQ(record.nOWTyp, 2);
        EXPECT_EQ(record.nStars, 0);
        EXPECT_EQ(record.nSelTransfer, 0);
        EXPECT_EQ(record.nDate, 0);
        EXPECT_TRUE(record.strVA.IsEmpty());
        EXPECT_TRUE(record.strVRort.IsEmpty());
        EXPECT_TRUE(record.erwHotelSuche.IsDefault());
    }
    // Comparing whole records also covers the fields not listed above.
    EXPECT_EQ(data, ODDLGDATA());
}

TEST_F(ODDLGDATATest, SettersMapOutsideValuesAsTheHandOversExpect)
{
    struct Case
    {
        int input;
        int dauer;
        int erw;
        int stars;
    };
    // One input goes through three setters. SetDauer caps at 99 and lets 0 and -1 through. SetErw
    // gives the input less one for the inputs from 1 to 8 and 1 for those outside, so 8 becomes 7
    // but 9 becomes 1. SetStars takes off two and stays within 0 to 3: 4 becomes 2, 150 becomes 3,
    // 1 becomes 0.
    const std::vector<Case> cases = {
        {150, 99, 1, 3},
        {99, 99, 1, 3},
        {9, 9, 1, 3},
        {8, 8, 7, 3},
        {7, 7, 6, 3},
        {5, 5, 4, 3},
        {4, 4, 3, 2},
        {3, 3, 2, 1},
        {2, 2, 1, 0},
        {1, 1, 0, 0},
        {0, 0, 1, 0},
        {-1, -1, 1, 0},
    };
    for (const Case& test : cases) {
        ODDLGDATA data;
        data.SetDauer(test.input);
        data.SetErw(test.input);
        data.SetStars(test.input);
        EXPECT_EQ(data.nDauer, test.dauer) << test.input;
        EXPECT_EQ(data.nErw, test.erw) << test.input;
        EXPECT_EQ(data.nStars, test.stars) << test.input;
    }
}

TEST_F(ODDLGDATATest, FixedWidthTextsKeepTheirWidthWhoeverWritesThem)
{
    // Setters and plain assignment must cut alike. The widths that remain are 15 characters for
    // the dates, 63 for strVA, 7 for strPreis and 3 for strDLC2; the start of the text is kept.
    ODDLGDATA data;
    data.SetDateHin(L"0123456789abcdefghij");
    data.SetDateRue(L"0123456789abcdef");
    data.SetVA(CString(L'V', 70));
    data.strPreis = L"123456789";
    data.strDLC2 = L"ABCD";
    EXPECT_EQ(data.strDateHin.Str().Std(), L"0123456789abcde");
    EXPECT_EQ(data.strDateRue.Str().Std(), L"0123456789abcde");
    EXPECT_EQ(data.strVA.GetLength(), 63);
    EXPECT_EQ(data.strPreis.Str().Std(), L"1234567");
    EXPECT_EQ(data.strDLC2.Str().Std(), L"ABC");
}

TEST_F(ODDLGDATATest, JsonRoundTripGivesBackEveryFieldButTheRatingFilter)
{
    ODDLGDATA original = FullRecord();
    original.erwHotelSuche.strFilter = L"b:40";
    Json::Value written;
    original.toJSON(written);

    ODDLGDATA copy;
    ASSERT_TRUE(copy.fromJSON(Parse(Write(written))));
    EXPECT_TRUE(copy.erwHotelSuche.IsDefault()) << "the rating filter is no part of the JSON form";
    // The filter is carried over by hand because the comparison of whole records includes it and
    // would otherwise fail.
    copy.erwHotelSuche = original.erwHotelSuche;
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.strOrt.Std(), L"Świnoujście");
}

TEST_F(ODDLGDATATest, JsonFormHasTheMarkerAndExactlyTheRecordsMembers)
{
    Json::Value written;
    FullRecord().toJSON(written);
    ASSERT_TRUE(written.isObject());
    EXPECT_TRUE(written["isODDLGDATA"].isBool());
    EXPECT_TRUE(written["isODDLGDATA"].asBool());
    // One marker, 29 numbers and 17 texts make 47 members. A field added to the JSON form changes
    // this sum and needs a value in FullRecord too.
    EXPECT_EQ(written.size(), 1u + 29u + 17u);
    EXPECT_TRUE(written["nStars"].isInt());
    EXPECT_EQ(written["strAb"].asString(), "Łódź, 80-001");
    EXPECT_FALSE(written.isMember("erwHotelSuche"));
}

TEST_F(ODDLGDATATest, BitWordsGoOutUnsignedAndComeBackAsTheSameBits)
{
    ODDLGDATA data;
    // Set bits in the top position make these ints negative: -1 has to be written as 4294967295
    // and 0x80000010 as its unsigned value. The date is a number and not a bit word, so it keeps
    // its sign.
    data.nSelTransfer = -1;
    data.nVABit = static_cast<int>(0x80000010u);
    data.nDate = -86400;  // a date beyond 2038 in its low 32 bits
    Json::Value written;
    data.toJSON(written);
    EXPECT_EQ(written["nSelTransfer"].asUInt64(), 4294967295u);
    EXPECT_EQ(written["nVABit"].asUInt64(), 0x80000010u);
    EXPECT_EQ(written["nDate"].asInt(), -86400);

    ODDLGDATA copy;
    ASSERT_TRUE(copy.fromJSON(Parse(Write(written))));
    // The unsigned 4294967295 does not fit an int by value; the reader must take over its 32 bits,
    // which gives -1 again.
    EXPECT_EQ(copy.nSelTransfer, -1);
    EXPECT_EQ(copy.nVABit, data.nVABit);
    EXPECT_EQ(copy.nDate, -86400);
}

TEST_F(ODDLGDATATest, ReaderRefusesWhatIsNoMarkedObjectAndLogsWhy)
{
    struct Case
    {
        std::string json;
        std::string logLine;
    };
    const std::string invalid = "ODDLGDATA::fromJSON(): JSON-Daten ungueltig.";
    const std::string noMarker = "ODDLGDATA::fromJSON(): JSON-Daten hat kein 'isODDLGDATA'.";
    // Two kinds of refusal, each with its own log line: the top level is no object, or the marker
    // is missing or holds an empty value such as false, null, 0, an empty text, array or object.
    const std::vector<Case> cases = {
        {"[1,2]", invalid},
        {"42", invalid},
        {"null", invalid},
        {"\"text\"", invalid},
        {"true", invalid},
        {R"({"nStars": 2})", noMarker},
        {R"({"isODDLGDATA": false, "nStars": 2})", noMarker},
        {R"({"isODDLGDATA": null})", noMarker},
        {R"({"isODDLGDATA": 0})", noMarker},
        {R"({"isODDLGDATA": ""})", noMarker},
        {R"({"isODDLGDATA": []})", noMarker},
        {R"({"isODDLGDATA": {}})", noMarker},
    };
    for (const Case& test : cases) {
        ODDLGDATA data = FullRecord();
        // The log keeps growing during the run, and several cases expect the same line. Searching
        // from the former length keeps an older entry from passing for the new one.
        const std::size_t logBefore = ReadLog().size();
        EXPECT_FALSE(data.fromJSON(Parse(test.json))) << test.json;
        EXPECT_EQ(data, FullRecord()) << "unchanged after " << test.json;
        EXPECT_NE(ReadLog().find(test.logLine, logBefore), std::string::npos) << test.json;
    }
}

TEST_F(ODDLGDATATest, AnyOtherMarkerValueCountsAsSet)
{
    // The marker is judged by being non-empty or non-zero, not by its meaning: "no" is a non-empty
    // text, [0] a non-empty array, and -0.5 differs from zero.
    for (const char* json :
        {R"({"isODDLGDATA": 1})", R"({"isODDLGDATA": "no"})", R"({"isODDLGDATA": [0]})", R"({"isODDLGDATA": -0.5})"}) {
        ODDLGDATA data;
        EXPECT_TRUE(data.fromJSON(Parse(json))) << json;
    }
}

TEST_F(ODDLGDATATest, MarkerAloneReadsAsAnAllZeroRecord)
{
    ODDLGDATA data = FullRecord();
    data.strVRort.Empty();  // the paste reads into a fresh record; growable texts stay as they were
    data.strAb.Empty();
    ODDLGDATA fresh;
    ASSERT_TRUE(fresh.fromJSON(Parse(R"({"isODDLGDATA": true})")));
    // A record read from the marker alone is therefore not equal to a cleared one, whose nOWTyp is
    // 2.
    EXPECT_EQ(fresh.nOWTyp, 0) << "a missing member reads as 0, the default 2 included";
    EXPECT_EQ(fresh.nSelTransfer, 0);
    EXPECT_TRUE(fresh.strVA.IsEmpty());
    EXPECT_TRUE(fresh.strVRort.IsEmpty());

    // Reading into a used record mixes old and new content. A caller who wants nothing but the
    // JSON's content has to start from a fresh or cleared record.
    ASSERT_TRUE(data.fromJSON(Parse(R"({"isODDLGDATA": true})")));
    EXPECT_TRUE(data.strDateHin.IsEmpty()) << "missing fixed texts are emptied";
    EXPECT_EQ(data.strOrt.Std(), L"Świnoujście") << "missing growable texts are kept";
}

TEST_F(ODDLGDATATest, MembersOfAnotherShapeReadAsNothingRatherThanFail)
{
    ODDLGDATA data = FullRecord();
    ASSERT_TRUE(data.fromJSON(Parse(R"({
      "isODDLGDATA": true,
      "nStars": 2.9, "nDauer": true, "nDauerTo": false, "nErw": "3", "nZimmer": -5,
      "nVerpf": 1e20, "nFlags": 4294967296, "nHotelBit": 4294967295, "nKinder0": [1], "nKinder1": -2.7,
      "strVA": "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOP",
      "strDLC2": 7, "strHot": {"a": 1}, "strOrt": null, "strZiel": "Zürich"
  })")));
    // Fractions are cut towards zero, so 2.9 gives 2 and -2.7 gives -2. Booleans count as 1 and 0,
    // while a number written as text is not converted and gives 0.
    EXPECT_EQ(data.nStars, 2);
    EXPECT_EQ(data.nDauer, 1);
    EXPECT_EQ(data.nDauerTo, 0);
    EXPECT_EQ(data.nErw, 0);
    EXPECT_EQ(data.nZimmer, -5);
    // Numbers beyond 32 bits become 0. The border lies between 4294967295, which is still taken as
    // a bit pattern and gives -1, and 4294967296, which gives 0.
    EXPECT_EQ(data.nVerpf, 0);
    EXPECT_EQ(data.nFlags, 0);
    EXPECT_EQ(data.nHotelBit, -1);
    EXPECT_EQ(data.nKinder0, 0);
    EXPECT_EQ(data.nKinder1, -2);
    // The text in the JSON has 68 characters; the reader cuts it to the field's width as an
    // assignment does.
    EXPECT_EQ(data.strVA.GetLength(), 63);
    // A value of the wrong type empties a fixed-width text, but leaves a growable one such as
    // strHot or strOrt at its former content.
    EXPECT_TRUE(data.strDLC2.IsEmpty());
    EXPECT_EQ(data.strHot, FullRecord().strHot);
    EXPECT_EQ(data.strOrt, FullRecord().strOrt);
    EXPECT_EQ(data.strZiel.Std(), L"Zürich");
}

TEST_F(ODDLGDATATest, ReaderLeavesTheRatingFilterAsItWas)
{
    ODDLGDATA data;
    // The filter is set before the read; even a JSON with all its members must neither clear nor
    // replace it.
    data.erwHotelSuche.nBewertung = 30;
    data.erwHotelSuche.strFilter = L"b:30";
    Json::Value written;
    FullRecord().toJSON(written);
    ASSERT_TRUE(data.fromJSON(written));
    EXPECT_EQ(data.erwHotelSuche.nBewertung, 30);
    EXPECT_EQ(data.erwHotelSuche.strFilter.Std(), L"b:30");
}

}  // namespace
