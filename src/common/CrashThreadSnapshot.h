#pragma once

// The registers of every thread of the process at the moment of a crash, taken from inside the
// crash handler without ptrace: the crashing thread's from the signal's own context; each other
// thread of /proc/self/task is sent a real-time signal (tgkill) whose handler copies its context
// into a slot prepared here and then holds the thread, so its stack stays as it was until the
// dump is written (Release). A thread that does not answer within a second (it blocks the signal,
// or it is stuck in the kernel) keeps an empty context: it is listed without registers.
//
// Everything lives in static storage made at Prepare; Capture and Release use only calls that
// are safe in a signal handler (open, getdents64, tgkill, clock_gettime, nanosleep, atomics).

#include <cstddef>

#include "common/MinidumpFormat.h"

namespace CrashThreadSnapshot {

inline constexpr std::size_t kMaxThreads = 512;

struct SThreadState
{
    long threadId = 0;
    bool hasContext = false;
    Minidump::SContextAmd64 context{};
};

// Installs the handler of the request signal; once per process, before any crash.
void Prepare();
// The real-time signal that asks a thread for its registers.
int RequestSignal();

// In the crash handler: fills the table, the crashing thread first, and holds the other threads.
void Capture(long crashingThread, const void* signalContext);
std::size_t Count();
const SThreadState& Thread(std::size_t index);
// Lets the held threads go on (the process ends right after a dump in any case).
void Release();

// The registers of a signal's context in the minidump's layout; false, with an empty context
// (flags naming only the architecture), without a context or on a machine whose layout is not
// written.
bool ContextOfSignal(const void* signalContext, Minidump::SContextAmd64& context);

}  // namespace CrashThreadSnapshot
