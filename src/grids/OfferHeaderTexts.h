#pragma once

// The header row of the offers grid: the captions and tooltips of its columns for the travel
// type and the result columns the search bar's travel type offers, and which columns show.

#include <utility>
#include <vector>

#include "platform/CString.h"

class CGridModel;

// The result columns a travel type offers (the bar's bits).
namespace OfferResultColumns {
constexpr int Airports = 0x2;
constexpr int Transfer = 0x20;
constexpr int SeaView = 0x40;
constexpr int Room = 0x80;
constexpr int Board = 0x100;
constexpr int ReturnDate = 0x200;
constexpr int TravelType = 0x400;
}  // namespace OfferResultColumns

// The caption of a column whose caption depends on the travel type (status, operator, date,
// days, airports, room, meal plan); "" for the others.
CString OfferHeaderCaption(int col, int travelType, int resultColumnBits);

// Writes every caption and tooltip of row 0; the price column is headed by `currency`.
void WriteOfferHeaderTexts(CGridModel& model, int travelType, int resultColumnBits, const CString& currency);

// Each column whose visibility the settings decide, with true for hidden.
std::vector<std::pair<int, bool>> OfferColumnsHidden(int resultColumnBits, const CString& market, bool bookedOutShown);
