#pragma once

// Writes a minidump of the running process from inside the crash handler: header, stream
// directory, system info, the thread list with each thread's registers and stack memory (as
// CrashThreadSnapshot captured them), the module list of the files mapped with code, and the
// exception stream with the signal. The layout is computed first and the file is then written
// front to back with write(2) from static buffers: no allocation and no lock after Prepare.
//
// Stack memory of a thread runs from just below its stack pointer (the 128 bytes a function may
// use below it without moving it) to the end of the mapping that holds it, at most
// `stackLimitBytes`, and never into the program's argument and environment texts at the top of
// the main thread's stack: a link on the command line carries a user and password, and the
// environment may carry secrets too. Memory that write(2) refuses is written as zeros, so the
// layout holds.

#include <cstddef>
#include <cstdint>

namespace MinidumpWriter {

struct SCrash
{
    int signalNumber = 0;
    int signalCode = 0;
    std::uint64_t address = 0;  // where the fault was (or the instruction, for abort and kill)
    long threadId = 0;          // the crashing thread
    std::uint32_t dumpType = 0;
};

// What needs library calls: processor count and identification, the kernel's version, where
// the argument texts begin.
void Prepare();

// The whole dump into `fd` (positioned at its start); false when a write failed.
bool Write(int fd, const SCrash& crash, std::size_t stackLimitBytes);

}  // namespace MinidumpWriter
