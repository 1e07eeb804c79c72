/*
 * Checks the rules shared by the four kinds of result page: regions, offers, one-way flights and
 * hotels. Pages wraps each page's reader in a function that returns the form of the answer, so one
 * list of cases can run against all four. The other tests look at the helpers for the count line,
 * the log text and the number of rows, and at the cutting of fields that are too long.
 */
#include "grids/ResultAnswer.h"

#include <climits>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grids/HotelsAnswer.h"
#include "grids/OffersAnswer.h"
#include "grids/OneWayAnswer.h"
#include "grids/RegionsAnswer.h"

namespace {

// One answer of each page's form with `count` in its count line and `records` records.
std::wstring RecordsOf(int lines, int records)
{
    std::wstring text;
    // Each line holds its own number within the record, so every record has the full number of
    // lines and none is empty.
    for (int record = 0; record < records; ++record)
        for (int line = 0; line < lines; ++line)
            text += std::to_wstring(line + 1) + L"\n";
    return text;
}

struct SPage
{
    const char* name;
    std::wstring header;  // what stands between the count line and the records
    int recordLines;
    std::function<EResultAnswer(const CString&)> form;
};

// The page sizes passed here are far above the record counts of the cases, so they never limit a
// result.
std::vector<SPage> Pages()
{
    return {
        {"regions", L"h1\nh2\nh3\nh4\n", REGION_RECORD_LINES,
            [](const CString& text) { return ParseRegionsAnswer(text, false, 500).form; }},
        {"offers", L"", 21, [](const CString& text) { return ParseOffersAnswer(text, nullptr, 200).form; }},
        {"one-way", L"", ONEWAY_RECORD_LINES,
            [](const CString& text) { return ReadOneWayAnswer(text, SOneWayRules{}, L"", L"").form; }},
        // The hotels page begins with its place list: a case that begins with a count stands
        // after one; a text that is no page at all stands alone.
        {"hotels", L"", HOTEL_RECORD_LINES,
            [](const CString& text) {
                // Digits, a minus sign or a blank at the start mean a count line; the blank is
                // needed for the case " 1 ". The check for an empty text comes first because
                // wcschr also finds the terminating null character.
                const bool page = !text.IsEmpty() && std::wcschr(L"0123456789- ", text[0]) != nullptr;
                // The text put in front is a place list with one entry, so the count line of the
                // case follows where the reader expects it.
                return ParseHotelsAnswer(page ? CString(L"1\nPalma:5001\n" + text.Std()) : text, false, true, 200).form;
            }},
    };
}

TEST(ResultAnswer, EveryPageToldApartByItsForm)
{
    struct Case
    {
        const char* name;
        std::function<std::wstring(const SPage&)> text;
        EResultAnswer expected;
    };
    // Too few records still give rows, as with 9 announced and 1 present, but none at all makes
    // the answer unreadable. Words behind the number, as in "2 Treffer", spoil the count line even
    // though complete records follow.
    const Case cases[] = {
        {"rows", [](const SPage& p) { return L"2\n" + p.header + RecordsOf(p.recordLines, 2); }, EResultAnswer::Rows},
        {"fewer records than announced", [](const SPage& p) { return L"9\n" + p.header + RecordsOf(p.recordLines, 1); },
            EResultAnswer::Rows},
        {"count with CR and blanks", [](const SPage& p) { return L" 1 \r\n" + p.header + RecordsOf(p.recordLines, 1); },
            EResultAnswer::Rows},
        {"count 0", [](const SPage&) { return std::wstring(L"0\n"); }, EResultAnswer::NoResult},
        {"count -1", [](const SPage&) { return std::wstring(L"-1"); }, EResultAnswer::NoResult},
        {"server error", [](const SPage&) { return std::wstring(L"ERROR:0002#Wartung"); }, EResultAnswer::ServerError},
        {"an error page", [](const SPage&) { return std::wstring(L"<html><body>Bad Gateway</body></html>"); },
            EResultAnswer::Unreadable},
        {"a number and text in the count line",
            [](const SPage& p) { return L"2 Treffer\n" + p.header + RecordsOf(p.recordLines, 2); },
            EResultAnswer::Unreadable},
        {"count without records", [](const SPage& p) { return L"3\n" + p.header; }, EResultAnswer::Unreadable},
        {"binary", [](const SPage&) { return std::wstring(L"\x1f\xfffd\x08\n\x01\x02"); }, EResultAnswer::Unreadable},
    };
    for (const SPage& page : Pages()) {
        for (const Case& c : cases)
            EXPECT_EQ(page.form(CString(c.text(page))), c.expected) << page.name << ": " << c.name;
    }
    // Only the exact word is a cancel; a text of blanks is no result (the hotels page always
    // has its place list first, so it is read there).
    for (const SPage& page : Pages()) {
        if (std::string(page.name) == "hotels")
            continue;
        EXPECT_EQ(page.form(CString(L"CANCELED")), EResultAnswer::Cancelled) << page.name;
        // A single line break after the word is enough to make it no longer a cancel.
        EXPECT_EQ(page.form(CString(L"CANCELED\n")), EResultAnswer::Unreadable) << page.name;
        EXPECT_EQ(page.form(CString(L"")), EResultAnswer::NoResult) << page.name;
        EXPECT_EQ(page.form(CString(L" \r\n")), EResultAnswer::NoResult) << page.name;
    }
}

// Blanks, tabs and a '\r' around the number are ignored and a sign is allowed, but the rest must
// be digits throughout. A number too large for an int becomes INT_MAX. U+0661 is a digit in
// Unicode, but not one from 0 to 9, so it is refused.
TEST(ResultAnswer, CountLinesAreNumbersOnly)
{
    EXPECT_EQ(ParseCountLine(L"12"), 12);
    EXPECT_EQ(ParseCountLine(L"\t-1\r"), -1);
    EXPECT_EQ(ParseCountLine(L"+7 "), 7);
    EXPECT_EQ(ParseCountLine(L"99999999999999"), INT_MAX);
    for (const wchar_t* line : {L"", L"-", L"1.5", L"12a", L"ERROR", L"1 2", L"\x0661"})
        EXPECT_FALSE(ParseCountLine(line).has_value()) << line;
}

TEST(ResultAnswer, TheLogShowsTheAnswersStartEscapedOnOneLine)
{
    // Values up to FF are written with x and two hex digits, higher ones with u and four. The
    // backslash itself is doubled, so that one from the answer cannot be taken for the start of an
    // escape.
    EXPECT_EQ(EscapedAnswerStart(L"ab\n\r\t\\\x01\x7f\xe4\x20ac").Std(), L"ab\\n\\r\\t\\\\\\x01\\x7F\\xE4\\u20AC");
    // The dots show that the text was cut after the four characters allowed.
    EXPECT_EQ(EscapedAnswerStart(L"0123456789", 4).Std(), L"0123...");
    // The value of SID is replaced up to the next '&', so the session does not end up in the log,
    // while the parameters around it stay readable.
    EXPECT_EQ(EscapedAnswerStart(L"<a href=\"?x=1&SID=secret&y\">").Std(), L"<a href=\"?x=1&SID=***&y\">");
}

TEST(ResultAnswer, AHugeFieldIsCutWhereItIsReadAndCounted)
{
    const std::wstring huge(3'000'000, L'x');
    // The huge text is the fourth line of the record, its destination. The cut must shorten the
    // field and not the text, or the hotel count and airport behind it would be lost.
    const std::wstring text = L"1\nh1\nh2\nh3\nh4\nDE\n101\n7\n" + huge + L"\n\n\n12\n80\n\n499\nPMI\n0\n";
    const SRegionsAnswer answer = ParseRegionsAnswer(CString(text), false, 500);
    ASSERT_EQ(answer.form, EResultAnswer::Rows);
    ASSERT_EQ(answer.records.size(), 1u);
    EXPECT_EQ(answer.records[0].destination.GetLength(), kMaxAnswerFieldLength);
    EXPECT_EQ(answer.records[0].hotelCount.Std(), L"12") << "the lines after the cut field stay in place";
    EXPECT_EQ(answer.records[0].airport.Std(), L"PMI");
    EXPECT_EQ(answer.cutFields, 1);

    // The 0 is a place list without places and the 1 is the count. The huge name is the first line
    // of the record, and RecordsOf supplies the remaining lines as records of one line each.
    const std::wstring hotels = L"0\n1\n" + huge + L"\n" + RecordsOf(1, HOTEL_RECORD_LINES - 1);
    const SHotelsAnswer parsed = ParseHotelsAnswer(CString(hotels), false, true, 200);
    ASSERT_EQ(parsed.records.size(), 1u);
    EXPECT_EQ(parsed.records[0].name.GetLength(), kMaxAnswerFieldLength);
    EXPECT_EQ(parsed.cutFields, 1);
}

// The result is the smallest of the three numbers, but at least 0. With INT_MAX announced, 900
// present and a page of 500 it is 500; a negative count gives 0 even if records are present.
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
