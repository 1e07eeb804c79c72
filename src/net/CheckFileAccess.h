#pragma once

// The access checker of the update download: before the download writes, it logs whether this
// user may read and write the running program, the program's folder and the download's target,
// so that a support call about a failed update finds the cause in the application log. The
// checks only write log lines; nothing is shown and no download is stopped by them.
//
// The checks keep the Windows vocabulary the support staff reads in the log, mapped onto the
// process user and the path's status: the account is the effective user's name, its "SID" is
// the uid looked up by that name, the "DACL" is the path's status (mode, owner, group), and the
// effective rights are the Windows-style bits that faccessat grants the effective user
// (AT_EACCESS, so that root's privileges and read-only mounts are judged as the system judges
// them). A regular file that nobody may write counts as a read-only file.

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CCheckFileAccess
{
public:
    // Windows-style access bits of the effective rights.
    static constexpr DWORD ReadData = 0x1;
    static constexpr DWORD WriteData = 0x2;
    static constexpr DWORD AppendData = 0x4;
    static constexpr DWORD ReadExtendedAttributes = 0x8;
    static constexpr DWORD WriteExtendedAttributes = 0x10;
    static constexpr DWORD ReadAttributes = 0x80;
    static constexpr DWORD WriteAttributes = 0x100;
    static constexpr DWORD ReadRights = ReadData | ReadExtendedAttributes | ReadAttributes;
    static constexpr DWORD WriteRights = WriteData | AppendData | WriteExtendedAttributes | WriteAttributes;
    // What the update needs of the program, its folder and the download target (0x19F).
    static constexpr DWORD ReadWriteRights = ReadRights | WriteRights;

    enum class EOutcome
    {
        Allowed = 0,
        ReadOnly = 1,
        RightsMissing = 2,
    };

    // Which path a logged check is about; it decides the line's number and text.
    enum class ECheckedPath
    {
        ProgramFile,
        ProgramFolder,
        DownloadTarget,
    };

    using LogSink = std::function<void(const CString& line)>;

    // Lines go to `log`, or to the application log when it is empty.
    explicit CCheckFileAccess(LogSink log = {});

    // GetCurrentUserName and LookupUserSid; logs when the rights cannot be checked. The checks
    // may still run: they then fail and log why.
    bool Init();
    bool GetCurrentUserName();
    bool LookupUserSid();
    bool ReadDacl(const CString& path);
    // False without SID or DACL.
    bool GetEffectiveRights(DWORD& rights);
    // readOnly only for a regular file that nobody may write, never for a folder.
    bool GetAttributes(const CString& path, bool& readOnly, bool& directory);
    // True when the check could be made; `outcome` then says what it found.
    bool Check(const CString& path, DWORD required, EOutcome& outcome);
    // Check and write its log lines.
    void CheckAndLog(const CString& path, DWORD required, ECheckedPath which);

    const CString& AccountName() const { return m_accountName; }
    const CString& ErrorText() const { return m_errorText; }
    const CString& OutcomeText() const { return m_outcomeText; }
    DWORD LastError() const { return m_lastError; }

private:
    // The status of the path the rights are asked for.
    struct SDacl
    {
        std::string path;
        struct stat status;
    };

    void SetError(int code, const char* function);
    void Log(const CString& line) const;

    LogSink m_log;
    CString m_accountName;
    CString m_errorText;
    CString m_outcomeText;
    std::optional<uid_t> m_userSid;
    std::optional<SDacl> m_dacl;
    DWORD m_lastError = 0;
};
