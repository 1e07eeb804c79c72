/*
 * Gives the fields of a one-way connection a second access path by position, and builds on it to
 * copy single legs between records and to write both legs out as page text. The slot helpers turn
 * a position into a pointer, Text and Number turn a missing slot into a scratch value, and TakeLeg
 * copies through them. Positions are therefore a shared contract between the slot order and the
 * index lists in TakeLeg.
 */
#include "search/OneWayFlight.h"

#include <array>

namespace {

// The array order defines positions 0 to 14, so moving an entry changes what TakeLeg copies.
CString* TextSlots(COneWayFlight& f, int index)
{
    std::array<CString*, COneWayFlight::kTextCount> slots{&f.OutboundTime, &f.ReturnTime, &f.Currency,
        &f.OutboundKey, &f.OutboundFrom, &f.OutboundTo, &f.OutboundDate, &f.OutboundFlightNo, &f.OutboundOperator,
        &f.ReturnKey, &f.ReturnFrom, &f.ReturnTo, &f.ReturnDate, &f.ReturnFlightNo, &f.ReturnOperator};
    return index >= 0 && index < COneWayFlight::kTextCount ? slots[static_cast<size_t>(index)] : nullptr;
}

int* NumberSlot(COneWayFlight& f, int index)
{
    switch (index) {
    case 15:
        return &f.OutboundPrice;
    case 16:
        return &f.ReturnPrice;
    case 17:
        return &f.TotalPrice;
    default:
        return nullptr;
    }
}

}  // namespace

void COneWayFlight::Clear()
{
    *this = COneWayFlight();
}

CString& COneWayFlight::Text(int index)
{
    // The scratch text is emptied on each miss, so whatever a caller wrote into it earlier does
    // not come back as a field's content.
    static CString scratch;
    CString* slot = TextSlots(*this, index);
    if (slot == nullptr) {
        scratch.Empty();
        return scratch;
    }
    return *slot;
}

const CString& COneWayFlight::Text(int index) const
{
    // The cast is only there to share the slot lookup; the called overload does not change the
    // record's own fields.
    return const_cast<COneWayFlight*>(this)->Text(index);
}

int& COneWayFlight::Number(int index)
{
    static int scratch = 0;
    int* slot = NumberSlot(*this, index);
    if (slot == nullptr) {
        scratch = 0;
        return scratch;
    }
    return *slot;
}

int COneWayFlight::Number(int index) const
{
    return const_cast<COneWayFlight*>(this)->Number(index);
}

bool COneWayFlight::TakeLeg(int kind, const COneWayFlight& from)
{
    // The key of a leg stays with the grid that owns the row; the page needs none.
    static constexpr std::array<int, 6> kOutbound{0, 4, 5, 6, 8, 7};
    static constexpr std::array<int, 6> kReturn{1, 10, 11, 12, 14, 13};
    if (kind != 3 && kind != 4)
        return false;
    for (int index : kind == 3 ? kOutbound : kReturn)
        Text(index) = from.Text(index);
    const int price = kind == 3 ? 15 : 16;
    Number(price) = from.Number(price);
    // The sum uses this record's own two prices, so it also works while one leg is missing: an
    // outbound price of 120 alone totals 120, and a return leg of 95 taken later makes it 215.
    TotalPrice = OutboundPrice + ReturnPrice;
    Currency = from.Currency;
    return true;
}

CString COneWayFlight::InfoText() const
{
    CString text;
    // The page order differs from the slot positions: each leg runs from, to, date, time,
    // operator, flight number, price, and then total and currency follow. The sixteen placeholders
    // must match the arguments in order and type.
    text.Format(L"%s~%s~%s~%s~%s~%s~%d~%s~%s~%s~%s~%s~%s~%d~%d~%s", OutboundFrom, OutboundTo, OutboundDate,
        OutboundTime, OutboundOperator, OutboundFlightNo, OutboundPrice, ReturnFrom, ReturnTo, ReturnDate,
        ReturnTime, ReturnOperator, ReturnFlightNo, ReturnPrice, TotalPrice, Currency);
    // The page decodes its fragment as UTF-8; only the umlauts of the place names need it.
    static constexpr std::array<std::pair<const wchar_t*, const wchar_t*>, 6> kUmlauts{{{L"\u00fc", L"%C3%BC"},
        {L"\u00dc", L"%C3%9C"}, {L"\u00e4", L"%C3%A4"}, {L"\u00c4", L"%C3%84"}, {L"\u00f6", L"%C3%B6"},
        {L"\u00d6", L"%C3%96"}}};
    for (const auto& [umlaut, encoded] : kUmlauts)
        text.Replace(umlaut, encoded);
    return text;
}
