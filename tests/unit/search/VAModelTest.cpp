/*
 * Checks how CVAModel is filled and what it answers. The login answer supplies a bit mask for each
 * travel type, the operator document supplies entries with flag words and names, and a saved line
 * supplies operator sets. An operator belongs to a travel type when its flag word shares a bit
 * with the mask and the document names it. Tests on travel types therefore start from a model with
 * masks and then call FromXml; sets are loaded after that, since FromXml empties them. The fixture
 * at the end repeats the membership checks on the reference files.
 */
#include "search/VAModel.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "support/TestFiles.h"
#include "net/JsonText.h"

using vel::test::ReadFixture;
using vel::test::ServerDataFile;

namespace {

Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::string errors;
    EXPECT_TRUE(ParseJsonText(text, value, errors)) << errors;
    return value;
}

// A tour-operator document: the filterString text and (short, long) name pairs.
CString OperatorXml(const std::wstring& filter, const std::vector<std::pair<std::wstring, std::wstring>>& named)
{
    // Code and name go into the markup unescaped, so a caller who wants an ampersand has to pass
    // "&amp;".
    std::wstring xml = L"<?xml version=\"1.0\"?><tourOperatorData><filterString>" + filter + L"</filterString><list>";
    for (const auto& [code, name] : named) {
        xml += L"<tourOperatorSet><tourOperatorShort>" + code + L"</tourOperatorShort><tourOperatorLong>" + name +
            L"</tourOperatorLong></tourOperatorSet>";
    }
    return CString(xml + L"</list></tourOperatorData>");
}

std::vector<std::wstring> CodesOf(const std::vector<CTourOperatorEntry>& entries)
{
    std::vector<std::wstring> codes;
    for (const CTourOperatorEntry& entry : entries) {
        codes.push_back(entry.strCode.Std());
    }
    return codes;
}

std::vector<std::wstring> PortCodes(const CVAModel& model, int travelType)
{
    std::vector<CTourOperatorEntry> entries;
    model.GetPortOperators(travelType, entries);
    return CodesOf(entries);
}

std::vector<std::wstring> SetCodes(const CVAModel& model, int setBits)
{
    std::vector<CTourOperatorEntry> entries;
    // setBits may name several sets at once, 3 for sets 1 and 2; an operator in two of them is
    // still listed once.
    model.GetSetOperators(setBits, entries);
    return CodesOf(entries);
}

using Codes = std::vector<std::wstring>;

// Masks as the login answer sends them: 652 bit 0x1, 653 0x2, 654 0x4 or 0x8, 655 0x10.
CVAModel ModelWithMasks()
{
    CVAModel model;
    // weights_switch has to be there as a number, or FromLoginJson throws.
    model.FromLoginJson(ParseJson(R"({"va2port": {"652": 1, "653": 2, "654": 12, "655": 16}, "weights_switch": 7})"));
    return model;
}

TEST(VAModelLogin, ReadsMasksSwitchAndSearchCodeSets)
{
    CVAModel model;
    // Masks count only as JSON numbers, so the text "2" leaves 653 at 0, as does the missing 655.
    // The codes of a set are sorted on loading: DEF, ABC becomes ABC, DEF.
    EXPECT_TRUE(model.FromLoginJson(ParseJson(R"({
      "va2port": {"652": 1, "653": "2", "654": 12},
      "weights_switch": 1735689600,
      "SearchCodeSet": [{"SearchCode": "GRP", "TourOperatorSet": ["DEF", "ABC"]}]})")));
    EXPECT_EQ(model.GetMask(652), 1u);
    EXPECT_EQ(model.GetMask(653), 0u) << "a text is no mask";
    EXPECT_EQ(model.GetMask(654), 12u);
    EXPECT_EQ(model.GetMask(655), 0u);
    EXPECT_EQ(model.GetSwitchTimeText().Std(), L"1735689600");
    ASSERT_EQ(model.GetSearchCodeSets().size(), 1u);
    EXPECT_EQ(model.GetSearchCodeSets()[0].codes, (std::vector<CString>{L"ABC", L"DEF"}));
}

TEST(VAModelLogin, MissingOrWrongSwitchAbortsAfterTheMasks)
{
    // A missing, text or null switch time throws, but the masks are stored before that point.
    // Whoever catches the exception holds a model that already has the new mask 4 for 654.
    for (const char* json : {R"({"va2port": {"654": 4}})", R"({"va2port": {"654": 4}, "weights_switch": "7"})",
             R"({"va2port": {"654": 4}, "weights_switch": null})"}) {
        CVAModel model;
        EXPECT_THROW(model.FromLoginJson(ParseJson(json)), std::logic_error) << json;
        EXPECT_EQ(model.GetMask(654), 4u) << json;
    }
}

TEST(VAModelLogin, AnswerWithoutSetsKeepsTheSetsLoadedBefore)
{
    CVAModel model;
    model.FromLoginJson(
        ParseJson(R"({"weights_switch": 1, "SearchCodeSet": [{"SearchCode": "G", "TourOperatorSet": ["A"]}]})"));
    // Without the SearchCodeSet key the old group stays. With the key present but no array behind
    // it, the groups are cleared.
    model.FromLoginJson(ParseJson(R"({"weights_switch": 2})"));
    EXPECT_EQ(model.GetSearchCodeSets().size(), 1u);
    model.FromLoginJson(ParseJson(R"({"weights_switch": 2, "SearchCodeSet": "none"})"));
    EXPECT_TRUE(model.GetSearchCodeSets().empty());
}

TEST(VAModelLogin, SearchCodeSetsKeepOnlyNamedGroupsWithCodes)
{
    CVAModel model;
    // A group needs a non-empty text name and at least one non-empty text code: NUMBERS loses 1, 2
    // and "" and is dropped with nothing left. In ŻAGLE the 3 is skipped and the codes are sorted
    // by character value, which puts Ł after Z. The groups themselves stay in document order.
    EXPECT_TRUE(model.LoadSearchCodeSets(ParseJson(R"([
      {"SearchCode": "NUMBERS", "TourOperatorSet": [1, 2, ""]},
      {"SearchCode": "", "TourOperatorSet": ["ABC"]},
      {"SearchCode": 5, "TourOperatorSet": ["ABC"]},
      {"SearchCode": "NOSET"},
      "GRP",
      {"SearchCode": "ŻAGLE", "TourOperatorSet": ["ZZ", 3, "AA", "ŁÓD"]},
      {"SearchCode": "SECOND", "TourOperatorSet": ["B"]}])")));
    ASSERT_EQ(model.GetSearchCodeSets().size(), 2u);
    EXPECT_EQ(model.GetSearchCodeSets()[0].strSearchCode.Std(), L"ŻAGLE");
    EXPECT_EQ(model.GetSearchCodeSets()[0].codes, (std::vector<CString>{L"AA", L"ZZ", L"ŁÓD"}));
    EXPECT_EQ(model.GetSearchCodeSets()[1].strSearchCode.Std(), L"SECOND");

    EXPECT_FALSE(model.LoadSearchCodeSets(ParseJson(R"([{"SearchCode": "X", "TourOperatorSet": []}])")));
    EXPECT_TRUE(model.GetSearchCodeSets().empty());
}

TEST(VAModelXml, FilterStringItemsBecomeEntries)
{
    CVAModel model;
    // The empty item between ";;" makes no entry. Missing fields become empty texts and flags 0,
    // while the empty fields of JKL hold their places, so +5 is still read as the flags. " -12x"
    // is read as -12: the blank is passed over and reading stops at x.
    ASSERT_TRUE(model.FromXml(OperatorXml(L"ABC,10,20,1;;DEF;GHI,1,2, -12x;JKL,,,+5", {})));
    const auto& entries = model.GetEntries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0], (CTourOperatorEntry{L"ABC", L"", L"10", L"20", 1, 0}));
    EXPECT_EQ(entries[1], (CTourOperatorEntry{L"DEF", L"", L"", L"", 0, 0}));
    EXPECT_EQ(entries[2].nFlags, -12);
    EXPECT_EQ(entries[3].nFlags, 5);
}

TEST(VAModelXml, TravelTypesAndXOperatorsFollowTheFlagWord)
{
    CVAModel model = ModelWithMasks();
    // 132 is 128 + 4 and gives an X operator of 654; 128 alone matches no mask. 31 is 16 + 8 + 4 +
    // 2 + 1 and meets the masks 1, 2, 12 and 16, so ALL is in each of these travel types.
    ASSERT_TRUE(model.FromXml(OperatorXml(L"XOP,1,1,132;STD,1,1,4;FLG,1,1,128;ALL,1,1,31;HOT,1,1,2",
        {{L"XOP", L"X"}, {L"STD", L"S"}, {L"FLG", L"F"}, {L"ALL", L"A"}, {L"HOT", L"H"}})));
    EXPECT_EQ(PortCodes(model, 654), (Codes{L"ALL", L"STD", L"XOP"}));
    EXPECT_EQ(PortCodes(model, 653), (Codes{L"ALL", L"HOT"}));
    EXPECT_EQ(PortCodes(model, 652), (Codes{L"ALL"}));
    EXPECT_EQ(PortCodes(model, 655), (Codes{L"ALL"}));
    EXPECT_TRUE(model.IsXOperator(L"XOP"));
    EXPECT_FALSE(model.IsXOperator(L"STD"));
    EXPECT_FALSE(model.IsXOperator(L"FLG")) << "0x80 without travel type 654";
    EXPECT_TRUE(model.HasOperator(L"FLG"));
}

TEST(VAModelXml, OperatorNamedTwiceIsInEachSetOnceWithTheSecondName)
{
    CVAModel model = ModelWithMasks();
    ASSERT_TRUE(model.FromXml(OperatorXml(L"ABC,1,1,6", {{L"ABC", L"Erster Name"}, {L"ABC", L"Słoneczne Podróże"}})));
    EXPECT_EQ(PortCodes(model, 654), Codes{L"ABC"});
    EXPECT_EQ(PortCodes(model, 653), Codes{L"ABC"});
    EXPECT_EQ(model.GetOperatorName(L"ABC").Std(), L"Słoneczne Podróże");
}

TEST(VAModelXml, UnnamedAndUnknownOperators)
{
    CVAModel model = ModelWithMasks();
    ASSERT_TRUE(model.FromXml(
        OperatorXml(L"ABC,1,1,4;DEF,1,1,4", {{L"ABC", L"Abc Reisen"}, {L"ZZZ", L"Unbekannt"}, {L"", L"Leer"}})));
    EXPECT_TRUE(model.HasOperator(L"DEF"));
    EXPECT_EQ(model.GetOperatorName(L"DEF").Std(), L"");
    EXPECT_EQ(PortCodes(model, 654), Codes{L"ABC"}) << "an operator no set names belongs to no travel type";
    EXPECT_FALSE(model.HasOperator(L"ZZZ"));
}

TEST(VAModelXml, LongNamesAreCutTo127CharactersAndKeptUndecoded)
{
    CVAModel model = ModelWithMasks();
    const std::wstring longName(140, L'é');
    // The two blanks after Cie are trimmed, while "&amp;" stays as five characters.
    ASSERT_TRUE(
        model.FromXml(OperatorXml(L"ABC,1,1,4;DEF,1,1,4", {{L"ABC", longName}, {L"DEF", L"Voyages &amp; Cie  "}})));
    EXPECT_EQ(model.GetOperatorName(L"ABC").Std(), longName.substr(0, 127));
    EXPECT_EQ(model.GetOperatorName(L"DEF").Std(), L"Voyages &amp; Cie");
}

TEST(VAModelXml, DocumentsWithoutOperators)
{
    CVAModel model = ModelWithMasks();
    ASSERT_TRUE(model.FromXml(OperatorXml(L"ABC,1,1,4", {{L"ABC", L"A"}})));
    // The old operator goes even when FromXml answers false. Nor does true promise operators: both
    // texts below that start with "<?xml" give true and leave the model empty, so a caller has to
    // ask IsEmpty as well.
    EXPECT_FALSE(model.FromXml(L"<tourOperatorData><filterString>ABC</filterString></tourOperatorData>"));
    EXPECT_TRUE(model.IsEmpty());
    EXPECT_TRUE(model.FromXml(L"<?xml version=\"1.0\"?><other/>"));
    EXPECT_TRUE(model.IsEmpty());
    EXPECT_TRUE(model.FromXml(L"<?xml <filterString>ABC,1"));
    EXPECT_TRUE(model.IsEmpty()) << "an element without its end has no content";
}

TEST(VAModelXml, ReloadDropsEveryOldReference)
{
    CVAModel model = ModelWithMasks();
    ASSERT_TRUE(model.FromXml(OperatorXml(L"ABC,1,1,132;DEF,1,1,4", {{L"ABC", L"A"}, {L"DEF", L"D"}})));
    ASSERT_TRUE(model.ParseSets(L"ABC;7;DEF;1;"));
    // Reloading without name pairs leaves nothing to fill the travel types with. AAA sorts before
    // ABC and shifts the positions, so a position kept from the first load would now point at
    // another operator: 0 was ABC and is AAA.
    ASSERT_TRUE(model.FromXml(OperatorXml(L"ABC,1,1,132;DEF,1,1,4;AAA,1,1,4", {})));
    EXPECT_TRUE(PortCodes(model, 654).empty());
    EXPECT_TRUE(SetCodes(model, 7).empty());
    EXPECT_FALSE(model.IsXOperator(L"ABC"));
    EXPECT_EQ(model.GetEntries().front().strCode.Std(), L"AAA");
}

TEST(VAModelXml, EqualCodesAreFoundAsTheFirst)
{
    CVAModel model = ModelWithMasks();
    // Sorted, the entries are AB, ABC, ABC. Lookups and the name reach the first of the two equal
    // codes, with weight 1; the second, at index 2, stays unnamed.
    ASSERT_TRUE(model.FromXml(OperatorXml(L"ABC,1,1,4;ABC,2,2,4;AB,3,3,4", {{L"ABC", L"Name"}})));
    CString weights1;
    CString weights2;
    ASSERT_TRUE(model.GetWeights(L"ABC", weights1, weights2));
    EXPECT_EQ(weights1.Std(), L"1");
    EXPECT_EQ(model.GetEntries()[0].strCode.Std(), L"AB") << "a prefix sorts first";
    EXPECT_EQ(model.GetEntries()[2].strName.Std(), L"");
}

TEST(VAModelLookup, UnknownCodesAnswerNothing)
{
    CVAModel model = ModelWithMasks();
    ASSERT_TRUE(model.FromXml(OperatorXml(L"ABC,10,20,4", {{L"ABC", L"Abc"}})));
    CString weights1 = L"keep";
    CString weights2 = L"keep";
    // Codes match exactly: case, length and blanks count. On a miss GetWeights does not touch its
    // outputs, so weights1 still reads "keep" after the loop.
    for (const wchar_t* code : {L"abc", L"AB", L"ABCD", L" ABC", L""}) {
        EXPECT_FALSE(model.HasOperator(code)) << code;
        EXPECT_EQ(model.FindEntry(code), nullptr);
        EXPECT_EQ(model.GetOperatorName(code).Std(), L"");
        EXPECT_FALSE(model.IsXOperator(code));
        EXPECT_FALSE(model.GetWeights(code, weights1, weights2));
    }
    EXPECT_EQ(weights1.Std(), L"keep");
    ASSERT_TRUE(model.GetWeights(L"ABC", weights1, weights2));
    EXPECT_EQ(weights2.Std(), L"20");
}

TEST(VAModelLookup, PortListsAppendInTurn)
{
    CVAModel model = ModelWithMasks();
    ASSERT_TRUE(
        model.FromXml(OperatorXml(L"HOT,1,1,2;PKG,1,1,4;BTH,1,1,6", {{L"HOT", L"H"}, {L"PKG", L"P"}, {L"BTH", L"B"}})));
    std::vector<CTourOperatorEntry> list;
    // 651 has no mask here and adds nothing, although a selection takes it as 654. The return
    // value tells whether the list holds anything, not whether the call added something. BTH has
    // flags 6, which is 4 + 2, and is appended for 653 and again for 654.
    EXPECT_FALSE(model.GetPortOperators(651, list));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(model.GetPortOperators(653, list));
    EXPECT_TRUE(model.GetPortOperators(654, list));
    EXPECT_EQ(CodesOf(list), (Codes{L"BTH", L"HOT", L"BTH", L"PKG"}));
    EXPECT_TRUE(model.GetPortOperators(651, list)) << "the list was not empty";
}

TEST(VAModelSets, SavedSetsLineAssignsSetsByBits)
{
    struct Case
    {
        std::wstring text;
        // The expected return value of ParseSets: true once a number above 0 was read, even for a
        // code without an entry, as "XYZ;3" shows.
        bool anyPositive;
        Codes set1, set2, set3;
    };
    // The number is a sum of 1, 2 and 4 for sets 1, 2 and 3: 5 puts DEF in sets 1 and 3. Fractions
    // are cut, so 2.9 counts as 2, and 6e0 is 6, sets 2 and 3. A number too large for a double,
    // 1e400, lands in all three sets.
    const std::vector<Case> cases = {
        {L"ABC;1;DEF;5;", true, {L"ABC", L"DEF"}, {}, {L"DEF"}},
        {L"ABC;0;XYZ;3", true, {}, {}, {}},
        {L"ABC;0;DEF;-2;", false, {}, {}, {}},
        {L"ABC;2.9;DEF;6e0;", true, {}, {L"ABC", L"DEF"}, {L"DEF"}},
        {L"ABC; 3", true, {L"ABC"}, {L"ABC"}, {}},
        {L"ABC;;DEF;4", true, {}, {}, {L"DEF"}},     // the missing number takes the separator with it
        {L"ABC;2,5;DEF;1", true, {}, {L"ABC"}, {}},  // "," is no decimal point: "5" is skipped
        {L"ABC", false, {}, {}, {}},
        {L"", false, {}, {}, {}},
        {L"ABC;1e400;", true, {L"ABC"}, {L"ABC"}, {L"ABC"}},
    };
    for (const Case& test : cases) {
        // A fresh model for each line, because set bits stay on the entries when a new line is
        // read.
        CVAModel model = ModelWithMasks();
        ASSERT_TRUE(model.FromXml(OperatorXml(L"ABC,1,1,4;DEF,1,1,4", {})));
        EXPECT_EQ(model.ParseSets(test.text), test.anyPositive) << test.text;
        EXPECT_EQ(SetCodes(model, 1), test.set1) << test.text;
        EXPECT_EQ(SetCodes(model, 2), test.set2) << test.text;
        EXPECT_EQ(SetCodes(model, 4), test.set3) << test.text;
    }
}

TEST(VAModelSets, NewSetsReplaceTheOldButKeepUnnamedSetBits)
{
    CVAModel model = ModelWithMasks();
    ASSERT_TRUE(model.FromXml(OperatorXml(L"ABC,1,1,4;DEF,1,1,4;GHI,1,1,4", {})));
    ASSERT_TRUE(model.ParseSets(L"ABC;1;DEF;2;"));
    ASSERT_TRUE(model.ParseSets(L"GHI;4;"));
    EXPECT_TRUE(SetCodes(model, 3).empty());
    EXPECT_EQ(SetCodes(model, 4), Codes{L"GHI"});
    EXPECT_EQ(model.FindEntry(L"ABC")->nSetBits, 1) << "set bits are not reset";

    // NEW has no entry and is ignored; 3 puts DEF in sets 1 and 2. GHI is then in no set although
    // its nSetBits still reads 4, so membership has to be asked from GetSetOperators and not from
    // the bits.
    std::vector<CTourOperatorEntry> fromPage(2);
    fromPage[0].strCode = L"DEF";
    fromPage[0].nSetBits = 3;
    fromPage[1].strCode = L"NEW";
    fromPage[1].nSetBits = 7;
    EXPECT_TRUE(model.SetSets(fromPage));
    EXPECT_EQ(SetCodes(model, 1), Codes{L"DEF"});
    EXPECT_EQ(SetCodes(model, 7), Codes{L"DEF"});
    EXPECT_EQ(model.FindEntry(L"DEF")->nSetBits, 3);
    EXPECT_EQ(model.FindEntry(L"GHI")->nSetBits, 4);
}

class VAModelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(model.FromLoginJson(ParseJson(ReadFixture(ServerDataFile("reference/login-touroperators.json")))));
        ASSERT_TRUE(model.FromXml(CString(Utf8ToWide(ReadFixture(ServerDataFile("reference/touroperators.xml"))))));
        ASSERT_TRUE(model.ParseSets(Utf8ToWide(ReadFixture(ServerDataFile("reference/touroperator-sets.txt")))));
    }
    CVAModel model;
};

TEST_F(VAModelFixture, ReferenceDataFillsTheWholeModel)
{
    const auto& entries = model.GetEntries();
    // The exact counts in this test, such as 150 entries and 5 unnamed ones, belong to the
    // reference files and change with them.
    ASSERT_EQ(entries.size(), 150u);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
        [](const auto& left, const auto& right) { return left.strCode < right.strCode; }));
    EXPECT_EQ(model.GetSearchCodeSets().size(), 3u);
    EXPECT_EQ(model.GetSwitchTimeText().Std(), L"1735689600");

    std::size_t unnamed = 0;
    std::size_t withDiacritics = 0;
    for (const CTourOperatorEntry& entry : entries) {
        SCOPED_TRACE(entry.strCode.Std());
        if (entry.strName.IsEmpty()) {
            ++unnamed;
            // An unnamed operator must be missing from each travel type whatever its flags say.
            for (int travelType : {652, 653, 654, 655}) {
                const Codes codes = PortCodes(model, travelType);
                EXPECT_EQ(std::find(codes.begin(), codes.end(), entry.strCode.Std()), codes.end()) << travelType;
            }
            continue;
        }
        if (entry.strName.FindOneOf(L"ąćęłńóśźżÉéèêàâçîôûŁŚŻ") >= 0) {
            ++withDiacritics;
        }
        const auto flags = static_cast<DWORD>(entry.nFlags);
        for (int travelType : {652, 653, 654, 655}) {
            const Codes codes = PortCodes(model, travelType);
            const bool listed = std::find(codes.begin(), codes.end(), entry.strCode.Std()) != codes.end();
            // Checked in both directions: a named operator with a matching bit must be listed, and
            // one without must not.
            EXPECT_EQ(listed, (flags & model.GetMask(travelType)) != 0) << travelType;
        }
        // Bit 0x80 counts only together with a 654 bit: with mask 12, flags 132 give true and 128
        // give false.
        EXPECT_EQ(model.IsXOperator(entry.strCode), (flags & 0x80) != 0 && (flags & model.GetMask(654)) != 0);
    }
    EXPECT_EQ(unnamed, 5u);
    EXPECT_GT(withDiacritics, 20u) << "Polish and French names arrive whole";
    EXPECT_FALSE(SetCodes(model, 1).empty());
    EXPECT_FALSE(SetCodes(model, 4).empty());
}

}  // namespace
