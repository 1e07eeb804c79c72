#include "common/ApplicationLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "common/AppPaths.h"
#include "common/AtomicFile.h"
#include "common/SecretMasking.h"
#include "platform/CodePage.h"
#include "platform/PosixFile.h"

namespace {

// One mutex for every log object of the process: threads queue here instead of piling up on
// the file lock.
std::mutex& ProcessLogLock()
{
    static std::mutex lock;
    return lock;
}

// How long the writer thread gathers posted lines before it writes them.
constexpr std::chrono::milliseconds kGatherPosted{5};

// Owner only: the log tells what the agent did, and names customers and bookings.
constexpr mode_t kLogFileMode = 0600;

bool LockExclusively(int fd)
{
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Whether the open file is still the one at `path`: not deleted, and not replaced by another.
bool IsStillAt(int fd, const std::string& path)
{
    struct stat opened
    { };
    struct stat current
    { };
    return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::stat(path.c_str(), &current) == 0 &&
        opened.st_dev == current.st_dev && opened.st_ino == current.st_ino;
}

// Whether the file at `path` is the one whose identity the caller noted when it opened it. A
// file that was deleted is at no path any more, and a file put in its place is another one, so
// this needs only the look at the path: the open file's own identity never changes.
bool IsStillAt(dev_t device, ino_t inode, const std::string& path)
{
    struct stat current
    { };
    return ::stat(path.c_str(), &current) == 0 && current.st_dev == device && current.st_ino == inode;
}

// A file descriptor holding an exclusive flock, released and closed on destruction.
class LockedFile
{
public:
    // Opens `path` with `flags` and locks it. When another process deleted or replaced the file
    // between our open and our lock, the open is repeated on the file now at the path.
    LockedFile(const std::string& path, int flags)
    {
        for (int attempt = 0; attempt < 5 && m_fd < 0; ++attempt) {
            const int fd = ::open(path.c_str(), flags | O_CLOEXEC, kLogFileMode);
            if (fd < 0)
                return;
            if (LockAndVerify(fd, path))
                m_fd = fd;
            else
                ::close(fd);
        }
    }
    ~LockedFile()
    {
        if (m_fd >= 0) {
            ::flock(m_fd, LOCK_UN);
            ::close(m_fd);
        }
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

    bool WriteAll(const std::string& bytes) const { return WriteAllBytes(m_fd, bytes); }

private:
    static bool LockAndVerify(int fd, const std::string& path)
    {
        if (!LockExclusively(fd))
            return false;
        if (IsStillAt(fd, path))
            return true;
        ::flock(fd, LOCK_UN);
        return false;
    }

    int m_fd = -1;
};

std::string SystemErrorText(int errorNumber)
{
    std::array<char, 1024> buffer{};
    // The GNU strerror_r may return a static text instead of filling the buffer.
    return ::strerror_r(errorNumber, buffer.data(), buffer.size());
}

CString ComputerName()
{
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0)
        return CString();
    return CString(Utf8ToWide(name.data()));
}

}  // namespace

CApplicationLog& CApplicationLog::Instance()
{
    static CApplicationLog instance(CAppPaths::GetInstance());
    return instance;
}

CApplicationLog::CApplicationLog(CAppPaths& paths, Clock clock)
    : m_paths(paths)
    , m_clock(clock ? std::move(clock) : Clock([] { return std::time(nullptr); }))
{ }

CApplicationLog::~CApplicationLog()
{
    StopWriter();
    std::lock_guard<std::mutex> guard(ProcessLogLock());
    AppendLocked(std::string());
    CloseFile();
}

void CApplicationLog::SetVersion(const CString& version)
{
    std::lock_guard<std::mutex> guard(m_versionLock);
    m_version = version;
}

void CApplicationLog::SetFeatureWord(DWORD features)
{
    m_features = features;
}

bool CApplicationLog::Write(const CString& text, std::optional<int> errorNumber)
{
    const std::string line = WideToUtf8(FormatLine(text, errorNumber).Std());
    std::lock_guard<std::mutex> guard(ProcessLogLock());
    return AppendLocked(line);
}

bool CApplicationLog::Append(std::string_view bytes)
{
    std::lock_guard<std::mutex> guard(ProcessLogLock());
    return AppendLocked(std::string(bytes));
}

bool CApplicationLog::Post(const CString& text)
{
    if (m_paths.GetLogPath() == nullptr)
        return false;
    std::string line = WideToUtf8(FormatLine(text, std::nullopt).Std());
    {
        std::lock_guard lock(m_postedLock);
        StartWriterOnce();
        if (m_writer.joinable() && m_writerProcess == ::getpid()) {
            // One wake-up for the lines of a while: the writer gathers them before it writes.
            const bool wake = !m_writerDue;
            m_writerDue = true;
            m_posted += line;
            if (wake)
                m_postedArrived.notify_one();
            return true;
        }
    }
    // No writer thread for this process (a forked child, or none could be started).
    std::lock_guard<std::mutex> guard(ProcessLogLock());
    return AppendLocked(line);
}

void CApplicationLog::Flush()
{
    std::lock_guard<std::mutex> guard(ProcessLogLock());
    AppendLocked(std::string());
}

void CApplicationLog::StartWriterOnce()
{
    if (m_writer.joinable() || m_stopWriter)
        return;
    try {
        m_writer = std::thread([this] { ServePosted(); });
        m_writerProcess = ::getpid();
    } catch (const std::system_error&) {
        // Lines are then written by their callers.
    }
}

void CApplicationLog::ServePosted()
{
    std::unique_lock lock(m_postedLock);
    for (;;) {
        m_postedArrived.wait(lock, [this] { return m_stopWriter || m_writerDue; });
        if (m_stopWriter && m_posted.empty())
            return;  // nothing left
        // The lines that follow within the moment go out in the same write, without waking the
        // writer each: a posting thread never pays for a wake-up per line.
        m_postedArrived.wait_for(lock, kGatherPosted, [this] { return m_stopWriter; });
        m_writerDue = false;
        lock.unlock();
        {
            std::lock_guard<std::mutex> guard(ProcessLogLock());
            AppendLocked(std::string());
        }
        lock.lock();
    }
}

void CApplicationLog::StopWriter()
{
    {
        std::lock_guard lock(m_postedLock);
        m_stopWriter = true;
    }
    m_postedArrived.notify_one();
    if (m_writer.joinable() && m_writerProcess == ::getpid())
        m_writer.join();
}

bool CApplicationLog::AppendLocked(const std::string& line)
{
    std::string bytes;
    {
        std::lock_guard lock(m_postedLock);
        bytes.swap(m_posted);
    }
    if (bytes.empty() && line.empty())
        return true;
    const wchar_t* path = m_paths.GetLogPath();
    if (path == nullptr)
        return false;
    // The path's bytes are made again only when the path changed.
    if (m_openWidePath != path) {
        m_openWidePath = path;
        m_openWidePathBytes = WideToUtf8(m_openWidePath);
    }
    const int fd = LockOpenFile(m_openWidePathBytes);
    if (fd < 0)
        return false;
    // Whole lines in one write: the posted ones before this one, as they were called.
    const bool written = WriteAllBytes(fd, bytes.empty() ? line : bytes.append(line));
    ::flock(fd, LOCK_UN);
    return written;
}

int CApplicationLog::LockOpenFile(const std::string& path)
{
    if (m_openPath != path)
        CloseFile();
    // When another process deleted or replaced the file between our open and our lock, the open
    // is repeated on the file now at the path.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (m_fd < 0) {
            m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kLogFileMode);
            if (m_fd < 0)
                return -1;
            struct stat opened
            { };
            if (::fstat(m_fd, &opened) != 0) {
                CloseFile();
                return -1;
            }
            // A log that an earlier version made readable for others is closed to them now.
            if ((opened.st_mode & 077) != 0)
                ::fchmod(m_fd, kLogFileMode);
            m_openPath = path;
            m_openDevice = opened.st_dev;
            m_openInode = opened.st_ino;
        }
        if (!LockExclusively(m_fd)) {
            CloseFile();
            return -1;
        }
        if (IsStillAt(m_openDevice, m_openInode, path))
            return m_fd;
        ::flock(m_fd, LOCK_UN);
        CloseFile();
    }
    return -1;
}

void CApplicationLog::CloseFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_openPath.clear();
}

bool CApplicationLog::CheckSize()
{
    const wchar_t* path = m_paths.GetLogPath();
    if (path == nullptr)
        return false;
    const std::string pathBytes = WideToUtf8(path);
    std::lock_guard<std::mutex> guard(ProcessLogLock());
    LockedFile file(pathBytes, O_WRONLY | O_CREAT | O_APPEND);
    if (!file.IsOpen())
        return false;
    struct stat info
    { };
    if (::fstat(file.Fd(), &info) != 0)
        return false;
    if (info.st_size <= MaxLogSize)
        return true;
    // Deleted while still locked: a writer waiting on the old file then sees it is gone.
    return ::unlink(pathBytes.c_str()) == 0;
}

void CApplicationLog::WriteDetail(const CString& fileName, const CString& text, bool truncate, bool force)
{
    if ((m_features & FullLoggingFeature) == 0 && !force)
        return;
    CString folder;
    if (!CAppPaths::GetDataFolder(folder, true))
        return;
    CString record;
    record.Format(L"\nTime: %s Uhr\nComputer: %s\n", FormatTime(L"%d.%m.%Y - %H:%M:%S"), ComputerName());
    record += MaskSecretsForLog(text);

    std::lock_guard<std::mutex> guard(ProcessLogLock());
    const std::string path = WideToUtf8((folder + fileName).Std());
    LockedFile file(path, O_WRONLY | O_APPEND);
    if (!file.IsOpen())
        return;
    if (truncate) {
        // A new start of the log replaces it whole (the lock on the old file keeps other writers
        // waiting, and they reopen the new one): a kill leaves the previous records or the new
        // one, never an emptied file.
        CAtomicFile::Options options;
        options.keepBackup = false;
        int errorNumber = 0;
        CAtomicFile::Write(path, WideToUtf8(record.Std()), options, errorNumber);
        return;
    }
    file.WriteAll(WideToUtf8(record.Std()));
}

CString CApplicationLog::FormatLine(const CString& text, std::optional<int> errorNumber) const
{
    CString line;
    {
        // Lines come in bursts within the same second: its text is made once.
        const std::time_t now = m_clock();
        std::lock_guard<std::mutex> guard(m_versionLock);
        line = m_version;
        if (!m_stampTime || *m_stampTime != now) {
            m_stamp = FormatTime(now, L"%d.%m.%Y %H:%M - ");
            m_stampTime = now;
        }
        line += L" - ";
        line += m_stamp;
    }
    line += MaskSecretsForLog(text);
    if (errorNumber) {
        const CString message(Utf8ToWide(SystemErrorText(*errorNumber)));
        if (*errorNumber != 0)
            line.AppendFormat(L" (No: %d, \"%s\")", *errorNumber, message);
        else
            line.AppendFormat(L" (%s)", message);
    }
    line.Replace(L"\r\n", L" ");
    line += L"\n";
    return line;
}

CString CApplicationLog::FormatTime(const wchar_t* format) const
{
    return FormatTime(m_clock(), format);
}

CString CApplicationLog::FormatTime(std::time_t now, const wchar_t* format)
{
    std::tm local{};
    ::localtime_r(&now, &local);
    std::array<wchar_t, 64> buffer{};
    const std::size_t length = std::wcsftime(buffer.data(), buffer.size(), format, &local);
    return CString(buffer.data(), static_cast<int>(length));
}

bool WriteApplicationLog(const CString& text, bool sizeCheck, bool withSystemError)
{
    const int lastError = errno;
    CApplicationLog& log = CApplicationLog::Instance();
    if (sizeCheck)
        return log.CheckSize();
    return log.Write(text, withSystemError ? std::optional<int>(lastError) : std::nullopt);
}

bool PostApplicationLog(const CString& text)
{
    return CApplicationLog::Instance().Post(text);
}

bool WriteApplicationLogWithError(const CString& text, int errorNumber)
{
    return CApplicationLog::Instance().Write(text, errorNumber);
}

void WriteApplicationDetailLog(const CString& fileName, const CString& text, bool truncate, bool force)
{
    CApplicationLog::Instance().WriteDetail(fileName, text, truncate, force);
}
