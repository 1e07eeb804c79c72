/*
 * Feeds texts to the flag table and judges it by what comes back out: Parse takes a run of
 * "key;number;number;number#" entries after a leading "#", ToString writes what was kept, and
 * Contains and the two mask getters look a code up. The parse tests compare whole texts, since the
 * written form shows both which entries survived and their order. The lookup tests share a fixture
 * whose table is filled before each test.
 */
#include "net/IrisFlagTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(IrisFlagTableParse, KeepsTheEntriesBeforeTheFirstMalformedOneSortedByKey)
{
    struct Case
    {
        std::wstring text;
        std::wstring table;  // ToString after the parse
    };
    const std::vector<Case> cases = {
        {L"", L"#"}, {L"#", L"#"}, {L"AB1;1;36;0#", L"#"},  // does not begin with "#"
        {L"#XY_2;0;2048;3#AB1;1;36;0#", L"#AB1;1;36;0#XY_2;0;2048;3#"},
        {L"#AB1;1;36;0#ab2;1;1;1#", L"#AB1;1;36;0#"},        // lower case ends the read
        {L"#AB1;1;36;0#XY;1;2;3", L"#AB1;1;36;0#"},          // last entry without its "#"
        {L"#AB1;1;36;0#XY;1;2#", L"#AB1;1;36;0#"},           // a number missing
        {L"#AB1;1;36;0#XY;;2;3#", L"#AB1;1;36;0#"},          // an empty number
        {L"#A-B;1;2;3#", L"#"}, {L"#;1;2;3#", L"#;1;2;3#"},  // an empty key is a key
        {L"##A;1;2;3#", L"#"}, {L"#A;1;2;3#junk", L"#A;1;2;3#"},
        {std::wstring(L"#A;1;2;3#\0#B;1;2;3#", 19), L"#A;1;2;3#"},  // a NUL ends the text
        {L"#A; +5;\t7;-1#", L"#A;5;7;4294967295#"},                 // strtoul: blanks, signs, negation
        {L"#A;99999999999;4294967295;4294967296#", L"#A;4294967295;4294967295;4294967295#"}, {L"#A;+;1;1#", L"#"},
        {L"#B;1;1;1#AB;2;2;2#A;3;3;3#", L"#A;3;3;3#AB;2;2;2#B;1;1;1#"},  // a prefix sorts first
    };
    for (const Case& test : cases) {
        CIrisFlagTable table;
        // An entry is read in beforehand, so a Parse that added to the table instead of replacing
        // its content would show OLD in the result, even where the second text is empty.
        table.Parse(L"#OLD;1;1;1#");
        table.Parse(test.text);
        EXPECT_EQ(table.ToString(), test.table) << test.text;
    }
}

TEST(IrisFlagTableParse, TextFormSurvivesTheWayBack)
{
    CIrisFlagTable table;
    table.Parse(L"#XY_2;0;2048;3#AB1;1;36;0#");
    CIrisFlagTable copy;
    copy.Parse(table.ToString());
    EXPECT_EQ(copy.ToString(), table.ToString());
    // Two empty tables would also have equal texts; the count proves that both entries came
    // through.
    EXPECT_EQ(copy.GetEntries().size(), 2u);
}

class IrisFlagTableLookup : public ::testing::Test
{
protected:
    // The second number of an entry is what GetIrisExportMask returns and the third what
    // GetMidOfficeMask returns: AB1 gives 36 and 1. The two B entries differ in the second number,
    // so a lookup shows which one answered.
    void SetUp() override { table.Parse(L"#XY_2;0;2048;3#AB1;1;36;1#B;0;4;2#B;0;8;2#"); }
    CIrisFlagTable table;
};

TEST_F(IrisFlagTableLookup, ByCodeUpToTheFirstDashExactCase)
{
    struct Case
    {
        std::wstring code;
        bool contained;
        DWORD iris;
        DWORD midOffice;
    };
    // "AB1-X-Y" is cut to "AB1" and found, while "-AB1" is cut to the empty key, which this table
    // does not hold. "AB" and "AB12" show that the whole key has to match, not a beginning of it.
    const std::vector<Case> cases = {
        {L"AB1", true, 36, 1},
        {L"AB1-X", true, 36, 1},
        {L"AB1-X-Y", true, 36, 1},
        {L"XY_2", true, 2048, 3},
        {L"ab1", false, 0, 0},
        {L"AB", false, 0, 0},
        {L"AB12", false, 0, 0},
        {L"", false, 0, 0},
        {L"-AB1", false, 0, 0},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(table.Contains(test.code), test.contained) << test.code;
        EXPECT_EQ(table.GetIrisExportMask(test.code), test.iris);
        EXPECT_EQ(table.GetMidOfficeMask(test.code), test.midOffice);
    }
}

TEST_F(IrisFlagTableLookup, OfEqualKeysTheOneWrittenFirstAnswers)
{
    EXPECT_EQ(table.GetIrisExportMask(L"B"), 4u);
    CIrisFlagTable again;
    // Writing and reading back must not swap the two B entries, or the answer for B would turn
    // from 4 into 8.
    again.Parse(table.ToString());
    EXPECT_EQ(again.ToString(), table.ToString());
}

TEST(IrisFlagTableLookupEmpty, AnswersNothing)
{
    CIrisFlagTable table;
    EXPECT_FALSE(table.Contains(L""));
    EXPECT_EQ(table.GetIrisExportMask(L"AB1"), 0u);
}

}  // namespace
