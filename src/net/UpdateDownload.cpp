/*
 * Carries out an update order on a worker thread: it fetches the new program, then moves and
 * fetches single data files, all inside the update folder. StartUpdateDownload builds the one
 * download object of the process and runs Run on the thread; StopUpdateDownload aborts it and
 * waits for its end. The program and the single files both go through FetchInto, which commits a
 * file only after its transfer and its announced size and checksum have passed. A control file
 * then marks a complete program, and the update level in the profile marks finished single data,
 * so that the same data is not fetched again.
 */
#include "net/UpdateDownload.h"

#include <sys/stat.h>

#include <cctype>
#include <memory>
#include <mutex>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "net/NetStringIds.h"
#include "net/HotlineText.h"
#include "net/SessionContext.h"
#include "net/SessionIdParameter.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/Profile.h"
#include "platform/WorkerThread.h"

namespace {

constexpr mode_t kProgramMode = 0755;
constexpr mode_t kDataFileMode = 0644;

constexpr const wchar_t* kProfileSection = L"Initialisierung";
constexpr const wchar_t* kUpdateLevelKey = L"UpdateLevel";

void Log(const CString& text)
{
    WriteApplicationLog(text, false, false);
}

CString ProfileString(const wchar_t* section, const wchar_t* key)
{
    // A profile that is not open reads as an empty text, so in Run a non-empty announced level
    // then counts as new.
    return CProfile::IsOpen() ? CProfile::Instance().GetString(section, key, L"") : CString();
}

// Addresses are logged without their query, which carries the session id.
CString LoggedAddress(const std::string& url)
{
    // Without a "?" find returns npos and substr keeps the whole address.
    return CString(Utf8ToWide(url.substr(0, url.find('?'))));
}

}  // namespace

std::filesystem::path CUpdateDownload::UpdateFolder()
{
    const std::filesystem::path beside = KnownFolders::BesideProgramFolder();
    // An empty folder is passed on as empty; joined with "update" it would become a relative path
    // in the working directory.
    return beside.empty() ? beside : beside / "update";
}

std::string CUpdateDownload::ProgramFileName(bool orvado)
{
    return orvado ? "Orvex.ex" : "Velmain.ex";
}

std::string CUpdateDownload::ControlFileContent()
{
    // In Windows-1252 the "ö" of the text is a single byte, so the content is no valid UTF-8.
    return WideToCodePage(
        L"Velmora Steuerdatei - Bitte nicht löschen!\r\n\r\nOrvado controlfile. Please don't deleted.",
        EAnsiCodePage::Windows1252);
}

// The folder and the transfer are built from m_environment, not from the moved-from parameter, so
// the class has to declare m_environment before them. The status callback holds this, so the
// object must stay at its address while the callback is in use.
CUpdateDownload::CUpdateDownload(SUpdateEnvironment environment, SUpdateUi ui)
    : m_environment(std::move(environment))
    , m_ui(std::move(ui))
    , m_folder(m_environment.updateFolder)
    , m_transfer(WideToUtf8(m_environment.serverRootUrl.Std()), m_environment.extraCaFile)
    , m_status([this](const CString& line) { StatusText(line); })
{ }

// Works in a fixed order: folder, program, single data. The result is true only when each part
// that was due succeeded and nobody aborted.
bool CUpdateDownload::Run(const SUpdateOrder& order, const CString& sessionId)
{
    const CUpdateInfo info(order.updateInfo);
    LogProgramAccess();
    if (!m_folder.Open()) {
        Log(L"Update folder cannot be made: " + CString(Utf8ToWide(m_environment.updateFolder.string())));
        Message(IDS_UPDATE_FAILED, EUpdateMessageIcon::Exclamation);
        return false;
    }
    // Stays empty when no program was announced, which the single data step must tell apart from a
    // program that failed.
    std::optional<bool> programResult;
    if (info.DownloadsProgram()) {
        programResult = DownloadProgram(info, order, sessionId);
        if (IsAborted())
            return false;
    }
    bool succeeded = programResult.value_or(true);
    // The level stored by the last successful run decides: equal levels mean that this single data
    // is already here.
    if (info.HasSingleData() && info.Level() != ProfileString(kProfileSection, kUpdateLevelKey))
        succeeded = RunSingleData(info, programResult) && succeeded;
    StatusText(CString());
    return succeeded && !IsAborted();
}

void CUpdateDownload::LogProgramAccess()
{
    // Init comes before the checks here and the one in DownloadProgram, which uses the same
    // m_access. The results of these checks are only logged and do not stop the update.
    m_access.Init();
    const std::string programFile = m_environment.programFile.string();
    m_access.CheckAndLog(CString(Utf8ToWide(programFile)), CCheckFileAccess::ReadWriteRights,
        CCheckFileAccess::ECheckedPath::ProgramFile);
    // The folder as the path up to its last separator, the separator included.
    const std::string programFolder = programFile.substr(0, programFile.rfind('/') + 1);
    m_access.CheckAndLog(CString(Utf8ToWide(programFolder)), CCheckFileAccess::ReadWriteRights,
        CCheckFileAccess::ECheckedPath::ProgramFolder);
}

bool CUpdateDownload::DownloadProgram(const CUpdateInfo& info, const SUpdateOrder& order, const CString& sessionId)
{
    Log(L"Download von neuer Velmora Version wird gestartet");
    const std::string target = (m_environment.updateFolder / ProgramFileName(m_environment.orvado)).string();
    m_access.CheckAndLog(
        CString(Utf8ToWide(target)), CCheckFileAccess::ReadWriteRights, CCheckFileAccess::ECheckedPath::DownloadTarget);
    const EUpdateError error = FetchProgram(order, sessionId);
    // An abort ends without a message, unlike the failures below.
    if (error == EUpdateError::Aborted)
        return false;
    if (error != EUpdateError::None) {
        if (!ShowUpdateDownloadError(error)) {
            Log(L"AutoUpdate fehler beim Laden von Velmain.exe");
            Message(IDS_UPDATE_FAILED, EUpdateMessageIcon::Exclamation);
        }
        return false;
    }
    Log(L"Download erfolgreich beendet");
    // Written only after FetchProgram has committed the file, so the marker does not appear beside
    // a program that is missing or half loaded. A marker that cannot be written is logged, and the
    // download still counts as successful.
    WriteControlFile();
    // With single data in the order, the closing message is left to RunSingleData.
    if (info.IsProgramOnly()) {
        Log(L"Keine weiteren Downloads verfügbar, update Abgeschlossen");
        StatusText(CString());
        Message(IDS_UPDATE_DONE, EUpdateMessageIcon::Information);
    }
    return true;
}

EUpdateError CUpdateDownload::FetchProgram(const SUpdateOrder& order, const CString& sessionId)
{
    // Without an announced size and checksum there is nothing to compare the program with, so it
    // is refused before a request is sent.
    if (!order.programCheck) {
        Log(L"Die neue Version wurde ohne Größe und Prüfsumme angekündigt und wird nicht geladen.");
        return EUpdateError::SecurityProblem;
    }
    // Empty path parts stand for the update folder itself.
    const CUpdateFolder::CFolder root = m_folder.OpenFolder({}, false);
    return FetchInto(
        root, ProgramFileName(m_environment.orvado), ProgramUrl(sessionId), order.programCheck, kProgramMode);
}

std::string CUpdateDownload::ProgramUrl(const CString& sessionId) const
{
    // Mid(1) drops the first character of a server path: "/a/b" is appended as "a/b", so the root
    // address has to bring the slash between them.
    const CString& path = m_environment.programPath;
    std::string url;
    // klurls.ini may give the whole address instead of the server path.
    if (path.Find(L"://") >= 0)
        url = WideToUtf8(path.Std());
    else
        url = WideToUtf8((m_environment.serverRootUrl + path.Mid(1)).Std());
    return WideToUtf8(WithSessionId(CString(Utf8ToWide(url)), sessionId).Std());
}

void CUpdateDownload::WriteControlFile() const
{
    const CUpdateFolder::CFolder root = m_folder.OpenFolder({}, false);
    const std::unique_ptr<CUpdateFolder::CNewFile> file = m_folder.CreateFile(root, ControlFileName);
    const std::string content = ControlFileContent();
    // Commit is reached only when the whole content was written; a failure at either step ends in
    // the same log line.
    if (file && file->Write(content.data(), content.size()) && file->Commit(kDataFileMode))
        Log(L"isOK.txt erfolgreich angelegt");
    else
        Log(L"Steuerdatei konnte nicht angelegt werden");
}

bool CUpdateDownload::RunSingleData(const CUpdateInfo& info, std::optional<bool> programResult)
{
    // Moves come before the first fetch, so they take the files already present and not the ones
    // about to be loaded.
    MoveFolders(info);
    Log(L"Einzelne Daten weren nachgeladen...");
    const std::vector<SSingleFile> files = info.SingleFiles();
    bool allFetched = true;
    for (const SSingleFile& file : files) {
        const EUpdateError error = FetchSingleFile(file);
        // Leaves without a message and without storing the level, so the same order starts over in
        // a later run.
        if (error == EUpdateError::Aborted || IsAborted())
            return false;
        // One failed file does not stop the others, but it keeps the level from being stored
        // below.
        if (error != EUpdateError::None) {
            CString line;
            line.Format(L"AutoUpdate[%d] von %s nach %s Downloadfehler", file.number,
                LoggedAddress(WideToUtf8(file.address.Std())), file.folder + L"/" + file.name);
            Log(line);
            allFetched = false;
        }
    }
    // With no files to fetch, the outcome of the program download decides, or success if there was
    // none. With files, only they count here: if all arrive after a failed program, the level is
    // stored, while Run still returns false.
    const bool succeeded = files.empty() ? programResult.value_or(true) : allFetched;
    if (!succeeded) {
        Message(IDS_UPDATE_FAILED, EUpdateMessageIcon::Exclamation);
        return false;
    }
    Message(IDS_UPDATE_DONE, EUpdateMessageIcon::Information);
    // Stored only after success, because Run skips the single data as soon as the levels are
    // equal.
    if (CProfile::IsOpen())
        CProfile::Instance().WriteString(kProfileSection, kUpdateLevelKey, info.Level());
    Log(L"Update abgeschlossen");
    return true;
}

void CUpdateDownload::MoveFolders(const CUpdateInfo& info) const
{
    for (const SFolderMove& move : info.FolderMoves()) {
        // Both names come from the update text, so they are used only in the form that the path
        // checks return. A refused move is logged and the remaining ones still run.
        const std::optional<CUpdateFolder::PathParts> folder = CUpdateFolder::SafeRelativePath(move.folder);
        const std::optional<std::string> subFolder = CUpdateFolder::SafeFileName(move.subFolder);
        if (!folder || !subFolder) {
            Log(L"Ordner außerhalb des Update-Ordners abgelehnt: " + move.folder + L"#" + move.subFolder);
            continue;
        }
        m_folder.MoveFilesIntoSubFolder(*folder, *subFolder, [](const CString& line) { Log(line); });
    }
}

bool CUpdateDownload::IsInstallFileName(const std::string& name) const
{
    const CString wide(Utf8ToWide(name));
    // The names of both editions are reserved, whichever one is running. Case is ignored, so
    // "VELMAIN.EX" is refused like "Velmain.ex".
    for (const std::string& reserved : {ProgramFileName(false), ProgramFileName(true), std::string(ControlFileName)}) {
        if (wide.CompareNoCase(CString(Utf8ToWide(reserved))) == 0)
            return true;
    }
    return false;
}

EUpdateError CUpdateDownload::FetchSingleFile(const SSingleFile& file)
{
    const std::optional<CUpdateFolder::PathParts> folder = CUpdateFolder::SafeRelativePath(file.folder);
    const std::optional<std::string> name = CUpdateFolder::SafeFileName(file.name);
    // The raw folder and name are used only for the log line; the file access below works with the
    // checked forms.
    if (!file.wellFormed || !folder || !name) {
        Log(L"Datei außerhalb des Update-Ordners oder unvollständig angekündigt, abgelehnt: " + file.folder + L"#" +
            file.name);
        return EUpdateError::SecurityProblem;
    }
    // The names are reserved only directly in the update folder; the same name in a subfolder
    // passes.
    if (folder->empty() && IsInstallFileName(*name)) {
        // The program and its marker come only through the program download, which checks them.
        Log(L"Einzelne Datei mit dem Namen des Programms oder seiner Markierung abgelehnt: " + file.name);
        return EUpdateError::SecurityProblem;
    }
    // OpenFolder reports through this how many folders it had to make, and RemoveEmptyFolders gets
    // the number so that folders which were there before stay.
    std::size_t created = 0;
    const CUpdateFolder::CFolder target = m_folder.OpenFolder(*folder, true, &created);
    if (!target.IsOpen()) {
        Log(L"Ordner kann nicht angelegt werden: " + CUpdateFolder::PathText(*folder));
        // Opening may fail after some of the folders were made, so the cleanup is needed here too.
        m_folder.RemoveEmptyFolders(*folder, created);
        return EUpdateError::CannotLoadData;
    }
    const EUpdateError error = FetchInto(target, *name, WideToUtf8(file.address.Std()), file.check, kDataFileMode);
    // A file that failed leaves no folders made only for it behind.
    if (error != EUpdateError::None)
        m_folder.RemoveEmptyFolders(*folder, created);
    return error;
}

// Creates the new file, streams the transfer into it, compares size and checksum, and commits with
// the given mode. Each failure returns before Commit, so the outcome of a bad transfer is not put
// in place. Without a check, as a single file may come, only the transfer's own error decides.
EUpdateError CUpdateDownload::FetchInto(const CUpdateFolder::CFolder& folder, const std::string& name,
    const std::string& url, const std::optional<SFileCheck>& check, mode_t mode)
{
    const std::unique_ptr<CUpdateFolder::CNewFile> file = m_folder.CreateFile(folder, name);
    if (!file) {
        Log(L"Datei kann nicht angelegt werden: " + CString(Utf8ToWide(name)));
        return EUpdateError::CannotLoadData;
    }
    // The data goes to the file as it arrives, so the checksum can be compared only after the last
    // byte. The announced size is passed along as well, and m_abort lets another thread end the
    // transfer.
    const CUpdateFileTransfer::SResult result = m_transfer.Download(
        url, [&](const char* data, std::size_t size) { return file->Write(data, size); },
        [&](std::uint64_t done, std::uint64_t total) { m_status.OnProgress(done, total); },
        check ? std::optional<std::uint64_t>(check->size) : std::nullopt, m_abort);
    if (result.error != EUpdateError::None) {
        Log(L"Download von " + LoggedAddress(url) + L" fehlgeschlagen: " + CString(Utf8ToWide(result.detail)));
        return result.error;
    }
    // The announced size can match while the content differs, so both values have to agree.
    if (check && (result.size != check->size || result.sha256 != check->sha256)) {
        CString line;
        line.Format(L"Download von %s verworfen: %llu Bytes, SHA-256 %hs, angekündigt %llu Bytes, SHA-256 %hs",
            LoggedAddress(url), result.size, result.sha256, check->size, check->sha256);
        Log(line);
        return EUpdateError::DownloadFailure;
    }
    if (!file->Commit(mode)) {
        Log(L"Datei kann nicht gespeichert werden: " + CString(Utf8ToWide(name)));
        return EUpdateError::CannotLoadData;
    }
    return EUpdateError::None;
}

// Returns whether the error is one to be shown, not whether a message appeared: without a message
// callback the result is still true. None and Aborted give false and stay silent.
bool CUpdateDownload::ShowUpdateDownloadError(EUpdateError error) const
{
    if (error == EUpdateError::None || error == EUpdateError::Aborted)
        return false;
    // This error gets a general text without an error name; the others name the error and add the
    // hotline text.
    if (error == EUpdateError::ObjectNotFound) {
        if (m_ui.message)
            m_ui.message(LoadAppText(IDS_UPDATE_TECHNICAL_PROBLEM), EUpdateMessageIcon::Default);
        return true;
    }
    const CString base = LoadAppText(IDS_UPDATE_ERROR_BASE) + CHotlineText::Get();
    if (m_ui.message)
        m_ui.message(CString(L"Fehler (") + UpdateErrorName(error) + L")" + base, EUpdateMessageIcon::Default);
    return true;
}

void CUpdateDownload::Message(UINT stringId, EUpdateMessageIcon icon) const
{
    // The callbacks are optional, so a download also runs without a user interface. Run calls them
    // on the worker thread.
    if (m_ui.message)
        m_ui.message(LoadAppText(stringId), icon);
}

void CUpdateDownload::StatusText(const CString& text) const
{
    if (m_ui.statusText)
        m_ui.statusText(text);
}

namespace {

// The one download of the process and what its thread needs.
struct SProcessDownload
{
    // Held by the three functions below while they use the other members; the worker thread itself
    // does not take it.
    std::mutex lock;
    SUpdateUi ui;
    std::unique_ptr<CUpdateDownload> download;
    // Declared after download and therefore destroyed before it, as the running thread uses that
    // object.
    CWorkerThread thread;
};

SProcessDownload& ProcessDownload()
{
    // Built on first use and shared by the functions below.
    static SProcessDownload state;
    return state;
}

SUpdateEnvironment ApplicationEnvironment(const CSessionContext& session)
{
    SUpdateEnvironment environment;
    environment.updateFolder = CUpdateDownload::UpdateFolder();
    std::error_code error;
    // The link leads to the running program's file. If it cannot be read, the path stays empty and
    // no exception is thrown.
    environment.programFile = std::filesystem::read_symlink("/proc/self/exe", error);
    const CUrlDirectory& directory = CUrlDirectory::Instance();
    directory.BuildServerRootUrl(environment.serverRootUrl);
    directory.GetPath(URLID_AUTOUPDATE, environment.programPath, session.GetCountry(), CString());
    environment.orvado = IsOrvadoEdition();
    environment.extraCaFile = g_sslConnection.m_strExtraCaFile;
    return environment;
}

}  // namespace

void SetUpdateDownloadUi(SUpdateUi ui)
{
    SProcessDownload& state = ProcessDownload();
    const std::lock_guard guard(state.lock);
    // A download copies the callbacks when it is started, so a change made here reaches the next
    // download and not one already running.
    state.ui = std::move(ui);
}

void StartUpdateDownload(const CSessionContext& session, const SUpdateOrder& order)
{
    SProcessDownload& state = ProcessDownload();
    const std::lock_guard guard(state.lock);
    // A second order is dropped, not queued.
    if (state.thread.IsRunning()) {
        Log(L"Ein Update-Download läuft bereits; kein zweiter wird gestartet.");
        return;
    }
    // The earlier thread has finished but must be joined before its download object is replaced
    // below, since it worked on that object through a plain pointer.
    state.thread.Join();
    state.download = std::make_unique<CUpdateDownload>(ApplicationEnvironment(session), state.ui);
    CUpdateDownload* download = state.download.get();
    // The session id and the order are copied into the thread's function because the caller's
    // objects may be gone before the download ends.
    const CString sessionId = session.GetSessionId();
    state.thread.Start([download, order, sessionId] { download->Run(order, sessionId); });
}

// The order matters: Abort first, or Join would wait for the whole download; reset last, or the
// thread would work on a deleted object. The lock is held during the wait, so a callback on the
// worker thread must not call these functions or wait for the stopping thread, as neither would
// then get on.
void StopUpdateDownload()
{
    SProcessDownload& state = ProcessDownload();
    const std::lock_guard guard(state.lock);
    if (state.download)
        state.download->Abort();
    state.thread.Join();
    state.download.reset();
}
