/*
 * Checks which rows a drop-down offers for a typed text. Airports and operators are both searched
 * in two passes, first by the beginning of the code and, if that finds nothing, by the beginning
 * of the name. Codes reduces the rows to their codes, so each table checks the choice and its
 * order together.
 */
#include "search/DropDownRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/Airports.h"

namespace {

std::vector<std::wstring> Codes(const std::vector<SDropDownRow>& rows)
{
    std::vector<std::wstring> codes;
    for (const SDropDownRow& row : rows)
        codes.push_back(row.code.Std());
    return codes;
}

// Palma stands before Orly here, so the expected ORY, PMI shows that the result is ordered by code
// and not by position in this list.
CAirports SmallList()
{
    CAirports airports;
    EXPECT_TRUE(airports.Parse(L"MUC;München;de,at|MUN;Maturin;ve|MLA;Malta;de,gb|PMI;Palma de Mallorca;de,fr|"
                               L"ORY;Paris Orly;fr|NTE;Nantes;fr|"));
    return airports;
}

TEST(DropDownRows, AirportsByCodeFirstThenByNameWithinTheMarket)
{
    const CAirports airports = SmallList();
    // An empty market admits every airport. The market also limits the code pass: "MU" with FR
    // finds nothing, as neither MUC nor MUN lists fr.
    const struct
    {
        const wchar_t* text;
        const wchar_t* market;
        std::vector<std::wstring> codes;
    } cases[] = {
        {L"MU", L"", {L"MUC", L"MUN"}},
        {L"mu", L"", {L"MUC", L"MUN"}},
        {L"Mal", L"", {L"MLA"}},           // no code begins so: the names
        {L"pal", L"", {L"PMI"}},           // names in any case
        {L"MU", L"FR", {}},                // the market's airports only
        {L"Pa", L"fr", {L"ORY", L"PMI"}},  // name pass in code order
        {L"N", L"FR", {L"NTE"}},
        {L"", L"", {}},
        {L"MUCX", L"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Codes(CDropDownRows::FromAirports(airports, c.text, c.market)), c.codes)
            << "text " << CString(c.text).Std().size() << " market " << CString(c.market).GetLength();
    EXPECT_EQ(CDropDownRows::FromAirports(airports, L"MUC", L"")[0].name, CString(L"München"));
}

TEST(DropDownRows, OperatorsByExactCodeUpToFourCharactersElseByUpperCasedName)
{
    const std::vector<SDropDownRow> operators{
        {L"TUI", L"TUI Deutschland"}, {L"ALL", L"alltours"}, {L"FTI", L"FTI Touristik"}, {L"ITS", L"ITS Reisen"}};
    // Operator codes are compared with their case and names in capitals, so "tui" fails both ways.
    // "ALLT" still tries the codes, then matches ALLTOURS; "ALLTO" has five characters and goes
    // straight to the names.
    const struct
    {
        const wchar_t* text;
        std::vector<std::wstring> codes;
    } cases[] = {
        {L"T", {L"TUI"}},
        {L"tui", {}},          // codes compare exactly, names only in capitals
        {L"ALLT", {L"ALL"}},   // no code begins so: the upper-cased names
        {L"ALLTO", {L"ALL"}},  // longer texts are names
        {L"alltours", {}},     // ... typed in capitals
        {L"FTI T", {L"FTI"}},
        {L"ITS", {L"ITS"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Codes(CDropDownRows::FromOperators(operators, c.text)), c.codes) << CString(c.text).GetLength();
}

TEST(DropDownRows, AShortTextThatIsNoCodeFallsBackToNames)
{
    // The codes X1 and X2 do not begin with DER, so both rows can only come from the name pass.
    const std::vector<SDropDownRow> operators{{L"X1", L"DERTOUR"}, {L"X2", L"DER Reisen"}};
    EXPECT_EQ(Codes(CDropDownRows::FromOperators(operators, L"DER")), (std::vector<std::wstring>{L"X1", L"X2"}));
}

}  // namespace
