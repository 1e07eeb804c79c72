#pragma once

// The crash reporter of the running process. Install prepares two files in the report folder
// ("Crashreport-<pid>.dmp.part" and "Crashreport-<pid>.report.part", mode 0600, locked while the
// process lives) and takes over the fatal signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) on
// an alternate stack, and std::terminate, so an uncaught C++ exception on any thread ends in the
// same place.
//
// The signal handler does only what is safe inside a signal handler. It writes a minidump
// (MinidumpWriter: every thread's registers and stack memory, the modules, the signal; a full
// dump type takes whole stacks) into the first file, and a text report into the second - the
// signal and its code, the faulting address, the instruction, the thread, the exception text
// when std::terminate led there, the stack of the crashing thread, the program's executable
// mappings from /proc/self/maps - syncs both and renames them to "Crashreport-<pid>.dmp" and,
// last, "Crashreport-<pid>.report", so a report is either whole or absent. Then the process ends
// with the signal's own default action. A second fault inside the handler ends the process at
// once (the fatal signals are blocked while it runs, so the kernel applies their default
// action), and a fault of another thread while a report is written waits for that report to end
// the process.
//
// Nothing is asked and nothing is compressed here: the next start finds the report, asks the
// agent and writes the .lzma file (CCrashReportArchive). Nothing is sent anywhere.

#include <cstdint>
#include <filesystem>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CCrashReporter
{
public:
    static constexpr const wchar_t* DefaultAppName = L"KL-Velmora";
    static constexpr std::uint64_t DefaultMaxFolderSizeMb = 10;
    static constexpr std::uint64_t MaxFolderSizeLimitMb = 4000;
    static constexpr DWORD NormalDump = 0;
    // Takes every thread's whole stack into the minidump instead of its top 64 KiB.
    static constexpr DWORD FullMemoryDump = 2;

    // The process's reporter, made on the first call; it takes over no signal until Install.
    static CCrashReporter& GetInstance();

    // The folder "crashreports" of this user's data folder (made 0700 when missing): reports
    // hold the agency's data and belong to the user whose run crashed; empty when it cannot be
    // made.
    static std::filesystem::path UserReportFolder();

    // Prepares the report files in `folder` (made 0700 when missing) and installs the handlers;
    // the first successful call wins, later calls return true and change nothing. False when the
    // folder or the files cannot be made (the process then has no crash reports).
    bool Install(const std::filesystem::path& folder, const CString& version);
    bool IsInstalled() const;
    const std::filesystem::path& ReportFolder() const { return m_folder; }

    void SetDumpType(DWORD dumpType);
    DWORD GetDumpType() const;
    const wchar_t* GetAppName() const { return DefaultAppName; }

    // Limit for the sum of the sizes of all compressed reports in the folder.
    void SetMaxFolderSizeMb(std::uint64_t megabytes) { m_maxFolderSizeMb = megabytes; }
    std::uint64_t GetMaxFolderSizeMb() const { return m_maxFolderSizeMb; }
    std::uint64_t MaxFolderSizeBytes() const { return m_maxFolderSizeMb * 1048576ULL; }

    // "crashreport=" and "crashreportdirsize=" of vr.ini: "full" (any case) gives the full dump
    // type, any other value the normal one; the size is the value's leading digits in megabytes,
    // negative or above 4000 becomes 4000, no digits 0. A missing key changes nothing.
    void ApplyVrIniSettings();
    static DWORD DumpTypeOfValue(const CString& value);
    static std::uint64_t FolderSizeMbOfValue(const CString& value);

    ~CCrashReporter();
    CCrashReporter(const CCrashReporter&) = delete;
    CCrashReporter& operator=(const CCrashReporter&) = delete;

private:
    CCrashReporter() = default;

    std::filesystem::path m_folder;
    std::uint64_t m_maxFolderSizeMb = DefaultMaxFolderSizeMb;
};
