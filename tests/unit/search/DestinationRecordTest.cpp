/*
 * Checks the parser that turns a bar-separated destination record into the fields of a search.
 * Parse finds its values by position through RecordField, turns the room and board codes into list
 * indexes, the seconds into a date text and the ages into an adult count with child ages. A record
 * may stop early; what is absent then comes out empty.
 */
#include "search/DestinationRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/AppStrings.h"

namespace fs = std::filesystem;

namespace {

class DestinationRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The strings are set up before each test, in German, since codes such as DZ and ÜF are
        // the German ones.
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
    }
};

TEST_F(DestinationRecordTest, FieldsOfTheRecord)
{
    std::tm date{};
    date.tm_mday = 3;
    // Months count from 0 and years from 1900, so 6 and 127 mean July 2027 and the date comes back
    // as 030727.
    date.tm_mon = 6;
    date.tm_year = 127;
    date.tm_hour = 10;
    // Lets mktime work out whether summer time applies on that day.
    date.tm_isdst = -1;
    CString record;
    record.Format(
        L"Hotel Sol|DZ|HP|7|ABC;DEF|%lld|FRA|PMI|x|4711|Kunde|25;25;8;12", static_cast<long long>(std::mktime(&date)));
    const SDestinationRecord parsed = SDestinationRecord::Parse(record);
    EXPECT_EQ(parsed.hotelName, CString(L"Hotel Sol"));
    EXPECT_EQ(parsed.roomIndex, 2);
    EXPECT_EQ(parsed.boardIndex, 3);
    EXPECT_EQ(parsed.duration, CString(L"7"));
    EXPECT_EQ(parsed.operators, CString(L"ABC;DEF"));
    EXPECT_EQ(parsed.departureDate, CString(L"030727"));
    EXPECT_EQ(parsed.departureAirports, CString(L"FRA"));
    EXPECT_EQ(parsed.destinationAirports, CString(L"PMI"));
    EXPECT_EQ(parsed.iffFilter, CString(L"4711"));
    EXPECT_EQ(parsed.adults, 2);
    EXPECT_EQ(parsed.childAges, (std::vector<CString>{L"8", L"12"}));
}

TEST_F(DestinationRecordTest, AgesCountAdultsAndFillAtMostFourChildren)
{
    struct Case
    {
        const wchar_t* ages;
        bool hasAges;
        int adults;
        std::vector<CString> children;
    };
    // Exactly 25 counts as an adult and 250 is a child's age. Empty entries are skipped, and after
    // four children a fifth is dropped while a later 25 still counts.
    const Case cases[] = {
        {L"25;25;8;12", true, 2, {L"8", L"12"}},
        {L"8;25;;3;", true, 1, {L"8", L"3"}},
        {L"1;2;3;4;5;25", true, 1, {L"1", L"2", L"3", L"4"}},
        {L"250;25", true, 1, {L"250"}},
        {L"", false, 0, {}},
    };
    for (const Case& c : cases) {
        // The bars leave the fields before the ages empty, so only the ages can set the result.
        const SDestinationRecord parsed = SDestinationRecord::Parse(CString(L"|||||||||||") + c.ages);
        EXPECT_EQ(parsed.hasAges, c.hasAges) << c.ages;
        EXPECT_EQ(parsed.adults, c.adults) << c.ages;
        EXPECT_EQ(parsed.childAges, c.children) << c.ages;
    }
    // A short record has no ages and no date.
    const SDestinationRecord shortRecord = SDestinationRecord::Parse(L"Sol");
    EXPECT_FALSE(shortRecord.hasAges);
    EXPECT_TRUE(shortRecord.departureDate.IsEmpty());
}

TEST_F(DestinationRecordTest, RoomAndBoardCodes)
{
    struct Case
    {
        const wchar_t* code;
        int room, board;
    };
    // Index 0 means no match. Each code is put to both lookups, so a room code must give board 0
    // and the other way round; "dz" shows that case matters.
    const Case cases[] = {{L"EZ", 1, 0}, {L"DZ", 2, 0}, {L"ST", 3, 0}, {L"AP", 4, 0}, {L"SU", 5, 0}, {L"BU", 6, 0},
        {L"FZ", 7, 0}, {L"V", 8, 0}, {L"Ü", 0, 1}, {L"ÜF", 0, 2}, {L"HP", 0, 3}, {L"H+", 0, 3}, {L"VP", 0, 4},
        {L"V+", 0, 4}, {L"AI", 0, 5}, {L"A+", 0, 5}, {L"dz", 0, 0}, {L"", 0, 0}, {L"LP", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SDestinationRecord::RoomIndexOf(c.code), c.room) << c.code;
        EXPECT_EQ(SDestinationRecord::BoardIndexOf(c.code), c.board) << c.code;
    }
}

// An empty field between two bars keeps its position, so "d" is field 3 and not 2.
TEST(RecordField, FieldsPastTheEndAreEmpty)
{
    EXPECT_EQ(RecordField(L"a|b||d", 0), CString(L"a"));
    EXPECT_EQ(RecordField(L"a|b||d", 2), CString(L""));
    EXPECT_EQ(RecordField(L"a|b||d", 3), CString(L"d"));
    EXPECT_EQ(RecordField(L"a|b||d", 4), CString(L""));
}

}  // namespace
