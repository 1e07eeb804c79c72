#pragma once

// The trip-page lists of the login reference data (line "tp2lists="): the travel types for
// which a trip page may be made ("PortWhitelist") and the tour operators for which it may not
// ("TouroperatorBlacklist"). JSON, UTF-8:
//   {"PortWhitelist": [651, 654], "TouroperatorBlacklist": ["ABC"]}
// UI thread only.

#include <set>
#include <string>
#include <string_view>

#include "platform/CString.h"

class CPaginar2Lists
{
public:
    // Replaces both lists. `messages` receives the report the loader writes to the log; the
    // result is true when the allowed travel types were present.
    bool Parse(std::string_view json, CString& messages);
    // The travel type must be allowed and the operator code's part before its first "-" not be
    // blocked (exact comparison).
    bool IsAllowed(const CString& tourOperator, int travelType) const;

    const std::set<CString>& GetBlockedCodes() const { return m_blockedCodes; }
    const std::set<int>& GetAllowedTravelTypes() const { return m_allowedTravelTypes; }

private:
    std::set<CString> m_blockedCodes;
    std::set<int> m_allowedTravelTypes;
};
