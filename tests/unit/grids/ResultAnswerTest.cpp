#include "grids/ResultAnswer.h"

#include <climits>

#include <gtest/gtest.h>

#include "grids/LineRecordReader.h"

namespace {

TEST(ResultAnswer, ClassifiedByTextAndCount)
{
    struct Case
    {
        const wchar_t* answer;
        EResultAnswer expected;
    };
    const Case cases[] = {
        {L"3\nh\n", EResultAnswer::Rows},
        {L"0\n", EResultAnswer::NoResult},
        {L"-1\n", EResultAnswer::NoResult},
        {L"", EResultAnswer::NoResult},
        {L"CANCELED", EResultAnswer::Cancelled},
        // Only the exact word: anything around it is some other text without a count.
        {L"CANCELED\n", EResultAnswer::NoResult},
        {L"canceled", EResultAnswer::NoResult},
        {L"ERROR", EResultAnswer::ServerError},
        {L"ERROR:0002#limit", EResultAnswer::ServerError},
        {L" \r\n\terror: no session", EResultAnswer::ServerError},
        {L"Error", EResultAnswer::ServerError},
        {L"ERRO", EResultAnswer::NoResult},
        {L"1 ERROR", EResultAnswer::Rows},
    };
    for (const Case& c : cases) {
        const int count = CLineRecordReader(std::wstring_view(c.answer)).ReadCount();
        EXPECT_EQ(ClassifyResultAnswer(c.answer, count), c.expected) << c.answer;
    }
}

TEST(ResultAnswer, RowsNeverExceedRecordsOrPageAndAreNeverNegative)
{
    struct Case
    {
        int announced, present, page, expected;
    };
    const Case cases[] = {
        {3, 3, 500, 3},
        {1000000000, 3, 500, 3},
        {INT_MAX, 900, 500, 500},
        {2, 5, 500, 2},
        {-1, 0, 500, 0},
        {INT_MIN, 4, 500, 0},
        {5, 5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowsToShow(c.announced, c.present, c.page), c.expected) << c.announced << " " << c.present;
}

}  // namespace
