#pragma once

// The update download that a login answer may start (the decision is CUpdateDecision): the new
// program file, its control file, folder moves, single data files and the reached update level.
//
// Everything lands in the update folder, "update" below the folder beside the program
// (KnownFolders::BesideProgramFolder), and nowhere else: the starter installs the new program
// from there when it finds "Velmain.ex" ("Orvex.ex" in the sibling edition) together with the
// control file "isOK.txt". Names from the server are confined to that folder (CUpdateFolder),
// addresses to https on the program's own server (CUpdateFileTransfer).
//
// The program file is installed (renamed into place, control file written) only when its size
// and SHA-256 match what the login answer announced (SUpdateOrder::programCheck); a program
// announced without them is not fetched. A single file is checked when its item announces size
// and checksum. Any single file that fails fails the whole single-data phase: the agent is told,
// and the update level is not stored, so the next login tries again.
//
// Before anything is written the download logs whether this user may read and write the running
// program, its folder and the program download's target (CCheckFileAccess); the checks only log.
//
// Messages and the progress line reach the user through SUpdateUi, called on the download
// thread; the main window's callbacks post them to the UI thread.

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "net/CheckFileAccess.h"
#include "net/UpdateFileTransfer.h"
#include "net/UpdateFolder.h"
#include "net/UpdateInfo.h"
#include "net/UpdateStatus.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CSessionContext;

enum class EUpdateMessageIcon
{
    Default,
    Information,
    Exclamation,
};

struct SUpdateUi
{
    // Pane 2 of the main window's status bar; an empty text clears it.
    std::function<void(const CString& text)> statusText;
    // A message box for the agent.
    std::function<void(const CString& text, EUpdateMessageIcon icon)> message;
};

struct SUpdateEnvironment
{
    std::filesystem::path updateFolder;
    std::filesystem::path programFile;  // the running program, whose access is logged
    CString serverRootUrl;  // the URL directory's server root, "https://host[:port]/"
    CString programPath;    // server path of URL id 52, or a whole URL that klurls.ini set for it
    bool orvado = false;
    std::string extraCaFile;  // trusted besides the system store (test deployments)
};

class CUpdateDownload
{
public:
    static constexpr const char* ControlFileName = "isOK.txt";

    // "update" in the folder beside the program.
    static std::filesystem::path UpdateFolder();
    static std::string ProgramFileName(bool orvado);
    // The control file's text as the starter expects it: Windows-1252, CR LF line ends.
    static std::string ControlFileContent();

    CUpdateDownload(SUpdateEnvironment environment, SUpdateUi ui);

    // The whole update on the calling thread. True when every step that ran succeeded.
    bool Run(const SUpdateOrder& order, const CString& sessionId);
    // Any thread: ends a running transfer at once; Run then returns without messages.
    void Abort() { m_abort = true; }

    // Shows the message for a failed program download; false when there is none for `error`.
    bool ShowUpdateDownloadError(EUpdateError error) const;

private:
    void LogProgramAccess();
    bool DownloadProgram(const CUpdateInfo& info, const SUpdateOrder& order, const CString& sessionId);
    EUpdateError FetchProgram(const SUpdateOrder& order, const CString& sessionId);
    std::string ProgramUrl(const CString& sessionId) const;
    void WriteControlFile() const;
    bool RunSingleData(const CUpdateInfo& info, std::optional<bool> programResult);
    void MoveFolders(const CUpdateInfo& info) const;
    // Names in the update folder's root that only the checked program download may write.
    bool IsInstallFileName(const std::string& name) const;
    EUpdateError FetchSingleFile(const SSingleFile& file);
    EUpdateError FetchInto(const CUpdateFolder::CFolder& folder, const std::string& name, const std::string& url,
        const std::optional<SFileCheck>& check, mode_t mode);
    void Message(UINT stringId, EUpdateMessageIcon icon) const;
    void StatusText(const CString& text) const;
    bool IsAborted() const { return m_abort.load(); }

    SUpdateEnvironment m_environment;
    SUpdateUi m_ui;
    CUpdateFolder m_folder;
    CUpdateFileTransfer m_transfer;
    CUpdateStatus m_status;
    CCheckFileAccess m_access;
    std::atomic<bool> m_abort{false};
};

// The process's download: the login answer check starts it, the main window gives it its
// message and status callbacks, the shut-down stops it. A start while one still runs is
// ignored (it works on the same files).
void SetUpdateDownloadUi(SUpdateUi ui);
void StartUpdateDownload(const CSessionContext& session, const SUpdateOrder& order);
void StopUpdateDownload();
