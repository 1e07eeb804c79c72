#include "common/CrashReportArchive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/LzmaCompression.h"
#include "platform/CodePage.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kReportPrefix = "Crashreport-";
constexpr std::string_view kReportSuffix = ".report";
constexpr std::string_view kPartSuffix = ".report.part";
constexpr std::string_view kArchiveSuffix = ".dmp.lzma";

bool IsRegularFile(const fs::directory_entry& entry)
{
    std::error_code error;
    return entry.is_regular_file(error) && !entry.is_symlink(error);
}

// A prepared file whose process is gone: nobody holds its lock.
bool IsAbandoned(const fs::path& part)
{
    const int fd = open(part.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return free;
}

// The value of the line "<key>: <hex digits>" of the report.
std::uint64_t HexLineValue(std::string_view report, std::string_view key)
{
    const std::string needle = "\n" + std::string(key) + ": ";
    const std::size_t at = report.find(needle);
    if (at == std::string_view::npos)
        return 0;
    std::uint64_t value = 0;
    for (std::size_t i = at + needle.size(); i < report.size() && i < at + needle.size() + 16; ++i) {
        const char ch = report[i];
        const int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
        if (digit < 0)
            break;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

// The version the crashed program wrote; only digits and dots go into a file name.
CString VersionOf(std::string_view report)
{
    constexpr std::string_view key = "\nVersion: ";
    const std::size_t at = report.find(key);
    std::string version;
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
    name.Format(L"%s_%s_%08llx_%08llx", appName.GetString(), version.GetString(), static_cast<unsigned long long>(code),
        static_cast<unsigned long long>(address));
    return name;
}

std::vector<fs::path> CCrashReportArchive::PendingReports() const
{
    std::vector<std::pair<fs::file_time_type, fs::path>> reports;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!IsRegularFile(entry) || !name.starts_with(kReportPrefix))
            continue;
        if (name.ends_with(kPartSuffix)) {
            if (IsAbandoned(entry.path()))
                fs::remove(entry.path(), error);
        } else if (name.ends_with(kReportSuffix)) {
            reports.emplace_back(entry.last_write_time(error), entry.path());
        }
    }
    std::sort(reports.begin(), reports.end());
    std::vector<fs::path> paths;
    for (auto& report : reports)
        paths.push_back(std::move(report.second));
    return paths;
}

CCrashReportArchive::EOutcome CCrashReportArchive::Settle(
    const fs::path& report, bool keep, std::uint64_t limitBytes, fs::path* written) const
{
    std::error_code error;
    if (!keep) {
        fs::remove(report, error);
        return EOutcome::Declined;
    }
    std::string text;
    int errorNumber = 0;
    EOutcome outcome = EOutcome::Failed;
    std::string compressed;
    if (CAtomicFile::Read(report, text, errorNumber) && CompressToLzma(text, compressed) == LzmaResult::Ok) {
        const CString name =
            ReportName(m_appName, VersionOf(text), HexLineValue(text, "Code"), HexLineValue(text, "Address"));
        const fs::path target = m_folder / (WideToUtf8(name.Std()) + std::string(kArchiveSuffix));
        CAtomicFile::Options options;
        options.keepBackup = false;
        if (CAtomicFile::Write(target, compressed, options, errorNumber)) {
            outcome = EOutcome::Written;
            if (written != nullptr)
                *written = target;
        }
    }
    fs::remove(report, error);
    PruneCrashDumps(m_folder, limitBytes);
    return outcome;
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
        files.push_back(std::move(file));
    }
    if (!newest || total <= limitBytes)
        return 0;
    int deleted = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (i != *newest && fs::remove(files[i].path, error))
            ++deleted;
    }
    return deleted;
}
