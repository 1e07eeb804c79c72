/*
 * Collects the registers of the process's threads while one of them sits in the crash handler.
 * Capture fills slot 0 from the crash signal's own context, ListOtherThreads puts the other
 * threads into the slots after it, and each of those is sent a signal whose handler,
 * OnRegistersRequested, copies that thread's registers and sleeps until Release. The two sides
 * meet only in the static slots, g_count and g_holding, and hand data over through atomics.
 * Prepare has to run first: without it no signal is sent and only the crashing thread gets
 * registers.
 */
#include "common/CrashThreadSnapshot.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace CrashThreadSnapshot {
namespace {

// A listed thread's slot goes from Requested through Writing to Captured, or from Requested to
// GaveUp. The answering thread and the crash handler that stops waiting both use
// compare-and-exchange, so only one of them wins the slot.
enum ESlotState : int
{
    Empty,
    Requested,  // the signal is on its way
    Writing,    // the thread's handler is copying its registers
    Captured,
    GaveUp,  // the crash handler stopped waiting; a late answer is ignored
};

struct SSlot
{
    SThreadState state;
    std::atomic<int> progress{Empty};
};

// One deadline for all threads together, so many silent threads do not add up.
constexpr long kAnswerWaitNanoseconds = 1000L * 1000 * 1000;
constexpr long kPollNanoseconds = 1000L * 1000;
// A held thread lets itself go after this long, should the crashing thread never release it.
constexpr int kHoldRounds = 30 * 1000;

SSlot g_slots[kMaxThreads];
std::atomic<std::size_t> g_count{0};
std::atomic<bool> g_holding{false};
// 0 until Prepare has run.
int g_requestSignal = 0;

void Pause(long nanoseconds)
{
    // tv_sec stays 0, so the argument must be below one second.
    timespec pause{0, nanoseconds};
    nanosleep(&pause, nullptr);
}

long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L * 1000 * 1000 + now.tv_nsec;
}

void OnRegistersRequested(int, siginfo_t* info, void* signalContext)
{
    // Only our own crash handler asks; a stray signal of this number from elsewhere is ignored.
    if (info == nullptr || info->si_code != SI_TKILL || info->si_pid != getpid())
        return;
    // The thread may have been interrupted between a failed call and its look at errno, which the
    // calls below can overwrite.
    const int savedErrno = errno;
    const long self = syscall(SYS_gettid);
    const std::size_t count = g_count.load(std::memory_order_acquire);
    for (std::size_t i = 0; i < count; ++i) {
        SSlot& slot = g_slots[i];
        int expected = Requested;
        // Fails once the crash handler has set GaveUp, so a late thread neither writes the slot
        // nor is held.
        if (slot.state.threadId != self || !slot.progress.compare_exchange_strong(expected, Writing))
            continue;
        slot.state.hasContext = ContextOfSignal(signalContext, slot.state.context);
        // Release order makes the copied registers visible before Captured can be seen.
        slot.progress.store(Captured, std::memory_order_release);
        // At 1 ms a round, 30,000 rounds last about 30 seconds.
        for (int round = 0; round < kHoldRounds && g_holding.load(std::memory_order_acquire); ++round)
            Pause(kPollNanoseconds);
        break;
    }
    errno = savedErrno;
}

// The numeric entries of /proc/self/task other than the crashing thread, into the slots after it.
void ListOtherThreads(long crashingThread)
{
    const int folder = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    alignas(8) char buffer[4096];
    // Slot 0 is the crashing thread's, which leaves 511 for others; threads beyond that are left
    // out.
    std::size_t count = 1;
    for (;;) {
        // The raw system call needs only this stack buffer; opendir would allocate from a heap the
        // crash may have left locked.
        const long got = syscall(SYS_getdents64, folder, buffer, sizeof(buffer));
        if (got <= 0)
            break;
        for (long at = 0; at < got;) {
            // linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
            std::uint16_t recordLength = 0;
            std::memcpy(&recordLength, buffer + at + 16, sizeof(recordLength));
            const char* name = buffer + at + 19;
            at += recordLength;
            long threadId = 0;
            for (; *name >= '0' && *name <= '9'; ++name)
                threadId = threadId * 10 + (*name - '0');
            // "." and ".." stop at their first character and fail the end-of-name test; "4711" is
            // read to its end and gives 4711.
            if (*name != 0 || threadId == 0 || threadId == crashingThread || count == kMaxThreads)
                continue;
            g_slots[count].state = SThreadState{threadId, false, {}};
            // Relaxed is enough, because the release store of g_count below publishes the filled
            // slots.
            g_slots[count].progress.store(Requested, std::memory_order_relaxed);
            ++count;
        }
    }
    close(folder);
    g_count.store(count, std::memory_order_release);
}

bool AllAnswered()
{
    const std::size_t count = g_count.load(std::memory_order_acquire);
    for (std::size_t i = 1; i < count; ++i) {
        const int progress = g_slots[i].progress.load(std::memory_order_acquire);
        if (progress == Requested || progress == Writing)
            return false;
    }
    return true;
}

void GiveUpOnSilentThreads()
{
    const std::size_t count = g_count.load(std::memory_order_acquire);
    for (std::size_t i = 1; i < count; ++i) {
        // Captured and GaveUp slots fail this exchange too and pass straight through the loop
        // below; one in Writing gets up to 100 more pauses, about a tenth of a second.
        int expected = Requested;
        if (g_slots[i].progress.compare_exchange_strong(expected, GaveUp))
            continue;
        // A thread that has begun to copy finishes within moments.
        for (int round = 0; round < 100 && g_slots[i].progress.load() == Writing; ++round)
            Pause(kPollNanoseconds);
    }
}

}  // namespace

void Prepare()
{
    if (g_requestSignal != 0)
        return;
    // SIGRTMIN is a call into the C library: it is read here, not in the crash handler.
    g_requestSignal = SIGRTMIN + 7;
    struct sigaction action
    { };
    action.sa_sigaction = &OnRegistersRequested;
    // SA_ONSTACK uses the thread's alternate stack where it has one; SA_RESTART lets many
    // interrupted system calls resume after the hold.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(g_requestSignal, &action, nullptr);
}

int RequestSignal()
{
    return g_requestSignal;
}

void Capture(long crashingThread, const void* signalContext)
{
    // With a count of 0 a stray request matches no slot while the table is being filled.
    g_count.store(0, std::memory_order_release);
    g_slots[0].state.threadId = crashingThread;
    g_slots[0].state.hasContext = ContextOfSignal(signalContext, g_slots[0].state.context);
    g_slots[0].progress.store(Captured, std::memory_order_relaxed);
    // Must precede the first signal: a thread answering while this is false would copy its
    // registers and run on.
    g_holding.store(true, std::memory_order_release);
    ListOtherThreads(crashingThread);
    const std::size_t count = g_count.load(std::memory_order_acquire);
    // The task folder could not be opened, so the table holds the crashing thread alone.
    if (count == 0) {
        g_count.store(1, std::memory_order_release);
        return;
    }
    const pid_t process = getpid();
    for (std::size_t i = 1; i < count; ++i) {
        // tgkill fails for a thread that has ended since the listing. GaveUp counts as answered,
        // so such a thread does not use up the wait.
        if (g_requestSignal == 0 || syscall(SYS_tgkill, process, g_slots[i].state.threadId, g_requestSignal) != 0)
            g_slots[i].progress.store(GaveUp, std::memory_order_release);
    }
    const long deadline = MonotonicNanoseconds() + kAnswerWaitNanoseconds;
    while (!AllAnswered() && MonotonicNanoseconds() < deadline)
        Pause(kPollNanoseconds);
    GiveUpOnSilentThreads();
}

std::size_t Count()
{
    return g_count.load(std::memory_order_acquire);
}

const SThreadState& Thread(std::size_t index)
{
    // The index must be below Count(), and hasContext tells whether the registers mean anything.
    return g_slots[index].state;
}

void Release()
{
    // Held threads notice at their next poll, about 1 ms later.
    g_holding.store(false, std::memory_order_release);
}

bool ContextOfSignal(const void* signalContext, Minidump::SContextAmd64& context)
{
    std::memset(&context, 0, sizeof(context));
    context.contextFlags = Minidump::kContextAmd64;
#if defined(__x86_64__)
    if (signalContext == nullptr)
        return false;
    const auto* user = static_cast<const ucontext_t*>(signalContext);
    const greg_t* registers = user->uc_mcontext.gregs;
    auto value = [registers](int index) { return static_cast<std::uint64_t>(registers[index]); };
    context.contextFlags |= Minidump::kContextControl | Minidump::kContextInteger | Minidump::kContextSegments;
    context.rax = value(REG_RAX);
    context.rcx = value(REG_RCX);
    context.rdx = value(REG_RDX);
    context.rbx = value(REG_RBX);
    context.rsp = value(REG_RSP);
    context.rbp = value(REG_RBP);
    context.rsi = value(REG_RSI);
    context.rdi = value(REG_RDI);
    context.r8 = value(REG_R8);
    context.r9 = value(REG_R9);
    context.r10 = value(REG_R10);
    context.r11 = value(REG_R11);
    context.r12 = value(REG_R12);
    context.r13 = value(REG_R13);
    context.r14 = value(REG_R14);
    context.r15 = value(REG_R15);
    context.rip = value(REG_RIP);
    context.eflags = static_cast<std::uint32_t>(value(REG_EFL));
    // cs, gs and fs share one word of the kernel's frame, 16 bits each.
    const std::uint64_t segments = value(REG_CSGSFS);
    // The cast keeps the low 16 bits; the shifts by 16 and 32 bring gs and fs down to that place.
    context.segCs = static_cast<std::uint16_t>(segments);
    context.segGs = static_cast<std::uint16_t>(segments >> 16);
    context.segFs = static_cast<std::uint16_t>(segments >> 32);
    if (user->uc_mcontext.fpregs != nullptr) {
        // The kernel keeps the FXSAVE image, which is the minidump's floating-point area as is.
        static_assert(sizeof(*user->uc_mcontext.fpregs) == sizeof(context.floatSave));
        std::memcpy(context.floatSave, user->uc_mcontext.fpregs, sizeof(context.floatSave));
        context.mxCsr = user->uc_mcontext.fpregs->mxcsr;
        // Set only after the copy, so a reader can tell missing floating-point registers from
        // zeros.
        context.contextFlags |= Minidump::kContextFloatingPoint;
    }
    return true;
#else
    (void)signalContext;
    return false;
#endif
}

}  // namespace CrashThreadSnapshot
