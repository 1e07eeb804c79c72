#pragma once

// The two queries of the car-rental partner (car list of a station and period, regional
// conditions of a station) as request paths. Every value is percent-encoded: the station is
// typed by the agent and the credential may hold any character.

#include <ctime>
#include <vector>

#include "common/DeploymentSettings.h"
#include "platform/CString.h"

struct SCarRentalQuery
{
    CString agentRef;
    CString password;  // never logged
    CString station;
    std::tm from{};  // first rental day (day, month, year)
    int days = 7;
};

class CCarRentalRequest
{
public:
    static constexpr const wchar_t* kScript = L"/opencar/XML/startxml.asp";
    static constexpr int kMaxStation = 30;

    static CString CarListPath(const SCarRentalQuery& query);
    static CString ConditionsPath(const SCarRentalQuery& query);
    // The path as the log may show it: the password's value replaced by "***".
    static CString Redacted(const CString& path);

    // The agency's row of the partner credentials; an agency without a row gets empty values.
    static SCarRentalAccount AccountOf(const std::vector<SCarRentalAccount>& accounts, DWORD customer);

    // "dd.mm.yyyy" of the day `days` calendar days after `date`.
    static CString DottedDate(const std::tm& date, int days = 0);
    // `date` moved by `days` calendar days (normalised; daylight saving cannot shift the day).
    static std::tm AddDays(const std::tm& date, int days);
};
