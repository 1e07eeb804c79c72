/*
 * Checks the two hotel colour groups, whose membership is kept as one colour per hotel: group 1,
 * group 2 or both, while a hotel in no group has no entry. CHotelColorGroups works on a map owned
 * by the caller, so changes made through it show up in that map. The tests follow the data out
 * through the export text and the save body, and back in through ReadImportFile and the reference
 * data parser. The last test sorts a server's reply to a save into its outcomes.
 */
#include "grids/HotelColorGroups.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/ReferenceDataText.h"
#include "application/ReferenceDataParsers.h"
#include "support/TempHome.h"

namespace {

// The application's group colours: none, group 1, group 2, both.
constexpr COLORREF kGroupColours[4] = {RGB(255, 255, 255), RGB(204, 255, 153), RGB(222, 248, 255), RGB(0, 255, 255)};
constexpr COLORREF kWhite = kGroupColours[0];
constexpr COLORREF kGroup1 = kGroupColours[1];
constexpr COLORREF kGroup2 = kGroupColours[2];
constexpr COLORREF kBoth = kGroupColours[3];

// Import has no parser of its own here: the file's text goes through the reference data parser,
// with the same colour table as the groups. Comparing the resulting maps therefore checks the
// export format and the parser against each other.
CHotelColorGroups::ColorMap ParseAsTheLoginDoes(const CString& text)
{
    return CReferenceDataParsers::ParseHotelColors(CReferenceDataText(text.Std()), kGroupColours);
}

// Binary mode keeps "\r\n" as written on every platform. The temporary stream closes at the end of
// the statement, so the bytes are in the file before a test reads it.
void WriteFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(HotelColorGroups, AGroupAddedToAHotelOfTheOtherGroupPutsItIntoBoth)
{
    struct Step
    {
        const char* what;
        int group;  // 1, 2, 3 both, 0 remove
        COLORREF expected;
    };
    // The steps share one hotel and one map, so each expected colour depends on the steps before
    // it. Group 1 gives both groups in the second step, where the hotel is in group 2, but plain
    // group 1 after the removal.
    const Step steps[] = {
        {"group 2 on a hotel in no group", 2, kGroup2},
        {"group 1 on it: both groups", 1, kBoth},
        {"group 1 again: stays in both", 1, kBoth},
        {"removed from all groups: white", 0, kWhite},
        {"group 1 on it: group 1", 1, kGroup1},
        {"group 1 again: stays in group 1", 1, kGroup1},
        {"both groups at once", 3, kBoth},
    };
    CHotelColorGroups::ColorMap colours;
    CHotelColorGroups groups(colours, kGroupColours);
    for (const Step& step : steps) {
        COLORREF result = 0;
        if (step.group == 0)
            result = groups.Remove(77);
        else if (step.group == 3)
            result = groups.AddToBothGroups(77);
        else
            result = groups.AddToGroup(77, step.group);
        EXPECT_EQ(result, step.expected) << step.what;
        // White is also the answer for a hotel that is not in the map, as after the removal step.
        EXPECT_EQ(groups.ColorOf(77), step.expected) << step.what;
    }
    groups.Remove(77);
    EXPECT_TRUE(colours.empty()) << "a hotel in no group leaves the map";
}

TEST(HotelColorGroups, ExportListsBothGroupsFirstInEachLine)
{
    CHotelColorGroups::ColorMap colours{{10, kGroup1}, {20, kGroup2}, {30, kBoth}, {5, kBoth}};
    const CHotelColorGroups groups(colours, kGroupColours);
    // Hotels 5 and 30 are in both groups and lead both lines, followed by the hotels of that
    // line's group alone. Each number is followed by a comma, the last one too, and an empty group
    // still gets its line.
    EXPECT_EQ(groups.FormatExport(), CString(L"hC1=5,30,10,\nhC2=5,30,20,\n"));

    CHotelColorGroups::ColorMap none;
    EXPECT_EQ(CHotelColorGroups(none, kGroupColours).FormatExport(), CString(L"hC1=\nhC2=\n"));
}

TEST(HotelColorGroups, ExportedFileReadsBackToTheSameGroups)
{
    vel::test::TempHome home;
    const auto file = home.Root() / "HotelColors.txt";
    CHotelColorGroups::ColorMap colours{{10, kGroup1}, {20, kGroup2}, {30, kBoth}, {4000000, kGroup1}};
    const CHotelColorGroups groups(colours, kGroupColours);
    ASSERT_TRUE(CHotelColorGroups::WriteExportFile(file, groups.FormatExport()));

    const std::optional<CString> text = CHotelColorGroups::ReadImportFile(file);
    ASSERT_TRUE(text);
    EXPECT_EQ(ParseAsTheLoginDoes(*text), colours);

    // A file that went through a Windows editor reads the same.
    WriteFile(file, "hC1=30,10,4000000,\r\nhC2=30,20,\r\n");
    // The order of the numbers has no effect on the map, and neither do the carriage returns.
    EXPECT_EQ(ParseAsTheLoginDoes(*CHotelColorGroups::ReadImportFile(file)), colours);
}

TEST(HotelColorGroups, MalformedLinesOfAnImportFileAreSkipped)
{
    vel::test::TempHome home;
    const auto file = home.Root() / "HotelColors.txt";
    // From the first hC1 line just 12 and 7 survive: text, an empty entry, a negative number and 0
    // are dropped one by one without losing the line. The unknown hC3, the hC2 without an equals
    // sign and the indented line count for nothing, so 99 and 55 are missing from the result.
    // Hotel 12 stands in both lists and becomes kBoth.
    WriteFile(file,
        "garbage line\n"
        "hC1=12,abc,,-5,0,7\n"
        "hC3=99,\n"
        "hC2\n"
        "  hC2=55,\n"
        "hC2=12,\n"
        "hC1=8");  // last line without its line feed
    const std::optional<CString> text = CHotelColorGroups::ReadImportFile(file);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Right(3), CString(L"=8\n")) << "every line ends with a line feed";
    const CHotelColorGroups::ColorMap expected{{12, kBoth}, {7, kGroup1}, {8, kGroup1}};
    EXPECT_EQ(ParseAsTheLoginDoes(*text), expected);

    // A file that cannot be read gives an empty optional, which a caller can tell apart from a
    // file without text.
    EXPECT_FALSE(CHotelColorGroups::ReadImportFile(home.Root() / "missing.txt"));
}

TEST(HotelColorGroups, SaveBodyCarriesBothListsWithEscapedValues)
{
    CHotelColorGroups::ColorMap colours{{10, kGroup1}, {20, kGroup2}, {30, kBoth}};
    const CHotelColorGroups groups(colours, kGroupColours);
    // The session id holds the characters that would otherwise split the body: & becomes %26, =
    // becomes %3D and the blank %20. The commas of the lists are escaped to %2C as well.
    EXPECT_EQ(groups.FormatSaveBody(L"ab&c=1 2", L"5.5.9.1937"),
        CString(L"SID=ab%26c%3D1%202&VERSION=5.5.9.1937&hC1=30%2C10%2C&hC2=30%2C20%2C&job=saveHotelColors"));
}

TEST(HotelColorGroups, OnlyAPositiveAnswerOfADoneRequestCountsAsSaved)
{
    struct Case
    {
        bool done;
        const wchar_t* answer;
        EHotelColorSave expected;
    };
    // White space around the answer is ignored, and the error word is recognised in upper and
    // lower case. An answer of white space alone counts as no answer, not as a success.
    const Case cases[] = {
        {true, L"OK", EHotelColorSave::Saved},
        {true, L"  OK\r\n", EHotelColorSave::Saved},
        {true, L"ERROR: Datenbank nicht erreichbar", EHotelColorSave::Refused},
        {true, L"error:0001", EHotelColorSave::Refused},
        {true, L"\r\nERROR", EHotelColorSave::Refused},
        {true, L"", EHotelColorSave::NoAnswer},
        {true, L" \n", EHotelColorSave::NoAnswer},
        // A failed request never counts, whatever the buffer still holds from an earlier one.
        {false, L"OK", EHotelColorSave::Unreachable},
        {false, L"", EHotelColorSave::Unreachable},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CHotelColorGroups::CheckSaveAnswer(c.done, c.answer), c.expected)
            << "done " << c.done << " answer '" << CString(c.answer).Std().size() << " chars'";
    }
}

}  // namespace
