#pragma once

// The local copy of the agent's ServiceCenter offers ("SCOfferBackup.dat" in the data folder),
// which the login sends back to the server after the next start.
//
// This is the part the login needs (open, IsEmpty, GetRestoreBody, Clear); the offers subsystem
// adds the upkeep (Backup, AddOffers, WriteBackup) on the same file and format.
//
// File: one JSON array of strings on one line (UTF-8) ended by CR LF, each string one offer in
// the ServiceCenter transfer form; an empty file means there is no backup. Readers drop empty
// lines and join the rest before parsing.
//
// Objects are short-lived: made on the stack, used for one or two calls. The constructor creates
// the file when it is missing (never truncates it); every change replaces it whole through
// CAtomicFile, so a kill at any moment leaves the old list or the new one.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/CString.h"

class CSessionContext;
class IApplicationShell;
namespace Json {
class Value;
}

class CSCOfferBackuper
{
public:
    static constexpr const wchar_t* FileName = L"SCOfferBackup.dat";

    CSCOfferBackuper();
    ~CSCOfferBackuper();
    CSCOfferBackuper(const CSCOfferBackuper&) = delete;
    CSCOfferBackuper& operator=(const CSCOfferBackuper&) = delete;

    bool IsOpen() const { return !m_path.empty(); }
    // True only when the file is open and holds nothing.
    bool IsEmpty() const;
    // The form body of the restore: "job=addSCOFFER&angebote=" + the offers, each escaped with
    // EscapeOffer and joined by "#", + "&SID=" + the session id. Empty when the file is not
    // open or its text is no JSON array.
    std::wstring GetRestoreBody(const CSessionContext& session) const;
    // Empties the file; false when it is not open or cannot be truncated.
    bool Clear();
    // Refreshes the file from the server's list ("job=getSCOffers") when the session id has
    // exactly 32 characters; otherwise nothing. Runs the request on the calling thread;
    // `country` and `language` choose the script's URL as the URL directory does.
    void Backup(const std::wstring& sessionId, const CString& country = CString(), const CString& language = CString());
    // Replaces the file's content by `answer`, written compactly; false when it is not open.
    bool WriteBackup(const Json::Value& answer);
    // Appends offers (in the ServiceCenter transfer form) to the list in the file; false when
    // the file is not open, holds no JSON, or cannot be written (it then stays unchanged).
    bool AddOffers(const std::vector<std::wstring>& offers);

    // One offer as a form value: its UTF-8 bytes percent-encoded, the space as "+". Every
    // character a form or the "#"-joined list could read as syntax ("&", "#", "%", "+" ...)
    // is coded, and so is every character from U+0080 up, which a body sent in the code page
    // would lose.
    static std::wstring EscapeOffer(const std::wstring& offer);

    // Where the "Fehler" box of a file error goes; the application installs its shell at start
    // (none: the error is only logged).
    static void SetMessageShell(IApplicationShell* shell);

private:
    bool Open();
    bool ReadText(std::string& text) const;
    // Replaces the file's content whole; false on a write error (the old content then stays).
    bool ReplaceText(const std::string& text);
    static void ShowFileError();

    class CRequestSCBackuper;

    std::filesystem::path m_path;
};
