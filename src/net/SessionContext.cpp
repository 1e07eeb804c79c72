#include "net/SessionContext.h"

#include <algorithm>
#include <stdexcept>

#include "common/SecretMasking.h"
#include "common/UserSection.h"
#include "net/JsonPath.h"
#include "net/UrlEscaping.h"
#include "platform/CString.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

namespace {

constexpr int kNoStoredChoice = -1;
constexpr int kSystemCount = 16;

CProfile* OpenProfile()
{
    return CProfile::IsOpen() ? &CProfile::Instance() : nullptr;
}

bool EqualsNoCaseAscii(const std::wstring& left, const std::wstring& right)
{
    auto lower = [](wchar_t ch) { return (ch >= L'A' && ch <= L'Z') ? static_cast<wchar_t>(ch + 32) : ch; };
    return left.size() == right.size() &&
        std::equal(left.begin(), left.end(), right.begin(), [&](wchar_t a, wchar_t b) { return lower(a) == lower(b); });
}

std::wstring QueryValue(const std::wstring& text)
{
    std::string encoded;
    UrlEncode(WideToUtf8(text), encoded);
    return Utf8ToWide(encoded);
}

bool ContainsSorted(const std::vector<std::wstring>& list, const wchar_t* code)
{
    return code != nullptr && std::binary_search(list.begin(), list.end(), std::wstring(code));
}

// The per-user merge: systems the server does not grant are dropped with their default bit;
// when no default of a system other than 0 is left, the server's highest default is added.
DWORD MergeReservationSystems(DWORD granted, DWORD stored)
{
    bool userDefault = false;
    DWORD serverDefault = 0;
    for (int system = 0; system < kSystemCount; ++system) {
        const DWORD use = DWORD{1} << system;
        const DWORD preferred = DWORD{1} << (system + 16);
        if ((granted & use) == 0 && (stored & (use | preferred)) != 0)
            stored &= ~(use | preferred);
        if ((stored & preferred) != 0 && system > 0)
            userDefault = true;
        if ((granted & preferred) != 0)
            serverDefault = preferred;
    }
    return userDefault ? stored : stored | serverDefault;
}

}  // namespace

void CSessionContext::SetSessionId(const std::wstring& sessionId)
{
    m_sessionId = sessionId;
    RememberSessionIdForLog(CString(m_sessionId));
}

void CSessionContext::EndSession()
{
    m_kid = 0;
    m_sessionId = L"-1";
}

void CSessionContext::ParseLoginJson(const Json::Value& answer)
{
    Reset();
    ReadIdentity(answer);
    ReadFeatures(answer);
    SetSessionId(JsonPathWStringStrict(answer, ".session.id"));
    m_bookingSystems = JsonPathUIntStrict(answer, ".booking_systems");
    m_country = JsonPathWStringStrict(answer, ".country");
    m_mapType = JsonPathIntStrict(answer, ".map_type");
    m_terminal = JsonPathWStringStrict(answer, ".terminal");
    ReadDeskDestUsers(answer);
    m_maskTourOperators = ReadSortedCodes(answer, ".mask_touroperators");
    m_companyTourOperators = ReadSortedCodes(answer, ".company_touroperators");
    ReadInsuranceMap(answer);
    m_agvHandling = JsonPathIntStrict(answer, ".agv_handling");
    StoreHotline(answer);
    m_carRentalAgencies = JsonPathWStringStrict(answer, ".car_rental_agencys");
    m_customerName = JsonPathWStringStrict(answer, ".customer.name");
    m_customerDesc = JsonPathWStringStrict(answer, ".customer.desc");
    m_adminPath.clear();
    LoadReservationSystems();
}

void CSessionContext::ReadIdentity(const Json::Value& answer)
{
    m_userName = JsonPathWStringStrict(answer, ".user.name");
    m_userId = JsonPathUIntStrict(answer, ".user.id");
    m_subAgencyName = JsonPathWStringStrict(answer, ".sub_agency.name");
    m_subAgencyId = JsonPathUIntStrict(answer, ".sub_agency.id");
    m_agencyName = JsonPathWStringStrict(answer, ".agency.name");
    m_agencyId = JsonPathUIntStrict(answer, ".agency.id");
    m_cid = JsonPathWStringStrict(answer, ".cid");
    m_kid = JsonPathUIntStrict(answer, ".kid");
    m_kidOriginal = JsonPathUIntStrict(answer, ".kid_original");
    m_hid = JsonPathUIntStrict(answer, ".hid");
    m_exchangeRatio = JsonPathDoubleStrict(answer, ".exchange_ratio");
}

void CSessionContext::ReadFeatures(const Json::Value& answer)
{
    m_features[0] = JsonPathUIntStrict(answer, ".features[%]", 0);
    m_features[1] = JsonPathUIntStrict(answer, ".features[%]", 1);
    // "Always the first operator set" only means something for agency-controlled sets.
    if ((m_features[1] & Feature1::AgencyOperatorSets) == 0)
        m_features[1] &= ~Feature1::FirstOperatorSet;
}

void CSessionContext::ReadDeskDestUsers(const Json::Value& answer)
{
    const Json::Value& users = JsonPathValue(answer, ".spectrane_users");
    if (!users.isArray())
        return;
    for (const Json::Value& user : users) {
        if (!user.isObject())
            continue;
        const DWORD id = JsonPathUInt(user, 0, ".id");
        if (id != 0)
            m_deskDestUsers[id] = JsonPathWString(user, L"", ".name");
    }
}

std::vector<std::wstring> CSessionContext::ReadSortedCodes(const Json::Value& answer, const char* path)
{
    std::vector<std::wstring> codes;
    const Json::Value& list = JsonPathValue(answer, path);
    if (!list.isArray())
        return codes;
    codes.reserve(list.size());
    for (const Json::Value& element : list) {
        std::wstring code = JsonPathWString(element, L"", ".");
        if (!code.empty())
            codes.push_back(std::move(code));
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

void CSessionContext::ReadInsuranceMap(const Json::Value& answer)
{
    const Json::Value& entries = JsonPathValue(answer, ".touroperators_insurance_map");
    if (!entries.isArray())
        return;
    for (const Json::Value& entry : entries) {
        if (!entry.isObject())
            continue;
        std::wstring code = JsonPathWString(entry, L"", ".to");
        std::wstring insurance = JsonPathWString(entry, L"", ".in");
        if (!code.empty() && !insurance.empty())
            m_insuranceMap[std::move(code)] = std::move(insurance);
    }
}

// The hotline window and the connection error messages read the hotline from the profile.
void CSessionContext::StoreHotline(const Json::Value& answer)
{
    const std::wstring hotline = JsonPathWString(answer, L"", ".hotline");
    CProfile* profile = OpenProfile();
    if (!hotline.empty() && profile != nullptr)
        profile->WriteString(L"", L"Hotline", hotline.c_str());
}

std::wstring CSessionContext::UserSection() const
{
    return ::UserSection(CString(m_userName)).Std();
}

void CSessionContext::LoadReservationSystems()
{
    int stored = kNoStoredChoice;
    if (const CProfile* profile = OpenProfile()) {
        const std::wstring section = UserSection();
        stored = profile->GetInt(section.c_str(), L"RSystemeUser", kNoStoredChoice);
        if (stored == kNoStoredChoice)
            stored = profile->GetInt(section.c_str(), L"RSysteme", kNoStoredChoice);
    }
    if (stored == kNoStoredChoice || static_cast<DWORD>(stored) == m_bookingSystems)
        m_reservationSystems = m_bookingSystems;
    else
        m_reservationSystems = MergeReservationSystems(m_bookingSystems, static_cast<DWORD>(stored));
}

void CSessionContext::SetReservationSystems(DWORD systems)
{
    m_reservationSystems = systems;
    if (CProfile* profile = OpenProfile())
        profile->WriteInt(UserSection().c_str(), L"RSystemeUser", static_cast<int>(systems));
}

bool CSessionContext::IsCountry(const std::wstring& code) const
{
    return EqualsNoCaseAscii(m_country, code);
}

bool CSessionContext::IsDachCountry() const
{
    return IsCountry(L"de") || IsCountry(L"at") || IsCountry(L"ch");
}

bool CSessionContext::IsMaskTourOperator(const wchar_t* code) const
{
    return ContainsSorted(m_maskTourOperators, code);
}

bool CSessionContext::IsCompanyTourOperator(const wchar_t* code) const
{
    return ContainsSorted(m_companyTourOperators, code);
}

std::wstring CSessionContext::GetInsuranceForTourOperator(const wchar_t* code) const
{
    if (code == nullptr)
        return std::wstring();
    const auto found = m_insuranceMap.find(code);
    return found != m_insuranceMap.end() ? found->second : std::wstring();
}

std::wstring CSessionContext::GetAgentParam(bool always) const
{
    std::wstring param;
    if (!always && m_agencyName.empty())
        return param;
    param = L"&agent=" + QueryValue(m_agencyName);
    if (always || !m_subAgencyName.empty())
        param += L"|" + QueryValue(m_subAgencyName);
    return param;
}

std::wstring CSessionContext::GetAgencyIdParams() const
{
    return L"&unteragentur_id=" + std::to_wstring(m_subAgencyId) + L"&agentur_id=" + std::to_wstring(m_agencyId);
}

std::wstring CSessionContext::GetUserIdParam() const
{
    return L"&benutzer_id=" + std::to_wstring(m_userId);
}

void StartPopupInfo::FromLoginJson(const Json::Value& answer)
{
    if (JsonPathIsNullOr(answer, true, ".start_popup"))
        return;
    StartPopupInfo popup;
    try {
        popup.width = JsonPathUIntStrict(answer, ".start_popup.size[%]", 0);
        popup.height = JsonPathUIntStrict(answer, ".start_popup.size[%]", 1);
    } catch (const std::logic_error&) {
        return;
    }
    popup.title = JsonPathWString(answer, L"", ".start_popup.title");
    popup.url = JsonPathWString(answer, L"", ".start_popup.url");
    const int level = JsonPathInt(answer, 0, ".start_popup.transfer_level");
    popup.transferLevel = (level == -1 || (level >= 1 && level <= 7)) ? level : 0;
    *this = std::move(popup);
}
