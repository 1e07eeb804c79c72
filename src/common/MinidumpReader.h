#pragma once

// Reads back the minidumps the crash reporter writes (MinidumpWriter): the header, the stream
// directory and the system-info, thread-list, module-list and exception streams. The bytes are
// untrusted (a file of an earlier run, perhaps cut short by a full disk): every offset and count
// is checked against the file, and a dump that does not hold together is refused with a reason.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CMinidumpReader
{
public:
    struct SSystem
    {
        std::uint16_t architecture = 0;
        unsigned processors = 0;
        std::uint32_t platformId = 0;
        std::uint32_t majorVersion = 0;
        std::uint32_t minorVersion = 0;
        std::string kernel;  // the kernel's release and version
    };

    struct SThread
    {
        std::uint32_t threadId = 0;
        bool hasRegisters = false;  // else the context is empty: the thread did not answer
        std::uint64_t stackPointer = 0;
        std::uint64_t instructionPointer = 0;
        std::uint64_t stackStart = 0;
        std::string stackMemory;
    };

    struct SModule
    {
        std::uint64_t base = 0;
        std::uint32_t size = 0;
        std::string name;  // UTF-8
    };

    struct SException
    {
        std::uint32_t threadId = 0;
        std::uint32_t code = 0;   // the signal
        std::uint32_t flags = 0;  // the signal's code
        std::uint64_t address = 0;
        std::uint64_t stackPointer = 0;  // of the crashing thread's context
    };

    // False with Error() when the bytes are no minidump or a stream of the four is damaged or
    // missing.
    bool Read(std::string_view bytes);
    const std::string& Error() const { return m_error; }

    std::uint32_t DumpType() const { return m_dumpType; }
    const std::vector<std::uint32_t>& StreamTypes() const { return m_streamTypes; }
    const SSystem& System() const { return m_system; }
    const std::vector<SThread>& Threads() const { return m_threads; }
    const std::vector<SModule>& Modules() const { return m_modules; }
    const SException& Exception() const { return m_exception; }

private:
    bool ReadSystem(std::string_view stream);
    bool ReadThreads(std::string_view stream);
    bool ReadModules(std::string_view stream);
    bool ReadException(std::string_view stream);
    bool Fail(std::string reason);

    std::string_view m_bytes;
    std::string m_error;
    std::uint32_t m_dumpType = 0;
    std::vector<std::uint32_t> m_streamTypes;
    SSystem m_system;
    std::vector<SThread> m_threads;
    std::vector<SModule> m_modules;
    SException m_exception;
};
