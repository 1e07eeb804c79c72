/*
 * Writes a minidump of the running process to a file descriptor. Prepare collects the system facts
 * and the start of the argument texts beforehand; Write then takes the threads from
 * CrashThreadSnapshot, scans the process's mappings for modules and stacks, computes every file
 * offset in g_layout and writes the records from front to back. Records point to data that follows
 * later, so the layout has to be complete before the first byte, and the writing functions have to
 * produce exactly the sizes and order it assumed. The steps share static state, which allows one
 * Write at a time.
 */
#include "common/MinidumpWriter.h"

#include "common/ProcMapsLines.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/CrashThreadSnapshot.h"
#include "common/MinidumpFormat.h"
#include "common/SignalSafeOutput.h"

namespace MinidumpWriter {
namespace {

using CrashThreadSnapshot::kMaxThreads;

constexpr std::size_t kMaxModules = 2048;
constexpr std::size_t kNameBytes = 512 * 1024;
// ReadMappings passes over a line reported as too long for this buffer, so such a mapping yields
// neither a module nor a stack.
constexpr std::size_t kMapsLineBytes = 4096 + 256;
// The x86-64 System V ABI lets a function use 128 bytes below the stack pointer without moving it,
// so the saved stack begins that much lower.
constexpr std::uint64_t kRedZoneBytes = 128;
constexpr std::uint32_t kStreamCount = 4;

// One file in memory, grown from its successive mappings: base is the start of the first, end that
// of the latest. The name lies in g_names without a terminating zero, so nameBytes is needed to
// read it.
struct SModuleEntry
{
    std::uint64_t base = 0;
    std::uint64_t end = 0;
    std::uint64_t inode = 0;
    std::uint32_t nameAt = 0;  // in g_names
    std::uint32_t nameBytes = 0;
    std::uint32_t nameUnits = 0;  // UTF-16 units
    bool executable = false;
};

// Stays at zero bytes for a thread whose stack was not found; the thread is still listed, with an
// empty stack.
struct SStackRange
{
    std::uint64_t start = 0;
    std::uint64_t bytes = 0;
};

// Filled by Prepare and complete but for the offset of the kernel text, which is known only once
// the layout is.
Minidump::SSystemInfo g_systemInfo{};
// Holds the release, a blank, the version and the terminating zero.
char g_kernelText[2 * sizeof(utsname::release) + 2];
std::uint32_t g_kernelTextUnits = 0;

SModuleEntry g_modules[kMaxModules];
std::size_t g_moduleCount = 0;
char g_names[kNameBytes];
std::size_t g_namesUsed = 0;
// Indexed like the threads of the snapshot, as are the stack offsets in g_layout.
SStackRange g_stacks[kMaxThreads];
char g_mapsLine[kMapsLineBytes];
// Where the kernel put the program's arguments and environment, at the top of the main thread's
// stack: from here to the stack's end lie only those texts, and they hold what a link carried
// (Base64 of a user and password) and whatever secrets the environment passes. No debugger needs
// them, so every stack ends here in the dump; 0 when unknown.
std::uint64_t g_argumentsStart = 0;

// ---------------------------------------------------------------- text helpers

// One code point of UTF-8 at `text`; a byte that starts no valid sequence is U+FFFD.
std::uint32_t NextCodePoint(const unsigned char*& text, const unsigned char* end)
{
    const unsigned char lead = *text++;
    // The lead byte tells how many bytes follow. Continuation bytes (80 to BF), C0 and C1, which
    // could only start overlong forms, and F5 upwards give -1.
    int follow = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : lead < 0x80 ? 0 : -1;
    if (follow < 0)
        return 0xFFFD;
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    std::uint32_t point = follow == 0 ? lead : lead & (0x3F >> follow);
    for (; follow > 0; --follow) {
        // The byte that breaks the sequence is not consumed, so the next call decodes it afresh.
        // The lead always is, so a loop over a text comes to its end.
        if (text == end || (*text & 0xC0) != 0x80)
            return 0xFFFD;
        point = point << 6 | (*text++ & 0x3F);
    }
    return point;
}

// Counts with the same decoder that CDumpOutput::String writes with, damaged bytes included. The
// two have to agree, because the layout reserves space by this count.
std::uint32_t Utf16Units(const char* text, std::size_t bytes)
{
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    const auto* end = at + bytes;
    std::uint32_t units = 0;
    while (at < end)
        units += NextCodePoint(at, end) > 0xFFFF ? 2 : 1;
    return units;
}

// Takes lower-case digits only, as the kernel prints them in the maps, and leaves the pointer on
// the first other character. Without any digit the value is 0.
std::uint64_t HexValue(const char*& text)
{
    std::uint64_t value = 0;
    for (;; ++text) {
        const char ch = *text;
        const int digit = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
        if (digit < 0)
            return value;
        value = value << 4 | static_cast<unsigned>(digit);
    }
}

std::uint64_t DecimalValue(const char*& text)
{
    std::uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + static_cast<unsigned>(*text - '0');
    return value;
}

void SkipBlanks(const char*& text)
{
    while (*text == ' ' || *text == '\t')
        ++text;
}

// Does not move when it already stands on a blank; ArgumentsStart relies on this for its first
// step.
void SkipWord(const char*& text)
{
    while (*text != 0 && *text != ' ')
        ++text;
}

// ---------------------------------------------------------------- the output file

// The minidump's records over the handler's buffered output.
class CDumpOutput
{
public:
    explicit CDumpOutput(int fd)
        : m_out(fd)
    { }

    std::uint64_t Position() const { return m_out.Position(); }
    bool Good() const { return m_out.Good(); }

    void Bytes(const void* data, std::size_t size) { m_out.Bytes(data, size); }
    template <typename T> void Record(const T& record) { Bytes(&record, sizeof(record)); }
    void Zeros(std::uint64_t count)
    {
        static const char kZeros[256] = {};
        while (count > 0) {
            const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(count, sizeof(kZeros)));
            Bytes(kZeros, part);
            count -= part;
        }
    }
    // Only moves forward: a position already passed adds nothing.
    void PadTo(std::uint64_t position)
    {
        if (position > Position())
            Zeros(position - Position());
    }
    // Memory of this process straight from its place; what write(2) refuses becomes zeros. The
    // system call is made directly: a memory checker that watches write() would take the stack's
    // guard zones it keeps between variables for a faulty read.
    void Memory(std::uint64_t start, std::uint64_t size)
    {
        // The system call below goes around the buffer, so the records still waiting in it have to
        // reach the file first or they would land after the memory.
        m_out.Flush();
        std::uint64_t done = 0;
        while (done < size) {
            // For an address that cannot be read the kernel returns an error or a short count,
            // where reading it here would raise another fault inside the crash handler.
            const long written = syscall(SYS_write, m_out.Fd(), start + done, size - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                break;
            done += static_cast<std::uint64_t>(written);
        }
        // The output did not see these bytes, so its position is moved by hand. The zeros then
        // fill up to the full size, and later offsets hold: if 4096 of 8192 bytes were written,
        // 4096 zeros follow.
        m_out.Advance(done);
        Zeros(size - done);
    }
    // A string record: byte length, the UTF-16LE units, a terminating zero unit.
    void String(const char* text, std::size_t bytes, std::uint32_t units)
    {
        // The length leaves out the terminating unit, though that unit does take space: five units
        // give a length of 10 in a record of 16 bytes.
        Record(static_cast<std::uint32_t>(units * 2));
        const auto* at = reinterpret_cast<const unsigned char*>(text);
        const auto* end = at + bytes;
        while (at < end) {
            const std::uint32_t point = NextCodePoint(at, end);
            // Code points above U+FFFF take two units: 0x1F600 less 0x10000 is 0xF600, which
            // splits into D83D and DE00.
            if (point > 0xFFFF) {
                Record(static_cast<std::uint16_t>(0xD800 + ((point - 0x10000) >> 10)));
                Record(static_cast<std::uint16_t>(0xDC00 + ((point - 0x10000) & 0x3FF)));
            } else {
                Record(static_cast<std::uint16_t>(point));
            }
        }
        Record(static_cast<std::uint16_t>(0));
    }
    void Flush() { m_out.Flush(); }

private:
    CSignalSafeOutput m_out;
};

// ---------------------------------------------------------------- /proc/self/maps

struct SMapping
{
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::uint64_t offset = 0;
    std::uint64_t inode = 0;
    bool readable = false;
    bool executable = false;
    // Points into the line buffer and is valid only until the next line is read, so AddToModules
    // copies it.
    const char* path = nullptr;  // empty for anonymous memory
    std::size_t pathBytes = 0;
};

// "start-end perms offset dev inode path"
bool ParseMapping(const char* line, SMapping& mapping)
{
    mapping.start = HexValue(line);
    if (*line++ != '-')
        return false;
    mapping.end = HexValue(line);
    SkipBlanks(line);
    // The four permission letters have to be there before they are read by index.
    if (std::strlen(line) < 4)
        return false;
    mapping.readable = line[0] == 'r';
    mapping.executable = line[2] == 'x';
    SkipWord(line);
    SkipBlanks(line);
    mapping.offset = HexValue(line);
    SkipBlanks(line);
    SkipWord(line);  // device
    SkipBlanks(line);
    mapping.inode = DecimalValue(line);
    SkipBlanks(line);
    // The path is all the rest of the line, since a file name may itself hold blanks.
    mapping.path = line;
    mapping.pathBytes = std::strlen(line);
    return mapping.end > mapping.start;
}

// A gap between the mappings is allowed, but not a start before the module's end. The lengths are
// compared before memcmp, which therefore stays inside both names.
bool SameModule(const SModuleEntry& module, const SMapping& mapping)
{
    return module.inode == mapping.inode && module.nameBytes == mapping.pathBytes &&
        std::memcmp(g_names + module.nameAt, mapping.path, mapping.pathBytes) == 0 && mapping.start >= module.end;
}

// A module in the making that has no code is a mapped data file: its slot and name are reused.
void DropLastModuleWithoutCode()
{
    if (g_moduleCount == 0 || g_modules[g_moduleCount - 1].executable)
        return;
    --g_moduleCount;
    // Giving back the name this way works because the last module's name is also the last one in
    // g_names.
    g_namesUsed = g_modules[g_moduleCount].nameAt;
}

// The kernel lists mappings by rising address, so comparing with the last module is enough.
// Anonymous memory and names such as [heap] return before that and do not separate the parts of
// one file.
void AddToModules(const SMapping& mapping)
{
    if (mapping.pathBytes == 0 || mapping.path[0] != '/')
        return;
    if (g_moduleCount > 0 && SameModule(g_modules[g_moduleCount - 1], mapping)) {
        SModuleEntry& module = g_modules[g_moduleCount - 1];
        module.end = mapping.end;
        module.executable = module.executable || mapping.executable;
        return;
    }
    // Only now, when another file begins, is it certain that the previous one has no code: its
    // first mapping is often a read-only part with the code after it.
    DropLastModuleWithoutCode();
    // With the table or the name store full, the mapping is left out and the dump goes on with the
    // modules it has.
    if (g_moduleCount == kMaxModules || g_namesUsed + mapping.pathBytes > kNameBytes)
        return;
    std::memcpy(g_names + g_namesUsed, mapping.path, mapping.pathBytes);
    SModuleEntry& module = g_modules[g_moduleCount++];
    module = SModuleEntry{mapping.start, mapping.end, mapping.inode, static_cast<std::uint32_t>(g_namesUsed),
        static_cast<std::uint32_t>(mapping.pathBytes), Utf16Units(mapping.path, mapping.pathBytes), mapping.executable};
    g_namesUsed += mapping.pathBytes;
}

// A thread's stack is the readable mapping that its stack pointer falls into. Threads without a
// context, or with a pointer into no such mapping, keep the empty range set by ReadMappings.
void FindStacks(const SMapping& mapping, std::size_t threadCount, std::size_t stackLimitBytes)
{
    if (!mapping.readable)
        return;
    for (std::size_t i = 0; i < threadCount; ++i) {
        const CrashThreadSnapshot::SThreadState& thread = CrashThreadSnapshot::Thread(i);
        const std::uint64_t stackPointer = thread.context.rsp;
        if (!thread.hasContext || stackPointer < mapping.start || stackPointer >= mapping.end)
            continue;
        // The inner min keeps a small stack pointer from wrapping below zero, the max keeps the
        // start inside the mapping. For a mapping at 0x7000, a pointer of 0x7100 gives 0x7080 and
        // one of 0x7040 gives 0x7000.
        const std::uint64_t start = std::max(mapping.start, stackPointer - std::min(stackPointer, kRedZoneBytes));
        // True only for the mapping with the argument texts above this start; the first comparison
        // also keeps end - start from wrapping.
        const bool holdsArguments = g_argumentsStart > start && g_argumentsStart < mapping.end;
        const std::uint64_t end = holdsArguments ? g_argumentsStart : mapping.end;
        // The stack grows downwards, so a limit counted from the low end keeps the newest frames
        // and cuts off the oldest.
        g_stacks[i] = SStackRange{start, std::min<std::uint64_t>(end - start, stackLimitBytes)};
    }
}

void ReadMappings(std::size_t threadCount, std::size_t stackLimitBytes)
{
    g_moduleCount = 0;
    g_namesUsed = 0;
    for (std::size_t i = 0; i < threadCount; ++i)
        g_stacks[i] = SStackRange{};
    ForEachProcMapsLine(g_mapsLine, sizeof(g_mapsLine), [&](const char* line, std::size_t, bool tooLong) {
        SMapping mapping;
        if (!tooLong && ParseMapping(line, mapping)) {
            AddToModules(mapping);
            FindStacks(mapping, threadCount, stackLimitBytes);
        }
    });
    // No further file follows the last module to trigger this check, so it is made once more here.
    DropLastModuleWithoutCode();
}

// ---------------------------------------------------------------- the layout

struct SLayout
{
    std::uint32_t systemInfo = 0;
    std::uint32_t exception = 0;
    std::uint32_t threadList = 0;
    std::uint32_t moduleList = 0;
    std::uint32_t contexts = 0;
    std::uint32_t stacks[kMaxThreads] = {};
    std::uint32_t kernelText = 0;
    std::uint32_t names = 0;  // the first module name; the others follow, each 4-aligned
    // Kept in 64 bits, so that a dump too large for 32-bit offsets is noticed even though the
    // fields above were cut to 32 bits.
    std::uint64_t end = 0;
};

// Rounds up to a multiple of `to`: 13 to 4 gives 16, and 16 stays 16.
constexpr std::uint64_t Align(std::uint64_t value, std::uint64_t to)
{
    return (value + to - 1) / to * to;
}

// Length field, units and terminating unit, rounded up to 4: six units take 4 + 12 + 2 = 18, so 20
// bytes. WriteStrings pads to the same boundary.
std::uint64_t StringRecordBytes(std::uint32_t units)
{
    return Align(4 + 2 * static_cast<std::uint64_t>(units) + 2, 4);
}

SLayout g_layout;

// Adds up the sizes in the order in which Write emits them; a change to one needs the same change
// in the other. The header and four directory entries take 32 + 4 * 12 = 80 bytes, so system info
// lies at 80, the exception at 136 and the thread list at 304. With two threads and three modules
// the module list starts at 404 and ends at 732, and the contexts begin at 736.
bool ComputeLayout(std::size_t threadCount)
{
    SLayout& layout = g_layout;
    std::uint64_t at = sizeof(Minidump::SHeader) + kStreamCount * sizeof(Minidump::SDirectoryEntry);
    layout.systemInfo = static_cast<std::uint32_t>(at);
    at += sizeof(Minidump::SSystemInfo);
    layout.exception = static_cast<std::uint32_t>(at);
    at += sizeof(Minidump::SExceptionStream);
    layout.threadList = static_cast<std::uint32_t>(at);
    at += 4 + threadCount * sizeof(Minidump::SThread);
    layout.moduleList = static_cast<std::uint32_t>(at);
    at += 4 + g_moduleCount * sizeof(Minidump::SModule);
    at = Align(at, 16);
    layout.contexts = static_cast<std::uint32_t>(at);
    at += threadCount * sizeof(Minidump::SContextAmd64);
    for (std::size_t i = 0; i < threadCount; ++i) {
        layout.stacks[i] = static_cast<std::uint32_t>(at);
        // An empty stack takes no space, and the next one then gets the same offset.
        at = Align(at + g_stacks[i].bytes, 16);
    }
    layout.kernelText = static_cast<std::uint32_t>(at);
    at += StringRecordBytes(g_kernelTextUnits);
    layout.names = static_cast<std::uint32_t>(at);
    for (std::size_t i = 0; i < g_moduleCount; ++i)
        at += StringRecordBytes(g_modules[i].nameUnits);
    layout.end = at;
    // Offsets in the format are 32 bits wide.
    return at < 0xFFFFFFFFULL;
}

Minidump::SLocation ContextLocation(std::size_t thread)
{
    return {sizeof(Minidump::SContextAmd64),
        static_cast<std::uint32_t>(g_layout.contexts + thread * sizeof(Minidump::SContextAmd64))};
}

// ---------------------------------------------------------------- the streams

void WriteHeaderAndDirectory(CDumpOutput& out, const SCrash& crash, std::size_t threadCount)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    Minidump::SHeader header{};
    header.signature = Minidump::kSignature;
    header.version = Minidump::kVersion;
    header.numberOfStreams = kStreamCount;
    header.streamDirectoryRva = sizeof(Minidump::SHeader);
    header.timeDateStamp = static_cast<std::uint32_t>(now.tv_sec);
    header.flags = crash.dumpType;
    out.Record(header);
    // The sizes of the two lists include the 4-byte count in front of their records.
    const Minidump::SDirectoryEntry directory[kStreamCount] = {
        {Minidump::kSystemInfoStream, {sizeof(Minidump::SSystemInfo), g_layout.systemInfo}},
        {Minidump::kExceptionStream, {sizeof(Minidump::SExceptionStream), g_layout.exception}},
        {Minidump::kThreadListStream,
            {static_cast<std::uint32_t>(4 + threadCount * sizeof(Minidump::SThread)), g_layout.threadList}},
        {Minidump::kModuleListStream,
            {static_cast<std::uint32_t>(4 + g_moduleCount * sizeof(Minidump::SModule)), g_layout.moduleList}},
    };
    for (const Minidump::SDirectoryEntry& entry : directory)
        out.Record(entry);
}

void WriteSystemInfo(CDumpOutput& out)
{
    Minidump::SSystemInfo info = g_systemInfo;
    info.csdVersionRva = g_layout.kernelText;
    out.Record(info);
}

void WriteException(CDumpOutput& out, const SCrash& crash)
{
    Minidump::SExceptionStream stream{};
    stream.threadId = static_cast<std::uint32_t>(crash.threadId);
    stream.exceptionRecord.exceptionCode = static_cast<std::uint32_t>(crash.signalNumber);
    stream.exceptionRecord.exceptionFlags = static_cast<std::uint32_t>(crash.signalCode);
    stream.exceptionRecord.exceptionAddress = crash.address;
    // The crashing thread is the first of the snapshot.
    stream.threadContext = ContextLocation(0);
    out.Record(stream);
}

void WriteThreadList(CDumpOutput& out, std::size_t threadCount)
{
    out.Record(static_cast<std::uint32_t>(threadCount));
    for (std::size_t i = 0; i < threadCount; ++i) {
        Minidump::SThread thread{};
        thread.threadId = static_cast<std::uint32_t>(CrashThreadSnapshot::Thread(i).threadId);
        thread.stack.startOfMemoryRange = g_stacks[i].start;
        // An empty stack gets offset 0 and not the place of its neighbour's bytes; CMinidumpReader
        // does not look at the offset when the size is 0.
        thread.stack.memory = {
            static_cast<std::uint32_t>(g_stacks[i].bytes), g_stacks[i].bytes ? g_layout.stacks[i] : 0};
        thread.threadContext = ContextLocation(i);
        out.Record(thread);
    }
}

void WriteModuleList(CDumpOutput& out)
{
    out.Record(static_cast<std::uint32_t>(g_moduleCount));
    // Runs ahead to where WriteStrings will put each name, in the same order and with the same
    // record sizes.
    std::uint64_t name = g_layout.names;
    for (std::size_t i = 0; i < g_moduleCount; ++i) {
        Minidump::SModule module{};
        module.baseOfImage = g_modules[i].base;
        // The format has 32 bits for the size, so a larger span is capped and not wrapped to a
        // small number.
        module.sizeOfImage =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(g_modules[i].end - g_modules[i].base, 0xFFFFFFFFU));
        module.moduleNameRva = static_cast<std::uint32_t>(name);
        out.Record(module);
        name += StringRecordBytes(g_modules[i].nameUnits);
    }
}

void WriteContextsAndStacks(CDumpOutput& out, std::size_t threadCount)
{
    out.PadTo(g_layout.contexts);
    // A thread without a context gets its slot too, because ContextLocation finds a context by
    // index alone.
    for (std::size_t i = 0; i < threadCount; ++i)
        out.Record(CrashThreadSnapshot::Thread(i).context);
    for (std::size_t i = 0; i < threadCount; ++i) {
        out.PadTo(g_layout.stacks[i]);
        out.Memory(g_stacks[i].start, g_stacks[i].bytes);
    }
}

void WriteStrings(CDumpOutput& out)
{
    out.PadTo(g_layout.kernelText);
    out.String(g_kernelText, std::strlen(g_kernelText), g_kernelTextUnits);
    out.PadTo(g_layout.names);
    for (std::size_t i = 0; i < g_moduleCount; ++i) {
        out.String(g_names + g_modules[i].nameAt, g_modules[i].nameBytes, g_modules[i].nameUnits);
        // The names start at a multiple of 4, so rounding the file position gives the size that
        // StringRecordBytes counted. The last name is padded as well, which the final position
        // check in Write needs.
        out.PadTo(Align(out.Position(), 4));
    }
}

void PrepareProcessor(Minidump::SSystemInfo& info)
{
#if defined(__x86_64__)
    info.processorArchitecture = Minidump::kArchitectureAmd64;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid returns 0 when the processor lacks the leaf, and the fields then stay zero.
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) != 0) {
        info.vendorId[0] = ebx;
        info.vendorId[1] = edx;
        info.vendorId[2] = ecx;
    }
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0) {
        info.versionInformation = eax;
        info.featureInformation = edx;
        // The extended family counts only for family 15, the extended model for families 6 and 15.
        // For eax 0x906EA the family is 6, the model 0xE | 0x90 = 0x9E and the stepping 0xA, so
        // the level is 6 and the revision 0x9E0A.
        const unsigned family = (eax >> 8) & 0xF;
        const unsigned model = (eax >> 4) & 0xF;
        info.processorLevel = static_cast<std::uint16_t>(family == 0xF ? family + ((eax >> 20) & 0xFF) : family);
        const unsigned fullModel = family == 0x6 || family == 0xF ? model | ((eax >> 12) & 0xF0) : model;
        info.processorRevision = static_cast<std::uint16_t>(fullModel << 8 | (eax & 0xF));
    }
#elif defined(__aarch64__)
    info.processorArchitecture = Minidump::kArchitectureArm64;
#else
    info.processorArchitecture = Minidump::kArchitectureUnknown;
#endif
}

// The start of the argument texts: field 48 ("arg_start") of /proc/self/stat, counted after the
// program name in parentheses, which may itself hold blanks and parentheses; else where the C
// library keeps the program's name, the first of those texts.
std::uint64_t ArgumentsStart()
{
    std::uint64_t start = 0;
    const int stat = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
    if (stat >= 0) {
        char text[4096];
        const ssize_t got = read(stat, text, sizeof(text) - 1);
        close(stat);
        if (got > 0) {
            text[got] = 0;
            // The last parenthesis ends the name whatever the name holds, since the fields after
            // it contain none.
            const char* field = std::strrchr(text, ')');
            // The fields after the name begin with the third, the state.
            constexpr int kArgumentsStartField = 48;
            // After the round for `number`, the pointer stands right behind that field. Round 2
            // only steps over the parenthesis, round 3 passes the state, and round 47 ends on the
            // blank before field 48.
            for (int number = 2; field != nullptr && *field != 0 && number < kArgumentsStartField; ++number) {
                ++field;
                SkipWord(field);
            }
            // A text that ended early leaves no blank here, so start stays 0 and the fallback
            // below is taken.
            if (field != nullptr && *field == ' ') {
                ++field;
                start = DecimalValue(field);
            }
        }
    }
    return start != 0 ? start : reinterpret_cast<std::uintptr_t>(program_invocation_name);
}

}  // namespace

// Has to run before Write, which uses its results as they are: without them the system record
// would be blank and the stacks would not end before the argument texts.
void Prepare()
{
    Minidump::SSystemInfo info{};
    PrepareProcessor(info);
    // sysconf returns -1 on failure, which becomes 1; the upper bound fits the one-byte field.
    info.numberOfProcessors = static_cast<std::uint8_t>(std::clamp<long>(sysconf(_SC_NPROCESSORS_ONLN), 1, 255));
    info.platformId = Minidump::kPlatformLinux;
    utsname system{};
    if (uname(&system) == 0) {
        // "6.1.0-18-amd64": major, minor and build from the release's leading numbers.
        const char* release = system.release;
        info.majorVersion = static_cast<std::uint32_t>(DecimalValue(release));
        // The number is read only after a dot, so a release such as "6.1-rc1" leaves the build at
        // 0.
        if (*release == '.')
            info.minorVersion = static_cast<std::uint32_t>(DecimalValue(++release));
        if (*release == '.')
            info.buildNumber = static_cast<std::uint32_t>(DecimalValue(++release));
        std::size_t used = 0;
        for (const char* part :
            {static_cast<const char*>(system.release), " ", static_cast<const char*>(system.version)}) {
            // Each part is cut to the room left, with one byte held back for the terminating zero.
            const std::size_t length = std::min(std::strlen(part), sizeof(g_kernelText) - 1 - used);
            std::memcpy(g_kernelText + used, part, length);
            used += length;
        }
        g_kernelText[used] = 0;
    }
    // Also done when uname failed: the static text is then empty, and the dump carries a valid
    // record with no units.
    g_kernelTextUnits = Utf16Units(g_kernelText, std::strlen(g_kernelText));
    g_systemInfo = info;
    g_argumentsStart = ArgumentsStart();
}

// Expects the snapshot of the threads to have been taken. If the offsets would not fit into 32
// bits it returns false before anything is written.
bool Write(int fd, const SCrash& crash, std::size_t stackLimitBytes)
{
    const std::size_t threadCount = CrashThreadSnapshot::Count();
    ReadMappings(threadCount, stackLimitBytes);
    if (!ComputeLayout(threadCount))
        return false;
    CDumpOutput out(fd);
    WriteHeaderAndDirectory(out, crash, threadCount);
    WriteSystemInfo(out);
    WriteException(out, crash);
    WriteThreadList(out, threadCount);
    WriteModuleList(out);
    WriteContextsAndStacks(out, threadCount);
    WriteStrings(out);
    out.Flush();
    // A position other than the computed end means that some record was not where the offsets say,
    // so such a file counts as failed even when every write succeeded.
    return out.Good() && out.Position() == g_layout.end;
}

}  // namespace MinidumpWriter
