#include "offers/BookingOfferData.h"

#include <json/json.h>

#include "net/JsonText.h"
#include "platform/CodePage.h"

namespace {

CString Member(const Json::Value& root, const char* name)
{
    return root.isMember(name) && root[name].isString() ? CString(Utf8ToWide(root[name].asString())) : CString();
}

std::string Utf8(const CString& text)
{
    return WideToUtf8(text.Std());
}

}  // namespace

bool CBookingOfferData::FromSessionJson(const CString& json)
{
    Reset();
    Json::Value root;
    std::string errors;
    if (!ParseJsonText(Utf8(json), root, errors) || !root.isObject())
        return false;
    m_strVacancySessionId = Member(root, "sessionId");
    m_strFlightId = Member(root, "flightId");
    m_strOfferId = Member(root, "offerId");
    m_strPersons = Member(root, "persons");
    m_strTourOperator = Member(root, "tourOperator");
    m_strHotelNumber = Member(root, "hotelNumber");
    return true;
}

BOOL CBookingOfferData::BuildPaginarRequest(CString& json, const CString& exportTypeName, const CString& country,
    const CString& languageKey, DWORD kid, const CString& number, const CString& sessionId) const
{
    json.Empty();
    if (m_strOfferId.IsEmpty())
        return FALSE;
    Json::Value root(Json::objectValue);
    root["exportType"] = Utf8(exportTypeName);
    root["country"] = Utf8(country);
    root["language"] = Utf8(languageKey);
    root["kid"] = static_cast<Json::UInt>(kid);
    root["number"] = Utf8(number);
    root["sessionId"] = Utf8(sessionId);
    root["offerId"] = Utf8(m_strOfferId);
    root["tourOperator"] = Utf8(m_strTourOperator);
    root["persons"] = Utf8(m_strPersons);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    json = CString(Utf8ToWide(Json::writeString(writer, root)));
    return TRUE;
}

void CBookingOfferData::ClearVacancySession()
{
    m_strFlightId.Empty();
    m_strVacancySessionId.Empty();
    m_strOfferId.Empty();
}
