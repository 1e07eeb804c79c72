#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/PosixFile.h"

namespace {

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    { }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closing can report a write error that fsync missed (network file systems).
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix)
{
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

CAtomicFile::ProcessStepHook& ProcessHook()
{
    static CAtomicFile::ProcessStepHook hook;
    return hook;
}

CAtomicFile::ProcessFaultHook& FaultHook()
{
    static CAtomicFile::ProcessFaultHook hook;
    return hook;
}

// The error a test makes the next system call fail with; 0 to let it run.
int InjectedFault(const std::filesystem::path& target, CAtomicFile::Call call)
{
    return FaultHook() ? FaultHook()(target, call) : 0;
}

void Notify(const std::filesystem::path& target, const CAtomicFile::Options& options, CAtomicFile::Step step)
{
    if (options.stepHook)
        options.stepHook(step);
    if (ProcessHook())
        ProcessHook()(target, step);
}

}  // namespace

bool CAtomicFile::Write(
    const std::filesystem::path& target, std::string_view bytes, const Options& options, int& errorNumber)
{
    const std::filesystem::path part = WithSuffix(target, ".part");
    // A replaced file keeps the access rights it had; a new one gets the caller's.
    struct stat existing
    { };
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 0777) : options.newFileMode;
    if (!WritePart(target, bytes, mode, options, errorNumber)) {
        ::unlink(part.c_str());
        return false;
    }
    if (options.keepBackup) {
        KeepBackup(target);
        Notify(target, options, Step::BackupKept);
    }
    if (const int fault = InjectedFault(target, Call::Rename);
        fault != 0 || ::rename(part.c_str(), target.c_str()) != 0) {
        errorNumber = fault != 0 ? fault : errno;
        ::unlink(part.c_str());
        return false;
    }
    Notify(target, options, Step::Renamed);
    SyncFolder(target.parent_path());
    return true;
}

void CAtomicFile::SetProcessStepHook(ProcessStepHook hook)
{
    ProcessHook() = std::move(hook);
}

void CAtomicFile::SetProcessFaultHook(ProcessFaultHook hook)
{
    FaultHook() = std::move(hook);
}

void CAtomicFile::KeepBackup(const std::filesystem::path& target)
{
    // The new link is made beside the old backup and renamed over it: a link that cannot be
    // made (a full folder, a file system without hard links) leaves the old backup in place
    // instead of none. The backup is for whoever repairs by hand; the write goes on without it.
    const std::filesystem::path backup = WithSuffix(target, ".bak");
    const std::filesystem::path link = WithSuffix(target, ".bak.part");
    ::unlink(link.c_str());
    if (InjectedFault(target, Call::KeepBackup) != 0 || ::link(target.c_str(), link.c_str()) != 0)
        return;  // also when there is no target yet: nothing to keep
    if (::rename(link.c_str(), backup.c_str()) != 0)
        ::unlink(link.c_str());
}

bool CAtomicFile::WritePart(const std::filesystem::path& target, std::string_view bytes, unsigned mode,
    const Options& options, int& errorNumber)
{
    const std::filesystem::path part = WithSuffix(target, ".part");
    if (const int fault = InjectedFault(target, Call::OpenPart)) {
        errorNumber = fault;
        return false;
    }
    FileDescriptor file(::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode));
    if (!file.IsOpen()) {
        errorNumber = errno;
        return false;
    }
    for (std::size_t offset = 0; offset < bytes.size(); offset += ChunkBytes) {
        const int fault = InjectedFault(target, Call::WritePart);
        if (fault != 0 || !WriteAllBytes(file.Get(), bytes.substr(offset, ChunkBytes))) {
            errorNumber = fault != 0 ? fault : errno;
            return false;
        }
        Notify(target, options, Step::ChunkWritten);
    }
    const int fault = InjectedFault(target, Call::SyncPart);
    if (fault != 0 || ::fsync(file.Get()) != 0 || !file.Close()) {
        errorNumber = fault != 0 ? fault : errno;
        return false;
    }
    Notify(target, options, Step::Synced);
    return true;
}

bool CAtomicFile::Read(const std::filesystem::path& file, std::string& bytes, int& errorNumber)
{
    bytes.clear();
    FileDescriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!in.IsOpen()) {
        errorNumber = errno;
        return false;
    }
    if (!ReadAllBytes(in.Get(), bytes)) {
        errorNumber = errno;
        return false;
    }
    return true;
}
