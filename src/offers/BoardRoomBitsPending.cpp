// Placeholder bodies until the meal-plan and room texts are in; replaced by their own files.
#include "offers/BoardBit.h"
#include "offers/OfferPrices.h"
#include "offers/RoomBit.h"

// The two code lookups clear their value before they report false, so a value from an earlier call
// cannot outlive a failed lookup. The texts come back empty, the price setters ignore their
// argument, and FromVacancyJson reports false without touching the prices.
bool CBoardBit::FromCode(const CString&, const CString&)
{
    m_nValue = 0;
    return false;
}
CString CBoardBit::GetShortText(const CString&) const
{
    return {};
}
CString CBoardBit::GetLongText(const CString&) const
{
    return {};
}
bool CRoomBit::FromCode(const CString&)
{
    m_dwValue = 0;
    return false;
}
CString CRoomBit::GetShortText(DWORD)
{
    return {};
}
CString CRoomBit::GetSeaViewText(DWORD)
{
    return {};
}
CString COfferPrices::FormatTotal() const
{
    return {};
}
void COfferPrices::SetTotalFromString(const CString&) { }
void COfferPrices::SetUnitPrices(const CString&) { }
bool COfferPrices::FromVacancyJson(const Json::Value&, int)
{
    return false;
}
