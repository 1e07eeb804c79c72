/*
 * Checks the path from a CVASelection to the operator query text. SetUp fills a CVAModel from a
 * login answer, an operator document and a sets line; ResolveSelection then turns a selection into
 * positions in the entry list, and BuildQuery writes the codes and weights of the chosen entries.
 * The sets line has to be read last, because loading an operator document empties the sets. One
 * further test builds its own model from the reference files and compares a query with the model's
 * own operator list.
 */
#include "search/VAModel.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "support/TestFiles.h"
#include "net/JsonText.h"

using vel::test::ReadFixture;
using vel::test::ServerDataFile;

namespace {

using Codes = std::vector<std::wstring>;

Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::string errors;
    // EXPECT_TRUE is used since gtest's ASSERT macros need a function returning void; after a
    // parse error the test goes on with whatever value holds.
    EXPECT_TRUE(ParseJsonText(text, value, errors)) << errors;
    return value;
}

// Masks 652 = 0x1, 653 = 0x2, 654 = 0xC, 655 = 0x10. ABC, DEF, GHI, GRP and XOP (an X operator)
// are package operators, HOT hotel-only, FEW holiday homes; GRP is also a search-code set of
// ABC and DEF; SET1 holds HOT and XOP.
class VAModelQuery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(model.FromLoginJson(ParseJson(R"({
        "va2port": {"652": 1, "653": 2, "654": 12, "655": 16}, "weights_switch": 1735689600,
        "SearchCodeSet": [{"SearchCode": "GRP", "TourOperatorSet": ["DEF", "ABC"]},
                          {"SearchCode": "WEST", "TourOperatorSet": ["GHI", "NOPE"]}]})")));
        // Each code of the filterString also gets a name pair, because an operator without one
        // belongs to no travel type. The last number is the flag word: 132 is 128 + 4, so XOP has
        // the X bit and the 4 that lies in mask 12 of travel type 654.
        const wchar_t* xml =
            L"<?xml version=\"1.0\"?><d><filterString>ABC,10,20,4;DEF,5,5,8;GHI,7,7,4;GRP,1,1,4;XOP,3,9,132;"
            L"HOT,2,2,2;FEW,4,4,16</filterString><l>"
            L"<tourOperatorSet><tourOperatorShort>ABC</tourOperatorShort><tourOperatorLong>A</tourOperatorLong></"
            L"tourOperatorSet>"
            L"<tourOperatorSet><tourOperatorShort>DEF</tourOperatorShort><tourOperatorLong>D</tourOperatorLong></"
            L"tourOperatorSet>"
            L"<tourOperatorSet><tourOperatorShort>GHI</tourOperatorShort><tourOperatorLong>G</tourOperatorLong></"
            L"tourOperatorSet>"
            L"<tourOperatorSet><tourOperatorShort>GRP</tourOperatorShort><tourOperatorLong>R</tourOperatorLong></"
            L"tourOperatorSet>"
            L"<tourOperatorSet><tourOperatorShort>XOP</tourOperatorShort><tourOperatorLong>X</tourOperatorLong></"
            L"tourOperatorSet>"
            L"<tourOperatorSet><tourOperatorShort>HOT</tourOperatorShort><tourOperatorLong>H</tourOperatorLong></"
            L"tourOperatorSet>"
            L"<tourOperatorSet><tourOperatorShort>FEW</tourOperatorShort><tourOperatorLong>F</tourOperatorLong></"
            L"tourOperatorSet>"
            L"</l></d>";
        ASSERT_TRUE(model.FromXml(xml));
        ASSERT_TRUE(model.ParseSets(L"HOT;1;XOP;1;"));
    }

    Codes Resolve(const CVASelection& selection) const
    {
        CVAModel::EntrySet chosen;
        model.ResolveSelection(selection, chosen);
        Codes codes;
        // The set yields positions in the sorted entry list, so the codes come out in sorted order
        // whatever order the selection named them in.
        for (const std::size_t position : chosen) {
            codes.push_back(model.GetEntries()[position].strCode.Std());
        }
        return codes;
    }

    CVAModel model;
};

const Codes kAll654 = {L"ABC", L"DEF", L"GHI", L"GRP", L"XOP"};

TEST_F(VAModelQuery, SelectionsResolveToTheirOperators)
{
    struct Case
    {
        const char* what;
        CVASelection selection;
        Codes operators;
    };
    // An included code brings in the search-code sets it names or belongs to, and exclusions are
    // taken off that result: "ABC -DEF" grows to ABC, DEF, GRP and ends as ABC, GRP. Beside
    // includes an exclusion removes just the code itself, so "GHI -WEST" keeps GHI. Standing alone
    // it is expanded too: "-GRP" takes ABC, DEF and GRP out of the 654 operators and leaves GHI
    // and XOP. For "reversed", DEF is the included code and GHI the excluded one.
    const std::vector<Case> cases = {
        {"travel type 654", CVASelection::TravelType(654), kAll654},
        {"651 means 654", CVASelection::TravelType(651), kAll654},
        {"other travel types", CVASelection::TravelType(653), {L"HOT"}},
        {"without X", CVASelection::TypedCodes(651, L"", false, true), {L"ABC", L"DEF", L"GHI", L"GRP"}},
        {"set 1, no travel-type filter", CVASelection::OperatorSets(654, true, false, false), {L"HOT", L"XOP"}},
        {"empty set 2 falls back", CVASelection::OperatorSets(654, false, true, false), kAll654},
        {"include and exclude", CVASelection::TypedCodes(654, L"tui, GHI -DEF", true, true), {L"GHI"}},
        {"reversed", CVASelection::TypedCodes(654, L"tui, GHI -DEF", true, false), {L"ABC", L"DEF", L"GRP"}},
        {"a member's group minus the excluded", CVASelection::TypedCodes(654, L"ABC -DEF", true, true),
            {L"ABC", L"GRP"}},
        {"both ways is neither", CVASelection::TypedCodes(654, L"ABC -ABC", true, true), kAll654},
        {"only excluded", CVASelection::TypedCodes(654, L"-GHI -NOPE", true, true), {L"ABC", L"DEF", L"GRP", L"XOP"}},
        {"excluding a group", CVASelection::TypedCodes(654, L"-GRP", true, true), {L"GHI", L"XOP"}},
        {"group by its name", CVASelection::TypedCodes(654, L"GRP", true, true), {L"ABC", L"DEF", L"GRP"}},
        {"group by a member", CVASelection::TypedCodes(654, L"DEF", true, true), {L"ABC", L"DEF", L"GRP"}},
        {"group without its excluded member", CVASelection::TypedCodes(654, L"GRP -ABC", true, true), {L"DEF", L"GRP"}},
        {"excluded groups are not expanded next to includes", CVASelection::TypedCodes(654, L"GHI -WEST", true, true),
            {L"GHI"}},
        {"included code outside the travel type", CVASelection::TypedCodes(654, L"HOT", true, true), {}},
        {"exact codes ignore the travel type", CVASelection::ExactCodes(654, L"HOT XOP"), {L"HOT", L"XOP"}},
        {"exact with unknown codes expands", CVASelection::ExactCodes(654, L"WEST"), {L"GHI"}},
        {"exact with nothing left", CVASelection::ExactCodes(654, L"QQQ ZZZ"), {}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Resolve(test.selection), test.operators) << test.what;
    }
}

TEST_F(VAModelQuery, ExactCodesKeepXEvenWhenAskedNotTo)
{
    // ExactCodes and OperatorSets build selections with bKeepX true, so the flag has to be cleared
    // by hand here. It drops X operators from typed codes but has no effect on these two forms.
    CVASelection selection = CVASelection::ExactCodes(654, L"XOP ABC");
    selection.bKeepX = false;
    EXPECT_EQ(Resolve(selection), (Codes{L"ABC", L"XOP"}));
    CVASelection sets = CVASelection::OperatorSets(654, true, false, false);
    sets.bKeepX = false;
    EXPECT_EQ(Resolve(sets), (Codes{L"HOT", L"XOP"}));
}

TEST_F(VAModelQuery, QueryJoinsCodesAndWeights)
{
    struct Case
    {
        CVASelection selection;
        std::wstring query;
    };
    // Weights are joined without a separator, in the order of the codes: ABC has 10 and 20, DEF
    // has 5 and 5, which gives "105" and "205". For DEF and GHI both lists read "57", and then
    // vweights2 and vaswitchtime are left out.
    const std::vector<Case> cases = {
        {CVASelection::ExactCodes(654, L"DEF ABC"),
            L"&vacountry=0&veranstalter=ABC;DEF&vweights=105&vweights2=205&vaswitchtime=1735689600"},
        {CVASelection::ExactCodes(654, L"DEF GHI"), L"&vacountry=0&veranstalter=DEF;GHI&vweights=57"},
        {CVASelection::TypedCodes(654, L"-GRP -XOP", true, true), L"&vacountry=0&veranstalter=GHI&vweights=7"},
        {CVASelection::TravelType(653), L"&vacountry=0&veranstalter=HOT&vweights=2"},
        {CVASelection::TravelType(655), L"&vacountry=0&veranstalter=FEW&vweights=4"},
    };
    for (const Case& test : cases) {
        CString query = L"old";
        EXPECT_TRUE(model.BuildQuery(test.selection, query));
        EXPECT_EQ(query.Std(), test.query);
    }
}

TEST_F(VAModelQuery, SelectionLeavingNoOperatorGivesAnEmptyQuery)
{
    // A failed build clears the earlier text, unlike the model without entries in the next test,
    // where false leaves it standing.
    CString query = L"old";
    EXPECT_FALSE(model.BuildQuery(CVASelection::ExactCodes(654, L"ZZZ"), query));
    EXPECT_TRUE(query.IsEmpty());
    query = L"old";
    EXPECT_FALSE(model.BuildQuery(CVASelection::TypedCodes(652, L"", true, true), query)) << "652 has no operator";
    EXPECT_TRUE(query.IsEmpty());
}

TEST_F(VAModelQuery, EmptyModelLeavesTheQueryAlone)
{
    CVAModel empty;
    CString query = L"old";
    EXPECT_FALSE(empty.BuildQuery(CVASelection::TravelType(654), query));
    EXPECT_EQ(query.Std(), L"old");
}

TEST_F(VAModelQuery, SearchCodeSetsMatchByNameOrMember)
{
    // The stale element shows that the result replaces the list; a failed search empties it as
    // well. The set's own name is added to its members and the whole is sorted.
    std::vector<CString> codes = {L"stale"};
    ASSERT_TRUE(model.FindSearchCodeSet(L"ABC", codes));
    EXPECT_EQ(codes, (std::vector<CString>{L"ABC", L"DEF", L"GRP"}));
    ASSERT_TRUE(model.FindSearchCodeSet(L"WEST", codes));
    EXPECT_EQ(codes, (std::vector<CString>{L"GHI", L"NOPE", L"WEST"}));
    EXPECT_FALSE(model.FindSearchCodeSet(L"abc", codes));
    EXPECT_TRUE(codes.empty());

    // NOPE belongs to WEST, so expansion reaches GHI. CodesToSet looks the codes up as they are,
    // finds no operator and clears the set.
    CVAModel::EntrySet known;
    EXPECT_TRUE(model.ExpandSearchCodes({L"NOPE", L"ZZZ"}, known));
    EXPECT_EQ(known.size(), 1u) << "GHI; NOPE and WEST are no operators";
    EXPECT_FALSE(model.CodesToSet({L"NOPE", L"WEST"}, known));
    EXPECT_TRUE(known.empty());
}

TEST(VAModelQueryFixture, ReferenceOperatorsOfATravelTypeMakeTheQuery)
{
    CVAModel model;
    ASSERT_TRUE(model.FromLoginJson(ParseJson(ReadFixture(ServerDataFile("reference/login-touroperators.json")))));
    ASSERT_TRUE(model.FromXml(CString(Utf8ToWide(ReadFixture(ServerDataFile("reference/touroperators.xml"))))));
    ASSERT_TRUE(model.ParseSets(Utf8ToWide(ReadFixture(ServerDataFile("reference/touroperator-sets.txt")))));

    // Taking the expected codes from GetPortOperators avoids a fixed code list; the test checks
    // that both ways agree on members and order.
    std::vector<CTourOperatorEntry> expected;
    ASSERT_TRUE(model.GetPortOperators(654, expected));
    std::wstring codes;
    for (const CTourOperatorEntry& entry : expected) {
        codes += (codes.empty() ? L"" : L";") + entry.strCode.Std();
    }
    CString query;
    ASSERT_TRUE(model.BuildQuery(CVASelection::TravelType(654), query));
    // 26 is the length of "&vacountry=0&veranstalter=", 12 + 14 characters; the weights that
    // follow the codes are not compared.
    EXPECT_EQ(query.Left(static_cast<int>(26 + codes.size())).Std(), L"&vacountry=0&veranstalter=" + codes);
    EXPECT_NE(query.Find(L"&vaswitchtime=1735689600"), -1);

    // Without X operators, and with the search-code set "POLSKA" alone.
    CString withoutX;
    ASSERT_TRUE(model.BuildQuery(CVASelection::TypedCodes(654, L"", false, true), withoutX));
    // A shorter query means that at least one X operator dropped out.
    EXPECT_LT(withoutX.GetLength(), query.GetLength());
    CString polska;
    ASSERT_TRUE(model.BuildQuery(CVASelection::TypedCodes(654, L"POLSKA", true, true), polska));
    CString sets;
    ASSERT_TRUE(model.BuildQuery(CVASelection::OperatorSets(653, true, true, true), sets));
    EXPECT_EQ(sets.Find(L"UNKNOWN1"), -1);
}

}  // namespace
