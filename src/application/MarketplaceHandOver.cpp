/*
 * Turns the JSON text of a picked offer into workspace parameters, search-form fields and a filter
 * text. Parse comes first: it resets the object and stores the members, which the const methods
 * interpret later. Only unreadable JSON or a missing "search" object stops it; offer members that
 * are absent or of the wrong type become defaults. The search members are optionals, so that
 * ApplyToForm can tell a missing member from an empty one.
 */
#include "application/MarketplaceHandOver.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "net/JsonText.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"
#include "search/ODDLGDATA.h"

namespace {

std::optional<CString> StringMember(const Json::Value& object, const char* name)
{
    // The object test has to come first, as JsonCpp treats asking an array or a number for a
    // member as an error. A member of another type counts as missing; numbers are not converted to
    // text.
    if (!object.isObject() || !object.isMember(name) || !object[name].isString())
        return std::nullopt;
    return CString(Utf8ToWide(object[name].asString()));
}

CString StringOrEmpty(const Json::Value& object, const char* name)
{
    return StringMember(object, name).value_or(CString());
}

// A JSON number (integral or not) as an integer; `fallback` for anything else.
long long NumberMember(const Json::Value& object, const char* name, long long fallback)
{
    if (!object.isObject() || !object.isMember(name) || !object[name].isNumeric())
        return fallback;
    const double value = object[name].asDouble();
    // Checked before the cast, because converting a double that does not fit is undefined. The
    // limits span signed and unsigned 32-bit values, as callers narrow to either; fractions are
    // cut, 12.9 to 12.
    if (value < -2147483648.0 || value > 4294967295.0)
        return fallback;
    return static_cast<long long>(value);
}

// Returns at least one field, even for an empty text, so callers may use front(). Empty fields are
// kept: "a;;b" gives "a", "" and "b", which preserves the positions.
std::vector<CString> SplitSemicolons(const CString& text)
{
    std::vector<CString> fields;
    int start = 0;
    for (;;) {
        const int semicolon = text.Find(L';', start);
        if (semicolon < 0) {
            fields.push_back(text.Mid(start));
            return fields;
        }
        fields.push_back(text.Mid(start, semicolon - start));
        start = semicolon + 1;
    }
}

// Reads up to the first character that is no digit and gives 0 when there is no number.
long ToNumber(const CString& text)
{
    return std::wcstol(text.GetString(), nullptr, 10);
}

CString Encoded(const CString& text)
{
    std::string encoded;
    UrlEncode(WideToUtf8(text.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

}  // namespace

// Starts from a fresh object, so nothing of an earlier hand-over survives, not even when this text
// is rejected.
CMarketplaceHandOver::Result CMarketplaceHandOver::Parse(const CString& text)
{
    *this = CMarketplaceHandOver();
    if (text.IsEmpty())
        return Result::Empty;
    Json::Value root;
    std::string errors;
    if (!ParseJsonText(WideToUtf8(text.Std()), root, errors))
        return Result::InvalidJson;
    if (!root.isObject() || !root.isMember("search") || !root["search"].isObject())
        return Result::WrongStructure;
    const Json::Value& search = root["search"];
    // Without an offer a null value takes its place, and the helpers answer it with their
    // defaults.
    const Json::Value& offer = root.isMember("offer") ? root["offer"] : Json::Value::nullSingleton();

    m_offerIndex = static_cast<int>(NumberMember(root, "offerIndex", -1));
    m_offerIds = StringOrEmpty(root, "offerIds");
    CString code = StringOrEmpty(offer, "TourOperator");
    const int dash = code.Find(L'-');
    // The dash takes precedence wherever it stands: "ABC-1;X" and "ABC;X" both give "ABC", but
    // "A;B-C" gives "A;B".
    const int cut = dash >= 0 ? dash : code.Find(L';');
    m_tourOperator = cut >= 0 ? code.Left(cut) : code;
    m_campaignId = static_cast<unsigned>(NumberMember(offer, "CampagneId", 0));
    m_ruleId = static_cast<unsigned>(NumberMember(offer, "RuleId", 0));
    m_bookingCode = StringOrEmpty(offer, "BookingCode");
    m_price = StringOrEmpty(offer, "Price");
    m_iff = static_cast<int>(NumberMember(offer, "IFF", 0));
    m_hotelName = StringOrEmpty(offer, "HotelName");
    m_mealPlanId = StringOrEmpty(offer, "MealPlanId");
    m_roomId = StringOrEmpty(offer, "RoomId");
    if (offer.isObject() && offer.isMember("LinkParameter"))
        m_linkDepartureAirport = StringMember(offer["LinkParameter"], "DepartureAirport");
    m_abflughafen = StringMember(search, "Abflughafen");
    m_dauer = StringMember(search, "Dauer");
    m_termin = StringMember(search, "Termin");
    m_ruecktermin = StringMember(search, "Ruecktermin");
    m_personen = StringMember(search, "Personen");
    return Result::Ok;
}

CString CMarketplaceHandOver::TabLabel() const
{
    return m_tourOperator.IsEmpty() ? CString() : m_tourOperator + L"-Angebot";
}

CString CMarketplaceHandOver::MarketplaceParams() const
{
    CString params;
    params.Format(L"&mp_campaign_id=%u&mp_rule_id=%u", m_campaignId, m_ruleId);
    params.AppendFormat(L"&mp_offer_idx=%d", m_offerIndex);
    params += L"&mp_offer_ids=" + Encoded(m_offerIds);
    params += L"&mp_offer_id=" + Encoded(m_bookingCode);
    params += L"&mp_offer_price=" + Encoded(m_price);
    return params;
}

CString CMarketplaceHandOver::LocalDateText(std::int64_t seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (seconds < 0 || localtime_r(&time, &local) == nullptr)
        return {};
    CString text;
    // tm_mon counts from 0 and tm_year from 1900: 5 March 2024 is held as 5, 2 and 124 and becomes
    // "050324".
    text.Format(L"%02d%02d%02d", local.tm_mday, local.tm_mon + 1, local.tm_year % 100);
    return text;
}

void CMarketplaceHandOver::ApplyToForm(ODDLGDATA& form, const CString& portText) const
{
    form.strVRort = portText;
    form.nVABit = 0;
    if (!m_tourOperator.IsEmpty())
        form.SetVA(m_tourOperator);
    if (m_abflughafen && !m_abflughafen->IsEmpty())
        form.strAb = SplitSemicolons(*m_abflughafen).front();
    // Comes after the search's airport and so wins over it; an empty text here clears the field.
    if (m_linkDepartureAirport)
        form.strAb = *m_linkDepartureAirport;
    if (m_dauer) {
        const std::vector<CString> fields = SplitSemicolons(*m_dauer);
        // The stay is the third field: "x;y;7-14" sets 7 and an upper end of 14. With fewer fields
        // it is empty and read as 0.
        const CString stay = fields.size() > 2 ? fields[2] : CString();
        const int dash = stay.Find(L'-');
        if (dash >= 1) {
            form.SetDauer(ToNumber(stay.Left(dash)));
            form.nDauerTo = ToNumber(stay.Mid(dash + 1));
        } else {
            // "-5" reads as one number; a negative stay means none, like an empty field.
            form.SetDauer(std::max(0L, ToNumber(stay)));
        }
    }
    // The whole first field must be a number. The empty test is needed because for an empty text
    // the end pointer also stands on the terminator, which would pass as the time 0.
    const auto dateOf = [](const CString& text) {
        const CString first = SplitSemicolons(text).front();
        wchar_t* end = nullptr;
        const long long seconds = std::wcstoll(first.GetString(), &end, 10);
        return first.IsEmpty() || *end != 0 ? CString() : LocalDateText(seconds);
    };
    if (m_termin)
        form.SetDateHin(dateOf(*m_termin));
    if (m_ruecktermin)
        form.SetDateRue(dateOf(*m_ruecktermin));
    if (m_personen) {
        int adults = 0;
        int children = 0;
        // The slots are filled in the order of the list: "40;38;7;3" gives two adults, nKinder0 =
        // 7 and nKinder1 = 3. Ages from 25 count as adults; a fifth child is dropped.
        int* const childAges[] = {&form.nKinder0, &form.nKinder1, &form.nKinder2, &form.nKinder3};
        for (const CString& field : SplitSemicolons(*m_personen)) {
            if (field.IsEmpty())
                continue;
            const long age = ToNumber(field);
            if (age < 0 || age >= 120)
                continue;
            if (age >= 25)
                ++adults;
            else if (children < 4)
                *childAges[children++] = static_cast<int>(age);
        }
        form.SetErw(adults);
    }
}

CString CMarketplaceHandOver::IffFilterText(const CString& pending) const
{
    CString text = pending;
    // Format replaces the whole pending text, while the filters below are appended. Hotel 4711,
    // board "3" and room "DZ" give "4711&verpflegung_bit=3;100;3&zfilter=DZ".
    if (m_iff > 0)
        text.Format(L"%d", m_iff);
    if (!m_mealPlanId.IsEmpty())
        text += L"&verpflegung_bit=" + m_mealPlanId + L";100;" + m_mealPlanId;
    if (!m_roomId.IsEmpty())
        text += L"&zfilter=" + m_roomId;
    return text;
}
