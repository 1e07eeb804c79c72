// The browser-data cleaner's bookkeeping: which records are the own servers', the counters and
// the log entries of a run; and the application object's start of a run.
#include "application/CacheCleanerRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/AppPaths.h"
#include "application/BrowserDataCleaner.h"
#include "application/OfferViewApp.h"
#include "net/OwnHosts.h"
#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

// Turns the wide texts into UTF-8, so that they compare with the plain literals below and read
// well in a failure message.
std::string Narrow(const CString& text)
{
    return WideToUtf8(text.Std());
}

// Each host sits one label below its site domain and one is written with a capital, so the cases
// can ask for the bare site domain and for another spelling.
const COwnHosts kOwnHosts({L"app.velmora.example", L"Search.Velmora.example", L"booking.korvell-partner.example"});

// The summary tests hand this same function to their runs, so sorting there follows the rule that
// the domain cases check.
bool IsOwn(std::wstring_view domain)
{
    return CCacheCleanerRun::IsOwnDomain(kOwnHosts, domain);
}

// Only a record with data beyond cookies gets the "disk cache" text, which comes back as the Local
// part of a failure line in the summary.
SBrowserDataRecord Record(const wchar_t* domain, bool cookies, bool other)
{
    return SBrowserDataRecord{domain, cookies, other, other ? L"disk cache" : L""};
}

TEST(CacheCleanerOwnDomain, OwnHostsTheirSiteDomainsAndLoopbackAreOwnLookAlikesAreNot)
{
    struct Case
    {
        const wchar_t* domain;
        bool own;
    };
    const Case cases[] = {
        {L"app.velmora.example", true},
        {L"velmora.example", true},  // the site the browser groups app. and search. under
        {L"VELMORA.example", true},
        {L"korvell-partner.example", true},
        {L"127.0.0.1", true},
        {L"localhost", true},
        {L"127.0.0.2", false},
        {L"evil-velmora.example", false},
        {L"example", false},
        {L"other.example", false},
        {L"Local files", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.domain));
        EXPECT_EQ(IsOwn(c.domain), c.own);
    }
}

TEST(CacheCleanerSummary, CookiesAndForeignRecordsOnlyGiveAFullSummaryWithNothingOwn)
{
    CCacheCleanerRun run(IsOwn);
    // Cookies and other data are counted apart, so one record can raise two counters: news.example
    // is in both the 2 cookies and the 2 foreign entries, the latter together with 127.0.0.2.
    const std::vector<SBrowserDataRecord> own = run.Sort({
        Record(L"velmora.example", true, false),  // cookies only: counted, left alone
        Record(L"news.example", true, true),
        Record(L"127.0.0.2", false, true),
    });

    EXPECT_TRUE(own.empty());
    // With no failure reported, the text ends after the counters; the list of pages not deleted
    // has no heading of its own here.
    EXPECT_EQ(Narrow(run.Summary()),
        "\n\nIE-Cache von KL-Seiten bereinigen:\n"
        "\t2 Kekse ignoriert (aber ich mag doch auch den Keks)\n"
        "\t2 Temp IE Dateien gefunden (nicht KL)\n"
        "\t0 KL Temp IE Dateien gefunden\n"
        "\t0 KL Tmp Dateien gelöscht\n");
}

TEST(CacheCleanerSummary, OwnRecordsAreCountedRemovedAndTheFailuresListed)
{
    CCacheCleanerRun run(IsOwn);
    // The result keeps the order of the input, which the indexes below rely on. velmora.example
    // counts as a cookie and as an own record, so five records give 1 cookie, 4 own and 1 foreign.
    const std::vector<SBrowserDataRecord> own = run.Sort({
        Record(L"velmora.example", true, true),
        Record(L"127.0.0.1", false, true),
        Record(L"localhost", false, true),
        Record(L"korvell-partner.example", false, true),
        Record(L"other.example", false, true),
    });
    ASSERT_EQ(own.size(), 4u);
    EXPECT_EQ(Narrow(own[0].domain), "velmora.example");

    // Sorting removes nothing; the caller reports the outcome of each own record. One removal
    // makes Deleted 1, while the three failures leave OwnFound at 4 and add a line each, in the
    // order reported. 31 has no name of its own and is printed as "Unknown #31".
    run.Removed(own[0]);
    run.NotRemoved(own[1], CCacheCleanerRun::ErrorNotFound);
    run.NotRemoved(own[2], CCacheCleanerRun::ErrorAccessDenied);
    run.NotRemoved(own[3], 31);

    EXPECT_EQ(run.Cookies(), 1u);
    EXPECT_EQ(run.Foreign(), 1u);
    EXPECT_EQ(run.OwnFound(), 4u);
    EXPECT_EQ(run.Deleted(), 1u);
    EXPECT_EQ(Narrow(run.Summary()),
        "\n\nIE-Cache von KL-Seiten bereinigen:\n"
        "\t1 Kekse ignoriert (aber ich mag doch auch den Keks)\n"
        "\t1 Temp IE Dateien gefunden (nicht KL)\n"
        "\t4 KL Temp IE Dateien gefunden\n"
        "\t1 KL Tmp Dateien gelöscht\n"
        "Nicht gelöschte Seiten im Cache:\n"
        "\tNOT FOUND #2 - Source: '127.0.0.1', Local: 'disk cache'\n"
        "\tACCESS DENIED #5 - Source: 'localhost', Local: 'disk cache'\n"
        "\tUnknown #31 - Source: 'korvell-partner.example', Local: 'disk cache'\n"
        "\n");
}

TEST(CacheCleanerSummary, TheNoticesNameTheRoutine)
{
    EXPECT_EQ(
        Narrow(CCacheCleanerRun::EmptyNotice()), "NOTICE: The Cache is complete empty. ClearIECacheFromKLPages()");
    EXPECT_EQ(Narrow(CCacheCleanerRun::FetchFailedNotice()),
        "ERROR(Unknown): The Cache may be complete empty. ClearIECacheFromKLPages()");
}

// A cleaner whose run never ends until told.
class CHeldCleaner : public IBrowserDataCleaner
{
public:
    // Counts refused calls too, so that a test can tell a start that was turned down from one that
    // was never tried.
    bool StartRun() override
    {
        ++starts;
        if (running)
            return false;
        running = true;
        return true;
    }

    int starts = 0;
    bool running = false;
};

TEST(CacheCleanerStart, ARunDueWhileTheLastStillGoesIsSkippedAndLogged)
{
    // Declared before the application, so that the temporary home is still there when the
    // application is destroyed.
    vel::test::TempHome home;
    COfferViewApp app;
    EXPECT_TRUE(app.StartCacheCleaner()) << "without a cleaner nothing happens";

    CHeldCleaner cleaner;
    app.SetBrowserDataCleaner(&cleaner);
    EXPECT_TRUE(app.StartCacheCleaner());
    // The cleaner refuses this start because running is still set, yet the application answers
    // true as before. Only the two counted starts and the log entry show that the run was skipped.
    EXPECT_TRUE(app.StartCacheCleaner());
    EXPECT_EQ(cleaner.starts, 2);

    const std::string log = vel::test::ReadFileBytes(WideToUtf8(CAppPaths::GetInstance().GetLogPath()));
    EXPECT_NE(
        log.find("NOTICE: The previous run still cleans the cache; this one is skipped. ClearIECacheFromKLPages()"),
        std::string::npos)
        << log;
    // Ends the held run by hand; the next start is then accepted and sets the flag again.
    cleaner.running = false;
    EXPECT_TRUE(app.StartCacheCleaner());
    EXPECT_TRUE(cleaner.running);
    // The cleaner was declared after the application and is destroyed first, so the application
    // must let go of the pointer here.
    app.SetBrowserDataCleaner(nullptr);
}

}  // namespace
