#pragma once

// What the next start does with the reports that crashed runs left in the report folder
// (CCrashReporter): a report is the pair "Crashreport-<pid>.report" (text) and
// "Crashreport-<pid>.dmp" (minidump). Each is shown to the agent as a question, once: with yes
// the minidump is compressed into "<application>_<version>_<code>_<address>.dmp.lzma" (code and
// address, as at least eight lower-case hexadecimal digits, from the dump's exception stream;
// the version from the text report) and the text report is kept beside it as
// "<same name>.txt", both through CAtomicFile (0600), and the folder is pruned; the pair itself
// goes in any case, so a later start does not ask again. Nothing is sent anywhere.
//
// Pruning: when the compressed reports ("*.dmp.lzma") together are larger than the limit, every
// one but the newest is deleted, each with its text report; at or below the limit none is. The
// newest always stays, even when it alone is larger.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/CString.h"

class CCrashReportArchive
{
public:
    enum class EOutcome
    {
        Declined,  // the agent said no: nothing written
        Written,
        Failed,  // the compressed file could not be written
    };

    struct SSettled
    {
        EOutcome outcome = EOutcome::Failed;
        std::filesystem::path written;  // the .dmp.lzma file
        std::string failure;            // why it was not written
    };

    CCrashReportArchive(std::filesystem::path folder, CString appName);

    // The finished reports of earlier runs (their text files), oldest first. Prepared files that
    // no running process holds any more (a run that ended without a crash and without cleaning
    // up, or a crash handler that died) and dumps without a text report are deleted on the way.
    std::vector<std::filesystem::path> PendingReports() const;

    // Settles one report: with `keep` its dump is compressed into the folder and the folder
    // pruned to `limitBytes`.
    SSettled Settle(const std::filesystem::path& report, bool keep, std::uint64_t limitBytes) const;

    // Asks `keep` for each pending report and settles it with the answer; `settled` hears of
    // each outcome.
    using AskFunction = std::function<bool(const std::filesystem::path& report)>;
    using SettledFunction = std::function<void(const std::filesystem::path& report, const SSettled&)>;
    void SettlePending(const AskFunction& keep, std::uint64_t limitBytes, const SettledFunction& settled) const;

    // "%s_%s_%08x_%08x" without the suffix.
    static CString ReportName(
        const CString& appName, const CString& version, std::uint64_t code, std::uint64_t address);

private:
    std::filesystem::path m_folder;
    CString m_appName;
};

// Prunes the "*.dmp.lzma" files of `folder` to `limitBytes` as described above; the number of
// compressed reports deleted.
int PruneCrashDumps(const std::filesystem::path& folder, std::uint64_t limitBytes);
