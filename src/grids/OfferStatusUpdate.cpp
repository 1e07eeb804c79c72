#include "grids/OfferStatusUpdate.h"

#include <algorithm>
#include <climits>
#include <cwchar>

namespace {

std::vector<CString> Split(const CString& text, wchar_t separator)
{
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int end = text.Find(separator, start);
        if (end < 0) {
            parts.push_back(text.Mid(start));
            return parts;
        }
        parts.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
}

// Whether the text is a whole decimal number (an optional sign, then digits only).
std::optional<long> WholeNumber(const CString& text)
{
    const CString trimmed = CString(text).Trim();
    if (trimmed.IsEmpty())
        return std::nullopt;
    wchar_t* end = nullptr;
    const long value = std::wcstol(trimmed.GetString(), &end, 10);
    if (end == trimmed.GetString() || *end != L'\0')
        return std::nullopt;
    return value;
}

// A status code: a whole number within int. A longer number is no code, as text is none: cut
// to int it could pass for another code (2^32 + 9 for a 9) or repeat the one before it unseen.
std::optional<int> StatusCode(const CString& text)
{
    const std::optional<long> number = WholeNumber(text);
    if (!number || *number < INT_MIN || *number > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*number);
}

// The largest number of the price list without its last part (the currency); nullopt when
// the list has no ";" or no positive number.
std::optional<int> PriceOf(const CString& unitPrices)
{
    const int last = unitPrices.ReverseFind(L';');
    if (last < 0)
        return std::nullopt;
    std::optional<long> best;
    for (const CString& part : Split(unitPrices.Left(last), L';')) {
        if (const std::optional<long> number = WholeNumber(part); number && (!best || *number > *best))
            best = number;
    }
    if (!best || *best < 1 || *best > 0x7FFFFFFF)
        return std::nullopt;
    return static_cast<int>(*best);
}

}  // namespace

SOfferStatusUpdate ParseOfferStatusText(const CString& text)
{
    SOfferStatusUpdate update;
    const std::vector<CString> parts = Split(text, L'_');
    if (parts.size() > 1)
        update.unitPrices = parts[1];
    if (parts.size() > 2)
        update.destination = parts[2];
    std::optional<int> previous;
    for (const CString& item : Split(parts[0], L';')) {
        const std::optional<int> code = StatusCode(item);
        if (!code || previous == code)
            continue;
        previous = code;
        update.codes.push_back(*previous);
        switch (*previous) {
        case 0:
            update.free = true;
            break;
        case 6:
        case 7:
        case 10:
            update.retry = true;
            break;
        case 9:
            if (const std::optional<int> price = PriceOf(update.unitPrices))
                update.price = price;
            else
                update.retry = true;
            break;
        default:
            break;
        }
    }
    update.toVacancyList = previous && (*previous == 0 || *previous == 9);
    return update;
}

std::optional<CString> StatusTextOfOutcome(const SVacancyOutcome& outcome)
{
    using EStatus = SVacancyOutcome::EStatus;
    if (outcome.status != EStatus::Available && outcome.status != EStatus::ToConfirm)
        return std::nullopt;
    CString text = L"0";
    CString prices;
    for (int price : outcome.unitPrices) {
        if (!prices.IsEmpty())
            prices += L";";
        prices.AppendFormat(L"%d", price);
    }
    // Without prices the offer is only free: a code 9 without a price would ask for a refresh.
    if (!prices.IsEmpty())
        text += L";9";
    text += L"_";
    if (!prices.IsEmpty())
        text += prices + L";" + outcome.currency;
    text += L"_" + outcome.destinationIata;
    return text;
}
