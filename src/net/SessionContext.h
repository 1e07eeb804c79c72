#pragma once

// What the server told the program about the logged-in agent, filled from the login answer.
//
// The customer number (kid) doubles as the logged-in flag: while it is 0 the application opens
// the login. The login dialog parses the answer into its own copy and the application takes
// that copy over whole after a successful login, so a failed parse never touches the
// application's context.
//
// Reservation-system words (GetBookingSystems, the server's grant, and GetReservationSystems,
// the effective set after the user's stored choice): bit i grants system i (0 to 15), bit i+16
// marks it as the default.

#include <json/json.h>

#include <map>
#include <string>
#include <vector>

#include "common/SwitchBits.h"
#include "platform/WinTypes.h"

class CSessionContext
{
public:
    CSessionContext() = default;

    void Reset() { *this = CSessionContext(); }

    // Resets the context and fills it from the login answer. Every required value must be
    // there with its type: the JSON path errors (std::out_of_range, std::domain_error, both
    // std::logic_error) pass to the caller, and the context is then filled up to that step.
    void ParseLoginJson(const Json::Value& answer);

    // The effective reservation systems: the server's grant merged with the user's stored
    // choice (profile "USERS\<user>", "RSystemeUser", or the older "RSysteme").
    void LoadReservationSystems();
    // The user's choice from the settings page; also stored as "RSystemeUser".
    void SetReservationSystems(DWORD systems);

    const std::wstring& GetUserName() const { return m_userName; }
    const std::wstring& GetSubAgencyName() const { return m_subAgencyName; }
    const std::wstring& GetAgencyName() const { return m_agencyName; }
    DWORD GetUserId() const { return m_userId; }
    DWORD GetSubAgencyId() const { return m_subAgencyId; }
    DWORD GetAgencyId() const { return m_agencyId; }
    const std::wstring& GetCid() const { return m_cid; }
    DWORD GetKid() const { return m_kid; }
    DWORD GetKidOriginal() const { return m_kidOriginal; }
    DWORD GetHid() const { return m_hid; }
    double GetExchangeRatio() const { return m_exchangeRatio; }
    DWORD GetFeatures() const { return m_features[0]; }
    DWORD GetFeatures2() const { return m_features[1]; }
    const std::wstring& GetSessionId() const { return m_sessionId; }
    DWORD GetBookingSystems() const { return m_bookingSystems; }
    DWORD GetReservationSystems() const { return m_reservationSystems; }
    const std::wstring& GetCountry() const { return m_country; }
    int GetMapType() const { return m_mapType; }
    const std::wstring& GetTerminal() const { return m_terminal; }
    const std::map<DWORD, std::wstring>& GetDeskDestUsers() const { return m_deskDestUsers; }
    int GetAgvHandling() const { return m_agvHandling; }
    const std::wstring& GetCarRentalAgencies() const { return m_carRentalAgencies; }
    const std::wstring& GetCustomerName() const { return m_customerName; }
    const std::wstring& GetCustomerDesc() const { return m_customerDesc; }
    const std::wstring& GetAdminPath() const { return m_adminPath; }

    // Logout: the customer number goes to 0, everything else stays.
    void ClearKid() { m_kid = 0; }
    // The server ended the session: the customer number goes to 0 and the session id becomes
    // "-1", so that no later request goes out with the ended id.
    void EndSession();

    // The session id without a login answer (tests set up a session this way). This context is
    // the one holder of the id: everything that sends it reads it here, at the time it sends.
    void SetSessionId(const std::wstring& sessionId);

    bool IsAgvHandling2() const { return m_agvHandling == 2; }
    bool IsServiceCenterAvailable() const { return (m_features[0] & Feature0::ServiceCenter) != 0; }
    bool HasDeskDestUsers() const { return !m_deskDestUsers.empty(); }
    bool HasMaskTourOperators() const { return !m_maskTourOperators.empty(); }
    bool HasCarRentalAgencies() const { return !m_carRentalAgencies.empty(); }

    // The market country, ignoring the case of A to Z only (no locale).
    bool IsCountry(const std::wstring& code) const;
    bool IsDachCountry() const;

    // Exact, case-sensitive lookups in the sorted lists.
    bool IsMaskTourOperator(const wchar_t* code) const;
    bool IsCompanyTourOperator(const wchar_t* code) const;
    std::wstring GetInsuranceForTourOperator(const wchar_t* code) const;

    // "&agent=<agency>|<sub-agency>" with each name percent-encoded (UTF-8); without `always`
    // empty names are left out, and nothing is written when the agency name is empty.
    std::wstring GetAgentParam(bool always) const;
    // "&unteragentur_id=<n>&agentur_id=<n>"
    std::wstring GetAgencyIdParams() const;
    // "&benutzer_id=<n>"
    std::wstring GetUserIdParam() const;

private:
    void ReadIdentity(const Json::Value& answer);
    void ReadFeatures(const Json::Value& answer);
    void ReadDeskDestUsers(const Json::Value& answer);
    void ReadInsuranceMap(const Json::Value& answer);
    static std::vector<std::wstring> ReadSortedCodes(const Json::Value& answer, const char* path);
    static void StoreHotline(const Json::Value& answer);
    std::wstring UserSection() const;

    std::wstring m_userName;
    std::wstring m_subAgencyName;
    std::wstring m_agencyName;
    DWORD m_userId = 0;
    DWORD m_subAgencyId = 0;
    DWORD m_agencyId = 0;
    std::wstring m_cid;
    DWORD m_kid = 0;
    DWORD m_kidOriginal = 0;
    DWORD m_hid = 0;
    double m_exchangeRatio = 1.0;
    DWORD m_features[2] = {0, 0};
    std::wstring m_sessionId;
    DWORD m_bookingSystems = 0;
    DWORD m_reservationSystems = 0;
    std::wstring m_country;
    int m_mapType = 0;
    std::wstring m_terminal;
    std::map<DWORD, std::wstring> m_deskDestUsers;
    int m_agvHandling = 1;
    std::vector<std::wstring> m_maskTourOperators;
    std::vector<std::wstring> m_companyTourOperators;
    std::wstring m_carRentalAgencies;
    std::map<std::wstring, std::wstring> m_insuranceMap;
    std::wstring m_customerName;
    std::wstring m_customerDesc;
    std::wstring m_adminPath;
};

// The start popup that a login answer may announce; the main frame opens it when the URL is
// not empty.
struct StartPopupInfo
{
    std::wstring title;
    std::wstring url;
    DWORD width = 0;
    DWORD height = 0;
    int transferLevel = 0;  // -1 or 0 to 7

    // Leaves the record as it is when the answer announces no popup, or one without a usable
    // size (two unsigned numbers): such a popup could not be shown and must not end the login.
    void FromLoginJson(const Json::Value& answer);
};
