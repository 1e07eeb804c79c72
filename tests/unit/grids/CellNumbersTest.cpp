/*
 * Runs ParseExactInt over a table of texts: a text is a number only when printing the parsed int
 * gives back the same characters, so leading zeros, a plus sign, blanks and values beyond int are
 * refused.
 */
#include "grids/CellNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(CellNumbers, OnlyTheTextPrintfGivesBackIsANumber)
{
    struct Case
    {
        const wchar_t* text;
        bool isInt;
        int value;
    };
    const Case cases[] = {
        {L"12", true, 12},
        {L"-3", true, -3},
        {L"0", true, 0},
        {L"2147483647", true, 2147483647},
        {L"-2147483648", true, -2147483647 - 1},
        {L"007", false, 0},
        {L"", false, 0},
        {L"12a", false, 0},
        {L" 1", false, 0},
        {L"1 ", false, 0},
        {L"+5", false, 0},
        {L"-0", false, 0},
        {L"2147483648", false, 0},
        {L"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // 77 is no expected value in the table, so a write during a refusal would show.
        int value = 77;
        EXPECT_EQ(ParseExactInt(c.text, value), c.isInt) << c.text;
        EXPECT_EQ(value, c.isInt ? c.value : 77) << "a refused text leaves the value alone";
    }
}

}  // namespace
