#pragma once

// Installs the program that velmain's update download left in the update folder, so that a
// start after a crash or a power cut at any moment finds a program that runs: the old one or
// the new one, never none.
//
// The download leaves the new program "Velmain.ex" in the update folder and, only once that
// file is complete and matches the size and SHA-256 the server announced, the control file
// "isOK.txt" beside it. The two are the install's journal: while the control file is there the
// install is due (or was interrupted), and running the install again finishes it.
//
// The swap, each step on disk before the next one begins:
//   1. the new program is copied to "velmain.new" in the program folder and synced, then read
//      back and compared with the staged file (size and SHA-256);
//   2. the old program is kept as "velmain.bak" (a hard link, so "velmain" never goes missing);
//   3. "velmain.new" is renamed over "velmain" in one step, and "velmain" is read back and
//      compared once more; a mismatch puts the old program back from "velmain.bak";
//   4. the control file is removed, then the staged file.
// A start that finds "velmain" equal to the staged file already (an earlier start stopped after
// step 3) only does step 4; a left-over "velmain.new" is removed; a missing "velmain" is taken
// back from "velmain.bak"; a staged file without its control file that equals "velmain" (a start
// stopped within step 4) is removed. After the swap "velmain.bak" stays: the previous version.
//
// The staged program is refused, and the control file removed so that the next start does not
// try it again, when it is missing or not a program this machine can run; the old program
// stays. A velmain that runs right now is not replaced: its update waits for a start at which
// it does not run. Two starters at once take turns (a lock on the program folder).

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/CString.h"
#include "starter/ProgramFile.h"

class CUpdateInstaller
{
public:
    // The points at which a test may stop the install.
    enum class Step
    {
        ChunkCopied,  // after each chunk of "velmain.new"
        Copied,       // "velmain.new" complete on disk
        BackupKept,
        Renamed,
        ControlFileRemoved,
        StagedFileRemoved,
    };

    enum class EOutcome
    {
        NoUpdate,        // no control file
        Installed,       // the new program is in place
        ProgramRunning,  // velmain runs: nothing replaced, the update waits
        NotWritable,     // the program folder is write-protected: the update cannot be installed
        Refused,         // the staged program is missing or cannot run here: dropped, old program kept
        NotReplaced,     // the old program could not be kept or replaced: kept, tried again next start
        Failed,          // the new program could not be put in place intact: old program kept, tried again
    };

    struct SResult
    {
        EOutcome outcome = EOutcome::NoUpdate;
        int errorNumber = 0;  // of the step that failed
    };

    struct SLocations
    {
        std::filesystem::path programFolder;
        std::filesystem::path updateFolder;
    };

    struct Options
    {
        // One line for the application log, with the error number of the step (0 when none).
        std::function<void(const CString& text, int errorNumber)> log{};
        std::function<void(Step)> stepHook{};
    };

    static constexpr const char* ProgramName = "velmain";

    // The folder of the running program and the update folder that velmain's download writes.
    static SLocations DefaultLocations();

    explicit CUpdateInstaller(SLocations locations);
    CUpdateInstaller(SLocations locations, Options options);

    // Finishes or undoes what an interrupted start left, then installs a pending update.
    SResult Run();

    std::filesystem::path Program() const { return m_locations.programFolder / ProgramName; }
    std::filesystem::path NewProgram() const { return WithSuffix(Program(), ".new"); }
    std::filesystem::path Backup() const { return WithSuffix(Program(), ".bak"); }
    std::filesystem::path StagedProgram() const;
    std::filesystem::path ControlFile() const;

private:
    static std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix);

    void RemoveLeftOverCopy() const;
    void RestoreMissingProgram() const;
    void RemoveInstalledStagedProgram() const;
    std::optional<CProgramFile::SContent> CheckStagedProgram(SResult& refusal) const;
    SResult Swap(const CProgramFile::SContent& staged) const;
    bool KeepBackup(unsigned mode, int& errorNumber) const;
    bool PutInPlace(const std::filesystem::path& source, int& errorNumber) const;
    void RollBack() const;
    SResult Refuse(const CString& reason, int errorNumber) const;
    SResult Commit() const;
    bool RemoveControlFile() const;

    void Log(const CString& text, int errorNumber = 0) const;
    void Notify(Step step) const;

    SLocations m_locations;
    Options m_options;
};
