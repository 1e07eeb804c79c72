#include "grids/UspRequest.h"

#include <json/json.h>

#include <cwchar>

#include "common/TextHelpers.h"

namespace {

std::string Utf8(const CString& text)
{
    std::string utf8;
    WStringToUtf8(text.Std(), utf8);
    return utf8;
}

Json::UInt64 NumberOf(const CString& text)
{
    return static_cast<Json::UInt64>(std::wcstoull(CString(text).Trim().GetString(), nullptr, 10));
}

void AddWhenSet(Json::Value& object, const char* key, const CString& value)
{
    const CString trimmed = CString(value).Trim();
    if (!trimmed.IsEmpty())
        object[key] = Utf8(trimmed);
}

}  // namespace

CString BuildUspRequestJson(const SUspRequest& request)
{
    Json::Value data(Json::objectValue);
    AddWhenSet(data, "TourOperator", request.tourOperator);
    AddWhenSet(data, "TravelType", request.travelType);
    AddWhenSet(data, "ProgramType", request.programType);
    AddWhenSet(data, "Departure", request.departureAirport);
    AddWhenSet(data, "HotelCode", request.hotelCode);
    AddWhenSet(data, "BookingCode", request.bookingCode);
    if (!CString(request.duration).Trim().IsEmpty())
        data["Duration"] = NumberOf(request.duration);
    data["TravelDate"] = Utf8(request.travelDate);
    data["BookingDate"] = Utf8(request.bookingDate);
    data["ProductType"] = Utf8(request.productType);
    data["Destination"] = Utf8(request.destination);

    Json::Value fallback(Json::objectValue);
    fallback["lcfilter"] = NumberOf(request.lcfilter);
    fallback["zfilter"] = NumberOf(request.zfilter);

    Json::Value document(Json::objectValue);
    document["UspRequestData"] = data;
    document["FallbackData"] = fallback;
    document["allowPV"] = request.allowPriceViews;

    Json::StreamWriterBuilder writer;
    writer["indentation"] = "\t";
    writer["emitUTF8"] = true;
    CString text;
    Utf8ToCString((Json::writeString(writer, document) + "\n").c_str(), text);
    return text;
}
