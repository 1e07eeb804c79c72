/*
 * Implements the offer record's reuse, its traveller counts, the intake of the booking page's
 * answer and the text sent to the ServiceCenter. Both counts run through CountParts over the same
 * ';'-separated list. FormatForTransfer fills a single table of keys and values and renders each
 * transfer form from it, so a change to that table reaches the pipe row and both JSON forms at
 * once.
 */
#include "offers/OfferRecord.h"

#include <json/json.h>

#include <memory>
#include <string_view>
#include <utility>

#include "common/LeadingNumber.h"
#include "net/Base64.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"

namespace {

// Hands each ';'-part to the predicate, empty parts included, and counts those it accepts. "25;8;"
// yields "25", "8" and "", which makes two travellers and one adult.
template <typename Count> int CountParts(const CString& list, Count counts)
{
    int n = 0;
    int start = 0;
    const int length = list.GetLength();
    // The comparison includes length so that the part after a closing ';' is seen too. After the
    // last part start becomes length + 1, which ends the loop.
    while (start <= length) {
        int end = list.Find(L';', start);
        if (end < 0)
            end = length;
        const CString part = list.Mid(start, end - start);
        if (counts(part))
            ++n;
        start = end + 1;
    }
    return n;
}

}  // namespace

void COfferRecord::Reset()
{
    // Whatever is not carried over here falls back to its default, so a new field that must
    // survive a reset needs its own line. Moving from the old members is fine because the whole
    // record is overwritten right afterwards.
    COfferRecord fresh;
    fresh.TopRegion = TopRegion;
    fresh.ZielGebietsKenner = ZielGebietsKenner;
    fresh.ServicePart2 = std::move(ServicePart2);
    fresh.ServicePart3 = std::move(ServicePart3);
    fresh.FlightTimes = std::move(FlightTimes);
    *this = std::move(fresh);
}

int COfferRecord::CountTravellers() const
{
    return CountParts(personen, [](const CString& part) { return !part.IsEmpty(); });
}

int COfferRecord::CountAdults() const
{
    // Compares text, not numbers: "25" counts, "025" or " 25" does not.
    return CountParts(personen, [](const CString& part) { return part == L"25"; });
}

namespace {

struct STransferValue
{
    const char* germanKey;
    const char* englishKey;
    CString text;
    // Number values are kept as text for the pipe row and turned back into integers for JSON.
    bool isNumber = false;
};

CString NumberText(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// The flight times as compact JSON with its closing line feed, Base64-encoded; empty without any.
CString FlightTimesText(const Json::Value& flightTimes)
{
    // An empty array or object counts as no flight times; otherwise its brackets would be encoded
    // and sent as a value.
    if (flightTimes.isNull() || ((flightTimes.isArray() || flightTimes.isObject()) && flightTimes.empty()))
        return CString();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    std::string encoded;
    Base64Encode(Json::writeString(writer, flightTimes) + "\n", encoded, false);
    return CString(Utf8ToWide(encoded));
}

}  // namespace

bool COfferRecord::ApplyPriceJson(const std::string& json)
{
    Json::Value root;
    std::string errors;
    // The isObject test must come before the lookups, since JsonCpp does not allow a key lookup on
    // an array or a plain value. A missing key reads as null and fails its type test.
    if (!ParseJsonText(json, root, errors) || !root.isObject() ||
        !root["sessionId"].isString() || !root["alternativeFlightId"].isString() || !root["prices"].isObject())
        return false;
    VakanzSessionId = Utf8ToWide(root["sessionId"].asString());
    const std::string flightId = root["alternativeFlightId"].asString();
    FlightId = flightId == "0" ? CString() : CString(Utf8ToWide(flightId));
    return prices.FromJson(root["prices"]);
}

CString COfferRecord::FormatForTransfer(ETransferForm form) const
{
    // The order here is the field order of the pipe row, so inserting or moving an entry shifts
    // the fields after it. The JSON forms find values by key and do not depend on it.
    const STransferValue values[] = {
        {"hotelname", "hotelname", hotelname},
        {"zimmer", "room_short", zimmer},
        {"verpflegung", "meal_short", verpflegung},
        {"dauer", "length_of_stay", dauer},
        {"reiseziel", "travel_destination", reiseziel},
        {"region", "region", region},
        {"zielort", "resort", zielort},
        {"sterne", "stars", sterne},
        {"preis", "price", prices.FormatHeadlinePrice()},
        {"vera", "touroperator_short", vera},
        {"veralang", "touroperator_long", veralang},
        {"wochentag", "day", wochentag},
        {"datum", "date", datum},
        {"hfl", "dlc_departure", hfl},
        {"zfl", "dlc_arrival", zfl},
        {"hfl_lang", "departure_airport", hfl_lang},
        {"zfl_lang", "arrival_airport", zfl_lang},
        {"leistung", "accomcode", leistung},
        {"iff", "iff", NumberText(iff), true},
        {"kunde", "customername", kunde},
        {"zimmerlang", "room_long", zimmerlang},
        {"verplang", "meal_long", verplang},
        {"port", "port", NumberText(port), true},
        {"personen", "persons", personen},
        {"preise", "price_per_person", prices.FormatUnitPrices()},
        {"vakanz", "vakanz", NumberText(vakanz), true},
        {"meerblick", "sea_view", meerblick},
        {"BaString", "sleistung", BaString},
        {"Laender_Ref_ID", "Laender_Ref_ID", Laender_Ref_ID},
        {"Hotelbewertung", "review", Hotelbewertung},
        {"Zusatzleistungen", "auxiliary_service", Zusatzleistungen},
        {"GiataID", "GiataID", NumberText(GiataID), true},
        {"ZielGebietsKenner", "ZielGebietsKenner", NumberText(ZielGebietsKenner), true},
        {"TopRegion", "TopRegion", NumberText(TopRegion), true},
        {"FlightTimes", "FlightTimes", FlightTimesText(FlightTimes)},
    };

    if (form == ETransferForm::PipeRow) {
        CString row;
        for (const STransferValue& value : values) {
            // Compared as string_view to match the characters, not the pointers.
            if (std::string_view(value.germanKey) == "GiataID")
                continue;  // the row has no field for it
            row += EscapePipeField(value.text);
            row += L'|';
        }
        // Drops the '|' after the last value, so that each of the seven added next opens one empty
        // field: 34 values and 7 reserved make 41 fields.
        row.Delete(row.GetLength() - 1);
        row += L"|||||||";  // seven reserved fields
        return row;
    }

    Json::Value object(Json::objectValue);
    for (const STransferValue& value : values) {
        const char* key = form == ETransferForm::GermanJson ? value.germanKey : value.englishKey;
        if (value.isNumber)
            object[key] = ReadLeadingInt(value.text.Std());
        else
            object[key] = WideToUtf8(value.text.Std());
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return CString(Utf8ToWide(Json::writeString(writer, object)));
}

// Works one way only, as the replaced character cannot be recovered. "Łódź" becomes
// "_uSharp_d;ód_uSharp_d;", because ó lies below 256 and stays.
void COfferRecord::EscapeForTransfer(CString& text)
{
    constexpr wchar_t kEuro = 0x20AC;
    CString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t c = text[i];
        if (static_cast<unsigned>(c) > 255 && c != kEuro)
            escaped += L"_uSharp_d;";
        else
            escaped += c;
    }
    text = escaped;
}
