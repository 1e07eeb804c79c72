/*
 * Feeds short hand-written texts to the reference data parsers and checks the records that come
 * out. The delimited lists go straight in as strings, while the hotel colours and the CID are read
 * from a CReferenceDataText, which finds lines by their key. The last two tests check the layers
 * below: that line lookup, and the lenient number readers. Each test builds its own input, so no
 * state or order links them.
 */
#include "application/ReferenceDataParsers.h"

#include <gtest/gtest.h>

#include <string>

#include "common/LeadingNumber.h"
#include "common/ReferenceDataText.h"

namespace {

// The position matters: index 1 is expected for an id in hC1, 2 for one in hC2, 3 for one in both.
const COLORREF kMarks[4] = {RGB(255, 255, 255), RGB(204, 255, 153), RGB(222, 248, 255), RGB(0, 255, 255)};

TEST(ReferenceDataParsers, HotelSuggestionsKeepFieldPositionsAndEscapeLinks)
{
    // After id and name come three groups of number, text1, text2 and link, so 4 opens the second
    // group and its two texts are empty.
    const std::wstring data = L"17| Hôtel Łazienki |3| Zakopane|Tatry|http://x/?a=1&b=2|4|||l2|5|t|u|l3"
                              L"#18|Zweites Haus"
                              L"#";
    const auto suggestions = CReferenceDataParsers::ParseHotelSuggestions(data);
    ASSERT_EQ(suggestions.size(), 2u) << "the closing '#' makes no record";
    EXPECT_EQ(suggestions[0].id, 17);
    EXPECT_EQ(suggestions[0].name, CString(L"Hôtel Łazienki ")) << "only leading blanks go";
    EXPECT_EQ(suggestions[0].groups[0].number, 3);
    EXPECT_EQ(suggestions[0].groups[0].text1, CString(L"Zakopane"));
    // The colon stays as it is, while slash, question mark, equals sign and ampersand are
    // percent-encoded.
    EXPECT_EQ(suggestions[0].groups[0].link, CString(L"http:%2F%2Fx%2F%3Fa%3D1%26b%3D2"));
    EXPECT_EQ(suggestions[0].groups[1].number, 4);
    EXPECT_TRUE(suggestions[0].groups[1].text1.IsEmpty()) << "an empty field keeps its place";
    EXPECT_EQ(suggestions[0].groups[1].link, CString(L"l2"));
    EXPECT_EQ(suggestions[0].groups[2].text2, CString(L"u"));
    EXPECT_EQ(suggestions[1].id, 18);
    // Record 18 stops after its name; the groups it lacks read as 0 and empty text.
    EXPECT_EQ(suggestions[1].groups[2].number, 0);
    EXPECT_TRUE(suggestions[1].groups[0].link.IsEmpty());
}

TEST(ReferenceDataParsers, VaColorsNeedSixDigits)
{
    // DEF has four digits and X no colour, so both are dropped; an empty code with a valid colour
    // is kept.
    const auto colors = CReferenceDataParsers::ParseVaColors(L"ABC;FF8000|DEF;FF80|TUI;00ff7f|;123456|X");
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors[0].code, CString(L"ABC"));
    EXPECT_EQ(colors[0].color, RGB(255, 128, 0));
    EXPECT_EQ(colors[1].code, CString(L"TUI"));
    EXPECT_EQ(colors[1].color, RGB(0, 255, 127));
    EXPECT_TRUE(colors[2].code.IsEmpty());
}

TEST(ReferenceDataParsers, ToepfeSkipEmptyRecordsAndDefaultTheSymbol)
{
    const auto ranges = CReferenceDataParsers::ParseToepfe(L"650;1;7||651;8;14;*|652");
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].travelType, 650);
    EXPECT_EQ(ranges[0].upperBound, 7);
    EXPECT_EQ(ranges[0].symbol, L'-');
    EXPECT_EQ(ranges[1].lowerBound, 8);
    EXPECT_EQ(ranges[1].symbol, L'*');
    EXPECT_EQ(ranges[2].travelType, 652);
    EXPECT_EQ(ranges[2].lowerBound, 0);
}

TEST(ReferenceDataParsers, HotelInBothMarkListsGetsTheThirdColour)
{
    // 200 stands in both lists; x and 0 add no entry, nor does the 400 under hC3.
    const CReferenceDataText text(L"v\nd\nhC1=100,200\nhC2=200,300,x,0\nhC3=400\nhC2 300");
    const auto colors = CReferenceDataParsers::ParseHotelColors(text, kMarks);
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_EQ(colors.at(100), kMarks[1]);
    EXPECT_EQ(colors.at(200), kMarks[3]);
    EXPECT_EQ(colors.at(300), kMarks[2]);
}

TEST(ReferenceDataParsers, CidIsTakenFromTheLastLineThatStartsWithIt)
{
    // The value ends at the next equals sign, and the key must match in case and start the line.
    EXPECT_EQ(CReferenceDataParsers::ParseCid(CReferenceDataText(L"CID=first\nxCID=no\nCID=abc=def\ncid=low")),
        CString(L"abc"));
    EXPECT_TRUE(CReferenceDataParsers::ParseCid(CReferenceDataText(L"a\n CID=x")).IsEmpty());
}

TEST(ReferenceDataText, KeyedLinesFollowALineBreak)
{
    const CReferenceDataText text(L"tkt=not this\nx\ntp2lists={\"a\":1}\ntkt=rest\nof text");
    EXPECT_EQ(text.RestAfterKeyedLine(L"tkt="), std::optional<std::wstring_view>(L"rest\nof text"));
    EXPECT_EQ(text.KeyedLineValue(L"tp2lists="), std::optional<std::wstring_view>(L"{\"a\":1}"));
    EXPECT_FALSE(text.KeyedLineValue(L"tkt=").has_value() && text.KeyedLineValue(L"tkt=")->empty());
    EXPECT_FALSE(CReferenceDataText(L"a\nhoteltags={}").KeyedLineValue(L"hoteltags=").has_value())
        << "a keyed line without a following line break is not taken";
    // Lines count from 0.
    EXPECT_EQ(text.Line(3), L"tkt=rest");
    EXPECT_TRUE(text.Line(40).empty());
}

TEST(LeadingNumber, ReadsLikeTheServerWritesAndSaturates)
{
    struct Case
    {
        const wchar_t* text;
        int value;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {{L"  42abc", 42}, {L"-7", -7}, {L"+5", 5}, {L"x1", 0}, {L"", 0}, {L"99999999999", 2147483647},
        {L"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ReadLeadingInt(c.text), c.value) << c.text;
    EXPECT_EQ(ReadLeadingHex(L"fF"), 255u);
    EXPECT_EQ(ReadLeadingHex(L"G0"), 0u);
}

}  // namespace
