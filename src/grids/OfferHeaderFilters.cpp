/*
 * Keeps the filter chosen in six column headers of the offers grid as texts and converts them into
 * the values of a search. A column counts as unfiltered while its text equals the NoFilter text,
 * which is loaded anew for every comparison. SearchFilters then passes -1 for an unset number and
 * an empty string for an unset text.
 */
#include "grids/OfferHeaderFilters.h"

#include <algorithm>
#include <cwchar>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "grids/OfferColumns.h"
#include "offers/BoardBit.h"
#include "offers/RoomBit.h"

COfferHeaderFilters::COfferHeaderFilters()
{
    Reset();
}

CString COfferHeaderFilters::NoFilter()
{
    return LoadAppText(IDS_FILTER_SHOW_ALL);
}

CString* COfferHeaderFilters::ValueOf(int col)
{
    // Casting the const away is sound because this overload runs only on a non-const object; both
    // overloads thus share one column mapping.
    return const_cast<CString*>(static_cast<const COfferHeaderFilters*>(this)->ValueOf(col));
}

const CString* COfferHeaderFilters::ValueOf(int col) const
{
    switch (col) {
    case OfferCol::Operator:
        return &m_operator;
    case OfferCol::Date:
        return &m_date;
    case OfferCol::Days:
        return &m_duration;
    case OfferCol::From:
        return &m_airport;
    case OfferCol::Room:
        return &m_room;
    case OfferCol::Board:
        return &m_board;
    default:
        return nullptr;
    }
}

void COfferHeaderFilters::Reset()
{
    const CString none = NoFilter();
    for (CString* value : {&m_operator, &m_date, &m_duration, &m_airport, &m_room, &m_board})
        *value = none;
}

bool COfferHeaderFilters::AnySet() const
{
    const CString none = NoFilter();
    // The result is dereferenced unchecked, so each column in kColumns needs a case in ValueOf,
    // which returns null for others.
    return std::any_of(std::begin(kColumns), std::end(kColumns), [&](int col) { return *ValueOf(col) != none; });
}

CString COfferHeaderFilters::SetOrEmpty(const CString& value) const
{
    return value != NoFilter() ? value : CString();
}

int COfferHeaderFilters::Duration() const
{
    // Only the leading number counts, so "7-10" would give 7; a text without one gives 0, not the
    // -1 of an unset filter.
    return m_duration != NoFilter() ? static_cast<int>(std::wcstol(m_duration.GetString(), nullptr, 10)) : -1;
}

int COfferHeaderFilters::RoomBits(bool holidayHome) const
{
    if (m_room == NoFilter() || holidayHome)
        return -1;
    CRoomBit room;
    // An unknown room code gives 0, which stays distinct from the -1 for no filter or a holiday
    // home.
    return room.FromCode(m_room) ? static_cast<int>(room.m_dwValue) : 0;
}

int COfferHeaderFilters::BoardBit(const CString& market) const
{
    if (m_board == NoFilter())
        return -1;
    CBoardBit board;
    // Unlike the room, an unknown board text gives the same -1 as no filter.
    return board.FromCode(m_board, market) ? board.m_nValue : -1;
}

SOffersGridFilters COfferHeaderFilters::SearchFilters(const CString& market, bool holidayHome) const
{
    SOffersGridFilters filters;
    filters.nDuration = Duration();
    filters.nBoardBit = BoardBit(market);
    filters.nRoomBits = RoomBits(holidayHome);
    filters.strTourOperators = SetOrEmpty(m_operator);
    filters.strDepartureAirport = SetOrEmpty(m_airport);
    filters.strDate = SetOrEmpty(m_date);
    return filters;
}
