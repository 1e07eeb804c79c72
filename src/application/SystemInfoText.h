#pragma once

// The system-information text of the about box's copy command, which the agent pastes into a
// message to the hotline: the system, memory and processor, the program's version values, the
// offer double-click setting, the libraries in use, who is logged in, the agency number and
// the feature and switch words, lines separated by "\r\n" as the hotline's tools expect.
//
// The session id is a credential: only its first four characters are shown, enough to find
// the session in the server's logs, not enough to use it.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "application/SystemInfoReport.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SMemoryStatus
{
    unsigned loadPercent = 0;
    std::uint64_t totalKb = 0;
    std::uint64_t freeKb = 0;
};

struct SSystemInfoInputs
{
    CString osName;
    std::optional<SMemoryStatus> memory;
    std::vector<CString> processorLines;
    // The version values in their order: name and value (empty: not given).
    std::vector<std::pair<CString, CString>> versionValues;
    int doubleClickAction = 0;
    std::vector<SLibraryVersion> libraries;
    CString systemId;
    CString sessionId;
    CString userName;
    CString subAgencyName;
    CString agencyName;
    CString terminal;
    DWORD features = 0;
    DWORD sessionFeatures2 = 0;
    DWORD switches = 0;
    DWORD switches2 = 0;
};

class CSystemInfoText
{
public:
    static CString Compose(const SSystemInfoInputs& inputs);

    // The program's version values (file name, description, maker, product, version …).
    static std::vector<std::pair<CString, CString>> ProgramVersionValues(const CString& version);
    // From /proc/meminfo (MemTotal, MemAvailable); nullopt when it cannot be read.
    static std::optional<SMemoryStatus> ReadMemoryStatus();
    static std::optional<SMemoryStatus> MemoryStatusOf(std::string_view meminfo);
    // "model name", "vendor_id" and the family/model/stepping of the first processor of
    // /proc/cpuinfo, each that is there.
    static std::vector<CString> ReadProcessorLines();
    static std::vector<CString> ProcessorLinesOf(std::string_view cpuinfo);
    // "1234****" of a session id; "" stays "".
    static CString MaskedSessionId(const CString& sessionId);
};
