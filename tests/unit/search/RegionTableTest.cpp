/*
 * Checks the region table that is read from a server answer of ten lines: five columns, each with
 * an index line and a name line, and each line led by its count. A region number goes through the
 * index list to a name row, while ids and combo entries are built from the name row itself. Load
 * checks the whole form before it replaces anything, so a refused answer keeps the previous names.
 * Small answers built in code cover the rules one by one, and recorded answers of five markets
 * check them on full lists. The last test works on the process-wide table and has to free it.
 */
#include "search/RegionTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/AppPaths.h"
#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using vel::test::ReadFileBytes;
using vel::test::ReadFixture;
using vel::test::ServerDataFile;
using vel::test::WriteFileBytes;

namespace {

// Ten lines from the five (index, names) pairs of columns 0 to 4.
CString Answer(const std::vector<std::pair<std::wstring, std::wstring>>& columns)
{
    // Columns that are not given become "0" and "0", two valid empty lists. No line feed follows
    // the tenth line, so the text has exactly nine of them.
    std::wstring text;
    for (std::size_t column = 0; column < 5; ++column) {
        const auto& pair =
            column < columns.size() ? columns[column] : std::pair<std::wstring, std::wstring>{L"0", L"0"};
        text += pair.first + L"\n" + pair.second;
        if (column < 4) {
            text += L"\n";
        }
    }
    return CString(text);
}

CString FixtureAnswer(const char* market)
{
    return CString(Utf8ToWide(ReadFixture(ServerDataFile(std::string("reference/regions-") + market + ".txt"))));
}

std::vector<std::wstring> FixtureNames(const CString& answer, int column)
{
    // A second, simple reader of the answer, independent of CRegionTable, so that the table is not
    // checked against itself.
    std::vector<std::wstring> lines;
    std::wstring line;
    for (wchar_t ch : answer.Std()) {
        if (ch == L'\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    lines.push_back(line);
    std::vector<std::wstring> names;
    std::wstring field;
    for (wchar_t ch : lines.at(2 * column + 1) + L"|") {
        if (ch == L'|') {
            names.push_back(field);
            field.clear();
        } else {
            field += ch;
        }
    }
    // The first field is the count and not a name.
    names.erase(names.begin());
    return names;
}

TEST(RegionTable, EmptyTableKnowsNoRegion)
{
    CRegionTable table;
    EXPECT_EQ(table.GetRegionName(0, L"654").Std(), L"");
    EXPECT_EQ(table.GetRegionName(-1, L"653").Std(), L"");
    EXPECT_EQ(table.FindRegionId(L"", 653), 0);
    EXPECT_EQ(table.FindRegionId(L"Kreta", 654), 0);
    // Even without data the combo gets its "no preference" entry.
    EXPECT_EQ(table.GetComboEntries(2, L"egal").size(), 1u);
}

TEST(RegionTable, IndexListMapsRegionNumbersToNameRows)
{
    CRegionTable table;
    // After the count 3 the index list reads 2, 0, 1. Region 0 therefore means name row 2, Zypern,
    // region 1 means row 0, Bali, and region 2 means row 1, Kreta.
    ASSERT_TRUE(table.Load(Answer({{L"3|2|0|1", L"3|Bali|Kreta|Zypern"}})));
    EXPECT_EQ(table.GetRegionName(0, L"654").Std(), L"Zypern");
    EXPECT_EQ(table.GetRegionName(1, L"654").Std(), L"Bali");
    EXPECT_EQ(table.GetRegionName(2, L"654").Std(), L"Kreta");
    EXPECT_EQ(table.GetRegionName(3, L"654").Std(), L"");
}

TEST(RegionTable, TravelTypesChooseTheirColumnAndIdBase)
{
    CRegionTable table;
    // One name for each column, so the name that comes back tells which column was read. Codes
    // without a column of their own, such as 651 and 6530, read column 0.
    ASSERT_TRUE(table.Load(Answer({{L"1|0", L"1|Pauschal"}, {L"1|0", L"1|Charter"}, {L"1|0", L"1|Hotel"},
        {L"1|0", L"1|Ferienhaus"}, {L"1|0", L"1|Kreuzfahrt"}})));
    const std::vector<std::pair<const wchar_t*, const wchar_t*>> names = {
        {L"654", L"Pauschal"}, {L"651", L"Pauschal"}, {L"652", L"Charter"}, {L"653", L"Hotel"}, {L"655", L"Ferienhaus"},
        {L"657", L"Kreuzfahrt"}, {L"6530", L"Pauschal"},  // codes compare exactly
    };
    for (const auto& [code, name] : names) {
        EXPECT_EQ(table.GetRegionName(0, code).Std(), name) << code;
    }
    struct IdCase
    {
        const wchar_t* name;
        int travelType;
        int id;
    };
    // An id is a base plus the name row, and with a single row the bare base shows: 20000 for 654
    // and 652, 30000 for 653, 10000 for 655. Type 657 searches column 0, which is why it finds
    // Pauschal but not Kreuzfahrt.
    const std::vector<IdCase> ids = {
        {L"Pauschal", 654, 20000}, {L"Charter", 652, 20000}, {L"Hotel", 653, 30000}, {L"Ferienhaus", 655, 10000},
        {L"Kreuzfahrt", 657, 0}, {L"Pauschal", 657, 20000},  // 657 has no id column
    };
    for (const IdCase& test : ids) {
        EXPECT_EQ(table.FindRegionId(test.name, test.travelType), test.id) << test.name << " " << test.travelType;
    }
}

TEST(RegionTable, NumbersAndRowsOutsideTheTableGiveNoName)
{
    CRegionTable table;
    // Load accepts index values that point outside the names; the lookup checks them. Region 0
    // asks for row 5 and region 2 for row -1, so both stay nameless, while region 1 reaches row 1,
    // "B".
    ASSERT_TRUE(table.Load(Answer({{L"0", L"0"}, {L"0", L"0"}, {L"3|5|1|-1", L"3|A|B|C"}})));
    EXPECT_EQ(table.GetRegionName(0, L"653").Std(), L"") << "row 5 of three";
    EXPECT_EQ(table.GetRegionName(1, L"653").Std(), L"B");
    EXPECT_EQ(table.GetRegionName(2, L"653").Std(), L"") << "row -1";
    EXPECT_EQ(table.GetRegionName(3, L"653").Std(), L"") << "beyond the index list";
    EXPECT_EQ(table.GetRegionName(-1, L"653").Std(), L"");
}

TEST(RegionTable, FindRegionIdIgnoresCaseAndTakesTheFirstRow)
{
    CRegionTable table;
    // The index list is empty, yet the search works, because it runs over the name rows. "Bali" is
    // row 3 and "bali" row 7; the first match gives 30000 + 3.
    ASSERT_TRUE(table.Load(Answer({{L"0", L"0"}, {L"0", L"0"}, {L"0", L"8|a|b|c|Bali|d|e|f|bali"}})));
    EXPECT_EQ(table.FindRegionId(L"BALI", 653), 30003);
    EXPECT_EQ(table.FindRegionId(L"Lombok", 653), 0);
}

TEST(RegionTable, PolishAndFrenchNamesSurviveAndCompareWithoutCase)
{
    CRegionTable table;
    ASSERT_TRUE(table.Load(Answer({{L"2|1|0", L"2|Côte d'Azur|Łódź Piotrkowska"}})));
    EXPECT_EQ(table.GetRegionName(0, L"651").Std(), L"Łódź Piotrkowska");
    EXPECT_EQ(table.FindRegionId(L"ŁÓDŹ PIOTRKOWSKA", 651), 20001);
    EXPECT_EQ(table.FindRegionId(L"CÔTE D'AZUR", 651), 20000);
}

TEST(RegionTable, LongNamesAreCutTo63Characters)
{
    CRegionTable table;
    const std::wstring longName(70, L'ż');
    // The limit counts characters and not bytes: "ż" takes two bytes in UTF-8, and 63 of them
    // remain.
    ASSERT_TRUE(table.Load(Answer({{L"1|0", L"1|" + longName}})));
    EXPECT_EQ(table.GetRegionName(0, L"654").Std(), longName.substr(0, 63));
}

// Random bytes with more than nine line feeds, as a damaged or foreign answer may be: fixed, so
// that the case is the same at every run.
std::wstring GarbageWithLineFeeds()
{
    std::wstring text;
    unsigned state = 12345;
    for (int i = 0; i < 600; ++i) {
        // Unsigned arithmetic wraps without undefined behaviour, so the sequence repeats exactly.
        state = state * 1103515245u + 12345u;
        const auto ch = static_cast<wchar_t>((state >> 16) % 256);
        // A line feed is forced at each 40th position, starting with 0, which gives at least 15 in
        // 600 characters. The count of lines alone therefore does not make the text look too
        // short.
        text += i % 40 == 0 ? L'\n' : ch;
    }
    return text;
}

TEST(RegionTable, AnswersOfAnotherFormAreRefusedAndKeepThePreviousTable)
{
    const std::vector<std::wstring> html = {L"<!DOCTYPE html>", L"<html>", L"<head>", L"<title>500</title>", L"</head>",
        L"<body>", L"<h1>Internal Server Error</h1>", L"<p>Bitte später erneut.</p>", L"</body>", L"</html>", L""};
    std::wstring htmlPage;
    for (const std::wstring& line : html)
        htmlPage += line + L"\n";
    struct Case
    {
        const char* name;
        CString answer;
    };
    // The cases go from a wrong number of lines to faults inside a list: a count that is no
    // number, is negative or does not agree with the values after it. Even "0|" is refused, since
    // the bar announces a value that the count denies.
    const std::vector<Case> cases = {
        {"empty", L""},
        {"two lines", L"1|0\n1|Rhodos"},
        {"nine lines", L"0\n0\n0\n0\n0\n0\n0\n0\n0"},
        {"ten empty lines", L"\n\n\n\n\n\n\n\n\n"},
        {"an error page of the server", CString(htmlPage)},
        {"random bytes", CString(GarbageWithLineFeeds())},
        {"a count that is no number", Answer({{L"x|0", L"1|Kreta"}})},
        {"a negative count", Answer({{L"-1", L"0"}})},
        {"a count beyond any list", Answer({{L"2000000000|0", L"1|Kreta"}})},
        {"fewer values than the count", Answer({{L"2|0", L"2|Kreta|Rhodos"}})},
        {"more values than the count", Answer({{L"1|2|1|0", L"3|A|B|C"}})},
        {"a count without values but a bar", Answer({{L"0", L"0|"}})},
        {"an index that is no number", Answer({{L"2|0|eins", L"2|Kreta|Rhodos"}})},
        {"text after the tenth line", CString(Answer({}).Std() + L"\nERROR:0002")},
    };
    CRegionTable table;
    // A good table is loaded once, before the loop. Each refused answer must leave Kreta readable,
    // which would fail if Load cleared the table before it had checked the text.
    ASSERT_TRUE(table.Load(Answer({{L"1|0", L"1|Kreta"}})));
    for (const Case& test : cases) {
        EXPECT_FALSE(table.Load(test.answer)) << test.name;
        EXPECT_EQ(table.GetRegionName(0, L"654").Std(), L"Kreta") << test.name;
    }
}

TEST(RegionTable, LinesMayEndInCarriageReturnLineFeed)
{
    CRegionTable table;
    // The line end after the tenth line is accepted, unlike the further text in the refused cases
    // above.
    ASSERT_TRUE(table.Load(L"1|0\r\n1|Kreta\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"));
    EXPECT_EQ(table.GetRegionName(0, L"654").Std(), L"Kreta");
}

TEST(RegionTable, TenEmptyListsGiveOneEmptyRow)
{
    CRegionTable table;
    ASSERT_TRUE(table.Load(Answer({})));
    // Empty lists still give one row, whereas a freed table has none.
    EXPECT_EQ(table.GetNameRows(), 1);
    EXPECT_EQ(table.GetIndexRows(), 1);
    EXPECT_EQ(table.GetRegionName(0, L"654").Std(), L"");
}

TEST(RegionTable, TheLongestListSizesTheRows)
{
    CRegionTable table;
    // The row counts are shared by the columns and follow the longest list, here three. Column 1
    // has a single region, so its rows 1 and 2 exist but must read as empty.
    ASSERT_TRUE(table.Load(Answer({{L"3|2|1|0", L"3|A|B|C"}, {L"1|0", L"1|X"}})));
    EXPECT_EQ(table.GetIndexRows(), 3);
    EXPECT_EQ(table.GetNameRows(), 3);
    EXPECT_EQ(table.GetRegionName(2, L"654").Std(), L"A");
    EXPECT_EQ(table.GetRegionName(0, L"654").Std(), L"C");
    EXPECT_EQ(table.GetRegionName(0, L"652").Std(), L"X");
    EXPECT_EQ(table.GetRegionName(1, L"652").Std(), L"") << "column 1 has one region";
}

TEST(RegionTable, ComboEntriesCarryTheirRowsIdsAfterTheNoPreferenceEntry)
{
    CRegionTable table;
    // The index lists are empty because combo entries come from the name rows alone. Two columns
    // hold an empty name, to show that such a row gets no entry but still counts.
    ASSERT_TRUE(table.Load(Answer({{L"0", L"2|Kreta|Rhodos"}, {L"0", L"0"}, {L"0", L"4|Bali||Bali Nord|bali"},
        {L"0", L"1|Harz"}, {L"0", L"2||Karibik"}})));
    struct Case
    {
        int column;
        std::vector<std::pair<std::wstring, DWORD>> entries;
    };
    // The item data is a base plus the row: in column 2 row 1 is empty, so "Bali Nord" keeps
    // 30002. The bases go by column and are not those of FindRegionId throughout: column 0 starts
    // at 10000 here, while a search for 654 starts at 20000.
    const std::vector<Case> cases = {
        {0, {{L"egal", 1}, {L"Kreta", 10000}, {L"Rhodos", 10001}}},
        {1, {{L"egal", 1}}},
        // Equal and prefix names keep their own rows.
        {2, {{L"egal", 1}, {L"Bali", 30000}, {L"Bali Nord", 30002}, {L"bali", 30003}}},
        {3, {{L"egal", 1}, {L"Harz", 10000}}},
        {4, {{L"egal", 1}, {L"Karibik", 30001}}},
        {5, {{L"egal", 1}}},
    };
    for (const Case& test : cases) {
        std::vector<std::pair<std::wstring, DWORD>> entries;
        for (const auto& entry : table.GetComboEntries(test.column, L"egal")) {
            entries.emplace_back(entry.text.Std(), entry.itemData);
        }
        EXPECT_EQ(entries, test.entries) << "column " << test.column;
    }
}

TEST(RegionTable, FreedTableKnowsNoRegion)
{
    CRegionTable table;
    ASSERT_TRUE(table.Load(Answer({{L"1|0", L"1|Kreta"}})));
    table.Free();
    EXPECT_EQ(table.GetNameRows(), 0);
    EXPECT_EQ(table.GetRegionName(0, L"654").Std(), L"");
    EXPECT_EQ(table.FindRegionId(L"Kreta", 654), 0);
}

TEST(RegionTableFixture, EveryMarketsAnswerLoadsItsNamesWhole)
{
    for (const char* market : {"DE", "PL", "FR", "GB", "NL"}) {
        SCOPED_TRACE(market);
        const CString answer = FixtureAnswer(market);
        CRegionTable table;
        ASSERT_TRUE(table.Load(answer));
        // In the order of the columns, so codes[column] reads the same column as FixtureNames.
        const wchar_t* codes[] = {L"654", L"652", L"653", L"655", L"657"};
        for (int column = 0; column < 5; ++column) {
            const std::vector<std::wstring> names = FixtureNames(answer, column);
            // Region number 0 stands for "no region" in the grids and names none.
            EXPECT_EQ(table.GetRegionName(0, codes[column]).Std(), L"") << "column " << column;
            std::vector<std::wstring> byNumber;
            // Region numbers start at 1 in these answers. The names found are sorted and compared
            // with the sorted list, because the index order may differ from the name order; a name
            // reached twice or missed would make the two differ.
            for (std::size_t number = 1; number <= names.size(); ++number) {
                byNumber.push_back(table.GetRegionName(static_cast<int>(number), codes[column]).Std());
            }
            // Every name is reached by exactly one region number.
            std::sort(byNumber.begin(), byNumber.end());
            std::vector<std::wstring> expected = names;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(byNumber, expected) << "column " << column;
            // One more for "egal". This holds as long as no name is empty, since empty rows get no
            // entry.
            EXPECT_EQ(table.GetComboEntries(column, L"egal").size(), names.size() + 1);
        }
    }
}

TEST(RegionTableFixture, PolishHotelRegionsAreFoundByTheirNames)
{
    CRegionTable table;
    ASSERT_TRUE(table.Load(FixtureAnswer("PL")));
    const int id = table.FindRegionId(L"łódź piotrkowska", 653);
    ASSERT_GE(id, 30000);
    const auto entries = table.GetComboEntries(2, L"egal");
    const auto found = std::find_if(
        entries.begin(), entries.end(), [](const auto& entry) { return entry.text == L"Łódź Piotrkowska"; });
    ASSERT_NE(found, entries.end());
    // For column 2 both ways use 30000 plus the row, so an id found by name also selects the entry
    // in the combo.
    EXPECT_EQ(static_cast<int>(found->itemData), id);
}

TEST(RegionTableGlobal, FetchRegionsdatenLoadsTheProcessTableAndLogsTheAnswer)
{
    // Must stand before the data folder is asked for, so that the log goes to the temporary home.
    vel::test::TempHome home;
    CString dataFolder;
    ASSERT_TRUE(CAppPaths::GetDataFolder(dataFolder, true));
    const fs::path detailLog = fs::path(WideToUtf8(dataFolder.Std())) / "FetchRegionsdaten.log";
    WriteFileBytes(detailLog, "");  // support creates the file to switch the log on

    ASSERT_TRUE(FetchRegionsdaten(FixtureAnswer("FR")));
    EXPECT_GT(FindRegionId(L"crète", 654), 0);
    EXPECT_NE(ReadFileBytes(detailLog).find("Crète"), std::string::npos);

    EXPECT_FALSE(FetchRegionsdaten(L"broken"));
    EXPECT_GT(FindRegionId(L"Crète", 654), 0) << "a refused answer keeps the table";
    // The process table is shared with other tests, so it is emptied here; the two checks after it
    // show that the free functions then find nothing.
    FreeRegionTable();
    EXPECT_EQ(FindRegionId(L"Crète", 654), 0);
    EXPECT_EQ(GetRegionName(0, L"654").Std(), L"");
}

}  // namespace
