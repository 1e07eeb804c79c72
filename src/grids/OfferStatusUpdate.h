#pragma once

// A vacancy result for one row of the offers grid, as the booking page (or the row's own check)
// reports it: "<codes>_<unit prices>_<destination>". Codes are ';'-separated: 0 free, 9 price
// (the unit prices hold the new price), 6, 7 and 10 not final (the offers search is repeated to
// refresh the rows). The unit prices end in ";<currency>".

#include <optional>
#include <vector>

#include "offers/VacancyOutcome.h"
#include "platform/CString.h"

struct SOfferStatusUpdate
{
    std::vector<int> codes;      // in order, a code equal to the one before it left out
    bool free = false;           // a code 0
    std::optional<int> price;    // a code 9 with a usable price: the largest unit price
    bool retry = false;          // a code asks for the rows to be refreshed again
    bool toVacancyList = false;  // the last code is 0 or 9
    CString unitPrices;          // the unit prices as sent
    CString destination;         // the destination airport
};

SOfferStatusUpdate ParseOfferStatusText(const CString& text);

// The status text a finished check of the row's own offer stands for: an available offer (or
// one to be confirmed) is free and, with prices, priced ("0;9_<prices>;<currency>_<IATA>").
// Other outcomes have no status text.
std::optional<CString> StatusTextOfOutcome(const SVacancyOutcome& outcome);
