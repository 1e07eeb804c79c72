#pragma once

// The six header filters of the offers grid (operator, date, days, departure airport, room,
// meal plan): each holds the entry the agent chose in its header drop-down, or the "show all"
// entry, and together they become the filters of the next offers search.

#include "grids/OfferColumns.h"
#include "platform/CString.h"
#include "search/SearchEnvironment.h"

class COfferHeaderFilters
{
public:
    // The header-filter columns (OfferCol::) in the order of their values.
    static constexpr int kColumns[] = {
        OfferCol::Operator, OfferCol::Date, OfferCol::Days, OfferCol::From, OfferCol::Room, OfferCol::Board};

    COfferHeaderFilters();

    // The drop-down entry that sets no filter.
    static CString NoFilter();

    // The filter of a header-filter column, nullptr for another column.
    CString* ValueOf(int col);
    const CString* ValueOf(int col) const;
    void Reset();
    bool AnySet() const;

    // What the next search filters by; a filter that is not set is empty or -1. A holiday home
    // has no room filter, and the meal-plan codes are the market's.
    SOffersGridFilters SearchFilters(const CString& market, bool holidayHome) const;
    int Duration() const;
    int RoomBits(bool holidayHome) const;
    int BoardBit(const CString& market) const;

private:
    CString SetOrEmpty(const CString& value) const;

    CString m_operator;
    CString m_date;
    CString m_duration;
    CString m_airport;
    CString m_room;
    CString m_board;
};
