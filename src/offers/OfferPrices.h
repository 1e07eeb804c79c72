#pragma once

// The prices of an offer: the unit price of each traveller, the currency, the total the grids
// show, the base price and a third number. Held by value in offer records.

#include <json/value.h>

#include <vector>

#include "platform/CString.h"

class COfferPrices
{
public:
    // "%u;%s": the total and the currency.
    CString FormatTotal() const;
    // "<total>;<currency>": sets both; a negative total becomes 0.
    void SetTotalFromString(const CString& text);
    // A ';'-separated list of unit prices; negative values become 0.
    void SetUnitPrices(const CString& text);
    // The unit prices of the first `travellers` travellers of a vacancy answer's price
    // information; the total becomes the highest unit price, the base price the answer's total.
    bool FromVacancyJson(const Json::Value& priceInformation, int travellers);

    std::vector<int> unitPrices;
    CString currency = L"EUR";
    int total = 0;      // the first price number: what the grids show
    int basePrice = 0;  // the second: after a vacancy answer, the answer's total price
    int third = 0;
};
