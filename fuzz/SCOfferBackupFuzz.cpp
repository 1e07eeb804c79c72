// The ServiceCenter backup "SCOfferBackup.dat" with any content, as the login finds it and
// sends it back. Checked: opening and reading never change the file; the restore body keeps
// its frame ("job=addSCOFFER&angebote=" ... "&SID=<session>"), and between them every offer is
// escaped (no raw separator or reserved character) and there are never more offers than the
// file has quoted strings; only a non-empty file can fail to give a body; and after Clear the
// file is empty and gives the empty restore.
//   ./build-fuzz/bin/fuzz_SCOfferBackupFuzz -max_total_time=60

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "FuzzHome.h"
#include "net/SessionContext.h"
#include "offers/SCOfferBackuper.h"

namespace {

constexpr std::wstring_view kHead = L"job=addSCOFFER&angebote=";
// What UrlEscapeSpecialChars codes, the space (written "+") and the offer separator "#" among
// them; a "+" in the body is an escaped space.
constexpr std::wstring_view kEscaped = L"<?='\">\r\n\t/&{}#;[]* \u00E4\u00C4\u00FC\u00DC\u00F6\u00D6\u00A3";

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

const std::filesystem::path& BackupFile()
{
    static const std::filesystem::path path = fuzzhome::DataFolder() / "SCOfferBackup.dat";
    return path;
}

std::string ReadBackup()
{
    std::ifstream file(BackupFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void CheckBody(const std::wstring& body, const std::string& file, const std::wstring& sessionId)
{
    if (body.empty()) {
        Check(!file.empty());
        return;
    }
    const std::wstring tail = L"&SID=" + sessionId;
    Check(body.starts_with(kHead) && body.ends_with(tail) && body.size() >= kHead.size() + tail.size());
    const std::wstring_view offers =
        std::wstring_view(body).substr(kHead.size(), body.size() - kHead.size() - tail.size());
    std::size_t pieces = offers.empty() ? 0 : 1;
    for (const wchar_t ch : offers) {
        if (ch == L'#')
            ++pieces;
        else
            Check(kEscaped.find(ch) == std::wstring_view::npos);
    }
    std::size_t quotes = 0;
    for (const char ch : file)
        quotes += ch == '"' ? 1 : 0;
    Check(pieces <= quotes / 2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhome::DataFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    fuzzhome::WriteFile(BackupFile(), content);
    static const CSessionContext session;
    {
        CSCOfferBackuper backup;
        Check(backup.IsOpen());
        Check(backup.IsEmpty() == content.empty());
        CheckBody(backup.GetRestoreBody(session), content, session.GetSessionId());
        Check(ReadBackup() == content);

        Check(backup.Clear());
        Check(backup.IsEmpty());
    }
    Check(ReadBackup().empty());
    CSCOfferBackuper reopened;
    Check(reopened.GetRestoreBody(session) == std::wstring(kHead) + L"&SID=" + session.GetSessionId());
    fuzzhome::TrimApplicationLog();
    return 0;
}
