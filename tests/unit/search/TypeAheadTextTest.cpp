/*
 * Pins down how half-typed search text is treated, by running tables of inputs through the static
 * functions of CTypeAheadText. The tables share no state, so a row can be added or moved freely.
 * Airport and operator choices run over the same rows, which shows where the two differ.
 */
#include "search/TypeAheadText.h"

#include <gtest/gtest.h>

namespace {

TEST(TypeAheadText, CodesAndCommandTextsAskForNoHotelSuggestions)
{
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"", true},
        {L"IFF:12345", true},
        {L"Hotel iff:7", true},
        {L"xCRS:ABC", true},
        {L"crs:abc", true},
        {L"Iff:1", false},  // only the two spellings count
        {L":TUI", true},
        {L"?hilfe", true},
        {L"Sol ?", false},
        {L"Hotel Sol", false},
    };
    for (const auto& [text, none] : cases)
        EXPECT_EQ(CTypeAheadText::AsksNoSuggestions(text), none) << CString(text).GetLength();
}

TEST(TypeAheadText, AChosenRowKeepsWhatCameBeforeTheLastEntry)
{
    // In the first row "MUC;FR" keeps "MUC;" and drops the unfinished "FR". The airport choice
    // then adds "FRA" alone, while the operator choice adds the whole row text "FRA Frankfurt".
    const struct
    {
        const wchar_t* lastSet;
        const wchar_t* row;
        const wchar_t* airports;
        const wchar_t* operators;
    } cases[] = {
        {L"MUC;FR", L"FRA Frankfurt", L"MUC;FRA", L"MUC;FRA Frankfurt"},
        {L"MUC;FRA;ST", L"STR", L"MUC;FRA;STR", L"MUC;FRA;STR"},
        {L"MUC FRA;ST", L"SXF", L"MUC SXF", L"MUC SXF"},  // a blank anywhere wins over ";"
        {L"TUI,FT", L"FTI", L"TUI,FTI", L"TUI,FTI"},
        {L"A;B", L"BER", L"BER", L"BER"},   // three characters or less keep nothing
        {L"MUNI", L"MUC", L"MUC", L"MUC"},  // no separator keeps nothing
        {L"", L"PMI", L"PMI", L"PMI"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CTypeAheadText::AirportChoice(c.lastSet, c.row), CString(c.airports))
            << CString(c.lastSet).Std().size();
        EXPECT_EQ(CTypeAheadText::OperatorChoice(c.lastSet, c.row), CString(c.operators));
    }
}

TEST(TypeAheadText, LocalFiltersLookForTheEntryBeingTyped)
{
    const struct
    {
        const wchar_t* text;
        const wchar_t* needle;
        // Tells whether earlier entries were split off: "MUC;" gives an empty needle with cut
        // true. The leading blanks of "  MU" are trimmed and do not count as a separator.
        bool cut;
    } cases[] = {
        {L"MUC;FR", L"FR", true},
        {L"MUC;FRA;ST", L"ST", true},  // the third entry, not "FRA;ST"
        {L"MUC FR;X", L"FR;X", true},  // the blank decides
        {L"  MU", L"MU", false},
        {L"A;B", L"A;B", false},
        {L"Palma", L"Palma", false},
        {L"MUC;", L"", true},
    };
    for (const auto& c : cases) {
        bool cut = false;
        EXPECT_EQ(CTypeAheadText::FilterNeedle(c.text, cut), CString(c.needle)) << CString(c.text).GetLength();
        EXPECT_EQ(cut, c.cut);
    }
}

}  // namespace
