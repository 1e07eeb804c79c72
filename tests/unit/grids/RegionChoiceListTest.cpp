/*
 * Checks the order of region names and the text of the choice list built from them.
 * SortRegionNames sorts in place, and BuildRegionChoiceList joins names in the order it is given
 * them.
 */
#include "grids/RegionChoiceList.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::wstring> Texts(const std::vector<CString>& names)
{
    std::vector<std::wstring> texts;
    for (const CString& name : names)
        texts.push_back(name.Std());
    return texts;
}

// Umlauts are replaced for the comparison alone; the names come out as they went in. "Österreich"
// is compared as "Osterreich" and so follows "Oman", while "ägypten" counts as "agypten" and lands
// behind all capitals.
TEST(RegionChoiceList, UmlautsSortAsTheirBaseLetterAndEqualNamesKeepTheirOrder)
{
    struct Case
    {
        const char* name;
        std::vector<CString> input;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {"folded equal keeps order", {L"Ägypten", L"Zypern", L"Agypten", L"ägypten"},
            {L"Ägypten", L"Agypten", L"Zypern", L"ägypten"}},
        {"capitals before small letters", {L"bali", L"Bali", L"Oman", L"Österreich"},
            {L"Bali", L"Oman", L"Österreich", L"bali"}},
        {"umlaut sorts inside its letter", {L"Ungarn", L"Übersee", L"Türkei"}, {L"Türkei", L"Übersee", L"Ungarn"}},
        // ß is no umlaut: it stays U+00DF and sorts after every ASCII letter.
        {"sharp s unchanged", {L"Großbritannien", L"Grossbritannien", L"Grozny"},
            {L"Grossbritannien", L"Grozny", L"Großbritannien"}},
        {"empty name first", {L"A", L""}, {L"", L"A"}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<CString> names = c.input;
        SortRegionNames(names);
        EXPECT_EQ(Texts(names), c.expected) << c.name;
    }
}

TEST(RegionChoiceList, ComparesUtf16CodeUnits)
{
    // U+1F334 is a surrogate pair in UTF-16 (D83C DF34): it sorts before U+FF21 there, although
    // its code point is higher.
    std::vector<CString> names = {L"\uFF21", L"\U0001F334"};
    // A plain comparison of wchar_t values gives the other order where wchar_t has 32 bits.
    SortRegionNames(names);
    EXPECT_EQ(Texts(names), (std::vector<std::wstring>{L"\U0001F334", L"\uFF21"}));
}

// An empty name keeps its own empty line, so the line number still leads to the right name. No
// line break follows the last entry.
TEST(RegionChoiceList, AllRegionsTextThenOneNamePerLine)
{
    EXPECT_EQ(
        BuildRegionChoiceList(L"<Alle Regionen>", {L"Bali", L"", L"Kreta"}).Std(), L"<Alle Regionen>\nBali\n\nKreta");
    EXPECT_EQ(BuildRegionChoiceList(L"<Alle Regionen>", {}).Std(), L"<Alle Regionen>");
}

}  // namespace
