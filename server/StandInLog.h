#pragma once

// What a stand-in for a local reservation client received, for the agent who tries the program
// by hand: each record is appended to the stand-in's own file as it arrived, a heading line
// ("=== <time> <what> (<n> bytes)"), the bytes unchanged, then a line feed. One write per
// record on a file opened for appending, so a kill never tears an earlier record.

#include <filesystem>
#include <mutex>
#include <string>

class CStandInLog
{
public:
    // Opens (creates, mode 0600) `file` for appending; throws std::runtime_error when it cannot.
    explicit CStandInLog(std::filesystem::path file);
    ~CStandInLog();
    CStandInLog(const CStandInLog&) = delete;
    CStandInLog& operator=(const CStandInLog&) = delete;

    const std::filesystem::path& File() const { return m_file; }
    // `what` names the record ("record", "GET /airob/fill?..."); any thread.
    void Append(const std::string& what, const std::string& bytes);

private:
    std::filesystem::path m_file;
    std::mutex m_mutex;
    int m_fd = -1;
};
