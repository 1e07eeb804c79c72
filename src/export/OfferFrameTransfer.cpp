/*
 * Picks the route of an offer, builds its parameter text, and checks and loads the JSON a page
 * hands over. The functions keep no state between calls, so the order is up to the caller:
 * CheckVacancyData has to accept a booking session before ApplyVacancyData reads it, and page
 * values belong through IsPlainParamValue before PageOfferParams joins them, since the later step
 * repeats no check.
 */
#include "export/OfferFrameTransfer.h"

#include <string>

#include "net/JsonPath.h"
#include "net/JsonText.h"
#include "offers/OfferRecord.h"
#include "platform/CodePage.h"

namespace {

// Valid JSON that is an array or a single value also gives false, so callers may look up members
// without a further test.
bool ParseObject(const CString& text, Json::Value& root)
{
    std::string errors;
    return ParseJsonText(WideToUtf8(text.Std()), root, errors) && root.isObject();
}

bool IsWholeNumberText(const CString& text)
{
    // An empty text would pass the loop below, so it is refused here. Signs, blanks and decimal
    // points fail as well.
    if (text.IsEmpty())
        return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    }
    return true;
}

// "25;25;8" or "25;25;8;": each part a whole number; an empty text has no travellers.
bool IsTravellerList(const CString& text)
{
    int start = 0;
    while (start < text.GetLength()) {
        int end = text.Find(L';', start);
        if (end < 0)
            end = text.GetLength();
        if (!IsWholeNumberText(text.Mid(start, end - start)))
            return false;
        // For "25;8;" the parts start at 0 and 3, then start reaches 5, the length, and the loop
        // ends; that is why one trailing ";" is accepted. In "25;;8" the middle part is empty and
        // the list fails.
        start = end + 1;
    }
    return true;
}

// A price in euros: a number of at most a billion either way (the offer record keeps whole euros
// and takes the base price from the total).
bool IsPrice(const Json::Value& value)
{
    // With this limit even the difference of two accepted prices fits a 32-bit int: 1e9 - (-1e9)
    // is 2000000000, below 2147483647.
    constexpr double kLimit = 1e9;
    return value.isNumeric() && value.asDouble() >= -kLimit && value.asDouble() <= kLimit;
}

bool ArePrices(const Json::Value& prices)
{
    if (!prices.isObject())
        return false;
    for (const char* member : {"total", "basePrice"}) {
        // A missing member is accepted; only one that is present has to be a price.
        if (prices.isMember(member) && !IsPrice(prices[member]))
            return false;
    }
    if (!prices.isMember("unitPrices"))
        return true;
    if (!prices["unitPrices"].isArray())
        return false;
    for (const Json::Value& price : prices["unitPrices"]) {
        if (!IsPrice(price))
            return false;
    }
    return true;
}

}  // namespace

EOfferTransferRoute COfferFrameTransfer::ChooseRoute(int exportType, bool ownHandling, bool hasCommandTarget)
{
    // A negative type means that none is chosen. Type 0 is a real choice and ends in CrsExport.
    if (ownHandling || !hasCommandTarget || exportType < 0)
        return EOfferTransferRoute::None;
    switch (exportType) {
    case kFlightFormExport:
        return EOfferTransferRoute::FlightForm;
    case kServiceCenterExport:
        return EOfferTransferRoute::ServiceCenter;
    case kOwnBookingMaskExport:
        return EOfferTransferRoute::OwnBookingMask;
    default:
        return EOfferTransferRoute::CrsExport;
    }
}

int COfferFrameTransfer::ScreenCode(const CString& url)
{
    return url.Find(L"MultiVakanz") >= 0 ? kMultiVacancyScreen : kBookingPageScreen;
}

CString COfferFrameTransfer::OperatorCode(const CString& answer)
{
    // "ABC-12-3" gives "ABC"; an answer without a dash is taken whole.
    const int dash = answer.Find(L'-');
    return dash >= 0 ? answer.Left(dash) : answer;
}

CString COfferFrameTransfer::PageOfferParams(
    const CString& bookingId, const CString& operatorAnswer, const CString& destination)
{
    // The values are joined as they stand, so an "&" or "=" in one of them would read as a further
    // parameter.
    return L"&Buchungs_ID=" + bookingId + L"&veranstalter=" + operatorAnswer + L"&OfferDestination=" + destination;
}

bool COfferFrameTransfer::IsPlainParamValue(const CString& value)
{
    if (value.IsEmpty())
        return false;
    for (int i = 0; i < value.GetLength(); ++i) {
        const wchar_t c = value[i];
        if (c == L'&' || c == L'=' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

bool COfferFrameTransfer::CheckVacancyData(const CString& answer, const CString& frameOfferId, CString& reason)
{
    Json::Value data;
    if (!ParseObject(answer, data)) {
        reason = L"the booking session is no JSON object";
        return false;
    }
    // A frame that does not know its offer skips the comparison and accepts the session's offer.
    if (!frameOfferId.IsEmpty()) {
        const Json::Value& offerId = data["offerId"];
        // The id may come as a string or a number, so 4711 and "4711" both match the frame's
        // "4711". Any other type becomes an empty text, which cannot equal the non-empty frame id.
        const CString pageOffer = offerId.isString() ? CString(Utf8ToWide(offerId.asString()).c_str())
            : offerId.isInt64()                      ? CString(std::to_wstring(offerId.asInt64()).c_str())
                                                     : CString();
        if (pageOffer != frameOfferId) {
            reason =
                L"the booking session names offer \"" + pageOffer + L"\", the frame shows \"" + frameOfferId + L"\"";
            return false;
        }
    }
    // The type is tested before asString, which throws for an array or object. Sessions without
    // travellers pass.
    if (data.isMember("travellers") &&
        (!data["travellers"].isString() ||
            !IsTravellerList(CString(Utf8ToWide(data["travellers"].asString()).c_str())))) {
        reason = L"the travellers are no list of ages";
        return false;
    }
    if (data.isMember("prices") && !ArePrices(data["prices"])) {
        reason = L"the prices are no numbers";
        return false;
    }
    return true;
}

void COfferFrameTransfer::ApplyVacancyData(
    COfferRecord& record, const CString& vacancyData, const CString& rawVacancyData, int travelType)
{
    // Has to run before the unit-price test below, which judges the record as this call leaves it.
    record.ApplyPriceJson(WideToUtf8(vacancyData.Std()));
    if (!rawVacancyData.IsEmpty()) {
        Json::Value raw;
        std::string errors;
        // A raw answer that does not parse, or is JSON null, leaves the flight times as they were;
        // a parsed one without the path sets them to null.
        if (ParseJsonText(WideToUtf8(rawVacancyData.Std()), raw, errors) && !raw.isNull()) {
            record.FlightTimes = JsonPathValueOr(raw, Json::Value(),
                travelType == kScheduledFlightTravelType ? ".Offer.Flight" : ".Offer.Package.Flight");
        }
    }
    if (!record.prices.unitPrices.empty())
        return;
    int start = 0;
    const CString& travellers = record.personen;
    while (start < travellers.GetLength()) {
        int end = travellers.Find(L';', start);
        if (end < 0)
            end = travellers.GetLength();
        // "25;25;8" adds three zeros, one for each traveller. Parts that are no whole number are
        // passed over here, not refused.
        if (IsWholeNumberText(travellers.Mid(start, end - start)))
            record.prices.unitPrices.push_back(0);
        start = end + 1;
    }
}
