#include "common/CrashReporter.h"

#include "common/ProcMapsLines.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <typeinfo>

#include "common/AppPaths.h"
#include "common/CrashThreadSnapshot.h"
#include "common/IniReaders.h"
#include "common/MinidumpWriter.h"
#include "common/SignalSafeOutput.h"
#include "platform/CodePage.h"
#include "platform/KnownFolders.h"

namespace {

// Everything the signal handler reads is prepared here at install time: no allocation, no lock
// and no library call that is not safe in a signal handler happens after the fault.
constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kPathBytes = 4096;
// Stack memory per thread in the minidump: the top of each stack in a normal dump, whole stacks
// (up to the usual 8 MiB a thread's stack may grow to) in a full one.
constexpr std::size_t kNormalStackBytes = 64 * 1024;
constexpr std::size_t kFullStackBytes = 8 * 1024 * 1024;

int g_reportFd = -1;
int g_dumpFd = -1;
pid_t g_ownerPid = 0;
char g_partPath[kPathBytes];
char g_reportPath[kPathBytes];
char g_dumpPartPath[kPathBytes];
char g_dumpPath[kPathBytes];
char g_appName[64];
char g_version[64];
std::atomic<DWORD> g_dumpType{CCrashReporter::NormalDump};
// Thread id of the thread writing a report; 0 while none does.
std::atomic<long> g_handlerThread{0};
// Set by the terminate handler before it aborts: what the uncaught exception said.
char g_exceptionNote[1024];
alignas(16) char g_alternateStack[256 * 1024];

void CopyText(char* target, std::size_t size, const std::string& text)
{
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(target, text.data(), length);
    target[length] = 0;
}

const char* SignalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

std::uintptr_t InstructionPointer(const void* context)
{
    if (context == nullptr)
        return 0;
    const auto* user = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(user->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(user->uc_mcontext.pc);
#else
    (void)user;
    return 0;
#endif
}

// The address the report is named after: where the memory access or the bad instruction was,
// else (abort, a signal sent by kill) the instruction the thread stood at.
std::uintptr_t FaultAddress(int signalNumber, const siginfo_t* info, const void* context)
{
    const bool fault =
        signalNumber == SIGSEGV || signalNumber == SIGBUS || signalNumber == SIGILL || signalNumber == SIGFPE;
    if (fault && info != nullptr && info->si_code > 0)
        return reinterpret_cast<std::uintptr_t>(info->si_addr);
    return InstructionPointer(context);
}

// The executable mappings of /proc/self/maps: the loaded modules and where their code lies.
void CopyExecutableMappings(CSignalSafeOutput& out)
{
    char line[512];
    const bool read = ForEachProcMapsLine(line, sizeof(line), [&](const char* text, std::size_t length, bool tooLong) {
        // "start-end perms offset dev inode path": the third perms character says executable.
        const char* perms = static_cast<const char*>(std::memchr(text, ' ', length));
        if (perms == nullptr || perms + 3 >= text + length || perms[3] != 'x')
            return;
        for (std::size_t i = 0; i < length; ++i)
            out.PutChar(text[i]);
        if (tooLong)
            out.Put("...");
        out.PutChar('\n');
    });
    if (!read)
        out.Put("(/proc/self/maps cannot be read)\n");
}

void WriteTextReport(int signalNumber, const siginfo_t* info, const void* context, long thread)
{
    CSignalSafeOutput out(g_reportFd);
    out.Put("Velmora crash report\nProgram: ");
    out.Put(g_appName);
    out.Put("\nVersion: ");
    out.Put(g_version);
    out.Put("\nCode: ");
    out.PutHex(static_cast<unsigned>(signalNumber), 8);
    out.Put("\nSignal: ");
    out.PutDecimal(static_cast<unsigned>(signalNumber));
    out.Put(" (");
    out.Put(SignalName(signalNumber));
    out.Put(")\nSignal code: ");
    if (info != nullptr && info->si_code < 0) {
        out.PutChar('-');
        out.PutDecimal(static_cast<unsigned>(-info->si_code));
    } else {
        out.PutDecimal(info != nullptr ? static_cast<unsigned>(info->si_code) : 0U);
    }
    out.Put("\nAddress: ");
    out.PutHex(FaultAddress(signalNumber, info, context), 8);
    out.Put("\nInstruction: ");
    out.PutHex(InstructionPointer(context), 8);
    out.Put("\nProcess: ");
    out.PutDecimal(static_cast<unsigned>(g_ownerPid));
    out.Put("\nThread: ");
    out.PutDecimal(static_cast<unsigned long>(thread));
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    out.Put("\nTime: ");
    out.PutDecimal(static_cast<unsigned long long>(now.tv_sec));
    if (g_exceptionNote[0] != 0) {
        out.Put("\nException: ");
        out.Put(g_exceptionNote);
    }
    out.Put("\n\nStack:\n");
    out.Flush();
    void* frames[96];
    const int count = backtrace(frames, static_cast<int>(std::size(frames)));
    backtrace_symbols_fd(frames, count, g_reportFd);
    out.Put("\nModules:\n");
    CopyExecutableMappings(out);
    out.Flush();
}

// Registers and stacks of every thread, the modules and the signal, in the minidump beside the
// text report.
void WriteMinidump(int signalNumber, const siginfo_t* info, const void* context, long thread)
{
    CrashThreadSnapshot::Capture(thread, context);
    MinidumpWriter::SCrash crash;
    crash.signalNumber = signalNumber;
    crash.signalCode = info != nullptr ? info->si_code : 0;
    crash.address = FaultAddress(signalNumber, info, context);
    crash.threadId = thread;
    crash.dumpType = g_dumpType.load();
    MinidumpWriter::Write(
        g_dumpFd, crash, crash.dumpType == CCrashReporter::FullMemoryDump ? kFullStackBytes : kNormalStackBytes);
    CrashThreadSnapshot::Release();
}

// The dump first: a finished text report is what the next start looks for, so it comes last.
void WriteReports(int signalNumber, const siginfo_t* info, const void* context, long thread)
{
    WriteMinidump(signalNumber, info, context, thread);
    WriteTextReport(signalNumber, info, context, thread);
    fsync(g_dumpFd);
    fsync(g_reportFd);
    rename(g_dumpPartPath, g_dumpPath);
    rename(g_partPath, g_reportPath);
}

[[noreturn]] void EndWithDefaultAction(int signalNumber)
{
    struct sigaction standard
    { };
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signalNumber, &standard, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    raise(signalNumber);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    _exit(128 + signalNumber);
}

void OnFatalSignal(int signalNumber, siginfo_t* info, void* context)
{
    const long thread = syscall(SYS_gettid);
    long none = 0;
    if (!g_handlerThread.compare_exchange_strong(none, thread)) {
        // Another thread is writing its report and ends the process when it is done; this
        // thread waits for that (bounded), a fault of the writer itself never gets here.
        if (none != thread) {
            for (int round = 0; round < 100; ++round) {
                timespec pause{0, 50 * 1000 * 1000};
                nanosleep(&pause, nullptr);
            }
        }
        EndWithDefaultAction(signalNumber);
    }
    // A forked child that has not run exec yet shares the file: it writes no report.
    if (g_reportFd >= 0 && getpid() == g_ownerPid)
        WriteReports(signalNumber, info, context, thread);
    EndWithDefaultAction(signalNumber);
}

[[noreturn]] void OnTerminate()
{
    std::string note = "std::terminate without an active exception";
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            note = std::string(typeid(error).name()) + ": " + error.what();
        } catch (...) {
            note = "an exception of unknown type";
        }
    }
    CopyText(g_exceptionNote, sizeof(g_exceptionNote), note);
    std::abort();
}

bool InstallAlternateStack()
{
    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof(g_alternateStack);
    return sigaltstack(&stack, nullptr) == 0;
}

void InstallHandlers()
{
    // The first call of backtrace loads the unwinder, which allocates: do it now, not after a fault.
    void* warmUp[2];
    backtrace(warmUp, 2);
    CrashThreadSnapshot::Prepare();
    MinidumpWriter::Prepare();
    InstallAlternateStack();
    struct sigaction action
    { };
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kFatalSignals)
        sigaddset(&action.sa_mask, signalNumber);
    for (int signalNumber : kFatalSignals)
        sigaction(signalNumber, &action, nullptr);
    std::set_terminate(&OnTerminate);
}

std::mutex g_installLock;

// A prepared file, 0600, locked while the process lives: the lock tells the next start that
// this process still runs, so only a file nobody holds is left over from a process that ended
// without a report.
int OpenLockedPart(const std::filesystem::path& part)
{
    const int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

CCrashReporter& CCrashReporter::GetInstance()
{
    static CCrashReporter reporter;
    return reporter;
}

std::filesystem::path CCrashReporter::UserReportFolder()
{
    CString folder;
    if (!CAppPaths::GetSubFolder(folder, L"crashreports", true))
        return {};
    // The folder text ends in '/'.
    return std::filesystem::path(WideToUtf8(folder.Std())).parent_path();
}

bool CCrashReporter::Install(const std::filesystem::path& folder, const CString& version)
{
    std::lock_guard lock(g_installLock);
    if (g_reportFd >= 0)
        return true;
    if (folder.empty() || !KnownFolders::CreateFolder(folder))
        return false;
    const std::string stem = "Crashreport-" + std::to_string(getpid());
    const std::filesystem::path report = folder / (stem + ".report");
    const std::filesystem::path dump = folder / (stem + ".dmp");
    if (report.native().size() + 5 >= kPathBytes)
        return false;
    const int reportFd = OpenLockedPart(folder / (stem + ".report.part"));
    const int dumpFd = reportFd >= 0 ? OpenLockedPart(folder / (stem + ".dmp.part")) : -1;
    if (dumpFd < 0) {
        if (reportFd >= 0) {
            unlink((folder / (stem + ".report.part")).c_str());
            close(reportFd);
        }
        return false;
    }
    CopyText(g_partPath, sizeof(g_partPath), report.native() + ".part");
    CopyText(g_reportPath, sizeof(g_reportPath), report.native());
    CopyText(g_dumpPartPath, sizeof(g_dumpPartPath), dump.native() + ".part");
    CopyText(g_dumpPath, sizeof(g_dumpPath), dump.native());
    CopyText(g_appName, sizeof(g_appName), WideToUtf8(DefaultAppName));
    CopyText(g_version, sizeof(g_version), WideToUtf8(version.Std()));
    g_ownerPid = getpid();
    g_dumpFd = dumpFd;
    g_reportFd = reportFd;
    m_folder = folder;
    InstallHandlers();
    return true;
}

bool CCrashReporter::IsInstalled() const
{
    return g_reportFd >= 0;
}

void CCrashReporter::SetDumpType(DWORD dumpType)
{
    g_dumpType = dumpType;
}

DWORD CCrashReporter::GetDumpType() const
{
    return g_dumpType;
}

DWORD CCrashReporter::DumpTypeOfValue(const CString& value)
{
    return value.CompareNoCase(L"full") == 0 ? FullMemoryDump : NormalDump;
}

std::uint64_t CCrashReporter::FolderSizeMbOfValue(const CString& value)
{
    std::wstring_view text = value.Std();
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t'))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    std::uint64_t megabytes = 0;
    for (wchar_t ch : text) {
        if (ch < L'0' || ch > L'9')
            break;
        megabytes =
            std::min<std::uint64_t>(megabytes * 10 + static_cast<unsigned>(ch - L'0'), MaxFolderSizeLimitMb + 1);
    }
    if (negative && megabytes != 0)
        return MaxFolderSizeLimitMb;
    return std::min(megabytes, MaxFolderSizeLimitMb);
}

void CCrashReporter::ApplyVrIniSettings()
{
    CString value;
    if (GetVRIniValue(value, L"crashreport=") != 0)
        SetDumpType(DumpTypeOfValue(value));
    if (GetVRIniValue(value, L"crashreportdirsize=") != 0)
        SetMaxFolderSizeMb(FolderSizeMbOfValue(value));
}

CCrashReporter::~CCrashReporter()
{
    // A normal end: the prepared file was never needed. The handlers stay; without a file they
    // only end the process.
    std::lock_guard lock(g_installLock);
    if (g_reportFd < 0 || getpid() != g_ownerPid)
        return;
    const int reportFd = g_reportFd;
    const int dumpFd = g_dumpFd;
    g_reportFd = -1;
    g_dumpFd = -1;
    unlink(g_partPath);
    unlink(g_dumpPartPath);
    close(reportFd);
    close(dumpFd);
}
