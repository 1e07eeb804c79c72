// The minidump of a crash: a child program with the reporter installed and worker threads in
// known states crashes; the dump it leaves is read back stream by stream with our own reader -
// the crashing thread's registers and the stack memory around its stack pointer, the other
// threads' registers and stacks (a marker each put on its stack is found in the dump), a thread
// that blocks every signal listed without registers, the modules, the signal. The reader refuses
// dumps that do not hold together.
#include "common/CrashReporter.h"
#include "common/MinidumpFormat.h"
#include "common/MinidumpReader.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "support/TestFiles.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::uint64_t kWaitingMarker = 0x57414954494e4721ULL;  // a waiting worker's stack
constexpr std::uint64_t kDeepMarker = 0x4445455053544b21ULL;     // the top of a deep stack
constexpr int kDeepFrames = 48;                                  // of 4 KiB each: beyond 64 KiB

std::atomic<int> g_ready{0};
// Never set: the workers wait until the crash ends the process.
std::atomic<bool> g_stop{false};

// Short sleeps rather than pause(): a sanitizer that holds signals back until the thread next
// enters the C library delivers the request at the next sleep.
void WaitForTheCrash()
{
    while (!g_stop.load())
        std::this_thread::sleep_for(1ms);
}

bool Contains(const std::string& memory, std::uint64_t marker)
{
    return memory.find(std::string(reinterpret_cast<const char*>(&marker), sizeof(marker))) != std::string::npos;
}

class MinidumpTest : public ::testing::Test
{
protected:
    fs::path Folder() const { return m_home.Root() / "crashreports"; }

    // Runs the crashing child and reads the dump it leaves.
    void CrashAndRead(const std::string& dumpType)
    {
        vel::test::ChildProcess child = vel::test::StartChildMode("ThreadedCrash", {Folder().string(), dumpType});
        ASSERT_EQ(child.Wait(60s), 128 + SIGSEGV);
        const fs::path dump = Folder() / ("Crashreport-" + std::to_string(child.Pid()) + ".dmp");
        ASSERT_TRUE(fs::exists(dump)) << dump;
        m_bytes = vel::test::ReadFileBytes(dump);
        ASSERT_TRUE(m_reader.Read(m_bytes)) << m_reader.Error();
        m_childThreads = vel::test::ReadFileBytes(Folder() / "threads.txt");
    }

    // The thread whose id the child wrote into threads.txt under `role`.
    const CMinidumpReader::SThread* ThreadOfRole(const std::string& role) const
    {
        const std::size_t at = m_childThreads.find(role + " ");
        if (at == std::string::npos)
            return nullptr;
        const std::uint32_t id = static_cast<std::uint32_t>(std::stoul(m_childThreads.substr(at + role.size() + 1)));
        for (const CMinidumpReader::SThread& thread : m_reader.Threads()) {
            if (thread.threadId == id)
                return &thread;
        }
        return nullptr;
    }

    vel::test::TempHome m_home;
    std::string m_bytes;
    std::string m_childThreads;
    CMinidumpReader m_reader;
};

}  // namespace

static __attribute__((no_sanitize("undefined"))) void CrashThroughNull()
{
    *static_cast<volatile int*>(nullptr) = 1;
}

static __attribute__((noinline)) void DescendAndWait(int depth)
{
    volatile char frame[4096];
    frame[0] = static_cast<char>(depth);
    if (depth < kDeepFrames) {
        DescendAndWait(depth + 1);
    } else {
        ++g_ready;
        WaitForTheCrash();
    }
    frame[1] = frame[0];
}

// The workers' thread ids, written down for the parent once all are waiting.
static std::atomic<long> g_waitingId{0}, g_deafId{0}, g_deepId{0};

static void NoteThreadId(std::atomic<long>& id)
{
    id = syscall(SYS_gettid);
}

// arguments: report folder, "normal" or "full". Three workers, then a fault of the main thread.
VEL_TEST_CHILD_MODE(ThreadedCrash)
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    CCrashReporter& reporter = CCrashReporter::GetInstance();
    reporter.SetDumpType(arguments.at(1) == "full" ? CCrashReporter::FullMemoryDump : CCrashReporter::NormalDump);
    if (!reporter.Install(arguments.at(0), L"5.5.9.1937"))
        return 3;
    std::thread([] {
        volatile std::uint64_t marker[2] = {kWaitingMarker, kWaitingMarker};
        NoteThreadId(g_waitingId);
        ++g_ready;
        WaitForTheCrash();
        (void)marker;
    }).detach();
    std::thread([] {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, nullptr);
        NoteThreadId(g_deafId);
        ++g_ready;
        WaitForTheCrash();
    }).detach();
    std::thread([] {
        volatile std::uint64_t marker[2] = {kDeepMarker, kDeepMarker};
        NoteThreadId(g_deepId);
        DescendAndWait(0);
        (void)marker;
    }).detach();
    while (g_ready.load() < 3)
        std::this_thread::sleep_for(1ms);
    std::ofstream(fs::path(arguments.at(0)) / "threads.txt")
        << "crashing " << syscall(SYS_gettid) << "\nwaiting " << g_waitingId << "\ndeaf " << g_deafId << "\ndeep "
        << g_deepId << "\n";
    CrashThroughNull();
    return 0;
}

TEST_F(MinidumpTest, TheDumpOfACrashHoldsEveryThreadTheModulesAndTheSignal)
{
    ASSERT_NO_FATAL_FAILURE(CrashAndRead("normal"));
    const std::vector<std::uint32_t> expected = {Minidump::kSystemInfoStream, Minidump::kExceptionStream,
        Minidump::kThreadListStream, Minidump::kModuleListStream};
    EXPECT_EQ(m_reader.StreamTypes(), expected);
    EXPECT_EQ(m_reader.DumpType(), CCrashReporter::NormalDump);

    const CMinidumpReader::SSystem& system = m_reader.System();
    EXPECT_EQ(system.architecture, Minidump::kArchitectureAmd64);
    EXPECT_EQ(system.platformId, Minidump::kPlatformLinux);
    EXPECT_GE(system.processors, 1U);
    EXPECT_GT(system.majorVersion, 2U);
    EXPECT_FALSE(system.kernel.empty());

    const CMinidumpReader::SException& exception = m_reader.Exception();
    EXPECT_EQ(exception.code, static_cast<std::uint32_t>(SIGSEGV));
    EXPECT_EQ(exception.flags, static_cast<std::uint32_t>(SEGV_MAPERR));
    EXPECT_EQ(exception.address, 0U) << "the store went to address 0";

    // The crashing thread comes first, with its registers and the memory at its stack pointer.
    // The program's four and any of the runtime's own (a sanitizer's background thread).
    ASSERT_GE(m_reader.Threads().size(), 4U);
    const CMinidumpReader::SThread& crashing = m_reader.Threads().front();
    ASSERT_EQ(ThreadOfRole("crashing"), &crashing);
    EXPECT_EQ(exception.threadId, crashing.threadId);
    EXPECT_TRUE(crashing.hasRegisters);
    EXPECT_EQ(exception.stackPointer, crashing.stackPointer);
    EXPECT_LE(crashing.stackStart, crashing.stackPointer);
    EXPECT_LT(crashing.stackPointer, crashing.stackStart + crashing.stackMemory.size());
    EXPECT_LE(crashing.stackMemory.size(), 64U * 1024);

    // The instruction that faulted lies in the test program, which the module list names.
    const std::string self = vel::test::ChildProcess::SelfPath().string();
    bool inSelf = false;
    for (const CMinidumpReader::SModule& module : m_reader.Modules()) {
        if (module.name == self)
            inSelf =
                crashing.instructionPointer >= module.base && crashing.instructionPointer < module.base + module.size;
    }
    EXPECT_TRUE(inSelf) << "rip " << std::hex << crashing.instructionPointer;
    bool withLibc = false;
    for (const CMinidumpReader::SModule& module : m_reader.Modules())
        withLibc = withLibc || module.name.find("libc.so") != std::string::npos;
    EXPECT_TRUE(withLibc);

    const CMinidumpReader::SThread* waiting = ThreadOfRole("waiting");
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->hasRegisters);
    EXPECT_LE(waiting->stackStart, waiting->stackPointer);
    EXPECT_TRUE(Contains(waiting->stackMemory, kWaitingMarker)) << "the worker's own stack, as it was";

    const CMinidumpReader::SThread* deaf = ThreadOfRole("deaf");
    ASSERT_NE(deaf, nullptr);
    EXPECT_FALSE(deaf->hasRegisters) << "a thread that blocks every signal cannot be asked";
    EXPECT_TRUE(deaf->stackMemory.empty());

    const CMinidumpReader::SThread* deep = ThreadOfRole("deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_TRUE(deep->hasRegisters);
    EXPECT_EQ(deep->stackMemory.size(), 64U * 1024) << "a normal dump keeps the top of each stack";
    EXPECT_FALSE(Contains(deep->stackMemory, kDeepMarker));
}

TEST_F(MinidumpTest, AFullDumpTakesWholeStacks)
{
    ASSERT_NO_FATAL_FAILURE(CrashAndRead("full"));
    EXPECT_EQ(m_reader.DumpType(), CCrashReporter::FullMemoryDump);
    const CMinidumpReader::SThread* deep = ThreadOfRole("deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_GT(deep->stackMemory.size(), std::size_t{kDeepFrames} * 4096);
    EXPECT_TRUE(Contains(deep->stackMemory, kDeepMarker));
}

TEST_F(MinidumpTest, TheReaderRefusesADumpThatDoesNotHoldTogether)
{
    ASSERT_NO_FATAL_FAILURE(CrashAndRead("normal"));
    const auto patched = [this](std::size_t at, std::uint32_t value) {
        std::string bytes = m_bytes;
        std::memcpy(bytes.data() + at, &value, sizeof(value));
        return bytes;
    };
    // The directory's entries follow the header; the thread list's count opens its stream.
    Minidump::SDirectoryEntry threads{};
    std::memcpy(&threads, m_bytes.data() + sizeof(Minidump::SHeader) + 2 * sizeof(threads), sizeof(threads));
    ASSERT_EQ(threads.streamType, Minidump::kThreadListStream);
    struct Case
    {
        const char* what;
        std::string bytes;
    } const cases[] = {
        {"empty", ""},
        {"cut in the middle", m_bytes.substr(0, m_bytes.size() / 2)},
        {"cut before the last name", m_bytes.substr(0, m_bytes.size() - 8)},
        {"another signature", patched(0, 0x12345678)},
        {"directory beyond the end", patched(12, static_cast<std::uint32_t>(m_bytes.size()))},
        {"stream beyond the end",
            patched(sizeof(Minidump::SHeader) + 2 * sizeof(threads) + 8, static_cast<std::uint32_t>(m_bytes.size()))},
        {"thread count larger than the stream", patched(threads.location.rva, 0x10000000)},
        {"a stream left out", patched(8, 3)},
    };
    for (const Case& c : cases) {
        CMinidumpReader reader;
        EXPECT_FALSE(reader.Read(c.bytes)) << c.what;
        EXPECT_FALSE(reader.Error().empty()) << c.what;
    }
}
