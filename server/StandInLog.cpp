/*
 * Appends time-stamped records to one file through a descriptor that stays open from construction
 * to destruction, one record at a time across threads.
 */
#include "server/StandInLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace {

std::string Now()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // The reentrant form, as Append calls this before it takes the lock.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

CStandInLog::CStandInLog(std::filesystem::path file)
    : m_file(std::move(file))
{
    // O_APPEND puts each write at the file's current end, also when another process writes to it;
    // the mode counts only when the file is created.
    m_fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (m_fd < 0)
        throw std::runtime_error("cannot write the stand-in log " + m_file.string() + ": " + std::strerror(errno));
}

CStandInLog::~CStandInLog()
{
    ::close(m_fd);
}

void CStandInLog::Append(const std::string& what, const std::string& bytes)
{
    const std::string entry =
        "=== " + Now() + " " + what + " (" + std::to_string(bytes.size()) + " bytes)\n" + bytes + "\n";
    std::lock_guard lock(m_mutex);
    std::size_t written = 0;
    while (written < entry.size()) {
        const ssize_t result = ::write(m_fd, entry.data() + written, entry.size() - written);
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0)
            return;  // a full disk loses the record's rest, never the stand-in's answer
        // A write may take only a part: of 100 bytes with 60 written, the next round sends 40 from
        // offset 60.
        written += static_cast<std::size_t>(result);
    }
}
