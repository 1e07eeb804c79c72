#include "offers/OfferPrices.h"

#include <algorithm>

#include "app/LeadingNumber.h"
#include "net/JsonPath.h"
#include "platform/CodePage.h"

namespace {

int NotNegative(int value)
{
    return std::max(value, 0);
}

// The leading integer of a price text ("1234.50" is 1234); a number is taken as it stands.
int PriceOf(const Json::Value& value)
{
    if (value.isString())
        return ReadLeadingInt(Utf8ToWide(value.asString()));
    if (value.isNumeric())
        return static_cast<int>(std::clamp(value.asDouble(), -2147483648.0, 2147483647.0));
    return 0;
}

}  // namespace

CString COfferPrices::FormatTotal() const
{
    CString text;
    text.Format(L"%u;%s", static_cast<unsigned>(total), currency.GetString());
    return text;
}

void COfferPrices::SetTotalFromString(const CString& text)
{
    const int separator = text.Find(L';');
    const CString number = separator < 0 ? text : text.Left(separator);
    total = NotNegative(ReadLeadingInt(number.Std()));
    if (separator >= 0)
        currency = text.Mid(separator + 1);
}

void COfferPrices::SetUnitPrices(const CString& text)
{
    unitPrices.clear();
    int start = 0;
    const int length = text.GetLength();
    while (start < length) {
        int end = text.Find(L';', start);
        if (end < 0)
            end = length;
        const CString part = text.Mid(start, end - start);
        if (!part.IsEmpty())
            unitPrices.push_back(NotNegative(ReadLeadingInt(part.Std())));
        start = end + 1;
    }
}

bool COfferPrices::FromVacancyJson(const Json::Value& priceInformation, int travellers)
{
    unitPrices.clear();
    const Json::Value& list = JsonPathValueOr(priceInformation, Json::Value(), ".TravellerPriceList.TravellerPrice");
    for (int i = 0; i < travellers; ++i) {
        // One traveller's price may come as a single object instead of a list of one.
        const Json::Value& entry = list.isArray() ? list[i] : (i == 0 ? list : Json::Value::nullSingleton());
        unitPrices.push_back(PriceOf(JsonPathValueOr(entry, Json::Value(), ".Amount.VALUE")));
    }
    total = unitPrices.empty() ? 0 : *std::max_element(unitPrices.begin(), unitPrices.end());
    basePrice = PriceOf(JsonPathValueOr(priceInformation, Json::Value(), ".TotalPrice.Amount.VALUE"));
    const std::wstring answerCurrency =
        JsonPathWString(priceInformation, std::wstring(), ".TotalPrice.Amount.Currency.VALUE");
    if (!answerCurrency.empty())
        currency = answerCurrency;
    return !priceInformation.isNull();
}
