/*
 * Replaces the installed program with a downloaded one, in steps ordered so that the next run can
 * pick up an interrupted one. Run locks the program folder, clears up after an earlier start, and
 * then takes the staged file through check, copy, backup, rename and a final read. The control
 * file drives this: it is deleted once the program is in place or the update is refused, and stays
 * after other failures so that a later start tries again. The size and hash read from the staged
 * file at the start are what the later reads are compared with.
 */
#include "starter/UpdateInstaller.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "net/UpdateDownload.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"
#include "platform/PosixFile.h"

namespace fs = std::filesystem;

namespace {

// Used when there is no existing file whose rights could be taken over.
constexpr unsigned kNewProgramMode = 0755;

// The program folder, locked against a second starter for the life of the object.
class FolderLock
{
public:
    // flock needs no write access, so a read-only folder can be locked too. O_CLOEXEC keeps the
    // descriptor, and the lock with it, from passing to a program that is started.
    explicit FolderLock(const fs::path& folder)
        : m_fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        // LOCK_EX waits until another starter has let go. A signal can break the wait with EINTR,
        // and the loop then takes it up again.
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                // errno is saved before close can change it. The descriptor becomes -1, so IsHeld
                // is false and the destructor does not close the number again.
                m_error = errno;
                ::close(std::exchange(m_fd, -1));
                return;
            }
        }
    }
    // A copy would close the same descriptor a second time and could release the lock early.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // closing releases the lock
    }
    bool IsHeld() const { return m_fd >= 0; }
    int Error() const { return m_error; }

private:
    int m_fd;
    int m_error = 0;
};

bool Exists(const fs::path& path)
{
    struct stat info
    { };
    return ::lstat(path.c_str(), &info) == 0;
}

// Removes a file; true when it is gone afterwards (also when it was not there).
bool RemoveFile(const fs::path& file, int& errorNumber)
{
    // A file that was not there counts as success, since callers want the name to be free;
    // errorNumber is written on failure only.
    if (::unlink(file.c_str()) == 0 || errno == ENOENT)
        return true;
    errorNumber = errno;
    return false;
}

// The mask keeps the permission bits alone: a st_mode of 0100750 gives 0750, without the file type
// or set-user-ID bits.
unsigned ModeOr(const fs::path& file, unsigned fallback)
{
    struct stat info
    { };
    return ::stat(file.c_str(), &info) == 0 ? (info.st_mode & 0777) : fallback;
}

// File systems without hard links answer with one of these; the backup is then a copy.
bool LinksUnsupported(int errorNumber)
{
    return errorNumber == EPERM || errorNumber == EXDEV || errorNumber == ENOTSUP || errorNumber == EMLINK;
}

CString PathText(const fs::path& path)
{
    return CString(Utf8ToWide(path.string()));
}

}  // namespace

CUpdateInstaller::SLocations CUpdateInstaller::DefaultLocations()
{
    SLocations locations;
    locations.programFolder = KnownFolders::ProgramFolder();
    const fs::path beside = KnownFolders::BesideProgramFolder(locations.programFolder);
    // Joining an empty path with "update" would give a relative path in whatever folder is
    // current. Left empty, the update folder means that no update is waiting.
    if (!beside.empty())
        locations.updateFolder = beside / "update";
    return locations;
}

CUpdateInstaller::CUpdateInstaller(SLocations locations)
    : CUpdateInstaller(std::move(locations), Options{})
{ }

CUpdateInstaller::CUpdateInstaller(SLocations locations, Options options)
    : m_locations(std::move(locations))
    , m_options(std::move(options))
{ }

fs::path CUpdateInstaller::WithSuffix(const fs::path& path, const char* suffix)
{
    fs::path result = path;
    // += lengthens the last name, where / would add a new component: "velmain" and ".bak" give
    // "velmain.bak".
    result += suffix;
    return result;
}

fs::path CUpdateInstaller::StagedProgram() const
{
    return m_locations.updateFolder / CUpdateDownload::ProgramFileName(false);
}

fs::path CUpdateInstaller::ControlFile() const
{
    return m_locations.updateFolder / CUpdateDownload::ControlFileName;
}

CUpdateInstaller::SResult CUpdateInstaller::Run()
{
    // Held until Run returns, because the steps share fixed file names. A second starter waits
    // here and then finds the finished state of the first.
    const FolderLock lock(m_locations.programFolder);
    if (!lock.IsHeld()) {
        Log(L"Programmverzeichnis kann nicht gesperrt werden: " + PathText(m_locations.programFolder), lock.Error());
        return {EOutcome::NotReplaced, lock.Error()};
    }
    RemoveLeftOverCopy();
    // Done before the control file is looked for, so that a missing program comes back even when
    // no update is waiting.
    RestoreMissingProgram();
    if (m_locations.updateFolder.empty() || !Exists(ControlFile())) {
        RemoveInstalledStagedProgram();
        Log(L"isOK.txt wurde nicht gefunden, es liegt kein Update vor");
        return {EOutcome::NoUpdate, 0};
    }
    Log(L"Steuerdatei für Update gefunden");
    // This check and the next one return with the control file still in place, so the update is
    // tried again at a later start.
    if (!KnownFolders::ProgramFolderTakesFiles(m_locations.programFolder)) {
        Log(L"Das Programmverzeichnis ist schreibgeschützt, das Update kann nicht installiert werden: " +
            PathText(m_locations.programFolder));
        return {EOutcome::NotWritable, EACCES};
    }
    if (CProgramFile::IsRunning(Program())) {
        Log(L"velmain läuft noch; das Update wird beim nächsten Start installiert");
        return {EOutcome::ProgramRunning, 0};
    }
    SResult refusal;
    const std::optional<CProgramFile::SContent> staged = CheckStagedProgram(refusal);
    if (!staged)
        return refusal;
    int errorNumber = 0;
    // Equal content means that an earlier start got past the rename but did not finish Commit, so
    // only the clearing up is left. A program that cannot be read gives an empty optional, which
    // does not equal staged, as that holds a value here.
    if (CProgramFile::Read(Program(), errorNumber) == staged) {
        Log(L"Die neue velmain ist schon eingesetzt");
        return Commit();
    }
    const SResult swapped = Swap(*staged);
    return swapped.outcome == EOutcome::Installed ? Commit() : swapped;
}

// A copy that an interrupted start left unfinished, or finished but not renamed.
void CUpdateInstaller::RemoveLeftOverCopy() const
{
    int errorNumber = 0;
    if (Exists(NewProgram()) && RemoveFile(NewProgram(), errorNumber))
        Log(L"Unvollständige Kopie velmain.new entfernt");
}

// A failure is only logged, and the run goes on: a waiting update can still supply the program.
void CUpdateInstaller::RestoreMissingProgram() const
{
    if (Exists(Program()) || !Exists(Backup()))
        return;
    int errorNumber = 0;
    if (PutInPlace(Backup(), errorNumber))
        Log(L"velmain fehlte und wurde aus velmain.bak wiederhergestellt");
    else
        Log(L"velmain fehlt und kann nicht aus velmain.bak wiederhergestellt werden", errorNumber);
}

// A start stopped between removing the control file and the staged file leaves the staged
// file behind. It goes only when it is the program in place: a different one may be a download
// whose control file is still to come (while velmain runs, which is then also checked).
void CUpdateInstaller::RemoveInstalledStagedProgram() const
{
    int errorNumber = 0;
    if (m_locations.updateFolder.empty() || !Exists(StagedProgram()) || CProgramFile::IsRunning(Program()))
        return;
    const std::optional<CProgramFile::SContent> staged = CProgramFile::Read(StagedProgram(), errorNumber);
    // Without the test of staged, two failed reads would compare equal as empty optionals and the
    // staged file would be deleted.
    if (!staged || CProgramFile::Read(Program(), errorNumber) != staged)
        return;
    if (RemoveFile(StagedProgram(), errorNumber)) {
        SyncFolder(m_locations.updateFolder);
        Log(L"Die schon eingesetzte Velmain.ex wurde aus dem Update-Ordner entfernt");
    }
}

std::optional<CProgramFile::SContent> CUpdateInstaller::CheckStagedProgram(SResult& refusal) const
{
    int errorNumber = 0;
    const std::optional<CProgramFile::SContent> staged = CProgramFile::Read(StagedProgram(), errorNumber);
    if (!staged) {
        // With these errors the update is dropped through Refuse, which also removes the control
        // file. Any other read error may pass, so it ends as Failed and leaves the control file
        // for another try.
        const bool gone = errorNumber == ENOENT || errorNumber == ELOOP || errorNumber == EINVAL;
        refusal = gone ? Refuse(L"Die neue Velmain.ex ist nicht vorhanden", errorNumber)
                       : SResult{EOutcome::Failed, errorNumber};
        if (!gone)
            Log(L"Die neue Velmain.ex kann nicht gelesen werden", errorNumber);
        return std::nullopt;
    }
    if (!CProgramFile::IsRunnable(StagedProgram())) {
        refusal = Refuse(L"Die neue Velmain.ex ist kein Programm für diesen Rechner", ENOEXEC);
        return std::nullopt;
    }
    return staged;
}

CUpdateInstaller::SResult CUpdateInstaller::Swap(const CProgramFile::SContent& staged) const
{
    // The new program takes over the rights of the one it replaces.
    const unsigned mode = ModeOr(Program(), kNewProgramMode);
    int errorNumber = 0;
    // The copy is made under a second name in the program folder, because rename can replace a
    // file in one step only within one file system. Writing straight into velmain could leave half
    // a program after a stop.
    const std::optional<CProgramFile::SContent> copied = CProgramFile::CopyDurably(
        StagedProgram(), NewProgram(), mode, errorNumber, [this] { Notify(Step::ChunkCopied); });
    if (!copied) {
        Log(L"Die neue velmain kann nicht in das Programmverzeichnis kopiert werden", errorNumber);
        return {EOutcome::Failed, errorNumber};
    }
    Notify(Step::Copied);
    // The first comparison finds a staged file that changed between the check and the copy, as
    // copied holds what was read from the source; the second reads back what was written.
    if (*copied != staged || CProgramFile::Read(NewProgram(), errorNumber) != staged) {
        Log(L"Die Kopie velmain.new stimmt nicht mit Velmain.ex überein", EIO);
        RemoveFile(NewProgram(), errorNumber);
        return {EOutcome::Failed, EIO};
    }
    Log(L"Neue velmain geprüft");
    // The backup must come before the rename, after which the old content would have no name left
    // in the folder.
    if (!KeepBackup(mode, errorNumber)) {
        Log(L"Die alte velmain kann nicht gesichert werden", errorNumber);
        int ignored = 0;
        RemoveFile(NewProgram(), ignored);
        return {EOutcome::NotReplaced, errorNumber};
    }
    Notify(Step::BackupKept);
    // rename exchanges the file behind the name in one step, so velmain is either the old or the
    // new program and not missing in between.
    if (::rename(NewProgram().c_str(), Program().c_str()) != 0) {
        errorNumber = errno;
        Log(L"Die alte velmain kann nicht ersetzt werden", errorNumber);
        // A variable of its own keeps the cleanup from overwriting the rename error that is
        // returned.
        int ignored = 0;
        RemoveFile(NewProgram(), ignored);
        return {EOutcome::NotReplaced, errorNumber};
    }
    // The new name must reach the disk before Commit deletes the control file, or a power cut
    // could keep the deletion and lose the rename.
    SyncFolder(m_locations.programFolder);
    Notify(Step::Renamed);
    if (CProgramFile::Read(Program(), errorNumber) != staged) {
        Log(L"Die eingesetzte velmain stimmt nicht mit Velmain.ex überein", EIO);
        RollBack();
        return {EOutcome::Failed, EIO};
    }
    Log(L"Application ausgetauscht");
    return {EOutcome::Installed, 0};
}

bool CUpdateInstaller::KeepBackup(unsigned mode, int& errorNumber) const
{
    if (!Exists(Program()))
        return true;  // nothing to keep: the new program will be the only one
    // link fails when the target name exists, so the older backup has to go first; the program
    // itself is still in place at that moment.
    if (!RemoveFile(Backup(), errorNumber))
        return false;
    // The link gives the old file a second name without copying it. When the rename later takes
    // the name velmain away, the content stays reachable as velmain.bak. The mode matters only for
    // the copy made where links are not supported.
    if (::link(Program().c_str(), Backup().c_str()) != 0) {
        errorNumber = errno;
        if (!LinksUnsupported(errorNumber) || !CProgramFile::CopyDurably(Program(), Backup(), mode, errorNumber))
            return false;
    }
    SyncFolder(m_locations.programFolder);
    Log(L"Alte velmain als velmain.bak gesichert");
    return true;
}

// Puts a copy of `source` in place of the program in one rename, keeping `source`.
bool CUpdateInstaller::PutInPlace(const fs::path& source, int& errorNumber) const
{
    // link needs a free name here as well, and rename then moves that second name over the program
    // while the source keeps its own.
    if (!RemoveFile(NewProgram(), errorNumber))
        return false;
    if (::link(source.c_str(), NewProgram().c_str()) != 0) {
        errorNumber = errno;
        if (!LinksUnsupported(errorNumber) ||
            !CProgramFile::CopyDurably(source, NewProgram(), ModeOr(source, kNewProgramMode), errorNumber))
            return false;
    }
    if (::rename(NewProgram().c_str(), Program().c_str()) != 0) {
        errorNumber = errno;
        int ignored = 0;
        RemoveFile(NewProgram(), ignored);
        return false;
    }
    SyncFolder(m_locations.programFolder);
    return true;
}

void CUpdateInstaller::RollBack() const
{
    int errorNumber = 0;
    if (!Exists(Backup())) {
        Log(L"Keine velmain.bak für die Rücknahme vorhanden");
        return;
    }
    if (PutInPlace(Backup(), errorNumber))
        Log(L"Die alte velmain wurde aus velmain.bak wieder eingesetzt");
    else
        Log(L"Die alte velmain kann nicht aus velmain.bak wieder eingesetzt werden", errorNumber);
}

CUpdateInstaller::SResult CUpdateInstaller::Refuse(const CString& reason, int errorNumber) const
{
    Log(reason + L"; das Update wird verworfen", errorNumber);
    // Removing the control file is what drops the update. Whether that worked does not change the
    // result, which is Refused either way.
    RemoveControlFile();
    return {EOutcome::Refused, errorNumber};
}

// The control file goes before the staged file: in the other order, a stop in between would leave
// a control file without its program, which the next run would refuse. If the control file cannot
// be removed, the staged file stays too, so the next start finds equal content and comes back
// here. The result is still Installed, because the program is in place.
CUpdateInstaller::SResult CUpdateInstaller::Commit() const
{
    // A start stopped before this finds the control file and comes back here; one stopped
    // after it finds nothing left to do.
    if (!RemoveControlFile())
        return {EOutcome::Installed, 0};
    Notify(Step::ControlFileRemoved);
    int errorNumber = 0;
    // A failure here is not reported; a later run without a control file tries again in
    // RemoveInstalledStagedProgram.
    if (RemoveFile(StagedProgram(), errorNumber))
        SyncFolder(m_locations.updateFolder);
    Notify(Step::StagedFileRemoved);
    return {EOutcome::Installed, 0};
}

bool CUpdateInstaller::RemoveControlFile() const
{
    int errorNumber = 0;
    if (!RemoveFile(ControlFile(), errorNumber)) {
        Log(L"Steuerdatei 'isOK.txt' konnte nicht gelöscht werden", errorNumber);
        return false;
    }
    // Synced before Commit goes on to delete the staged file, so that the two deletions reach the
    // disk in that order.
    SyncFolder(m_locations.updateFolder);
    Log(L"Steuerdatei gelöscht");
    return true;
}

void CUpdateInstaller::Log(const CString& text, int errorNumber) const
{
    // The callback is optional, and calling an empty std::function would throw; Notify guards its
    // hook in the same way.
    if (m_options.log)
        m_options.log(text, errorNumber);
}

void CUpdateInstaller::Notify(Step step) const
{
    if (m_options.stepHook)
        m_options.stepHook(step);
}
