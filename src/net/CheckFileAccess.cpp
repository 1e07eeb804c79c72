/*
 * Finds out whether the effective user may read and write a path, and words the answer as numbered
 * log lines. Init must come first, because it stores the account name and the uid without which no
 * rights are computed. Check then looks at the file mode, stores the path's status and asks the
 * system about reading and writing. Its steps leave their findings in the shared error and outcome
 * texts, from which CheckAndLog builds the lines.
 */
#include "net/CheckFileAccess.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "net/NetStringIds.h"
#include "platform/CodePage.h"

namespace {

std::string Narrow(const CString& text)
{
    return WideToUtf8(text.Std());
}

// The log line numbers and texts of one checked path.
struct SCheckedPathLines
{
    int rightsMissingNumber;  // the read-only line is the next number, the error line the one after
    UINT rightsMissingText;
    UINT readOnlyText;
};

SCheckedPathLines LinesOf(CCheckFileAccess::ECheckedPath which)
{
    switch (which) {
    case CCheckFileAccess::ECheckedPath::ProgramFolder:
        return {5, IDS_UPDATE_FOLDER_NO_WRITE_RIGHTS, IDS_UPDATE_FOLDER_READ_ONLY};
    case CCheckFileAccess::ECheckedPath::DownloadTarget:
        return {8, IDS_UPDATE_FILE_NO_WRITE_RIGHTS, IDS_UPDATE_FILE_READ_ONLY};
    case CCheckFileAccess::ECheckedPath::ProgramFile:
        break;
    }
    // Each path owns three numbers in a row: 2 to 4 for the program file, 5 to 7 for the folder, 8
    // to 10 for the target. Number 1 belongs to Init.
    return {2, IDS_UPDATE_FILE_NO_WRITE_RIGHTS, IDS_UPDATE_FILE_READ_ONLY};
}

CString NumberedPrefix(int number)
{
    CString prefix;
    prefix.Format(L"[%d] CCheckFileAccess: ", number);
    return prefix;
}

CString TextWithPath(UINT stringId, const CString& path)
{
    CString text;
    text.Format(LoadAppText(stringId), path);
    return text;
}

// The password database entry of the effective user or of a name; 0 or the error number.
class CPasswordEntry
{
public:
    int ReadByUid(uid_t uid)
    {
        return Read(
            [&](passwd*& found) { return getpwuid_r(uid, &m_entry, m_buffer.data(), m_buffer.size(), &found); });
    }
    int ReadByName(const std::string& name)
    {
        return Read([&](passwd*& found) {
            return getpwnam_r(name.c_str(), &m_entry, m_buffer.data(), m_buffer.size(), &found);
        });
    }
    const passwd& Entry() const { return m_entry; }

private:
    template <class Lookup> int Read(Lookup lookup)
    {
        // The first call tells whether the buffer is large enough; a longer entry gets a larger one.
        for (std::size_t size = 1024; size <= (1u << 20); size *= 4) {
            // The sizes run from 1024 bytes in steps of four up to 1 MiB; an entry too long even
            // for that ends with ERANGE.
            m_buffer.resize(size);
            passwd* found = nullptr;
            const int error = lookup(found);
            if (error == ERANGE)
                continue;
            if (error != 0)
                return error;
            // The lookup reports a missing entry as success with a null result, so that case is
            // turned into an error number here.
            return found != nullptr ? 0 : ENOENT;
        }
        return ERANGE;
    }

    // The strings of this entry point into m_buffer, so they must be copied before the object goes
    // or reads again.
    passwd m_entry{};
    std::vector<char> m_buffer;
};

}  // namespace

CCheckFileAccess::CCheckFileAccess(LogSink log)
    : m_log(std::move(log))
{ }

bool CCheckFileAccess::Init()
{
    // The order matters: the second step looks up the name that the first one stores, and is left
    // out when the first fails.
    if (GetCurrentUserName() && LookupUserSid())
        return true;
    Log(L"[1] CCheckFileAccess::init(): Zugriffsrechte für Dateien können nicht geprüft werden.");
    return false;
}

bool CCheckFileAccess::GetCurrentUserName()
{
    CPasswordEntry entry;
    if (const int error = entry.ReadByUid(geteuid()); error != 0) {
        SetError(error, "GetUserNameEx");
        return false;
    }
    m_accountName = CString(Utf8ToWide(entry.Entry().pw_name));
    return true;
}

bool CCheckFileAccess::LookupUserSid()
{
    CPasswordEntry entry;
    if (const int error = entry.ReadByName(Narrow(m_accountName)); error != 0) {
        SetError(error, "LookupAccountName");
        return false;
    }
    // GetEffectiveRights needs this value to be present but does not pass it on; the system judges
    // the process's effective user itself.
    m_userSid = entry.Entry().pw_uid;
    return true;
}

bool CCheckFileAccess::ReadDacl(const CString& path)
{
    // Cleared first, so that after a failed stat the rights cannot be computed for the path of an
    // earlier call.
    m_dacl.reset();
    SDacl dacl{Narrow(path), {}};
    if (::stat(dacl.path.c_str(), &dacl.status) != 0) {
        SetError(errno, "GetNamedSecurityInfo");
        return false;
    }
    m_dacl = std::move(dacl);
    return true;
}

bool CCheckFileAccess::GetEffectiveRights(DWORD& rights)
{
    if (!m_userSid || !m_dacl)
        return false;
    rights = 0;
    // Each mode grants its whole set of bits or none, so the result is 0, 0x89 (read), 0x116
    // (write) or 0x19F (both).
    for (const auto& [mode, bits] : {std::pair{R_OK, ReadRights}, std::pair{W_OK, WriteRights}}) {
        if (::faccessat(AT_FDCWD, m_dacl->path.c_str(), mode, AT_EACCESS) == 0) {
            rights |= bits;
        } else if (errno != EACCES && errno != EROFS && errno != ETXTBSY && errno != EPERM) {
            // Not a right that is missing: the path cannot be asked about.
            SetError(errno, "GetEffectiveRightsFromAcl");
            return false;
        }
    }
    return true;
}

bool CCheckFileAccess::GetAttributes(const CString& path, bool& readOnly, bool& directory)
{
    struct stat status
    { };
    if (::stat(Narrow(path).c_str(), &status) != 0) {
        SetError(errno, "GetFileAttributes");
        return false;
    }
    directory = S_ISDIR(status.st_mode);
    // One write bit for anybody is enough to make this false: 0444 is read-only, 0644 is not, even
    // when the effective user is not the owner. That case is left to the rights check.
    readOnly = S_ISREG(status.st_mode) && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return true;
}

bool CCheckFileAccess::Check(const CString& path, DWORD required, EOutcome& outcome)
{
    // A text left by the previous path would be logged as this one's.
    m_outcomeText.Empty();
    bool readOnly = false;
    bool directory = false;
    if (!GetAttributes(path, readOnly, directory))
        return false;
    // Ends the check before the rights are asked, so a write-protected file is reported as such
    // and not as missing rights. A check for reading alone goes on.
    if (readOnly && (required & WriteRights) != 0) {
        m_outcomeText.Format(L"Die Datei (%s) ist schreibgeschützt.", path);
        outcome = EOutcome::ReadOnly;
        return true;
    }
    DWORD rights = 0;
    if (!ReadDacl(path) || !GetEffectiveRights(rights))
        return false;
    // All required bits must be there: with 0x19F required and 0x89 granted the masked value is
    // 0x89, so rights are missing.
    if ((rights & required) == required) {
        m_outcomeText.Format(L"Zugriff für <%s> auf (%s) erlaubt. Rechte: 0x%08x.", m_accountName, path, rights);
        outcome = EOutcome::Allowed;
    } else {
        m_outcomeText.Format(L"<%s> hat für (%s) nicht die benötigten Rechte (S: 0x%08x, I: 0x%08x).", m_accountName,
            path, required, rights);
        outcome = EOutcome::RightsMissing;
    }
    return true;
}

void CCheckFileAccess::CheckAndLog(const CString& path, DWORD required, ECheckedPath which)
{
    const SCheckedPathLines lines = LinesOf(which);
    EOutcome outcome = EOutcome::Allowed;
    // Without a uid GetEffectiveRights fails but sets no error text, so the line then carries the
    // last error stored, such as that of a failed Init. With no text at all nothing is logged.
    if (!Check(path, required, outcome)) {
        if (!m_errorText.IsEmpty())
            Log(NumberedPrefix(lines.rightsMissingNumber + 2) + m_errorText);
        return;
    }
    if (outcome == EOutcome::ReadOnly)
        Log(NumberedPrefix(lines.rightsMissingNumber + 1) + TextWithPath(lines.readOnlyText, path));
    else if (outcome == EOutcome::RightsMissing)
        Log(NumberedPrefix(lines.rightsMissingNumber) + TextWithPath(lines.rightsMissingText, path));
    if (!m_outcomeText.IsEmpty())
        Log(L"CCheckFileAccess: " + m_outcomeText);
}

void CCheckFileAccess::SetError(int code, const char* function)
{
    // The error number arrives by value, so the formatting calls below cannot change it even if
    // they set errno.
    m_lastError = static_cast<DWORD>(code);
    m_errorText.Format(L"%hs failed with %d: %hs", function, code, std::strerror(code));
}

void CCheckFileAccess::Log(const CString& line) const
{
    if (m_log)
        m_log(line);
    else
        WriteApplicationLog(line, false, false);
}
