/*
 * Turns the report pairs left by crashed processes into compressed archives in the same folder.
 * PendingReports clears abandoned leftovers and lists the finished text reports; SettlePending
 * puts each to the caller's question and passes the answer to Settle, which reads, checks,
 * compresses and writes, then removes the pair and prunes. The dump's path is derived from the
 * report's path, so the two must share a stem. What carries over between runs is held in file
 * names, write times and locks.
 */
#include "common/CrashReportArchive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/LzmaCompression.h"
#include "common/MinidumpReader.h"
#include "platform/CodePage.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kReportPrefix = "Crashreport-";
constexpr std::string_view kReportSuffix = ".report";
constexpr std::string_view kPartSuffix = ".report.part";
constexpr std::string_view kDumpSuffix = ".dmp";
constexpr std::string_view kDumpPartSuffix = ".dmp.part";
constexpr std::string_view kArchiveSuffix = ".dmp.lzma";
constexpr std::string_view kKeptReportSuffix = ".txt";

bool IsRegularFile(const fs::directory_entry& entry)
{
    // The first test follows links, so the second is needed to leave out a link that points to a
    // regular file.
    std::error_code error;
    return entry.is_regular_file(error) && !entry.is_symlink(error);
}

// A prepared file (or a dump) whose process is gone: nobody holds its lock.
bool IsAbandoned(const fs::path& part)
{
    // A file that cannot be opened, or is a symbolic link (O_NOFOLLOW), counts as still in use and
    // is therefore kept.
    const int fd = open(part.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // The lock belongs to the open file and not to its name, so a dump already renamed from its
    // part name still counts as held while its process lives. LOCK_NB makes the test return at
    // once; the close below gives up a lock won here.
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

// "Crashreport-<pid>.dmp" of "Crashreport-<pid>.report".
fs::path DumpOf(const fs::path& report)
{
    fs::path dump = report;
    dump.replace_extension(kDumpSuffix);
    return dump;
}

void RemovePair(const fs::path& report)
{
    // The report goes first: if the program stops between the two removals, the lone dump is
    // cleared by the next PendingReports, whereas a lone report would be asked about again and
    // then fail to read. Errors are ignored, so a missing half does no harm.
    std::error_code error;
    fs::remove(report, error);
    fs::remove(DumpOf(report), error);
}

bool WritePrivateFile(const fs::path& target, std::string_view bytes, std::string& failure)
{
    // The rights stay at the default 0600 for a new file, and without a backup no second copy of
    // the crash data remains.
    CAtomicFile::Options options;
    options.keepBackup = false;
    int errorNumber = 0;
    if (CAtomicFile::Write(target, bytes, options, errorNumber))
        return true;
    failure = target.filename().string() + ": " + std::strerror(errorNumber);
    return false;
}

// The version the crashed program wrote; only digits and dots go into a file name.
CString VersionOf(std::string_view report)
{
    // The leading newline ties the key to the start of a line, so the same word inside another
    // line does not match.
    constexpr std::string_view key = "\nVersion: ";
    const std::size_t at = report.find(key);
    std::string version;
    // Without the key the loop starts at the end and takes nothing, which gives "unknown";
    // "4.2.1-beta" gives "4.2.1", and at most 32 characters are taken.
    for (std::size_t i = at == std::string_view::npos ? report.size() : at + key.size();
         i < report.size() && version.size() < 32 && ((report[i] >= '0' && report[i] <= '9') || report[i] == '.'); ++i)
        version.push_back(report[i]);
    return version.empty() ? CString(L"unknown") : CString(Utf8ToWide(version));
}

struct SArchivedFile
{
    fs::path path;
    std::uint64_t size = 0;
    fs::file_time_type written;
};

}  // namespace

CCrashReportArchive::CCrashReportArchive(fs::path folder, CString appName)
    : m_folder(std::move(folder))
    , m_appName(std::move(appName))
{ }

CString CCrashReportArchive::ReportName(
    const CString& appName, const CString& version, std::uint64_t code, std::uint64_t address)
{
    CString name;
    // Eight is a minimum width: code 11 becomes "0000000b", while a longer address keeps all its
    // digits.
    name.Format(L"%s_%s_%08llx_%08llx", appName.GetString(), version.GetString(), static_cast<unsigned long long>(code),
        static_cast<unsigned long long>(address));
    return name;
}

std::vector<fs::path> CCrashReportArchive::PendingReports() const
{
    std::vector<std::pair<fs::file_time_type, fs::path>> reports;
    std::error_code error;
    // A folder that cannot be opened gives an empty range, so the result is an empty list.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!IsRegularFile(entry) || !name.starts_with(kReportPrefix))
            continue;
        if (name.ends_with(kPartSuffix) || name.ends_with(kDumpPartSuffix)) {
            if (IsAbandoned(entry.path()))
                fs::remove(entry.path(), error);
        } else if (name.ends_with(kDumpSuffix)) {
            // A dump whose text report never followed: its handler died between the two.
            fs::path report = entry.path();
            report.replace_extension(kReportSuffix);
            // The lock test spares the dump of a handler that is still writing its text report,
            // since the dump gets its final name first.
            if (!fs::exists(report, error) && IsAbandoned(entry.path()))
                fs::remove(entry.path(), error);
        } else if (name.ends_with(kReportSuffix)) {
            reports.emplace_back(entry.last_write_time(error), entry.path());
        }
    }
    // Pairs compare by write time first and by path for equal times, so the order does not depend
    // on the directory listing.
    std::sort(reports.begin(), reports.end());
    std::vector<fs::path> paths;
    for (auto& report : reports)
        paths.push_back(std::move(report.second));
    return paths;
}

CCrashReportArchive::SSettled CCrashReportArchive::Settle(
    const fs::path& report, bool keep, std::uint64_t limitBytes) const
{
    // The outcome starts as Failed, so the error branches below only have to fill in the reason.
    SSettled settled;
    if (!keep) {
        RemovePair(report);
        settled.outcome = EOutcome::Declined;
        return settled;
    }
    std::string text;
    std::string dump;
    int errorNumber = 0;
    CMinidumpReader reader;
    std::string compressed;
    // The dump is read only after the report was, so the error number belongs to the read that
    // failed.
    if (!CAtomicFile::Read(report, text, errorNumber) || !CAtomicFile::Read(DumpOf(report), dump, errorNumber)) {
        settled.failure = std::string("cannot be read: ") + std::strerror(errorNumber);
    } else if (!reader.Read(dump)) {
        settled.failure = "the minidump is damaged: " + reader.Error();
    } else if (const int result = CompressToLzma(dump, compressed); result != LzmaResult::Ok) {
        settled.failure = "compression failed: " + std::to_string(result);
    } else {
        const CMinidumpReader::SException& exception = reader.Exception();
        // Crashes with the same version, code and address get the same name, and the later one
        // replaces the earlier archive.
        const std::string name =
            WideToUtf8(ReportName(m_appName, VersionOf(text), exception.code, exception.address).Std());
        const fs::path target = m_folder / (name + std::string(kArchiveSuffix));
        // The text is written only once the archive is in place, and Written needs both.
        if (WritePrivateFile(target, compressed, settled.failure) &&
            WritePrivateFile(m_folder / (name + std::string(kKeptReportSuffix)), text, settled.failure)) {
            settled.outcome = EOutcome::Written;
            settled.written = target;
        }
    }
    RemovePair(report);
    // Pruning comes after the write so that the new archive counts towards the total.
    PruneCrashDumps(m_folder, limitBytes);
    return settled;
}

void CCrashReportArchive::SettlePending(
    const AskFunction& keep, std::uint64_t limitBytes, const SettledFunction& settled) const
{
    // The list is complete before the first question, so files that Settle adds or deletes cannot
    // disturb the loop.
    for (const fs::path& report : PendingReports())
        settled(report, Settle(report, keep(report), limitBytes));
}

int PruneCrashDumps(const fs::path& folder, std::uint64_t limitBytes)
{
    std::vector<SArchivedFile> files;
    std::uint64_t total = 0;
    std::optional<std::size_t> newest;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (!IsRegularFile(entry) || !entry.path().filename().string().ends_with(kArchiveSuffix))
            continue;
        SArchivedFile file{entry.path(), entry.file_size(error), entry.last_write_time(error)};
        total += file.size;
        // Strictly later replaces: of equal times the first found stays the newest.
        if (!newest || file.written > files[*newest].written)
            newest = files.size();
        // The index stored in newest was taken before this append and so refers to this entry.
        files.push_back(std::move(file));
    }
    // With a limit of 100 and sizes 40, 50 and 30 the total is 120, and both older files go
    // although deleting one would be enough.
    if (!newest || total <= limitBytes)
        return 0;
    int deleted = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // An archive that could not be removed keeps its text report and is not counted.
        if (i == *newest || !fs::remove(files[i].path, error))
            continue;
        ++deleted;
        // "<name>.dmp.lzma" and its text report "<name>.txt" go together.
        std::string keptReport = files[i].path.string();
        // The cut cannot underflow, because only names ending in this suffix were collected.
        keptReport.resize(keptReport.size() - kArchiveSuffix.size());
        fs::remove(keptReport + std::string(kKeptReportSuffix), error);
    }
    return deleted;
}
