#pragma once

// Replacing a file so that a crash at any moment leaves the old file or the new one, never a
// torn mix: the bytes go to "<name>.part", are synced, and the part is renamed over the target.
// With keepBackup the previous file stays as "<name>.bak" (a hard link made before the rename,
// so the target name never goes missing). A write that fails at any step (a full disk, a folder
// that may not be written) leaves the target as it was and no part; the ".bak" changes only
// when the write got as far as the backup (then it holds the target's content). A backup link
// that cannot be made leaves the old ".bak", and the write goes on.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class CAtomicFile
{
public:
    // The points at which a test may stop a writer.
    enum class Step
    {
        ChunkWritten,  // after each chunk of the part file
        Synced,
        BackupKept,
        Renamed
    };

    struct Options
    {
        bool keepBackup = true;
        std::function<void(Step)> stepHook{};
        // Access rights of a file that does not exist yet. Written files often hold agency
        // data, so by default nobody else may read them.
        unsigned newFileMode = 0600;
    };

    // Bytes per write call; a larger file is written in several calls.
    static constexpr std::size_t ChunkBytes = 64 * 1024;

    // The system calls of a write, as a fault hook names them.
    enum class Call
    {
        OpenPart,
        WritePart,  // each chunk
        SyncPart,
        KeepBackup,
        Rename
    };

    // False with the error number when the target could not be replaced; it is then untouched
    // and no part file is left behind. A replaced file keeps its access rights.
    static bool Write(
        const std::filesystem::path& target, std::string_view bytes, const Options& options, int& errorNumber);

    // The whole file; false with the error number when it cannot be opened or read.
    static bool Read(const std::filesystem::path& file, std::string& bytes, int& errorNumber);

    // Called at every step of every write of this process (after the options' hook), with the
    // target: lets a test stop a program's writer at any step without a hook of its own. Set
    // it before the writers start; empty by default.
    using ProcessStepHook = std::function<void(const std::filesystem::path& target, Step)>;
    static void SetProcessStepHook(ProcessStepHook hook);

    // Asked before each system call of every write of this process: an error number other than
    // 0 makes the call fail with it, as a full disk (ENOSPC) or a read-only data folder (EROFS,
    // EACCES) would, which a test cannot make without the rights to mount a file system. Set it
    // before the writers start; empty by default.
    using ProcessFaultHook = std::function<int(const std::filesystem::path& target, Call)>;
    static void SetProcessFaultHook(ProcessFaultHook hook);

private:
    static bool WritePart(const std::filesystem::path& target, std::string_view bytes, unsigned mode,
        const Options& options, int& errorNumber);
    static void KeepBackup(const std::filesystem::path& target);
};
