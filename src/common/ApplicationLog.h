#pragma once

// The application log `Application.log` in the data folder, and the detail logs beside it.
//
// One line per entry, UTF-8, ended by a line feed:
//   <version> - <dd.mm.yyyy HH:MM> - <text>[ (No: <n>, "<system text>")]
// Every CR LF pair inside the line becomes one blank; a lone line feed stays a line break.
//
// Velmain's threads and the starter process append to the same file at the same time. Each
// line goes out in one write on a file opened for appending, under an in-process mutex and an
// exclusive flock of the file, so no line is lost or interleaved with another. The file stays
// open between lines; a writer that finds it deleted (by the size check of another process) or
// replaced reopens it, so its line lands in the file now at the path rather than in the old one.
// The file is made readable by its owner only: its lines tell what the agent did. Every line and
// detail record goes through the one redactor (MaskSecretsForLog) on its way in: support reads
// these files, and a session id or password in them would let the reader act as the agent.
//
// A line that must not hold up its caller (the request service's lines, written while the agent
// waits for an answer) is posted: it is formatted at once, with the time of the call, and the
// log's own writer thread appends it. Posted and written lines reach the file in the order of
// the calls: a written line first appends the lines posted before it, in the same write.

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <sys/types.h>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CAppPaths;

class CApplicationLog
{
public:
    using Clock = std::function<std::time_t()>;

    // The start-up size check deletes a log larger than this.
    static constexpr long long MaxLogSize = 12'000'000;
    // Bit of the account's feature word 0 that allows the detail logs.
    static constexpr DWORD FullLoggingFeature = 0x200000;

    // The process-wide log on the well-known paths.
    static CApplicationLog& Instance();

    explicit CApplicationLog(CAppPaths& paths, Clock clock = {});
    ~CApplicationLog();
    CApplicationLog(const CApplicationLog&) = delete;
    CApplicationLog& operator=(const CApplicationLog&) = delete;

    // The version that begins every line; empty until start-up sets it.
    void SetVersion(const CString& version);
    // The account's feature word 0, set at each login.
    void SetFeatureWord(DWORD features);

    // Appends one line. With an error number the line ends with its system text:
    // " (No: %d, \"%s\")", or " (%s)" for 0. False when the file cannot be opened.
    bool Write(const CString& text, std::optional<int> errorNumber = std::nullopt);
    // Appends `bytes` as they are, in one write under the same locks, to the same file: a text
    // without the line prefix (the starter's header). False when the file cannot be opened.
    bool Append(std::string_view bytes);
    // Queues one line for the writer thread and returns at once; false when the log has no
    // path. A line still queued when the process is killed is lost, whole.
    bool Post(const CString& text);
    // Returns once every line posted before is in the file (or could not be written).
    void Flush();

    // Deletes the log when it is larger than MaxLogSize: the result is whether that worked.
    // A smaller log (or a new empty one) is kept and the result is true.
    bool CheckSize();

    // Appends "\nTime: <dd.mm.yyyy - HH:MM:SS> Uhr\nComputer: <host>\n" and the text to a
    // detail log of the data folder, but only when that file already exists (support makes it
    // by hand) and the full-logging feature is on or `force` is set. `truncate` empties the
    // file first.
    void WriteDetail(const CString& fileName, const CString& text, bool truncate, bool force);

private:
    CString FormatLine(const CString& text, std::optional<int> errorNumber) const;
    CString FormatTime(const wchar_t* format) const;
    static CString FormatTime(std::time_t now, const wchar_t* format);
    // With the process-wide log mutex held: the open log at `path`, locked with flock; -1 when
    // it cannot be opened.
    int LockOpenFile(const std::string& path);
    void CloseFile();
    // With the process-wide log mutex held: appends the posted lines and then `line`, in one write.
    bool AppendLocked(const std::string& line);
    void StartWriterOnce();
    void ServePosted();
    void StopWriter();

    CAppPaths& m_paths;
    Clock m_clock;
    // Guards the version and the time text of the last line.
    mutable std::mutex m_versionLock;
    CString m_version;
    mutable std::optional<std::time_t> m_stampTime;
    mutable CString m_stamp;
    std::atomic<DWORD> m_features{0};
    // The log kept open between lines, and the path it was opened at; both guarded by the
    // process-wide log mutex.
    int m_fd = -1;
    std::string m_openPath;
    dev_t m_openDevice = 0;  // the identity of the open file, noted when it was opened
    ino_t m_openInode = 0;
    // The path as the paths object gives it, and its bytes, so that they are made once.
    std::wstring m_openWidePath;
    std::string m_openWidePathBytes;
    // The posted lines not written yet, and the thread that writes them.
    std::mutex m_postedLock;
    std::condition_variable m_postedArrived;
    std::string m_posted;
    bool m_stopWriter = false;
    bool m_writerDue = false;  // the writer was woken for lines it has not taken yet
    std::thread m_writer;
    pid_t m_writerProcess = 0;  // a child made by fork has no writer thread
};

// The process-wide log as every subsystem writes it; COfferViewApp::WriteLog and its siblings
// forward here. With sizeCheck nothing is written: a log above the size limit is deleted
// instead (the start-up check).
//
// A line carries a system error only when it is about a failed call: errno says nothing about
// a line that reports no failure, and by the time such a line is written it holds whatever some
// earlier call left there ("Resource temporarily unavailable" from a poll long done). So a plain
// line has none; withSystemError appends the calling thread's errno as it is now and is only
// for a line written directly after the failed call. Where anything runs in between, take
// errno right after the call and write the line with WriteApplicationLogWithError.
bool WriteApplicationLog(const CString& text, bool sizeCheck = false, bool withSystemError = false);
// A plain line that the caller does not wait for (CApplicationLog::Post): for lines written
// while the agent waits, such as the request service's.
bool PostApplicationLog(const CString& text);
// The line of a failed call, with the system text of the error number the call left.
bool WriteApplicationLogWithError(const CString& text, int errorNumber);
// A dated record in a detail log of the data folder that already exists (see WriteDetail).
void WriteApplicationDetailLog(const CString& fileName, const CString& text, bool truncate, bool force);
