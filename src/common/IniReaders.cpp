/*
 * Reads the program's small settings files line by line and looks up single values in them.
 * ReadIniFileLines does the reading and tells a missing file from a refused one; ReadTextFileLines
 * adds the log entry for a refusal and gives the lookups and the report a plain yes or no. No
 * content is kept between calls, so each lookup reads its file again and sees later changes. The
 * lookups differ in how they treat case, comments and empty values, so one cannot simply stand in
 * for another.
 */
#include "common/IniReaders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "common/AppPaths.h"
#include "common/ApplicationLog.h"
#include "common/TextHelpers.h"
#include "platform/CodePage.h"
#include "platform/PosixFile.h"

namespace {

CString DecodeLine(std::string_view bytes)
{
    // Files with Windows line ends keep a carriage return after the split at the line feed.
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.remove_suffix(1);
    return CString(LocalTextToWide(bytes));
}

// One line per line feed, after a leading byte-order mark.
void SplitLines(std::string_view rest, std::vector<CString>& lines)
{
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    while (!rest.empty()) {
        // "a\nb" and "a\nb\n" both give two lines: a final line feed adds no empty one, while an
        // empty line in the middle is kept. Without a line feed the rest is the last line.
        const std::size_t end = rest.find('\n');
        lines.push_back(DecodeLine(rest.substr(0, end)));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
}

CString SystemErrorText(int errorNumber)
{
    std::array<char, 256> buffer{};
    // The GNU strerror_r may return a static text instead of filling the buffer.
    return CString(Utf8ToWide(::strerror_r(errorNumber, buffer.data(), buffer.size())));
}

CString RefusalText(const SRegularFileRead& file)
{
    switch (file.outcome) {
    case ERegularFileRead::NotRegular:
        return CString(Utf8ToWide(FileTypeDescription(file.type))) + L", not a regular file";
    case ERegularFileRead::TooLarge:
        return CString(
            L"larger than " + std::to_wstring(MaxIniFileBytes) + L" bytes (" + std::to_wstring(file.size) + L" bytes)");
    default:
        // The remaining outcomes are failed system calls, so the error number is the reason to
        // show.
        return CString(L"cannot be read (No: " + std::to_wstring(file.errorNumber) + L", \"") +
            SystemErrorText(file.errorNumber) + L"\")";
    }
}

// vr.ini is read again for every key asked: its refusal is told once per cause, not per key.
void LogRefusalOnce(const CString& path, const CString& refusal)
{
    static std::mutex mutex;
    static std::set<std::wstring> told;
    {
        std::lock_guard lock(mutex);
        // The refusal text is part of the entry, so a file that is refused for another reason
        // later is logged again. For a file that is too large the text holds its size, so a
        // changed size counts as new too.
        if (!told.insert(path.Std() + L'\n' + refusal.Std()).second)
            return;
    }
    WriteApplicationLog(L"Settings file " + EscapeForLog(path) + L" not read: " + refusal, false, false);
}

bool StartsWith(const CString& line, const wchar_t* prefix)
{
    return line.Std().starts_with(prefix);
}

bool FolderOfKind(int folderKind, CString& folder)
{
    switch (folderKind) {
    case IniFolderAppData:
        return CAppPaths::GetSpecialFolder(folder, CSIDL_APPDATA, false) && !folder.IsEmpty();
    case IniFolderMaker:
        return CAppPaths::GetMakerFolder(folder, false) && !folder.IsEmpty();
    case IniFolderData:
        return CAppPaths::GetDataFolder(folder, false) && !folder.IsEmpty();
    default:
        // Any other kind leaves the folder empty, so the caller's file name is used as the whole
        // path.
        folder.Empty();
        return true;
    }
}

CString DataFolderFile(const wchar_t* name)
{
    CString folder;
    // An empty path instead of the bare name, which would be looked up in the working directory;
    // the readers treat an empty path as a missing file.
    if (!CAppPaths::GetDataFolder(folder, false))
        return CString();
    return folder + name;
}

// proxy.ini may still hold a proxy password from older set-ups; it must not reach the log.
CString RedactSecret(const CString& line)
{
    static constexpr const wchar_t* kPasswordKey = L"proxy_pw:";
    return StartsWith(line, kPasswordKey) ? CString(kPasswordKey) + L"***" : line;
}

void AppendFileReport(CString& report, const CString& path, const wchar_t* separator)
{
    std::vector<CString> lines;
    // A file that cannot be read leaves no trace in the report, not even its path.
    if (!ReadTextFileLines(path, lines))
        return;
    report += separator;
    report += path;
    report += separator;
    for (CString line : lines) {
        // Trimmed before RedactSecret sees the line, as that looks for the password key at the
        // very start.
        line.Trim();
        // A "#" anywhere drops the whole line, not just the part behind it.
        if (line.IsEmpty() || line.Find(L'#') >= 0)
            continue;
        report += L"\t\t";
        report += RedactSecret(line);
        report += separator;
    }
}

std::vector<CString> ActiveIniCandidates()
{
    CAppPaths& paths = CAppPaths::GetInstance();
    std::vector<CString> files;
    for (const wchar_t* path : {paths.GetVRIniPath(), paths.GetUrlsIniPath(), paths.GetNoUpdatePath(),
             paths.GetProxyIniPath(), paths.GetRestIniPath(), paths.GetBosysIniPath()}) {
        // A path may be null when there is no such file to use, and a CString should not be built
        // from that.
        if (path != nullptr)
            files.emplace_back(path);
    }
    return files;
}

}  // namespace

EIniFileRead ReadIniFileLines(const CString& path, std::vector<CString>& lines, CString& refusal)
{
    // Both outputs are cleared first, so a missing or refused file leaves no lines from an earlier
    // call.
    lines.clear();
    refusal.Empty();
    if (path.IsEmpty())
        return EIniFileRead::Missing;
    const SRegularFileRead file = ReadRegularFile(std::filesystem::path(WideToUtf8(path.Std())), MaxIniFileBytes);
    if (file.outcome == ERegularFileRead::Missing)
        return EIniFileRead::Missing;
    if (file.outcome != ERegularFileRead::Read) {
        refusal = RefusalText(file);
        return EIniFileRead::Refused;
    }
    SplitLines(file.bytes, lines);
    return EIniFileRead::Read;
}

bool ReadTextFileLines(const CString& path, std::vector<CString>& lines)
{
    CString refusal;
    const EIniFileRead read = ReadIniFileLines(path, lines, refusal);
    if (read == EIniFileRead::Refused)
        LogRefusalOnce(path, refusal);
    return read == EIniFileRead::Read;
}

bool CanOpenForReading(const CString& path)
{
    if (path.IsEmpty())
        return false;
    const std::string name = WideToUtf8(path.Std());
    struct stat info
    { };
    // Looked at first, and opened without waiting: a FIFO's open would wait for a writer.
    if (::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // O_NONBLOCK still matters after the check above, since the file may be replaced by a FIFO
    // between stat and open.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Finds the first line that starts with the key and returns what follows it: "xml_target=abc" with
// the key "xml_target=" gives "abc". The key must include its separator, and its case must match.
// With firstLine set, the key is ignored and the first line is the value.
bool ReadIniValue(int folderKind, const wchar_t* fileName, const wchar_t* key, CString& out, bool firstLine)
{
    out.Empty();
    CString folder;
    if (fileName == nullptr || !FolderOfKind(folderKind, folder))
        return false;
    std::vector<CString> lines;
    if (!ReadTextFileLines(folder + fileName, lines))
        return false;
    for (CString line : lines) {
        line.Trim();
        if (firstLine) {
            // Even an empty first line ends the search, and the call then returns false.
            out = line;
            break;
        }
        if (key != nullptr && key[0] != 0 && StartsWith(line, key)) {
            line.Replace(key, L"");
            out = line;
            break;
        }
    }
    // A key with nothing behind it counts as not found.
    return !out.IsEmpty();
}

bool ReadXmlTarget(CString& out)
{
    return ReadIniValue(IniFolderData, L"vr.ini", L"xml_target=", out, false);
}

bool ReadBosysIniValue(const wchar_t* key, CString& out)
{
    return ReadIniValue(IniFolderMaker, L"bosys_control.ini", key, out, false);
}

bool IsPrayerDebugEnabled()
{
    static constexpr const wchar_t* kKey = L"GOTTESANTWORT=";
    std::vector<CString> lines;
    if (!ReadTextFileLines(DataFolderFile(L"vr.ini"), lines))
        return false;
    for (CString line : lines) {
        line.Trim();
        // The line is put in upper case to match the key, so the file may write it in any case.
        line.MakeUpper();
        if (StartsWith(line, kKey)) {
            line.Replace(kKey, L"");
            // The first line with the key decides; "1" turns it on, while "10" or an empty value
            // does not.
            return line == L"1";
        }
    }
    return false;
}

// Returns 1 and the trimmed value of the first line that starts with the key, else 0. Unlike
// ReadIniValue, a key with an empty value counts as found, and lines with a "#" are skipped.
int GetVRIniValue(CString& out, const wchar_t* key)
{
    if (key == nullptr || key[0] == 0)
        return 0;
    const wchar_t* path = CAppPaths::GetInstance().GetVRIniPath();
    std::vector<CString> lines;
    if (path == nullptr || !ReadTextFileLines(path, lines))
        return 0;
    for (CString line : lines) {
        // Lowers the value along with the key: "Mode=Fast" asked for as "mode=" gives "fast". The
        // caller's key is compared as it is, so it must be in lower case.
        line.MakeLower();
        line.Trim();
        if (line.Find(L'#') >= 0 || !StartsWith(line, key))
            continue;
        line.Replace(key, L"");
        line.Trim();
        out = line;
        return 1;
    }
    // Reached only when the file was read without a match; the early returns above leave the
    // caller's value as it was, so a default set beforehand survives there.
    out.Empty();
    return 0;
}

bool HasActiveIniFiles()
{
    // One file that opens is enough, and its content does not matter.
    for (const CString& file : ActiveIniCandidates()) {
        if (CanOpenForReading(file))
            return true;
    }
    return false;
}

CString BuildActiveIniReport(const wchar_t* separator, const CString& heading)
{
    CString report(heading);
    report += separator;
    // The files appear in the order of the candidate list; with none readable, the report is just
    // the heading and a separator.
    for (const CString& file : ActiveIniCandidates())
        AppendFileReport(report, file, separator);
    return report;
}
