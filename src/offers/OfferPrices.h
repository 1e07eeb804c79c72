#pragma once

// The prices of an offer: the unit price of each traveller, the currency, the headline price the
// grids show and the total. Held by value in offer records and in the booking-offer data.

#include <json/value.h>

#include <vector>

#include "platform/CString.h"

class COfferPrices
{
public:
    // Empty unit prices, currency "EUR", all numbers 0.
    void Reset() { *this = COfferPrices(); }

    // "<price>;<currency>".
    CString FormatHeadlinePrice() const;
    // The unit prices, the total and the currency, each but the last followed by ';'; a unit
    // price of 0 or less and a negative total stand as empty entries (";499;499;EUR").
    CString FormatUnitPrices() const;
    // Reads a headline price text: the leading number of the first ';'-part (negative gives 0)
    // and the currency after it; a text without ';' leaves the currency empty.
    void SetTotalFromString(const CString& text);
    // Reads what FormatUnitPrices wrote: the numeric or empty parts are the unit prices and, last,
    // the total; the price becomes the highest unit price. The currency is kept.
    void SetUnitPrices(const CString& text);
    // The unit-price list of a vacancy status ("496;496" or "496;496;EUR"): it names what each
    // traveller pays but never the total, so the total becomes their sum; a list with a
    // traveller at 0 keeps the total known before, as an empty list keeps it (forgetting the unit
    // prices only). The headline price follows the list unless the list has none.
    void TakeStatusUnitPrices(const CString& list);
    // The prices of a vacancy answer's offer object. Without a traveller price list every one of
    // the `travellers` gets 0. Always true.
    bool FromVacancyJson(const Json::Value& offer, int travellers);
    // {"total": n, "basePrice": n, "unitPrices": [n...]} of the booking page, every number rounded
    // up to a whole unit; the price becomes the highest unit price. False, with the prices reset,
    // when the shape is not that.
    bool FromJson(const Json::Value& priceObject);

    std::vector<int> unitPrices;
    CString currency = L"EUR";
    int price = 0;           // the headline price: what the grids show
    int total = 0;           // the total of all travellers
    int totalAboveBase = 0;  // the total minus the base price; only the booking page gives it
};
