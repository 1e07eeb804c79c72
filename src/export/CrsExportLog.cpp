/*
 * Appends requests and replies to one text file per export type. Append takes the name from
 * FileName and the text from Entry, then writes the entry as a whole under a file lock, so that
 * several processes can share the file.
 */
#include "export/CrsExportLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cwctype>

#include "common/SecretMasking.h"
#include "export/ExportType.h"
#include "platform/CodePage.h"
#include "platform/PosixFile.h"

namespace {

std::string WithCrLf(const CString& text)
{
    std::string out;
    for (char ch : WideToUtf8(text.Std())) {
        // Adds a CR only where none precedes the LF: "a\nb" becomes "a\r\nb", and "a\r\nb" stays
        // as it is.
        if (ch == '\n' && (out.empty() || out.back() != '\r'))
            out += '\r';
        out += ch;
    }
    return out;
}

}  // namespace

CString CCrsExportLog::FileName(int exportType)
{
    CString name = L"CRS_LOG_" + ExportTypeName(exportType);
    // Index 8 is the first character after "CRS_LOG_". Letters outside ASCII are replaced as well.
    for (int i = 8; i < name.GetLength(); ++i) {
        const wchar_t ch = name[i];
        const bool plain = (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9');
        if (!plain)
            name.SetAt(i, L'_');
    }
    return name + L".log";
}

std::string CCrsExportLog::Entry(const CString& request, const CString& response, const std::tm& localTime)
{
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &localTime);
    return std::string("+++ REQUEST + ") + stamp + " +++++++\r\n" + WithCrLf(MaskSecretsForLog(request)) +
        "\r\n--- REQUEST --------\r\n+++ RESPONSE ++++++++\r\n" + WithCrLf(response) +
        "\r\n--- RESPONSE --------\r\n\r\n\r\n\r\n\r\n";
}

bool CCrsExportLog::Append(const std::filesystem::path& folder, int exportType, const CString& request,
    const CString& response, const std::tm& localTime)
{
    // Nothing to log counts as success, and no file is created.
    if (request.IsEmpty() && response.IsEmpty())
        return true;
    const std::filesystem::path file = folder / WideToUtf8(FileName(exportType).Std());
    // O_APPEND places the write at the file's current end, even if another process has extended it
    // since the open.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // One write under the lock: a kill cuts at most this entry.
    ::flock(fd, LOCK_EX);
    const bool written = WriteAllBytes(fd, Entry(request, response, localTime));
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return written;
}
