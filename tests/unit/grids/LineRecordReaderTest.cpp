#include "grids/LineRecordReader.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

TEST(LineRecordReader, CountIsReadAsWideAtoi)
{
    struct Case
    {
        const wchar_t* answer;
        int count;
    };
    // Leading blanks and a sign are accepted, reading stops at the first other character, a line
    // without a number gives 0, and numbers out of range are held at the limits of int.
    const Case cases[] = {
        {L"3\nx", 3},
        {L"  -1\n", -1},
        {L"+12abc\n", 12},
        {L"42\r\n", 42},
        {L"x3\n", 0},
        {L"\n3\n", 0},  // line 0 is empty: the count of the next line does not count
        {L"", 0},
        {L"99999999999\n", INT_MAX},
        {L"-99999999999\n", INT_MIN},
    };
    for (const Case& c : cases) {
        CLineRecordReader reader{std::wstring_view(c.answer)};
        EXPECT_EQ(reader.ReadCount(), c.count) << c.answer;
    }
}

TEST(LineRecordReader, RecordsAreViewsAndAShortLastRecordHasEmptyFields)
{
    const CString answer = L"2\nh1\nh2\na\nb\nc\nd\ne";
    CLineRecordReader reader(answer);
    EXPECT_EQ(reader.ReadCount(), 2);
    EXPECT_TRUE(reader.SkipLines(2));
    std::vector<std::wstring_view> fields;
    ASSERT_TRUE(reader.NextRecord(3, fields));
    EXPECT_EQ(fields, (std::vector<std::wstring_view>{L"a", L"b", L"c"}));
    // Eight characters precede the first field: 2, h1 and h2 with their three line feeds.
    EXPECT_EQ(fields[0].data(), answer.GetString() + 8) << "a field points into the answer";
    ASSERT_TRUE(reader.NextRecord(3, fields));
    // Only d and e are left for three fields, so the third is empty and the call still succeeds.
    // It fails only when no line is left at all.
    EXPECT_EQ(fields, (std::vector<std::wstring_view>{L"d", L"e", L""}));
    EXPECT_FALSE(reader.HasMoreLines());
    EXPECT_FALSE(reader.NextRecord(3, fields));
    EXPECT_EQ(reader.NextLine(), L"");
}

TEST(LineRecordReader, LineEndsDecideWhetherALineBegins)
{
    // A final line feed ends the last line; no empty line follows it.
    CLineRecordReader terminated{std::wstring_view(L"1\na\n")};
    terminated.ReadCount();
    EXPECT_EQ(terminated.NextLine(), L"a");
    EXPECT_FALSE(terminated.HasMoreLines());

    // Empty lines are fields like any other.
    CLineRecordReader empties{std::wstring_view(L"1\n\n\nz")};
    empties.ReadCount();
    std::vector<std::wstring_view> fields;
    ASSERT_TRUE(empties.NextRecord(3, fields));
    EXPECT_EQ(fields, (std::vector<std::wstring_view>{L"", L"", L"z"}));

    CLineRecordReader shortHeader{std::wstring_view(L"5\nh1\nh2")};
    shortHeader.ReadCount();
    // The result is false because four lines were asked for and two were there; those two are used
    // up all the same.
    EXPECT_FALSE(shortHeader.SkipLines(4));
    EXPECT_FALSE(shortHeader.HasMoreLines());
}

TEST(LineRecordReader, FieldTextDropsTheCarriageReturnOfCrLfAnswers)
{
    CLineRecordReader reader{std::wstring_view(L"1\r\nBerlin\r\n 7\r\n")};
    EXPECT_EQ(reader.ReadCount(), 1);
    EXPECT_EQ(FieldText(reader.NextLine()).Std(), L"Berlin");
    EXPECT_EQ(FieldInt(reader.NextLine()), 7);
    EXPECT_EQ(FieldText(L"a\r\r").Std(), L"a\r") << "only the line end's own CR goes";
}

}  // namespace
