#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

// How an answer is spoiled on purpose, so that tests can drive the client's
// error paths against a real server.
enum class EFaultKind
{
    Delay,            // answer normally, but only after a pause
    Status500,        // "500 Internal Server Error" instead of the answer
    TruncatedBody,    // Content-Length promises more than is sent, then the connection closes
    GarbageBody,      // 200 with random bytes
    ConnectionReset,  // the connection is dropped without a byte of answer
};

struct SFault
{
    EFaultKind kind = EFaultKind::Status500;
    std::chrono::milliseconds delay{0};
    // How many requests the fault spoils before it clears itself; 0 = until cleared.
    int count = 0;
    // Only for GarbageBody: lets a test send garbage under the content type the
    // client expects (e.g. application/json), so that it reaches the parser.
    std::string contentType = "application/octet-stream";
};

// The faults armed per request path. Thread-safe: the server's workers take
// faults while a test arms or clears them.
//
// One path may serve several jobs (the search path answers regions, hotels,
// offers ...); such a path names each job's key, "<path>#<job>", and a fault
// armed for that key spoils only that job's requests.
class CFaultSwitch
{
public:
    // Path that spoils every path without a fault of its own.
    static constexpr const char* kAnyPath = "*";

    void Set(const std::string& path, const SFault& fault);
    void Clear(const std::string& path);
    void ClearAll();

    // The fault for one request to `path`: the one of `jobKey` (when not
    // empty), else the path's own, else the one of every path. Counts the
    // request against a "next N requests" fault.
    std::optional<SFault> Take(const std::string& path, const std::string& jobKey = {});

    static std::optional<EFaultKind> KindFromName(const std::string& name);
    static std::string NameOf(EFaultKind kind);

private:
    std::optional<SFault> TakeExact(const std::string& path);

    std::mutex m_mutex;
    std::map<std::string, SFault> m_faults;
};
