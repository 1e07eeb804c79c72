#pragma once

// The public minidump format, as far as the crash reporter writes and reads it: the header, the
// stream directory and the records of the system-info, thread-list, module-list and exception
// streams, with the x86-64 register record (CONTEXT_AMD64). All numbers are little-endian, every
// offset ("RVA") counts from the start of the file. The records are packed exactly as the format
// lays them out; the static_asserts hold the sizes to the format's.

#include <cstddef>
#include <cstdint>

namespace Minidump {

inline constexpr std::uint32_t kSignature = 0x504d444d;  // "MDMP"
inline constexpr std::uint32_t kVersion = 0xa793;

inline constexpr std::uint32_t kThreadListStream = 3;
inline constexpr std::uint32_t kModuleListStream = 4;
inline constexpr std::uint32_t kExceptionStream = 6;
inline constexpr std::uint32_t kSystemInfoStream = 7;

inline constexpr std::uint16_t kArchitectureAmd64 = 9;
inline constexpr std::uint16_t kArchitectureArm64 = 12;
inline constexpr std::uint16_t kArchitectureUnknown = 0xffff;
// The platform id that minidumps of Linux processes carry.
inline constexpr std::uint32_t kPlatformLinux = 0x8201;

inline constexpr std::uint32_t kContextAmd64 = 0x00100000;
inline constexpr std::uint32_t kContextControl = 0x1;
inline constexpr std::uint32_t kContextInteger = 0x2;
inline constexpr std::uint32_t kContextSegments = 0x4;
inline constexpr std::uint32_t kContextFloatingPoint = 0x8;

#pragma pack(push, 4)

struct SLocation
{
    std::uint32_t dataSize;
    std::uint32_t rva;
};

struct SHeader
{
    std::uint32_t signature;
    std::uint32_t version;
    std::uint32_t numberOfStreams;
    std::uint32_t streamDirectoryRva;
    std::uint32_t checkSum;
    std::uint32_t timeDateStamp;
    std::uint64_t flags;  // the dump type
};

struct SDirectoryEntry
{
    std::uint32_t streamType;
    SLocation location;
};

struct SMemoryDescriptor
{
    std::uint64_t startOfMemoryRange;
    SLocation memory;
};

struct SThread
{
    std::uint32_t threadId;
    std::uint32_t suspendCount;
    std::uint32_t priorityClass;
    std::uint32_t priority;
    std::uint64_t teb;
    SMemoryDescriptor stack;
    SLocation threadContext;
};

struct SFixedFileInfo
{
    std::uint32_t words[13];
};

struct SModule
{
    std::uint64_t baseOfImage;
    std::uint32_t sizeOfImage;
    std::uint32_t checkSum;
    std::uint32_t timeDateStamp;
    std::uint32_t moduleNameRva;  // a string record: byte length, then UTF-16LE without the end
    SFixedFileInfo versionInfo;
    SLocation cvRecord;
    SLocation miscRecord;
    std::uint64_t reserved0;
    std::uint64_t reserved1;
};

struct SException
{
    std::uint32_t exceptionCode;   // the signal number
    std::uint32_t exceptionFlags;  // the signal's code (si_code)
    std::uint64_t exceptionRecord;
    std::uint64_t exceptionAddress;
    std::uint32_t numberParameters;
    std::uint32_t unusedAlignment;
    std::uint64_t exceptionInformation[15];
};

struct SExceptionStream
{
    std::uint32_t threadId;
    std::uint32_t alignment;
    SException exceptionRecord;
    SLocation threadContext;
};

struct SSystemInfo
{
    std::uint16_t processorArchitecture;
    std::uint16_t processorLevel;
    std::uint16_t processorRevision;
    std::uint8_t numberOfProcessors;
    std::uint8_t productType;
    std::uint32_t majorVersion;
    std::uint32_t minorVersion;
    std::uint32_t buildNumber;
    std::uint32_t platformId;
    std::uint32_t csdVersionRva;  // a string record: the kernel's release and version
    std::uint16_t suiteMask;
    std::uint16_t reserved2;
    std::uint32_t vendorId[3];  // CPUID leaf 0, in the order ebx, edx, ecx
    std::uint32_t versionInformation;
    std::uint32_t featureInformation;
    std::uint32_t amdExtendedCpuFeatures;
};

#pragma pack(pop)

// CONTEXT_AMD64; the floating-point area is the 512-byte FXSAVE image.
struct alignas(16) SContextAmd64
{
    std::uint64_t homes[6];
    std::uint32_t contextFlags;
    std::uint32_t mxCsr;
    std::uint16_t segCs, segDs, segEs, segFs, segGs, segSs;
    std::uint32_t eflags;
    std::uint64_t dr0, dr1, dr2, dr3, dr6, dr7;
    std::uint64_t rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi;
    std::uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
    std::uint64_t rip;
    std::uint8_t floatSave[512];
    std::uint8_t vectorRegisters[26 * 16];
    std::uint64_t vectorControl;
    std::uint64_t debugControl;
    std::uint64_t lastBranchToRip, lastBranchFromRip, lastExceptionToRip, lastExceptionFromRip;
};

static_assert(sizeof(SHeader) == 32);
static_assert(sizeof(SDirectoryEntry) == 12);
static_assert(sizeof(SThread) == 48);
static_assert(sizeof(SModule) == 108);
static_assert(sizeof(SException) == 152);
static_assert(sizeof(SExceptionStream) == 168);
static_assert(sizeof(SSystemInfo) == 56);
static_assert(sizeof(SContextAmd64) == 1232);
static_assert(offsetof(SContextAmd64, rsp) == 152);
static_assert(offsetof(SContextAmd64, rip) == 248);
static_assert(offsetof(SContextAmd64, floatSave) == 256);

}  // namespace Minidump
