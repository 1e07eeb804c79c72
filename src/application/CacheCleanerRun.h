#pragma once

// The bookkeeping of one browser-data cleaner run, apart from the browser engine: which of the
// browser's records belong to the program's own servers, the counters, and the entries it
// writes to the application log (texts kept as support tools read them).
//
// A record is what the browser keeps for one site: its name is the site's domain (the
// registrable domain, e.g. "velmora.example" for "app.velmora.example", or the host itself for
// an IP address or "localhost"). Cookies are counted and left alone, as the agent's logins
// live in them; of a record with cookies and other data only the other data goes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class COwnHosts;

struct SBrowserDataRecord
{
    std::wstring domain;
    bool hasCookies = false;
    bool hasOtherData = false;
    // What the other data is ("disk cache, local storage"), for the list of records not removed.
    std::wstring kinds;
};

class CCacheCleanerRun
{
public:
    // The routine's name as the log entries give it.
    static constexpr const wchar_t* RoutineName = L"ClearIECacheFromKLPages";

    // Error numbers of a removal that failed, as the list of records not removed names them.
    static constexpr DWORD ErrorNotFound = 2;
    static constexpr DWORD ErrorAccessDenied = 5;

    using OwnDomainTest = std::function<bool(std::wstring_view domain)>;

    explicit CCacheCleanerRun(OwnDomainTest isOwnDomain);

    // Whether a record's domain is one of the own hosts, or a domain an own host lies in.
    static bool IsOwnDomain(const COwnHosts& ownHosts, std::wstring_view domain);

    // Counts the records and returns the own ones, whose data (but their cookies) is to go.
    std::vector<SBrowserDataRecord> Sort(const std::vector<SBrowserDataRecord>& records);
    void Removed(const SBrowserDataRecord& record);
    void NotRemoved(const SBrowserDataRecord& record, DWORD error);

    DWORD Cookies() const { return m_cookies; }
    DWORD Foreign() const { return m_foreign; }
    DWORD OwnFound() const { return m_ownFound; }
    DWORD Deleted() const { return m_deleted; }

    // The entry after the run.
    CString Summary() const;
    // The entry when the browser keeps no record at all (no summary is written then).
    static CString EmptyNotice();
    // The entry when the browser could not list its records.
    static CString FetchFailedNotice();
    // The entry when a run is due while the previous one still goes.
    static CString StillRunningNotice();

private:
    OwnDomainTest m_isOwnDomain;
    DWORD m_cookies = 0;
    DWORD m_foreign = 0;
    DWORD m_ownFound = 0;
    DWORD m_deleted = 0;
    CString m_notDeleted;
};
