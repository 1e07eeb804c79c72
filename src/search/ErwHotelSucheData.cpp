/*
 * Resets a rating choice to its defaults and tells whether its filter, or the whole choice, is
 * empty.
 */
#include "search/ErwHotelSucheData.h"

void CErwHotelSucheData::Reset()
{
    *this = CErwHotelSucheData();
}

bool CErwHotelSucheData::IsEmpty() const
{
    return strFilter.IsEmpty();
}

bool CErwHotelSucheData::IsDefault() const
{
    return nBewertung == 0 && nZielgruppe == 0 && nEmpfehlung == 0 && vecKriterien.empty() && strFilter.IsEmpty();
}
