/*
 * Decides which browser records belong to the own hosts, tallies them and words the log entries.
 * Sort sets the found counters and hands back the records to clear; the outcome of each is then
 * reported through Removed or NotRemoved, and Summary reads the totals. Nothing resets the
 * counters, so an object serves one run.
 */
#include "application/CacheCleanerRun.h"

#include <utility>

#include "common/TextHelpers.h"
#include "net/OwnHosts.h"

namespace {

const wchar_t* ReasonOf(DWORD error)
{
    switch (error) {
    case CCacheCleanerRun::ErrorNotFound:
        return L"NOT FOUND";
    case CCacheCleanerRun::ErrorAccessDenied:
        return L"ACCESS DENIED";
    default:
        return L"Unknown";
    }
}

CString Notice(const wchar_t* format)
{
    CString text;
    text.Format(format, CCacheCleanerRun::RoutineName);
    return text;
}

}  // namespace

CCacheCleanerRun::CCacheCleanerRun(OwnDomainTest isOwnDomain)
    : m_isOwnDomain(std::move(isOwnDomain))
{ }

bool CCacheCleanerRun::IsOwnDomain(const COwnHosts& ownHosts, std::wstring_view domain)
{
    const std::wstring lower = LowerAscii(domain);
    if (lower.empty())
        return false;
    if (ownHosts.IsOwnHost(lower))
        return true;
    // The browser groups a site's subdomains under the registrable domain; a bare name without
    // a dot is never such a domain, so it cannot stand for an own host below it.
    if (lower.find(L'.') == std::wstring::npos)
        return false;
    // The leading dot makes the match start at a label border: "velmora.example" covers the host
    // "app.velmora.example", while "mora.example" does not.
    const std::wstring dotted = L"." + lower;
    for (const std::wstring& host : ownHosts.HostNames()) {
        if (host.ends_with(dotted))
            return true;
    }
    return false;
}

std::vector<SBrowserDataRecord> CCacheCleanerRun::Sort(const std::vector<SBrowserDataRecord>& records)
{
    std::vector<SBrowserDataRecord> own;
    for (const SBrowserDataRecord& record : records) {
        // Counts records, not single cookies. A record with cookies and other data is counted here
        // and again below as own or foreign; a cookie-only record goes no further than the next
        // test.
        if (record.hasCookies)
            ++m_cookies;
        if (!record.hasOtherData)
            continue;
        // Without a test function every record with other data counts as foreign and none is
        // returned; calling an empty std::function would throw.
        if (m_isOwnDomain && m_isOwnDomain(record.domain)) {
            ++m_ownFound;
            own.push_back(record);
        } else {
            ++m_foreign;
        }
    }
    return own;
}

void CCacheCleanerRun::Removed(const SBrowserDataRecord&)
{
    ++m_deleted;
}

void CCacheCleanerRun::NotRemoved(const SBrowserDataRecord& record, DWORD error)
{
    // Only the list grows, no counter changes: with 5 own records and 1 failure the summary shows
    // 5 found, 4 deleted and one line here.
    m_notDeleted.AppendFormat(
        L"\t%s #%u - Source: '%s', Local: '%s'\n", ReasonOf(error), error, record.domain, record.kinds);
}

CString CCacheCleanerRun::Summary() const
{
    CString text = L"\n\nIE-Cache von KL-Seiten bereinigen:\n";
    text.AppendFormat(L"\t%d Kekse ignoriert (aber ich mag doch auch den Keks)\n\t%d Temp IE Dateien gefunden (nicht "
                      L"KL)\n\t%d KL Temp IE Dateien gefunden\n\t%d KL Tmp Dateien gelöscht\n",
        m_cookies, m_foreign, m_ownFound, m_deleted);
    if (!m_notDeleted.IsEmpty())
        text.AppendFormat(L"Nicht gelöschte Seiten im Cache:\n%s\n", m_notDeleted);
    return text;
}

CString CCacheCleanerRun::EmptyNotice()
{
    return Notice(L"NOTICE: The Cache is complete empty. %s()");
}

CString CCacheCleanerRun::FetchFailedNotice()
{
    return Notice(L"ERROR(Unknown): The Cache may be complete empty. %s()");
}

CString CCacheCleanerRun::StillRunningNotice()
{
    return Notice(L"NOTICE: The previous run still cleans the cache; this one is skipped. %s()");
}
