#pragma once

// The rows of the name and airport drop-down when it filters a local list: airports (by code,
// else by name, optionally only those of one market) and tour operators (by code for up to four
// characters, by upper-cased name for more, else by name).

#include <vector>

#include "platform/CString.h"

class CAirports;

struct SDropDownRow
{
    CString code;  // column 1
    CString name;  // column 2

    friend bool operator==(const SDropDownRow&, const SDropDownRow&) = default;
};

class CDropDownRows
{
public:
    // Airports whose code begins with `text`; when none does, those whose name does. `market`
    // (a country code, or empty for all) keeps only the airports of that market.
    static std::vector<SDropDownRow> FromAirports(
        const CAirports& airports, const CString& text, const CString& market);
    // `operators` holds code and name of each operator, in the application's order.
    static std::vector<SDropDownRow> FromOperators(const std::vector<SDropDownRow>& operators, const CString& text);
};
