#include "offers/OfferPrices.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <numeric>

#include "common/LeadingNumber.h"
#include "net/JsonPath.h"

namespace {

int NotNegative(int value)
{
    return std::max(value, 0);
}

int HighestOf(const std::vector<int>& values)
{
    return values.empty() ? 0 : *std::ranges::max_element(values);
}

std::vector<CString> SplitAtSemicolons(const CString& text)
{
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int end = text.Find(L';', start);
        if (end < 0) {
            parts.push_back(text.Mid(start));
            return parts;
        }
        parts.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
}

// Blanks, an optional '+' and decimal digits, or nothing at all: a price entry. A currency code
// is none.
bool IsPriceEntry(const CString& part)
{
    const std::wstring_view text(part.GetString(), static_cast<std::size_t>(part.GetLength()));
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    if (i < text.size() && text[i] == L'+')
        ++i;
    return std::all_of(
        text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// An unsigned number, or one with a single separator between digits ("450.90"); or nothing.
bool IsTravellerPriceText(const std::wstring& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    if (i < text.size() && text[i] == L'+')
        ++i;
    const auto isDigit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    const std::size_t digitsStart = i;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i == text.size())
        return true;
    if (i == digitsStart || i + 1 == text.size())
        return false;
    ++i;  // the decimal separator, whatever it is
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), isDigit);
}

int RoundedUp(double value)
{
    return static_cast<int>(std::clamp(std::ceil(value), -2147483648.0, 2147483647.0));
}

}  // namespace

CString COfferPrices::FormatHeadlinePrice() const
{
    CString text;
    text.Format(L"%u;%s", static_cast<unsigned>(price), currency.GetString());
    return text;
}

CString COfferPrices::FormatUnitPrices() const
{
    CString text;
    for (const int unitPrice : unitPrices) {
        if (unitPrice > 0)
            text.AppendFormat(L"%u", static_cast<unsigned>(unitPrice));
        text += L';';
    }
    if (total >= 0)
        text.AppendFormat(L"%u", static_cast<unsigned>(total));
    text += L';';
    text += currency;
    return text;
}

void COfferPrices::SetTotalFromString(const CString& text)
{
    const int separator = text.Find(L';');
    const CString number = separator < 0 ? text : text.Left(separator);
    price = NotNegative(ReadLeadingInt(number.Std()));
    if (separator < 0) {
        currency.Empty();
        return;
    }
    const int nextSeparator = text.Find(L';', separator + 1);
    currency = nextSeparator < 0 ? text.Mid(separator + 1) : text.Mid(separator + 1, nextSeparator - separator - 1);
}

void COfferPrices::SetUnitPrices(const CString& text)
{
    unitPrices.clear();
    int last = 0;
    bool any = false;
    for (const CString& part : SplitAtSemicolons(text)) {
        if (!IsPriceEntry(part))
            continue;
        last = NotNegative(ReadLeadingInt(part.Std()));
        unitPrices.push_back(last);
        any = true;
    }
    if (!unitPrices.empty())
        unitPrices.pop_back();  // that one was the total
    price = HighestOf(unitPrices);
    total = any ? last : 0;
}

void COfferPrices::TakeStatusUnitPrices(const CString& list)
{
    const int totalBefore = total;
    const int priceBefore = price;
    if (list.IsEmpty()) {
        unitPrices.clear();
        return;
    }
    // The closing ';' gives the reader an empty last entry to take as the total.
    SetUnitPrices(list + L";");
    // The list names what every traveller pays, so their sum is the total; an offer taken from a
    // grid row knows only its price per person, and a traveller without a price leaves the
    // total that was known.
    const bool everyTravellerPriced =
        !unitPrices.empty() && std::all_of(unitPrices.begin(), unitPrices.end(), [](int unit) { return unit > 0; });
    total = everyTravellerPriced ? std::accumulate(unitPrices.begin(), unitPrices.end(), 0) : totalBefore;
    if (price == 0)
        price = priceBefore;
}

bool COfferPrices::FromVacancyJson(const Json::Value& offer, int travellers)
{
    total = ReadLeadingInt(JsonPathWString(offer, std::wstring(), ".TotalPrice.Amount.VALUE"));
    currency = JsonPathWString(offer, std::wstring(), ".TotalPrice.Amount.Currency.VALUE");
    unitPrices.clear();
    const Json::Value list = JsonPathValueOr(offer, Json::Value(), ".TravellerPriceList.TravellerPrice");
    if ((list.isArray() || list.isObject()) && !list.empty()) {
        // One traveller's price may come as a single object instead of a list of one.
        const Json::Value::ArrayIndex count = list.isArray() ? list.size() : 1;
        for (Json::Value::ArrayIndex i = 0; i < count; ++i) {
            const Json::Value& entry = list.isArray() ? list[i] : list;
            const std::wstring text = JsonPathWString(entry, std::wstring(), ".Amount.VALUE");
            if (IsTravellerPriceText(text))
                unitPrices.push_back(NotNegative(ReadLeadingInt(text)));
        }
    } else {
        unitPrices.assign(static_cast<std::size_t>(std::max(travellers, 0)), 0);
    }
    price = HighestOf(unitPrices);
    return true;
}

bool COfferPrices::FromJson(const Json::Value& priceObject)
{
    Reset();
    if (!priceObject.isObject() || !priceObject["total"].isNumeric() || !priceObject["basePrice"].isNumeric() ||
        !priceObject["unitPrices"].isArray())
        return false;
    total = RoundedUp(priceObject["total"].asDouble());
    totalAboveBase = total - RoundedUp(priceObject["basePrice"].asDouble());
    for (const Json::Value& unitPrice : priceObject["unitPrices"])
        unitPrices.push_back(unitPrice.isNumeric() ? RoundedUp(unitPrice.asDouble()) : 0);
    // The headline price follows the travellers' prices as in every other reader: the vacancy
    // list shows it as the full price, the transfer text as "preis".
    price = HighestOf(unitPrices);
    return true;
}
