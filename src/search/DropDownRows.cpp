/*
 * Turns typed text into the rows of a drop-down, taken from the airport data or from a given list
 * of operators. Codes are tried first and names only when no code matched, except that operator
 * texts of more than four characters go straight to the names.
 */
#include "search/DropDownRows.h"

#include "search/Airports.h"

namespace {

template <class Selector> std::vector<SDropDownRow> Drain(Selector selector)
{
    std::vector<SDropDownRow> rows;
    // A null selector gives no rows.
    for (; selector && selector->IsMatch(); selector->Next())
        rows.push_back({selector->GetCode(), selector->GetName()});
    return rows;
}

bool BeginsWith(const CString& text, const CString& prefix)
{
    return text.Std().starts_with(prefix.Std());
}

bool UpperNameBeginsWith(const SDropDownRow& row, const CString& text)
{
    CString upper = row.name;
    upper.MakeUpper();
    return BeginsWith(upper, text);
}

}  // namespace

std::vector<SDropDownRow> CDropDownRows::FromAirports(
    const CAirports& airports, const CString& text, const CString& market)
{
    if (text.IsEmpty())
        return {};
    std::vector<SDropDownRow> rows = Drain(airports.CreateIataCodeSelector(text, market));
    if (rows.empty())
        rows = Drain(airports.CreateAirportNameSelector(text, market));
    return rows;
}

// Empty text counts as a code that every entry begins with, so it returns the whole list, whereas
// FromAirports returns nothing for it.
std::vector<SDropDownRow> CDropDownRows::FromOperators(const std::vector<SDropDownRow>& operators, const CString& text)
{
    // Up to four characters are a code, typed as the code is written; longer texts are names,
    // compared with the upper-cased name (so they match only when typed in capitals).
    const bool byCode = text.GetLength() <= 4;
    std::vector<SDropDownRow> rows;
    for (const SDropDownRow& entry : operators) {
        if (byCode ? BeginsWith(entry.code, text) : UpperNameBeginsWith(entry, text))
            rows.push_back(entry);
    }
    // A short text may also start a name: "SUN" finds "Sunny" with code "XYZ" if no code begins
    // with "SUN".
    if (rows.empty() && byCode) {
        for (const SDropDownRow& entry : operators) {
            if (UpperNameBeginsWith(entry, text))
                rows.push_back(entry);
        }
    }
    return rows;
}
