#include "starter/StarterLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "platform/CodePage.h"
#include "platform/PosixFile.h"

namespace {

// Appends `bytes` in one write under the file's lock, as CApplicationLog does for its lines.
bool AppendLocked(const std::string& file, const std::string& bytes)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool written = false;
    int locked = 0;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked == 0) {
        written = WriteAllBytes(fd, bytes);
        ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return written;
}

std::string FormatTime(std::time_t when)
{
    std::tm local{};
    ::localtime_r(&when, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%d.%m.%Y %H:%M", &local);
    return std::string(text.data(), length);
}

}  // namespace

CStarterLog::CStarterLog(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return std::time(nullptr); }))
    , m_log(std::make_unique<CApplicationLog>(m_paths, m_clock))
{
    m_log->SetVersion(L"StartApp");
}

bool CStarterLog::WriteHeader(const CString& productName)
{
    if (m_off)
        return false;
    const wchar_t* path = m_paths.GetLogPath();
    const std::string header = "\n\n=================[ " + WideToUtf8(productName.Std()) + " start - " +
        FormatTime(m_clock()) + " ]=================\n";
    m_off = path == nullptr || !AppendLocked(WideToUtf8(path), header);
    return !m_off;
}

bool CStarterLog::Write(const CString& text, int errorNumber)
{
    if (m_off)
        return false;
    m_off = !m_log->Write(text, errorNumber);
    return !m_off;
}
