#pragma once

// What the next start does with the reports that crashed runs left in the report folder
// (CCrashReporter): each is shown to the agent as a question; with yes it is compressed into
// "<application>_<version>_<code>_<address>.dmp.lzma" (code and address as at least eight
// lower-case hexadecimal digits, from the report's own lines) through CAtomicFile, and the
// folder is pruned; the report itself goes in any case. Nothing is sent anywhere.
//
// Pruning: when the compressed reports ("*.dmp.lzma") together are larger than the limit, every
// one but the newest is deleted; at or below the limit none is. The newest always stays, even
// when it alone is larger.

#include <cstdint>
#include <filesystem>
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

    CCrashReportArchive(std::filesystem::path folder, CString appName);

    // The finished reports of earlier runs, oldest first. Prepared files that no running
    // process holds any more (a run that ended without a crash and without cleaning up) are
    // deleted on the way.
    std::vector<std::filesystem::path> PendingReports() const;

    // Settles one report: with `keep` it is compressed into the folder and the folder pruned to
    // `limitBytes`. `written` receives the compressed file's path.
    EOutcome Settle(const std::filesystem::path& report, bool keep, std::uint64_t limitBytes,
        std::filesystem::path* written = nullptr) const;

    // "%s_%s_%08x_%08x" without the suffix.
    static CString ReportName(
        const CString& appName, const CString& version, std::uint64_t code, std::uint64_t address);

private:
    std::filesystem::path m_folder;
    CString m_appName;
};

// Prunes the "*.dmp.lzma" files of `folder` to `limitBytes` as described above; the number of
// files deleted.
int PruneCrashDumps(const std::filesystem::path& folder, std::uint64_t limitBytes);
