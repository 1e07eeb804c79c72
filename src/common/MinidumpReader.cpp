/*
 * Turns the bytes of a minidump into plain structures that own their data. Read checks the header,
 * walks the stream directory, keeps the four streams it needs and hands each to its own method;
 * those methods look up contexts, stacks and names in the whole file through m_bytes, because the
 * offsets in a record count from the start of the file. Access to the bytes goes through Slice,
 * which refuses ranges outside them. The first failure stores its reason and ends the reading,
 * while members filled before it keep their values, so the results count only after Read returned
 * true.
 */
#include "common/MinidumpReader.h"

#include <cstring>
#include <optional>

#include "common/MinidumpFormat.h"
#include "platform/CodePage.h"

namespace {

// More would be no dump of ours; the limit keeps a damaged count from asking for gigabytes.
constexpr std::uint32_t kMaxStreams = 64;
// Counted in bytes, so a string record may hold up to 32768 UTF-16 units; StringAt refuses a
// longer one.
constexpr std::uint32_t kMaxStringBytes = 64 * 1024;

// The size is compared with what is left after rva, since a sum of the two could wrap around. With
// 100 bytes, rva 90 and size 20 fail (20 > 10), while rva 100 with size 0 gives an empty view. The
// result borrows from the bytes.
std::optional<std::string_view> Slice(std::string_view bytes, std::uint64_t rva, std::uint64_t size)
{
    if (rva > bytes.size() || size > bytes.size() - rva)
        return std::nullopt;
    return bytes.substr(static_cast<std::size_t>(rva), static_cast<std::size_t>(size));
}

// The copy by memcpy allows any offset, aligned for T or not, and needs a T that is plain data. On
// failure the record stays as the caller set it.
template <typename T> bool RecordAt(std::string_view bytes, std::uint64_t rva, T& record)
{
    const std::optional<std::string_view> slice = Slice(bytes, rva, sizeof(T));
    if (!slice)
        return false;
    std::memcpy(&record, slice->data(), sizeof(T));
    return true;
}

// A string record (byte length, UTF-16LE) as UTF-8; nullopt when it lies outside the file.
std::optional<std::string> StringAt(std::string_view bytes, std::uint64_t rva)
{
    std::uint32_t length = 0;
    if (!RecordAt(bytes, rva, length) || length % 2 != 0 || length > kMaxStringBytes)
        return std::nullopt;
    // The sum is made in 64 bits, so an rva near the 32-bit limit cannot wrap back to the start of
    // the file.
    const std::optional<std::string_view> units = Slice(bytes, rva + 4, length);
    if (!units)
        return std::nullopt;
    std::wstring text;
    for (std::size_t i = 0; i + 1 < units->size(); i += 2) {
        const auto unit = static_cast<std::uint16_t>(
            static_cast<unsigned char>((*units)[i]) | static_cast<unsigned char>((*units)[i + 1]) << 8);
        // A high surrogate is joined with the unit after it only if that unit lies wholly inside
        // the text. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes a
        // wchar_t of 32 bits, as on Linux.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < units->size()) {
            const auto low = static_cast<std::uint16_t>(
                static_cast<unsigned char>((*units)[i + 2]) | static_cast<unsigned char>((*units)[i + 3]) << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner becomes U+FFFD, so the wide text holds whole code points
        // only.
        text.push_back(unit >= 0xD800 && unit < 0xE000 ? L'\xFFFD' : static_cast<wchar_t>(unit));
    }
    return WideToUtf8(text);
}

std::optional<Minidump::SContextAmd64> ContextAt(std::string_view bytes, const Minidump::SLocation& location)
{
    Minidump::SContextAmd64 context{};
    // A larger context is accepted and its tail ignored; a smaller one, also an empty location,
    // makes the caller refuse the dump.
    if (location.dataSize < sizeof(context) || !RecordAt(bytes, location.rva, context))
        return std::nullopt;
    return context;
}

bool HasRegisters(const Minidump::SContextAmd64& context)
{
    return (context.contextFlags & Minidump::kContextAmd64) != 0 &&
        (context.contextFlags & (Minidump::kContextControl | Minidump::kContextInteger)) != 0;
}

}  // namespace

bool CMinidumpReader::Fail(std::string reason)
{
    m_error = std::move(reason);
    return false;
}

bool CMinidumpReader::Read(std::string_view bytes)
{
    *this = CMinidumpReader();
    // Only borrowed while Read runs: the results are copies, so the caller's bytes need not
    // outlive the call.
    m_bytes = bytes;
    Minidump::SHeader header{};
    if (!RecordAt(bytes, 0, header) || header.signature != Minidump::kSignature)
        return Fail("no minidump header");
    // Only the low 16 bits identify the format; the high half is left to the program that wrote
    // the file.
    if ((header.version & 0xFFFF) != Minidump::kVersion)
        return Fail("unknown minidump version");
    if (header.numberOfStreams > kMaxStreams)
        return Fail("too many streams");
    m_dumpType = static_cast<std::uint32_t>(header.flags);
    // Slots in the order system info, threads, modules, exception. If a type occurs twice, the
    // later entry wins.
    std::optional<std::string_view> streams[4];
    for (std::uint32_t i = 0; i < header.numberOfStreams; ++i) {
        Minidump::SDirectoryEntry entry{};
        if (!RecordAt(bytes, header.streamDirectoryRva + std::uint64_t{i} * sizeof(entry), entry))
            return Fail("stream directory cut short");
        const std::optional<std::string_view> stream = Slice(bytes, entry.location.rva, entry.location.dataSize);
        if (!stream)
            return Fail("stream " + std::to_string(entry.streamType) + " lies outside the file");
        m_streamTypes.push_back(entry.streamType);
        switch (entry.streamType) {
        case Minidump::kSystemInfoStream:
            streams[0] = stream;
            break;
        case Minidump::kThreadListStream:
            streams[1] = stream;
            break;
        case Minidump::kModuleListStream:
            streams[2] = stream;
            break;
        case Minidump::kExceptionStream:
            streams[3] = stream;
            break;
        default:
            break;
        }
    }
    if (!streams[0] || !streams[1] || !streams[2] || !streams[3])
        return Fail("a stream is missing");
    // The chain stops at the first false, so Error() names the first stream that failed.
    return ReadSystem(*streams[0]) && ReadThreads(*streams[1]) && ReadModules(*streams[2]) &&
        ReadException(*streams[3]);
}

bool CMinidumpReader::ReadSystem(std::string_view stream)
{
    Minidump::SSystemInfo info{};
    if (!RecordAt(stream, 0, info))
        return Fail("system info cut short");
    const std::optional<std::string> kernel = StringAt(m_bytes, info.csdVersionRva);
    if (!kernel)
        return Fail("system info names no kernel");
    m_system = SSystem{info.processorArchitecture, info.numberOfProcessors, info.platformId, info.majorVersion,
        info.minorVersion, *kernel};
    return true;
}

bool CMinidumpReader::ReadThreads(std::string_view stream)
{
    std::uint32_t count = 0;
    // The first test also ensures at least 4 bytes, so the subtraction cannot wrap. Dividing
    // avoids an overflowing product: a stream of 100 bytes has room for (100 - 4) / 48 = 2
    // threads.
    if (!RecordAt(stream, 0, count) || count > (stream.size() - 4) / sizeof(Minidump::SThread))
        return Fail("thread list cut short");
    for (std::uint32_t i = 0; i < count; ++i) {
        Minidump::SThread record{};
        // The result needs no test, because the count was checked against the stream's size above.
        RecordAt(stream, 4 + std::uint64_t{i} * sizeof(record), record);
        const std::optional<Minidump::SContextAmd64> context = ContextAt(m_bytes, record.threadContext);
        if (!context)
            return Fail("context of thread " + std::to_string(record.threadId) + " lies outside the file");
        SThread thread;
        thread.threadId = record.threadId;
        thread.hasRegisters = HasRegisters(*context);
        thread.stackPointer = context->rsp;
        thread.instructionPointer = context->rip;
        thread.stackStart = record.stack.startOfMemoryRange;
        // An empty stack is valid, and its offset is not looked at.
        if (record.stack.memory.dataSize > 0) {
            const std::optional<std::string_view> memory =
                Slice(m_bytes, record.stack.memory.rva, record.stack.memory.dataSize);
            if (!memory)
                return Fail("stack of thread " + std::to_string(record.threadId) + " lies outside the file");
            thread.stackMemory = std::string(*memory);
        }
        m_threads.push_back(std::move(thread));
    }
    return true;
}

bool CMinidumpReader::ReadModules(std::string_view stream)
{
    std::uint32_t count = 0;
    if (!RecordAt(stream, 0, count) || count > (stream.size() - 4) / sizeof(Minidump::SModule))
        return Fail("module list cut short");
    for (std::uint32_t i = 0; i < count; ++i) {
        Minidump::SModule record{};
        RecordAt(stream, 4 + std::uint64_t{i} * sizeof(record), record);
        std::optional<std::string> name = StringAt(m_bytes, record.moduleNameRva);
        if (!name)
            return Fail("name of module " + std::to_string(i) + " lies outside the file");
        m_modules.push_back(SModule{record.baseOfImage, record.sizeOfImage, std::move(*name)});
    }
    return true;
}

bool CMinidumpReader::ReadException(std::string_view stream)
{
    Minidump::SExceptionStream record{};
    if (!RecordAt(stream, 0, record))
        return Fail("exception stream cut short");
    const std::optional<Minidump::SContextAmd64> context = ContextAt(m_bytes, record.threadContext);
    if (!context)
        return Fail("context of the exception lies outside the file");
    // The stack pointer comes from the exception's own context, without a search for the thread in
    // m_threads.
    m_exception = SException{record.threadId, record.exceptionRecord.exceptionCode,
        record.exceptionRecord.exceptionFlags, record.exceptionRecord.exceptionAddress, context->rsp};
    return true;
}
